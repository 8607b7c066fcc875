#include "Texto.h"

#include "TextoExibicao.h"

#include <algorithm>
#include <unicode/uchar.h>
#include <utility>

namespace
{

bool continuacao(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// Reads the character that starts at byte `i`. A byte that does not start a well-formed sequence (stray
// continuation byte, overlong form, surrogate, cut sequence) is one character of its own Latin-1 code.
std::size_t lerCaractere(std::string_view s, std::size_t i, char32_t& c)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    const std::size_t resto = s.size() - i;
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    if (b0 < 0x80)
    {
        c = b0;
        return 1;
    }
    if (b0 >= 0xC2 && b0 <= 0xDF && resto >= 2 && continuacao(byte(1)))
    {
        c = (char32_t(b0 & 0x1F) << 6) | (byte(1) & 0x3F);
        return 2;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF && resto >= 3 && continuacao(byte(1)) && continuacao(byte(2)))
    {
        const bool valido = (b0 != 0xE0 || byte(1) >= 0xA0) && (b0 != 0xED || byte(1) < 0xA0);
        if (valido)
        {
            c = (char32_t(b0 & 0x0F) << 12) | (char32_t(byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
            return 3;
        }
    }
    if (b0 >= 0xF0 && b0 <= 0xF4 && resto >= 4 && continuacao(byte(1)) && continuacao(byte(2)) && continuacao(byte(3)))
    {
        const bool valido = (b0 != 0xF0 || byte(1) >= 0x90) && (b0 != 0xF4 || byte(1) < 0x90);
        if (valido)
        {
            c = (char32_t(b0 & 0x07) << 18) | (char32_t(byte(1) & 0x3F) << 12) | (char32_t(byte(2) & 0x3F) << 6) |
                (byte(3) & 0x3F);
            return 4;
        }
    }
    c = b0;
    return 1;
}

void anexarUtf8(std::string& r, char32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    if (c < 0x80)
        r += static_cast<char>(c);
    else if (c < 0x800)
    {
        r += static_cast<char>(0xC0 | (c >> 6));
        r += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        r += static_cast<char>(0xE0 | (c >> 12));
        r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        r += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        r += static_cast<char>(0xF0 | (c >> 18));
        r += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        r += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Byte offset of the `n`-th character (0-based); the text's size when it has fewer.
std::size_t bytesAte(std::string_view s, int n)
{
    std::size_t i = 0;
    char32_t c;
    while (n > 0 && i < s.size())
    {
        i += lerCaractere(s, i, c);
        --n;
    }
    return i;
}

int caracteresAte(std::string_view s, std::size_t fim)
{
    int n = 0;
    char32_t c;
    for (std::size_t i = 0; i < fim && i < s.size(); ++n)
        i += lerCaractere(s, i, c);
    return n;
}

// Maps each character through `f`, keeping undecodable bytes as they are. The case mappings of this file keep the
// encoded length of every character, so byte offsets found in their result are offsets of the original.
template <typename F> std::string mapear(std::string_view s, F f)
{
    std::string r;
    r.reserve(s.size());
    char32_t c;
    for (std::size_t i = 0; i < s.size();)
    {
        const std::size_t n = lerCaractere(s, i, c);
        if (n == 1 && c >= 0x80)
            r += s[i];
        else
            anexarUtf8(r, f(c));
        i += n;
    }
    return r;
}

char32_t upperAscii(char32_t c)
{
    return (c >= 'a' && c <= 'z') ? c - 32 : c;
}

char32_t lowerAscii(char32_t c)
{
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

// The letter without its accent, lower case, for U+00C0..U+00FF.
constexpr std::u32string_view baseLatin1 = U"aaaaaaæceeeeiiiidnooooo×ouuuuyþßaaaaaaæceeeeiiiidnooooo÷ouuuuyþy";

char32_t letraBase(char32_t c)
{
    c = AnsiLowerChar(c);
    if (c >= 0xC0 && c <= 0xFF)
        return baseLatin1[c - 0xC0];
    switch (c)
    {
    case U'š':
        return U's';
    case U'ž':
        return U'z';
    default:
        return c;
    }
}

template <typename Chave> int compararPor(const std::u32string& a, const std::u32string& b, Chave chave)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        const auto ka = chave(a[i]);
        const auto kb = chave(b[i]);
        if (ka != kb)
            return ka < kb ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return 0;
}

int compararDicionario(std::string_view a, std::string_view b, bool considerarCaixa)
{
    const std::u32string ua = Utf8ParaU32(a);
    const std::u32string ub = Utf8ParaU32(b);
    if (int r = compararPor(ua, ub, letraBase))
        return r;
    if (int r = compararPor(ua, ub, AnsiLowerChar))
        return r;
    if (!considerarCaixa)
        return 0;
    if (int r = compararPor(ua, ub, [](char32_t c) { return c != AnsiLowerChar(c); }))
        return r;
    if (int r = compararPor(ua, ub, [](char32_t c) { return c; }))
        return r;
    // A malformed byte reads as the Latin-1 character of its code; the bytes tell it from the real character.
    const int r = a.compare(b);
    return (r > 0) - (r < 0);
}

// Code points of the bytes 0x80..0x9F in code page 1252; the five unassigned bytes keep their own code.
constexpr char32_t cp1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The letters of code page 1252 outside Latin-1 that have two cases (lower, upper).
constexpr std::pair<char32_t, char32_t> paresCp1252[] = {{U'ÿ', U'Ÿ'}, {U'š', U'Š'}, {U'œ', U'Œ'}, {U'ž', U'Ž'}};

bool ehBranco(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

std::size_t LerCaractereUtf8(std::string_view s, std::size_t i, char32_t& c)
{
    return lerCaractere(s, i, c);
}

std::u32string Utf8ParaU32(std::string_view s)
{
    std::u32string r;
    r.reserve(s.size());
    char32_t c;
    for (std::size_t i = 0; i < s.size();)
    {
        i += lerCaractere(s, i, c);
        r += c;
    }
    return r;
}

std::string U32ParaUtf8(std::u32string_view s)
{
    std::string r;
    r.reserve(s.size());
    for (char32_t c : s)
        anexarUtf8(r, c);
    return r;
}

std::string CharParaUtf8(char32_t c)
{
    std::string r;
    anexarUtf8(r, c);
    return r;
}

std::string Utf8ParaAnsi(std::string_view s)
{
    std::string r;
    r.reserve(s.size());
    for (char32_t c : Utf8ParaU32(s))
    {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        {
            r += static_cast<char>(c);
            continue;
        }
        char ansi = '?';
        for (int k = 0; k < 32; ++k)
            if (cp1252[k] == c)
                ansi = static_cast<char>(0x80 + k);
        r += ansi;
    }
    return r;
}

std::string AnsiParaUtf8(std::string_view s)
{
    std::string r;
    r.reserve(s.size());
    for (char ch : s)
    {
        const auto b = static_cast<unsigned char>(ch);
        anexarUtf8(r, (b >= 0x80 && b < 0xA0) ? cp1252[b - 0x80] : char32_t(b));
    }
    return r;
}

int Length(std::string_view s)
{
    return caracteresAte(s, s.size());
}

std::string Copy(std::string_view s, int index, int count)
{
    if (index < 1)
        index = 1;
    if (count <= 0)
        return {};
    const std::size_t inicio = bytesAte(s, index - 1);
    const std::size_t fim = inicio + bytesAte(s.substr(inicio), count);
    return std::string(s.substr(inicio, fim - inicio));
}

int Pos(std::string_view sub, std::string_view s, int offset)
{
    if (sub.empty() || offset < 1)
        return 0;
    const std::size_t inicio = bytesAte(s, offset - 1);
    const std::size_t p = s.find(sub, inicio);
    if (p == std::string_view::npos)
        return 0;
    return caracteresAte(s, p) + 1;
}

std::string TrimLeft(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && ehBranco(s[i]))
        ++i;
    return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s)
{
    std::size_t n = s.size();
    while (n > 0 && ehBranco(s[n - 1]))
        --n;
    return std::string(s.substr(0, n));
}

std::string Trim(std::string_view s)
{
    return TrimLeft(TrimRight(s));
}

char32_t AnsiUpperChar(char32_t c)
{
    if (c < 0x80)
        return upperAscii(c);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    for (const auto& [minuscula, maiuscula] : paresCp1252)
        if (c == minuscula)
            return maiuscula;
    return c;
}

char32_t AnsiLowerChar(char32_t c)
{
    if (c < 0x80)
        return lowerAscii(c);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    for (const auto& [minuscula, maiuscula] : paresCp1252)
        if (c == maiuscula)
            return minuscula;
    return c;
}

std::string UpperCase(std::string_view s)
{
    std::string r(s);
    for (char& ch : r)
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<char>(ch - 32);
    return r;
}

std::string LowerCase(std::string_view s)
{
    std::string r(s);
    for (char& ch : r)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch + 32);
    return r;
}

std::string AnsiUpperCase(std::string_view s)
{
    return mapear(s, AnsiUpperChar);
}

std::string AnsiLowerCase(std::string_view s)
{
    return mapear(s, AnsiLowerChar);
}

std::string Maiusculas(std::string_view s)
{
    return mapear(s, [](char32_t c) { return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c))); });
}

namespace
{
// "A".."Z" as "a".."z", as LowerCase does, compared as unsigned bytes as std::string does.
unsigned char minusculaAscii(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + 32) : u;
}
} // namespace

