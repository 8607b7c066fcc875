#include "Base64.h"

#include <cctype>

std::optional<std::string> decodificarBase64(std::string_view texto)
{
    auto valor = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return -1;
    };
    std::string bytes;
    unsigned acumulado = 0;
    int bits = 0;
    bool fim = false;
    for (char c : texto)
    {
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        if (c == '=')
        {
            fim = true;
            continue;
        }
        const int v = valor(c);
        if (v < 0 || fim)
            return std::nullopt;
        acumulado = (acumulado << 6) | static_cast<unsigned>(v);
        bits += 6;
        if (bits >= 8)
        {
            bits -= 8;
            bytes += static_cast<char>((acumulado >> bits) & 0xFF);
        }
    }
    return bytes;
}
