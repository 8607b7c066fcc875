/*
 * Turns dates, numbers, money and masked values into text and reads them back, with FormatSettings
 * supplying the separators, default formats and currency symbol. Date output is built by one
 * recursive interpreter of format letters. Numeric output first becomes a Decimal, a string of
 * digits with an exponent, so that rounding works on decimal digits and not on binary fractions.
 * Input goes through Try functions that answer false on bad text, and the raising and defaulting
 * forms are thin wrappers over them. FormatSettings is read at each call, so a change to it
 * affects both what is written and what is accepted afterwards.
 */
#include "Formatacao.h"

#include "Texto.h"
#include "uExceptions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <vector>

// Index 0 is empty so that a month number from 1 to 12 indexes the table directly.
const char* const NomesMesesLongos[13] = {"",      "janeiro", "fevereiro", "março",   "abril",    "maio",    "junho",
                                          "julho", "agosto",  "setembro",  "outubro", "novembro", "dezembro"};
const char* const NomesMesesCurtos[13] = {"",    "jan", "fev", "mar", "abr", "mai", "jun",
                                          "jul", "ago", "set", "out", "nov", "dez"};
// Indexed by DayOfWeek, where 1 is Sunday, and not by DayOfTheWeek, where 1 is Monday. Index 0 is
// a filler.
const char* const NomesDiasLongos[8] = {
    "", "domingo", "segunda-feira", "terça-feira", "quarta-feira", "quinta-feira", "sexta-feira", "sábado"};
const char* const NomesDiasCurtos[8] = {"", "dom", "seg", "ter", "qua", "qui", "sex", "sáb"};