// Both compare in place: they run for every attribute, field and tag name a page looks up, so copying the two texts
// to lower case each time was a visible share of rendering a long grid.
int CompareText(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
    {
        const unsigned char x = minusculaAscii(a[i]);
        const unsigned char y = minusculaAscii(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return (a.size() > b.size()) - (a.size() < b.size());
}

bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (minusculaAscii(a[i]) != minusculaAscii(b[i]))
            return false;
    return true;
}

bool AnsiSameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && AnsiLowerCase(a) == AnsiLowerCase(b);
}

int AnsiCompareStr(std::string_view a, std::string_view b)
{
    return compararDicionario(a, b, true);
}

int AnsiCompareText(std::string_view a, std::string_view b)
{
    return compararDicionario(a, b, false);
}

std::string StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                          TReplaceFlags flags)
{
    if (oldPattern.empty())
        return std::string(s);
    // Folding keeps byte lengths, so offsets found in the folded copies cut the original.
    const bool ignorar = flags & rfIgnoreCase;
    const std::string textoBusca = ignorar ? AnsiUpperCase(s) : std::string(s);
    const std::string padrao = ignorar ? AnsiUpperCase(oldPattern) : std::string(oldPattern);
    std::string r;
    std::size_t i = 0;
    while (true)
    {
        const std::size_t p = textoBusca.find(padrao, i);
        if (p == std::string::npos)
            break;
        r.append(s.substr(i, p - i));
        r.append(newPattern);
        i = p + padrao.size();
        if (!(flags & rfReplaceAll))
            break;
    }
    r.append(s.substr(i));
    return r;
}

std::string QuotedStr(std::string_view s)
{
    std::string r = "'";
    for (char ch : s)
    {
        r += ch;
        if (ch == '\'')
            r += '\'';
    }
    r += '\'';
    return r;
}
