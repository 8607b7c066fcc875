#include "TextoExibicao.h"

#include "Texto.h"

#include <unicode/uchar.h>

std::string Maiusculas(std::string_view s)
{
    std::string r;
    r.reserve(s.size());
    char32_t c;
    for (std::size_t i = 0; i < s.size();)
    {
        const std::size_t n = LerCaractereUtf8(s, i, c);
        // A byte that starts no character is copied as it is.
        if (n == 1 && c >= 0x80)
            r += s[i];
        else
            r += CharParaUtf8(static_cast<char32_t>(u_toupper(static_cast<UChar32>(c))));
        i += n;
    }
    return r;
}