namespace
{

std::string doisDigitos(int v)
{
    // Dates fill grids cell by cell; the common case needs no formatted print.
    if (v >= 0 && v < 100)
        return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
    // Values outside 0..99 are still written whole, since the width is a minimum: 100 gives "100".
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

char minuscula(char c)
{
    // The cast matters: std::tolower has undefined behaviour for a negative char, which a byte of
    // an accented UTF-8 letter can be.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Compares without regard to case, but folds the text alone, so the prefix must be given in lower
// case. The position must not exceed the size of the text, or the unsigned subtraction would wrap.
bool comecaCom(std::string_view texto, size_t pos, std::string_view prefixo)
{
    if (texto.size() - pos < prefixo.size())
        return false;
    for (size_t i = 0; i < prefixo.size(); ++i)
        if (minuscula(texto[pos + i]) != prefixo[i])
            return false;
    return true;
}

// Appends to the output instead of returning a string, so nested formats write straight into the
// same text. The depth grows by one with each nested format, and from depth 2 on the "ddddd" and
// "t" runs are consumed without writing, which stops a short date format that itself holds
// "ddddd".
void formatarDataHora(std::string& saida, std::string_view formato, TDateTime dt, int profundidade)
{
    const auto data = DecodeDate(dt);
    const auto hora = DecodeTime(dt);
    // A 12-hour clock when the format carries an AM/PM marker anywhere.
    bool doze = false;
    // This has to run before the main loop because the marker usually comes after the hour it
    // affects, as in "hh:nn am/pm".
    for (size_t i = 0; i < formato.size(); ++i)
        if (comecaCom(formato, i, "am/pm") || comecaCom(formato, i, "a/p") || comecaCom(formato, i, "ampm"))
            doze = true;
    // Lets "m" mean minutes right after an hour. In "hh:mm" the colon leaves the flag set, so "mm"
    // is minutes; in "dd/mm" no hour came before, so it is the month.
    bool ultimoFoiHora = false;
    size_t i = 0;
    while (i < formato.size())
    {
        const char c = formato[i];
        const char l = minuscula(c);
        // Length of the run of the same letter, upper and lower case counting as equal. Most cases
        // cap it and advance by the capped length, so the rest of a long run is read as a new
        // token: "hhh" is taken as "hh" and then "h".
        size_t n = 1;
        while (i + n < formato.size() && minuscula(formato[i + n]) == l)
            ++n;
        switch (l)
        {
        case '"':
        case '\'': {
            // Quoted text is copied as it stands up to the same kind of quote. Without a closing
            // quote the rest of the format is literal, and the index then passes the end and stops
            // the loop.
            size_t fim = formato.find(c, i + 1);
            if (fim == std::string_view::npos)
                fim = formato.size();
            saida.append(formato.substr(i + 1, fim - i - 1));
            i = fim + 1;
            continue;
        }
        case 'c':
            formatarDataHora(saida, FormatSettings.ShortDateFormat, dt, profundidade + 1);
            // A moment at exactly midnight is written as a date alone.
            if (TimeOf(dt).value() != 0)
            {
                saida += ' ';
                formatarDataHora(saida, FormatSettings.LongTimeFormat, dt, profundidade + 1);
            }
            i += 1;
            ultimoFoiHora = false;
            continue;
        case 'd':
            // One or two letters give the day number, three or four the weekday name, five the
            // short date format and six or more the long one.
            if (n == 1)
                saida += std::to_string(data.dia);
            else if (n == 2)
                saida += doisDigitos(data.dia);
            else if (n == 3)
                saida += NomesDiasCurtos[DayOfWeek(dt)];
            else if (n == 4)
                saida += NomesDiasLongos[DayOfWeek(dt)];
            else if (profundidade < 2)
                formatarDataHora(saida, n == 5 ? FormatSettings.ShortDateFormat : FormatSettings.LongDateFormat, dt,
                                 profundidade + 1);
            i += std::min<size_t>(n, 6);
            ultimoFoiHora = false;
            continue;
        case 'm':
            n = std::min<size_t>(n, 4);
            // Only "m" and "mm" can be minutes; three or four letters give the month name even
            // straight after an hour.
            if (ultimoFoiHora && n <= 2)
                saida += n == 1 ? std::to_string(hora.minuto) : doisDigitos(hora.minuto);
            else if (n == 1)
                saida += std::to_string(data.mes);
            else if (n == 2)
                saida += doisDigitos(data.mes);
            else if (n == 3)
                saida += NomesMesesCurtos[data.mes];
            else
                saida += NomesMesesLongos[data.mes];
            i += n;
            ultimoFoiHora = false;
            continue;
        case 'y':
            // Up to two letters keep the last two digits (2024 gives "24"); three or more write
            // the year with at least four.
            if (n <= 2)
                saida += doisDigitos(data.ano % 100);
            else
            {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%04d", data.ano);
                saida += buf;
            }
            i += n;
            ultimoFoiHora = false;
            continue;
        case 'h': {
            n = std::min<size_t>(n, 2);
            int h = hora.hora;
            // On the 12-hour clock midnight and noon are both 12: hour 0 gives 12, 12 gives 12 and
            // 13 gives 1.
            if (doze)
                h = h % 12 == 0 ? 12 : h % 12;
            saida += n == 1 ? std::to_string(h) : doisDigitos(h);
            i += n;
            ultimoFoiHora = true;
            continue;
        }
        case 'n':
            n = std::min<size_t>(n, 2);
            saida += n == 1 ? std::to_string(hora.minuto) : doisDigitos(hora.minuto);
            i += n;
            ultimoFoiHora = false;
            continue;
        case 's':
            n = std::min<size_t>(n, 2);
            saida += n == 1 ? std::to_string(hora.segundo) : doisDigitos(hora.segundo);
            i += n;
            ultimoFoiHora = false;
            continue;
        case 'z': {
            char buf[16];
            // Padding starts at three letters: 7 milliseconds are "7" with "z" and "007" with
            // "zzz".
            std::snprintf(buf, sizeof buf, n >= 3 ? "%03d" : "%d", hora.milissegundo);
            saida += buf;
            i += std::min<size_t>(n, 3);
            ultimoFoiHora = false;
            continue;
        }
        case 't':
            if (profundidade < 2)
                formatarDataHora(saida, n == 1 ? FormatSettings.ShortTimeFormat : FormatSettings.LongTimeFormat, dt,
                                 profundidade + 1);
            i += std::min<size_t>(n, 2);
            ultimoFoiHora = false;
            continue;
        case 'a':
            // Each marker advances by its own length and not by the run length, because its
            // letters differ. An "a" that starts none of the three markers falls through to be
            // copied as a literal.
            if (comecaCom(formato, i, "am/pm"))
            {
                saida += hora.hora < 12 ? FormatSettings.TimeAMString : FormatSettings.TimePMString;
                i += 5;
                continue;
            }
            if (comecaCom(formato, i, "a/p"))
            {
                saida += hora.hora < 12 ? 'a' : 'p';
                i += 3;
                continue;
            }
            if (comecaCom(formato, i, "ampm"))
            {
                saida += hora.hora < 12 ? FormatSettings.TimeAMString : FormatSettings.TimePMString;
                i += 4;
                continue;
            }
            saida += c;
            i += 1;
            continue;
        case '/':
            // The slash and the colon in a format stand for the configured separators, so a fixed
            // slash has to be quoted. Neither of them resets the hour flag, which "hh:mm" depends
            // on.
            saida += FormatSettings.DateSeparator;
            i += 1;
            continue;
        case ':':
            saida += FormatSettings.TimeSeparator;
            i += 1;
            continue;
        default:
            saida += c;
            i += 1;
            continue;
        }
    }
}

// A number as decimal digits: value = 0.d1d2d3... x 10^expoente (no leading zeros; empty digits means zero).
struct Decimal
{
    bool negativo = false;
    // For example 12.5 is digits "125" with exponent 2, and 0.05 is digits "5" with exponent -1.
    // Rounding and normalizing strip trailing zeros, and the count of significant decimals relies
    // on that.
    std::string digitos;
    int expoente = 0;

    bool zero() const { return digitos.empty(); }

    // Keeps `casas` decimals, a half rounding away from zero.
    void arredondar(int casas)
    {
        // How many leading digits survive. For 12.345 kept to 2 decimals it is 2 + 2 = 4: the
        // fifth digit, 5, rounds "1234" up to "1235", which is 12.35.
        const int manter = expoente + casas;
        // A negative count means the value is less than a tenth of the last kept place, so it
        // becomes zero: 0.004 to one decimal gives -2 + 1 = -1. A count of exactly 0 must go on,
        // since 0.06 still rounds up to 0.1.
        if (manter < 0 || zero())
        {
            digitos.clear();
            return;
        }
        if (static_cast<size_t>(manter) >= digitos.size())
            return;
        const bool sobe = digitos[static_cast<size_t>(manter)] >= '5';
        digitos.resize(static_cast<size_t>(manter));
        if (sobe)
        {
            // The carry runs left over nines. If it passes the first digit, a new 1 is put in
            // front and the exponent grows: 9.99 to one decimal goes from "99" to "00", then "100"
            // with exponent 2, which is 10.
            int k = manter - 1;
            while (k >= 0 && digitos[static_cast<size_t>(k)] == '9')
                digitos[static_cast<size_t>(k--)] = '0';
            if (k < 0)
            {
                digitos.insert(digitos.begin(), '1');
                ++expoente;
            }
            else
                ++digitos[static_cast<size_t>(k)];
        }
        // Zeros left by the carry or the cut must go, or they would count as significant decimals
        // and be printed for optional placeholders.
        while (!digitos.empty() && digitos.back() == '0')
            digitos.pop_back();
        if (digitos.empty())
            expoente = 0;
    }

    // Digit at position p counted from the decimal point: p = 0 the units, 1 the tens..., -1 the tenths.
    char digito(int p) const
    {
        // For 12.5 (exponent 2) the units are at index 1 and the tenths at index 2. Positions
        // outside the stored digits answer '0', which lets callers pad on either side without
        // checking lengths.
        const int idx = expoente - 1 - p;
        if (idx < 0 || static_cast<size_t>(idx) >= digitos.size())
            return '0';
        return digitos[static_cast<size_t>(idx)];
    }
    // A value below 1 has no integer digits, so a mask without a "0" before the point writes
    // nothing there.
    int digitosInteiros() const { return zero() ? 0 : std::max(expoente, 0); }
    int decimaisSignificativos() const { return zero() ? 0 : std::max(static_cast<int>(digitos.size()) - expoente, 0); }
};

// Restores the form the Decimal methods expect. Each leading zero removed lowers the exponent by
// one, while trailing zeros go without touching it: "0050" with exponent 2 (00.50) becomes "5"
// with exponent 0, still 0.5.
void normalizar(Decimal& d)
{
    size_t z = 0;
    while (z < d.digitos.size() && d.digitos[z] == '0')
        ++z;
    d.digitos.erase(0, z);
    d.expoente -= static_cast<int>(z);
    while (!d.digitos.empty() && d.digitos.back() == '0')
        d.digitos.pop_back();
    if (d.digitos.empty())
        d.expoente = 0;
}

// Fifteen significant digits, as the desktop suite reads a double before formatting it.
Decimal decimalDe(double v)
{
    Decimal d;
    // Infinities and NaN have no digits and come out as zero, so the public functions answer for
    // them before calling here.
    if (!std::isfinite(v))
        return d;
    d.negativo = std::signbit(v);
    char buf[64];
    // One digit before the point and fourteen after make the fifteen. The sum 0.1 + 0.2 prints as
    // 3.00000000000000e-01 and so becomes exactly 0.3, without the binary residue.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    std::string s(buf);
    const size_t e = s.find('e');
    d.digitos = s.substr(0, 1) + s.substr(2, e - 2);
    // The printed form is d.ddd while Decimal holds 0.dddd, hence one more in the exponent.
    d.expoente = std::stoi(s.substr(e + 1)) + 1;
    normalizar(d);
    // Negative zero loses its sign here.
    if (d.zero())
        d.negativo = false;
    return d;
}

// Works from the decimal text of the amount and not through a double, so digits beyond the
// fifteenth are kept. It relies on that text having one sign character in front when the raw value
// is negative, and a '.' as its point.
Decimal decimalDe(Currency c)
{
    Decimal d;
    d.negativo = c.raw() < 0;
    std::string s = c.toDecimalText();
    if (d.negativo)
        s.erase(0, 1);
    const size_t ponto = s.find('.');
    if (ponto == std::string::npos)
    {
        d.digitos = s;
        d.expoente = static_cast<int>(s.size());
    }
    else
    {
        d.digitos = s.substr(0, ponto) + s.substr(ponto + 1);
        d.expoente = static_cast<int>(ponto);
    }
    normalizar(d);
    return d;
}

// Writes the integer part from the highest digit down, padded with zeros to the minimum length: 5
// with a minimum of 3 gives "005". A separator follows each digit whose position is a multiple of
// 3, except the units. Zero with a minimum of 0 gives an empty text. The sign is left to the
// caller.
std::string inteiroAgrupado(const Decimal& d, bool agrupar, int minimo)
{
    const int n = std::max(d.digitosInteiros(), minimo);
    std::string s;
    for (int p = n - 1; p >= 0; --p)
    {
        s += d.digito(p);
        if (agrupar && p > 0 && p % 3 == 0)
            s += FormatSettings.ThousandSeparator;
    }
    return s;
}

// Splits a numeric format at the semicolons outside quotes. The result has at least one section,
// even for an empty format, so the caller may take the first unchecked. The sections are views
// into the format and must not outlive it.
std::vector<std::string_view> secoes(std::string_view formato)
{
    std::vector<std::string_view> r;
    size_t inicio = 0;
    char aspas = 0;
    for (size_t i = 0; i < formato.size(); ++i)
    {
        const char c = formato[i];
        if (aspas)
        {
            if (c == aspas)
                aspas = 0;
        }
        else if (c == '"' || c == '\'')
            aspas = c;
        else if (c == ';')
        {
            r.push_back(formato.substr(inicio, i - inicio));
            inicio = i + 1;
        }
    }
    r.push_back(formato.substr(inicio));
    return r;
}

struct Mascara
{
    int inteirosMinimos = 0; // "0"s from the first one in the integer part
    int placeholdersInteiros = 0;
    int decimaisMinimos = 0; // "0"s after the point
    int decimaisMaximos = 0; // "0"s and "#"s after the point
    bool agrupar = false;
    // False for a section of plain text, which is then written without any number.
    bool temDigitos = false;
};

// Measures a section without writing anything. For "#,##0.0#" it finds grouping, a minimum of 1
// integer digit, and from 1 to 2 decimals. Quoted characters are skipped so that a "0" inside a
// literal is not taken for a placeholder.
Mascara lerMascara(std::string_view secao)
{
    Mascara m;
    bool depoisPonto = false, zeroVisto = false;
    char aspas = 0;
    for (char c : secao)
    {
        if (aspas)
        {
            if (c == aspas)
                aspas = 0;
            continue;
        }
        switch (c)
        {
        case '"':
        case '\'':
            aspas = c;
            break;
        case '.':
            if (!depoisPonto)
                depoisPonto = true;
            break;
        case ',':
            if (!depoisPonto)
                m.agrupar = true;
            break;
        case '0':
        case '#':
            m.temDigitos = true;
            if (depoisPonto)
            {
                ++m.decimaisMaximos;
                // A "0" makes the decimals before it mandatory too: "0.#0" needs two.
                if (c == '0')
                    m.decimaisMinimos = m.decimaisMaximos;
            }
            else
            {
                ++m.placeholdersInteiros;
                if (c == '0')
                    zeroVisto = true;
                // From the first "0" on, a "#" counts as mandatory as well: "0##" writes at least
                // three digits.
                if (zeroVisto)
                    ++m.inteirosMinimos;
            }
            break;
        default:
            break;
        }
    }
    return m;
}

// Writes the section with the number in place of its placeholders and the literal text where it stands.
std::string aplicarSecao(std::string_view secao, const Decimal& valor, bool sinal)
{
    const Mascara m = lerMascara(secao);
    std::string saida;
    if (!m.temDigitos)
    {
        // A section without placeholders is a plain text (literals only).
        char aspas = 0;
        for (char c : secao)
        {
            if (aspas)
            {
                if (c == aspas)
                    aspas = 0;
                else
                    saida += c;
            }
            else if (c == '"' || c == '\'')
                aspas = c;
            else
                saida += c;
        }
        return saida;
    }
    // Decimals to write: as many as the value has, within the limits of the mask. 12.5 under
    // "0.00##" has one, raised to two, giving 12.50. The value must already be rounded to the
    // maximum, because extra digits would be cut here and not rounded.
    const int decimais = std::clamp(valor.decimaisSignificativos(), m.decimaisMinimos, m.decimaisMaximos);
    bool numeroEscrito = false, depoisPonto = false;
    int decimaisEscritos = 0;
    char aspas = 0;
    for (char c : secao)
    {
        if (aspas)
        {
            if (c == aspas)
                aspas = 0;
            else
                saida += c;
            continue;
        }
        if (c == '"' || c == '\'')
        {
            aspas = c;
            continue;
        }
        if (!depoisPonto && (c == '0' || c == '#' || c == ','))
        {
            // The first integer placeholder writes the whole integer part, however many digits it
            // has; later placeholders and commas before the point write nothing.
            if (!numeroEscrito && c != ',')
            {
                saida += inteiroAgrupado(valor, m.agrupar, m.inteirosMinimos);
                numeroEscrito = true;
            }
            continue;
        }
        if (c == '.' && !depoisPonto)
        {
            depoisPonto = true;
            // A mask such as ".00" has no placeholder before the point, so the integer part is
            // written here: 12.5 still gives 12.50, while 0.5 gives .50.
            if (!numeroEscrito)
            {
                saida += inteiroAgrupado(valor, m.agrupar, m.inteirosMinimos);
                numeroEscrito = true;
            }
            // With no decimals to show, the separator is left out too: 3 under "0.##" is "3".
            if (decimais > 0)
                saida += FormatSettings.DecimalSeparator;
            continue;
        }
        if (depoisPonto && (c == '0' || c == '#'))
        {
            if (decimaisEscritos < decimais)
                saida += valor.digito(-1 - decimaisEscritos);
            ++decimaisEscritos;
            continue;
        }
        saida += c;
    }
    // Without a section of its own, a negative number takes a minus sign in front of everything, literals included.
    return sinal ? "-" + saida : saida;
}

// Chooses among up to three sections: positive, negative and zero. Zero is judged after rounding
// to the decimals of the first section, so -0.004 under "0.00;(0.00);zero" takes the third. A
// missing or empty section falls back to the first.
std::string formatarMascara(std::string_view formato, Decimal valor)
{
    const auto partes = secoes(formato);
    std::string_view secao = partes[0];
    const Mascara principal = lerMascara(secao);
    Decimal arredondado = valor;
    arredondado.arredondar(principal.decimaisMaximos);
    // A negative value that rounds to zero gets no minus: -0.004 under "0.00" is "0.00".
    bool sinal = arredondado.negativo && !arredondado.zero();
    if (arredondado.zero() && partes.size() >= 3 && !partes[2].empty())
    {
        secao = partes[2];
    }
    else if (valor.negativo && partes.size() >= 2 && !partes[1].empty())
    {
        secao = partes[1];
        // Rounds again from the original value, because the negative section may have a different
        // number of decimals. Its literals show the sign, so no minus is added.
        arredondado = valor;
        arredondado.arredondar(lerMascara(secao).decimaisMaximos);
        sinal = false;
    }
    return aplicarSecao(secao, arredondado, sinal);
}

// Writes a fixed number of decimals, padded with zeros, and at least one integer digit. It gives
// no sign; callers work that out from their own rounded copy.
std::string textoFixo(Decimal d, int digitos, bool agrupar)
{
    d.arredondar(digitos);
    std::string s = inteiroAgrupado(d, agrupar, 1);
    if (digitos > 0)
    {
        s += FormatSettings.DecimalSeparator;
        for (int k = 0; k < digitos; ++k)
            s += d.digito(-1 - k);
    }
    return s;
}

std::string formatarF(Decimal d, TFloatFormat formato, int precisao, int digitos)
{
    digitos = std::clamp(digitos, 0, 18);
    switch (formato)
    {
    case TFloatFormat::ffFixed:
    case TFloatFormat::ffNumber: {
        // This copy only decides the sign, so that -0.001 with two decimals is written as zero
        // without a minus.
        Decimal r = d;
        r.arredondar(digitos);
        const std::string corpo = textoFixo(d, digitos, formato == TFloatFormat::ffNumber);
        return r.negativo && !r.zero() ? "-" + corpo : corpo;
    }
    case TFloatFormat::ffCurrency: {
        Decimal r = d;
        r.arredondar(digitos);
        const std::string corpo = textoFixo(d, digitos, true);
        // A negative amount goes in parentheses with a space after the symbol; a positive one
        // follows the symbol directly.
        if (r.negativo && !r.zero())
            return "(" + std::string(FormatSettings.CurrencyString) + " " + corpo + ")";
        return std::string(FormatSettings.CurrencyString) + corpo;
    }
    case TFloatFormat::ffGeneral:
    default: {
        if (d.zero())
            return "0";
        // A Currency holds up to 19 significant digits and writes them all; a double has 15 (FloatToStrF caps it).
        precisao = std::clamp(precisao, 1, 19);
        Decimal r = d;
        // Turns a count of significant digits into a count of decimals, which may be negative:
        // 1234.5 with precision 3 gives 3 - 4 = -1 and keeps the digits "123".
        r.arredondar(precisao - r.expoente);
        if (r.zero())
            return "0";
        std::string s = r.negativo ? "-" : "";
        // Scientific form is used when the integer part needs more digits than the precision, or
        // the value is below 0.0001. The 1234.5 above gives 1.23E3 with a point as separator;
        // 0.0001 has exponent -3 and stays fixed, while 0.00001 becomes 1E-5. The exponent is
        // tested after rounding, which may have raised it.
        if (r.expoente > precisao || r.expoente < -3)
        {
            s += r.digitos.substr(0, 1);
            if (r.digitos.size() > 1)
                s += FormatSettings.DecimalSeparator + r.digitos.substr(1);
            s += "E" + std::to_string(r.expoente - 1);
            return s;
        }
        s += inteiroAgrupado(r, false, 1);
        const int dec = r.decimaisSignificativos();
        if (dec > 0)
        {
            s += FormatSettings.DecimalSeparator;
            for (int k = 0; k < dec; ++k)
                s += r.digito(-1 - k);
        }
        return s;
    }
    }
}

// Trims spaces and tabs only, and returns a view into the same characters.
std::string_view aparar(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Reads up to `maximo` digits starting at pos; false when there is none.
bool lerNumero(std::string_view s, size_t& pos, int& valor, int maximo = 9)
{
    int n = 0;
    valor = 0;
    // The default limit of nine digits keeps the value within a 32-bit int. Digits past the limit
    // stay unread, for the caller to accept or refuse.
    while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos])) && n < maximo)
    {
        valor = valor * 10 + (s[pos] - '0');
        ++pos;
        ++n;
    }
    return n > 0;
}

