/*
 * Turns bytes into base64 text and back, keeping no state between calls. The decoder pushes six
 * bits per character into an accumulator and takes a byte out as soon as eight are waiting; the
 * encoder works on groups of three bytes, and the form in lines cuts the finished one-line text
 * into pieces.
 */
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
        // The cast matters: isspace is undefined for a negative char.
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        if (c == '=')
        {
            fim = true;
            continue;
        }
        const int v = valor(c);
        // Once a = was seen, only blanks and further = signs may follow.
        if (v < 0 || fim)
            return std::nullopt;
        // Bits already taken out fall off the top of the unsigned value; the mask below ignores
        // those still there.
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

std::string base64(std::string_view dados)
{
    static const char* alfabeto = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string r;
    r.reserve((dados.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < dados.size(); i += 3)
    {
        const unsigned v = (static_cast<unsigned char>(dados[i]) << 16) |
                           (static_cast<unsigned char>(dados[i + 1]) << 8) | static_cast<unsigned char>(dados[i + 2]);
        r += alfabeto[(v >> 18) & 63];
        r += alfabeto[(v >> 12) & 63];
        r += alfabeto[(v >> 6) & 63];
        r += alfabeto[v & 63];
    }
    // One leftover byte gives two symbols and two = signs, two bytes give three symbols and one:
    // "M" (77) becomes "TQ==".
    if (i < dados.size())
    {
        unsigned v = static_cast<unsigned char>(dados[i]) << 16;
        if (i + 1 < dados.size())
            v |= static_cast<unsigned char>(dados[i + 1]) << 8;
        r += alfabeto[(v >> 18) & 63];
        r += alfabeto[(v >> 12) & 63];
        r += i + 1 < dados.size() ? alfabeto[(v >> 6) & 63] : '=';
        r += '=';
    }
    return r;
}

std::string base64EmLinhas(std::string_view dados, TQuebraFinal quebraFinal)
{
    const std::string b = base64(dados);
    std::string r;
    // Two characters of line break per 76 make one per 38.
    r.reserve(b.size() + b.size() / 38 + 2);
    for (std::size_t i = 0; i < b.size(); i += 76)
    {
        if (i > 0)
            r += "\r\n";
        r.append(b, i, 76);
    }
    if (quebraFinal == TQuebraFinal::sim && !r.empty())
        r += "\r\n";
    return r;
}
