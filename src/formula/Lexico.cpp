/*
 * Decodes the text into code points and runs them through the scanner's state table, one token per
 * call of nextToken. Positions count characters, while lexemes are cut from the original bytes, so
 * fInicioByte must stay in step with fCaracteres. setInput resets both ends of the range, and each
 * call starts where the previous token ended.
 */
#include "Lexico.h"

#include <algorithm>

#include "FormulaConstants.h"
#include "Texto.h"

namespace
{
// A byte that does not start or continue a well-formed UTF-8 sequence stands for a code that every state rejects,
// so a broken text fails as an unexpected character instead of slipping into a literal.
constexpr char32_t CARACTERE_INVALIDO = 127;

// For "é+1" the offsets are 0, 2 and 3 plus a final 4, so a token that ends with the text still
// has an end offset. A well-formed code from 0x80 up takes at least two bytes, so a length of 1
// there marks a stray byte.
void decodificar(const std::string& s, std::vector<char32_t>& cps, std::vector<size_t>& inicios)
{
    cps.clear();
    inicios.clear();
    for (size_t i = 0; i < s.size();)
    {
        inicios.push_back(i);
        char32_t cp;
        const size_t n = LerCaractereUtf8(s, i, cp);
        cps.push_back(n == 1 && cp >= 0x80 ? CARACTERE_INVALIDO : cp);
        i += n;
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
            // Reading goes on past an accepting state in search of a longer token. fPosition later
            // returns to endPos, so characters read beyond the token are read again by the next
            // scan.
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
    // Codes above 255 must not index the table; in these three states they leave the state
    // unchanged.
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
    // Equal bounds mean that the token has no special words. The binary search needs each range
    // sorted and its ASCII letters in upper case.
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