// Reads day, month and an optional year, in that order whatever the configured date format. The
// position is left after the last digit read, so callers decide whether more text may follow.
bool lerData(std::string_view s, size_t& pos, TDateTime& valor)
{
    int campos[3];
    int digitosAno = 0;
    int n = 0;
    while (n < 3)
    {
        const size_t antes = pos;
        if (!lerNumero(s, pos, campos[n], n == 2 ? 4 : 2))
            return false;
        if (n == 2)
            digitosAno = static_cast<int>(pos - antes);
        ++n;
        // A separator after the day or the month promises another field, so "12/03/" fails on the
        // next pass. One after the year is left unread.
        if (pos < s.size() && s[pos] == FormatSettings.DateSeparator && n < 3)
            ++pos;
        else
            break;
    }
    if (n < 2)
        return false;
    int ano;
    // Without a year, the current one by the machine's clock is used.
    if (n == 2)
        ano = YearOf(Date());
    else
    {
        ano = campos[2];
        if (digitosAno <= 2)
        {
            // Two-digit years fall within fifty years of the current one.
            const int atual = YearOf(Date());
            // The pivot is the earliest year allowed. With 2024 as the current year and a window
            // of 50 it is 1974: "80" becomes 1980, while "30" gives 1930, falls below the pivot
            // and becomes 2030.
            const int pivo = atual - FormatSettings.TwoDigitYearCenturyWindow;
            ano += pivo / 100 * 100;
            if (ano < pivo)
                ano += 100;
        }
    }
    return TryEncodeDate(ano, campos[1], campos[0], valor);
}

