/*
 * Reads a typed date in three steps: drops the mask's placeholders and outer blanks, tells a blank
 * field from a filled one, then checks shape and calendar. The cleaned text is returned even when
 * the date is refused.
 */
#include "DataDigitada.h"

namespace
{

bool digito(char c)
{
    return c >= '0' && c <= '9';
}

int numero(std::string_view s)
{
    int n = 0;
    for (char c : s)
        n = n * 10 + (c - '0');
    return n;
}

} // namespace

TDataDigitada lerDataDigitada(std::string_view texto)
{
    TDataDigitada lida;
    for (char c : texto)
        if (c != '_')
            lida.texto += c;
    const size_t inicio = lida.texto.find_first_not_of(" \t");
    const size_t fim = lida.texto.find_last_not_of(" \t");
    lida.texto = inicio == std::string::npos ? std::string() : lida.texto.substr(inicio, fim - inicio + 1);
    // An untouched mask leaves only slashes and blanks here, so it counts as blank, while
    // "05/__/____" becomes "05//" and is invalid.
    if (lida.texto.find_first_not_of(" \t/") == std::string::npos)
    {
        lida.texto.clear();
        return lida;
    }
    lida.estado = TEstadoDataDigitada::Invalida;
    const std::string_view s = lida.texto;
    if (s.size() != 10 || s[2] != '/' || s[5] != '/')
        return lida;
    for (size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (!digito(s[i]))
            return lida;
    const int ano = numero(s.substr(6, 4));
    if (ano < 1900 || !TryEncodeDate(ano, numero(s.substr(3, 2)), numero(s.substr(0, 2)), lida.data))
        return lida;
    lida.estado = TEstadoDataDigitada::Valida;
    return lida;
}
