#include "DataIso.h"

namespace
{
// `n` digits from `pos` on; -1 when they are not all there.
int digitos(std::string_view t, std::size_t& pos, int n)
{
    if (pos + static_cast<std::size_t>(n) > t.size())
        return -1;
    int v = 0;
    for (int i = 0; i < n; ++i)
    {
        const char c = t[pos + static_cast<std::size_t>(i)];
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    pos += static_cast<std::size_t>(n);
    return v;
}

bool caractere(std::string_view t, std::size_t& pos, char c)
{
    if (pos >= t.size() || t[pos] != c)
        return false;
    ++pos;
    return true;
}
} // namespace

bool LerHoraIso(std::string_view texto, std::size_t& pos, double& fracaoDia, bool* comSegundos)
{
    std::size_t p = pos;
    const int h = digitos(texto, p, 2);
    if (h < 0 || h > 24 || !caractere(texto, p, ':'))
        return false;
    const int m = digitos(texto, p, 2);
    if (m < 0 || m > 59)
        return false;
    int s = 0;
    double fracao = 0;
    bool segundos = false;
    if (std::size_t q = p; caractere(texto, q, ':'))
    {
        s = digitos(texto, q, 2);
        if (s < 0 || s > 59)
            return false;
        segundos = true;
        p = q;
        if (p + 1 < texto.size() && texto[p] == '.' && texto[p + 1] >= '0' && texto[p + 1] <= '9')
        {
            double escala = 0.1;
            for (++p; p < texto.size() && texto[p] >= '0' && texto[p] <= '9'; ++p, escala /= 10)
                fracao += (texto[p] - '0') * escala;
        }
    }
    // 24:00:00 is the end of a day; no later time is.
    if (h == 24 && (m > 0 || s > 0 || fracao > 0))
        return false;
    fracaoDia = (h * 3600.0 + m * 60.0 + s + fracao) / SecsPerDay;
    if (comSegundos)
        *comSegundos = segundos;
    pos = p;
    return true;
}

bool LerZonaIso(std::string_view texto, std::size_t& pos)
{
    std::size_t p = pos;
    if (caractere(texto, p, 'Z') || caractere(texto, p, 'z'))
    {
        pos = p;
        return true;
    }
    if (!caractere(texto, p, '+') && !caractere(texto, p, '-'))
        return false;
    const int h = digitos(texto, p, 2);
    if (h < 0 || h > 23)
        return false;
    std::size_t q = p;
    caractere(texto, q, ':');
    if (const int m = digitos(texto, q, 2); m >= 0)
    {
        if (m > 59)
            return false;
        p = q;
    }
    pos = p;
    return true;
}

TDataIsoLida LerDataIso(std::string_view texto)
{
    TDataIsoLida r;
    std::size_t p = 0;
    const int a = digitos(texto, p, 4);
    if (a < 0 || !caractere(texto, p, '-'))
        return r;
    const int m = digitos(texto, p, 2);
    if (m < 0 || !caractere(texto, p, '-'))
        return r;
    const int d = digitos(texto, p, 2);
    TDateTime data;
    if (d < 0 || !TryEncodeDate(a, m, d, data))
        return r;
    double dias = data.value(), hora = 0;
    if (p < texto.size() && (texto[p] == ' ' || texto[p] == 'T'))
    {
        std::size_t q = p + 1;
        double lida = 0;
        bool segundos = false;
        // A date's time is one of its own day: the end of the day (24:00) belongs to the next.
        if (LerHoraIso(texto, q, lida, &segundos) && lida < 1.0)
        {
            hora = lida;
            r.comHora = true;
            r.comSegundos = segundos;
            p = q;
        }
    }
    // A time of day after 30/12/1899 adds to the date; before it the date part is negative and the time still counts
    // forward within the day, as the desktop suite encodes it.
    r.valor = TDateTime(dias >= 0 ? dias + hora : dias - hora);
    r.lidos = p;
    return r;
}