// Hours and minutes are required; seconds, then milliseconds after a point or comma, are optional.
// The ranges are checked at the end by TryEncodeTime.
bool lerHora(std::string_view s, size_t& pos, TDateTime& valor)
{
    int h = 0, m = 0, seg = 0, ms = 0;
    if (!lerNumero(s, pos, h, 2) || pos >= s.size() || s[pos] != FormatSettings.TimeSeparator)
        return false;
    ++pos;
    if (!lerNumero(s, pos, m, 2))
        return false;
    if (pos < s.size() && s[pos] == FormatSettings.TimeSeparator)
    {
        ++pos;
        if (!lerNumero(s, pos, seg, 2))
            return false;
        if (pos < s.size() && (s[pos] == '.' || s[pos] == ','))
        {
            ++pos;
            if (!lerNumero(s, pos, ms, 3))
                return false;
        }
    }
    while (pos < s.size() && s[pos] == ' ')
        ++pos;
    if (comecaCom(s, pos, "am") || comecaCom(s, pos, "pm"))
    {
        const bool pm = minuscula(s[pos]) == 'p';
        if (h < 1 || h > 12)
            return false;
        // With a marker the hour must be 1 to 12, and 12 counts as 0 before the afternoon is
        // added: 12 am is 0, 12 pm is 12 and 1 pm is 13.
        h = h % 12 + (pm ? 12 : 0);
        pos += 2;
    }
    return TryEncodeTime(h, m, seg, ms, valor);
}

