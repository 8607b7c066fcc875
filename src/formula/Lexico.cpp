#include "Lexico.h"

#include <algorithm>

#include "FormulaConstants.h"

namespace
{
// A byte that does not start or continue a well-formed UTF-8 sequence stands for a code that every state rejects,
// so a broken text fails as an unexpected character instead of slipping into a literal.
constexpr char32_t CARACTERE_INVALIDO = 127;

void decodificar(const std::string& s, std::vector<char32_t>& cps, std::vector<size_t>& inicios)
{
    cps.clear();
    inicios.clear();
    size_t i = 0;
    while (i < s.size())
    {
        inicios.push_back(i);
        auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k)
        {
            auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (c & 0x3F);
        }
        constexpr char32_t minimo[] = {0, 0x80, 0x800, 0x10000};
        if (ok && (cp < minimo[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (ok)
        {
            cps.push_back(cp);
            i += static_cast<size_t>(extra) + 1;
        }
        else
        {
            cps.push_back(CARACTERE_INVALIDO);
            ++i;
        }
    }
    inicios.push_back(s.size());
}
} // namespace

void TLexico::setInput(const std::string& input)
{
    fInput = input;
    decodificar(fInput, fCaracteres, fInicioByte);
    fPosition = 1;
    fEndPos = static_cast<int>(fCaracteres.size());
}

std::unique_ptr<TToken> TLexico::nextToken()
{
    // Blanks and comments restart the scan; a loop rather than a recursion keeps a long run of them cheap.
    for (;;)
    {
        if (!hasInput())
            return nullptr;
        int start = fPosition;
        int state = 0;
        int lastState = -1;
        int endPos = -1;
        int tried = 0;
        while (hasInput())
        {
            char32_t c = nextChar();
            tried = state;
            state = nextState(c, state);
            if (state < 0)
                break;
            if (tokenForState(state) >= 0)
            {
                lastState = state;
                endPos = fPosition;
            }
        }
        if (lastState < 0)
            throw ELexicalError(std::string(SCANNER_ERROR[static_cast<size_t>(tried)]), start);
        fPosition = endPos;
        int token = tokenForState(lastState);
        if (token == tkIgnorado)
            continue;
        std::string lexeme = fInput.substr(fInicioByte[static_cast<size_t>(start - 1)],
                                           fInicioByte[static_cast<size_t>(endPos - 1)] -
                                               fInicioByte[static_cast<size_t>(start - 1)]);
        int id = lookupToken(token, lexeme);
        return std::make_unique<TToken>(id, std::move(lexeme), start);
    }
}

int TLexico::nextState(char32_t c, int state)
{
    if (c > 255)
        return state == 3 || state == 4 || state == 19 ? state : -1;
    return SCANNER_TABLE[static_cast<size_t>(state)][c];
}

int TLexico::tokenForState(int state)
{
    if (state < 0 || state >= SCANNER_STATES)
        return -1;
    return TOKEN_STATE[static_cast<size_t>(state)];
}

int TLexico::lookupToken(int base, const std::string& lexeme)
{
    int inicio = SPECIAL_CASES_INDEXES[static_cast<size_t>(base)];
    int fim = SPECIAL_CASES_INDEXES[static_cast<size_t>(base) + 1];
    if (inicio == fim)
        return base;
    std::string chave = lexeme;
    std::transform(chave.begin(), chave.end(), chave.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    auto primeiro = SPECIAL_CASES_KEYS.begin() + inicio;
    auto ultimo = SPECIAL_CASES_KEYS.begin() + fim;
    auto it = std::lower_bound(primeiro, ultimo, std::string_view(chave));
    if (it != ultimo && *it == chave)
        return SPECIAL_CASES_VALUES[static_cast<size_t>(it - SPECIAL_CASES_KEYS.begin())];
    return base;
}
