#include "StringTokenizer.h"

#include "Texto.h"

TStringTokenizer::TStringTokenizer(std::string_view str, std::string_view delimiter, TStringToken stCase,
                                   bool includeDelimiter, bool includeEmptyStr)
{
    // Lower-casing keeps byte lengths, so the positions found in the copies cut `str` itself.
    const bool ignorarCaixa = stCase == stCaseInsensitive;
    const std::string texto = ignorarCaixa ? AnsiLowerCase(str) : std::string(str);
    const std::string delimitador = ignorarCaixa ? AnsiLowerCase(delimiter) : std::string(delimiter);
    auto adicionar = [&](std::string_view token) {
        if (!token.empty() || includeEmptyStr)
            fTokens.emplace_back(token);
    };
    std::size_t inicio = 0;
    while (!delimitador.empty())
    {
        const std::size_t p = texto.find(delimitador, inicio);
        if (p == std::string::npos)
            break;
        adicionar(str.substr(inicio, p - inicio));
        if (includeDelimiter)
            fTokens.emplace_back(str.substr(p, delimitador.size()));
        inicio = p + delimitador.size();
    }
    adicionar(str.substr(inicio));
}