// The second argument completes a Portuguese sentence, so it has to start with its article, as in
// "uma data válida".
[[noreturn]] void falha(std::string_view texto, const char* oque)
{
    throw EConvertError("'" + std::string(texto) + "' não é " + oque);
}

// A whole text read by one reader (surrounding blanks allowed): false when the reader fails or leaves text over.
bool lerTudo(std::string_view texto, TDateTime& valor, bool (*ler)(std::string_view, size_t&, TDateTime&))
{
    const std::string_view s = aparar(texto);
    size_t pos = 0;
    TDateTime lido;
    // The result goes through a local, so the caller's variable stays as it was when the text is
    // refused, including when a valid start is followed by something else.
    if (!ler(s, pos, lido) || pos != s.size())
        return false;
    valor = lido;
    return true;
}

// The Def form of a Try conversion: the value, or the default when the text is not one.
template <class T> T convertidoOu(std::string_view texto, bool (*tentar)(std::string_view, T&), T padrao)
{
    // May be uninitialised, so it is read only after the conversion has answered true. A Try
    // function used here must set it in that case.
    T v;
    return tentar(texto, v) ? v : padrao;
}

// The plain form of a Try conversion: the value, or EConvertError naming what the text is not.
template <class T> T convertido(std::string_view texto, bool (*tentar)(std::string_view, T&), const char* oque)
{
    T v;
    if (!tentar(texto, v))
        falha(texto, oque);
    return v;
}

} // namespace

std::string FormatDateTime(std::string_view formato, TDateTime dt)
{
    std::string saida;
    formatarDataHora(saida, formato, dt, 0);
    return saida;
}

std::string DateToStr(TDateTime dt)
{
    return FormatDateTime(FormatSettings.ShortDateFormat, dt);
}

std::string TimeToStr(TDateTime dt)
{
    return FormatDateTime(FormatSettings.LongTimeFormat, dt);
}

// The "c" format leaves the time out at midnight, so the length of the result varies.
std::string DateTimeToStr(TDateTime dt)
{
    return FormatDateTime("c", dt);
}

std::string FormatFloat(std::string_view formato, double valor)
{
    // Has to come before the conversion to Decimal, which would turn these values into zero.
    if (std::isnan(valor))
        return "NAN";
    if (std::isinf(valor))
        return valor > 0 ? "INF" : "-INF";
    return formatarMascara(formato, decimalDe(valor));
}

std::string FormatCurr(std::string_view formato, Currency valor)
{
    return formatarMascara(formato, decimalDe(valor));
}

std::string FloatToStrF(double valor, TFloatFormat formato, int precisao, int digitos)
{
    if (std::isnan(valor))
        return "NAN";
    if (std::isinf(valor))
        return valor > 0 ? "INF" : "-INF";
    // A double is read to fifteen digits, so a larger precision would have nothing more to show.
    return formatarF(decimalDe(valor), formato, std::min(precisao, 15), digitos);
}

std::string CurrToStrF(Currency valor, TFloatFormat formato, int digitos)
{
    return formatarF(decimalDe(valor), formato, 19, digitos);
}

std::string FloatToStr(double valor)
{
    return FloatToStrF(valor, TFloatFormat::ffGeneral, 15, 0);
}

std::string CurrToStr(Currency valor)
{
    return formatarF(decimalDe(valor), TFloatFormat::ffGeneral, 19, 0);
}

std::string IntToStr(int64_t valor)
{
    return std::to_string(valor);
}

// Accepts leading spaces, a sign, and hexadecimal after "$" or "0x", so "-$10" is -16. Trailing
// spaces are refused, unlike in the other numeric readers. The result is written only on success.
bool TryStrToInt(std::string_view texto, int64_t& valor)
{
    std::string_view s = texto;
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    bool negativo = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+'))
    {
        negativo = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s.front() == '$')
    {
        base = 16;
        s.remove_prefix(1);
    }
    else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
    {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty())
        return false;
    unsigned long long acumulado = 0;
    // The negative side reaches one further, so that the smallest 64-bit integer can be read.
    const unsigned long long limite = negativo ? 9223372036854775808ULL : 9223372036854775807ULL;
    for (char c : s)
    {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && std::isxdigit(static_cast<unsigned char>(c)))
            d = 10 + (minuscula(c) - 'a');
        else
            return false;
        // Tests before multiplying whether the next digit would pass the limit, since after the
        // step it could be too late to tell.
        if (acumulado > (limite - static_cast<unsigned>(d)) / static_cast<unsigned>(base))
            return false;
        acumulado = acumulado * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    }
    // Negating while still unsigned avoids signed overflow for the smallest integer, whose
    // magnitude does not fit in int64_t.
    valor = negativo ? static_cast<int64_t>(0 - acumulado) : static_cast<int64_t>(acumulado);
    return true;
}

int64_t StrToInt(std::string_view texto)
{
    return convertido<int64_t>(texto, TryStrToInt, "um valor inteiro válido");
}

int64_t StrToIntDef(std::string_view texto, int64_t padrao)
{
    return convertidoOu<int64_t>(texto, TryStrToInt, padrao);
}

// Checks the text by hand and copies it with '.' as the point for strtod, which alone would accept
// forms such as "inf" or ignore trailing text. Thousand separators are refused. One digit on
// either side of the separator is enough, so both ",5" and "5," pass when the comma is the
// separator.
bool TryStrToFloat(std::string_view texto, double& valor)
{
    const std::string_view s = aparar(texto);
    std::string c;
    size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        c += s[i++];
    bool digitos = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
    {
        c += s[i++];
        digitos = true;
    }
    if (i < s.size() && s[i] == FormatSettings.DecimalSeparator)
    {
        c += '.';
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        {
            c += s[i++];
            digitos = true;
        }
    }
    if (!digitos)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E'))
    {
        c += 'e';
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+'))
            c += s[i++];
        bool exp = false;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        {
            c += s[i++];
            exp = true;
        }
        // An exponent letter needs at least one digit after it: "1e" and "1e+" are refused.
        if (!exp)
            return false;
    }
    if (i != s.size())
        return false;
    const double v = std::strtod(c.c_str(), nullptr);
    // Catches well-formed text too large for a double, such as "1e999", which strtod returns as
    // infinity.
    if (!std::isfinite(v))
        return false;
    valor = v;
    return true;
}

double StrToFloat(std::string_view texto)
{
    return convertido<double>(texto, TryStrToFloat, "um valor numérico válido");
}

double StrToFloatDef(std::string_view texto, double padrao)
{
    return convertidoOu<double>(texto, TryStrToFloat, padrao);
}

bool TryStrToCurr(std::string_view texto, Currency& valor)
{
    std::string s(aparar(texto));
    // Text with a point or an exponent goes through a double and follows its rules, so a point is
    // refused when the configured separator is a comma. Other text stays decimal to the end and
    // loses no digits to a double.
    if (s.find('.') != std::string::npos || s.find_first_of("eE") != std::string::npos)
    {
        double d;
        if (!TryStrToFloat(s, d) || std::fabs(d) >= 9.2e14)
            return false;
        valor = Currency::fromDouble(d);
        return true;
    }
    for (char& c : s)
        if (c == FormatSettings.DecimalSeparator)
            c = '.';
    try
    {
        valor = Currency::fromDecimalText(s);
        return true;
    }
    catch (const EConvertError&)
    {
        // The Try contract is to answer false, so the exception of the decimal reader stops here.
        // Other exceptions pass through.
        return false;
    }
}

Currency StrToCurr(std::string_view texto)
{
    return convertido<Currency>(texto, TryStrToCurr, "um valor numérico válido");
}

Currency StrToCurrDef(std::string_view texto, Currency padrao)
{
    return convertidoOu<Currency>(texto, TryStrToCurr, padrao);
}

bool TryStrToDate(std::string_view texto, TDateTime& valor)
{
    return lerTudo(texto, valor, lerData);
}

TDateTime StrToDate(std::string_view texto)
{
    return convertido<TDateTime>(texto, TryStrToDate, "uma data válida");
}

TDateTime StrToDateDef(std::string_view texto, TDateTime padrao)
{
    return convertidoOu<TDateTime>(texto, TryStrToDate, padrao);
}

bool TryStrToTime(std::string_view texto, TDateTime& valor)
{
    return lerTudo(texto, valor, lerHora);
}

TDateTime StrToTime(std::string_view texto)
{
    return convertido<TDateTime>(texto, TryStrToTime, "uma hora válida");
}

// Accepts a date, a time, or a date followed by a time. The time alone is tried only when no date
// can be read from the start: "14:30" stops the date reader after "14", and the whole text is then
// read again as a time.
bool TryStrToDateTime(std::string_view texto, TDateTime& valor)
{
    const std::string_view s = aparar(texto);
    size_t pos = 0;
    TDateTime d;
    if (!lerData(s, pos, d))
        return TryStrToTime(s, valor);
    if (pos == s.size())
    {
        valor = d;
        return true;
    }
    while (pos < s.size() && s[pos] == ' ')
        ++pos;
    TDateTime t;
    if (!lerHora(s, pos, t) || pos != s.size())
        return false;
    // The date is a whole number of days and the time a fraction of one, so the sum is the moment.
    valor = TDateTime(d.value() + t.value());
    return true;
}

TDateTime StrToDateTime(std::string_view texto)
{
    return convertido<TDateTime>(texto, TryStrToDateTime, "uma data e hora válida");
}

namespace
{

// Mask characters that each take one character of the value. FormatMaskText treats them alike and
// does not check that the character is of the kind the mask asks for.
bool ehPosicaoMascara(char32_t c)
{
    return std::u32string_view(U"09#LlAaCc").find(c) != std::u32string_view::npos;
}

} // namespace

std::string FormatMaskText(std::string_view mascara, std::string_view valor)
{
    // Works on code points and not bytes, so an accented letter in UTF-8 fills one position.
    const std::u32string m = Utf8ParaU32(mascara);
    // The sections are split at the last two unescaped ";" (the layout itself may hold an escaped one).
    std::u32string layout = m;
    bool salvarLiterais = true;
    char32_t branco = U'_';
    std::vector<std::size_t> separadores;
    for (std::size_t i = 0; i < m.size(); ++i)
    {
        // Skips the escaped character, so that "\;" is not taken for a separator.
        if (m[i] == U'\\')
            ++i;
        else if (m[i] == U';')
            separadores.push_back(i);
    }
    if (!separadores.empty())
    {
        // With two or more separators the last two count, and earlier ones belong to the layout. A
        // single one is followed by the literals flag alone.
        const std::size_t fimLayout = separadores.size() >= 2 ? separadores[separadores.size() - 2] : separadores[0];
        layout = m.substr(0, fimLayout);
        const std::u32string resto = m.substr(fimLayout + 1);
        // Only a "0" right after the layout says that the value comes without its literals; an
        // empty or different flag means they may be in it.
        salvarLiterais = resto.empty() || resto[0] != U'0';
        if (const auto p = resto.find(U';'); p != std::u32string::npos && p + 1 < resto.size())
            branco = resto[p + 1];
    }

    const std::u32string v = Utf8ParaU32(valor);
    std::u32string r;
    bool temPosicao = false;
    std::size_t k = 0;
    for (std::size_t i = 0; i < layout.size(); ++i)
    {
        const char32_t c = layout[i];
        if (c == U'<' || c == U'>' || c == U'!')
            continue;
        if (ehPosicaoMascara(c))
        {
            temPosicao = true;
            // Once the value runs out, the remaining positions show the blank character.
            // Characters beyond the last position are dropped.
            r += k < v.size() ? v[k++] : branco;
            continue;
        }
        // A backslash makes the next character literal, even one that would be a position, and a
        // plain underscore writes a space.
        const char32_t literal = (c == U'\\' && i + 1 < layout.size()) ? layout[++i] : (c == U'_' ? U' ' : c);
        r += literal;
        // A literal already present in the value is stepped over, or it would fill the next
        // position as well. With the flag at 0 the value is pure data: "12345" under "000-00;0;_"
        // gives "123-45".
        if (salvarLiterais && k < v.size() && v[k] == literal)
            ++k;
    }
    // A mask without positions, such as an empty one, returns the value unchanged.
    return temPosicao ? U32ParaUtf8(r) : std::string(valor);
}
