/*
 * Converts amounts from and to doubles and decimal text, and multiplies and divides them, always
 * on the integer count of ten-thousandths. Products try 64 bits first and come here for the wide
 * path only when they do not fit; quotients start in 128 bits. Both end in the same half-to-even
 * division, and a result that does not fit the count raises EConvertError instead of wrapping.
 */
#include "Currency.h"

#include <cmath>
#include <limits>

#include "AritmeticaMonetaria.h"
#include "uExceptions.h"

namespace
{

inline int64_t dividir64Arredondando(int64_t numerador, int64_t divisor)
{
    return quocienteArredondado<int64_t>(numerador, divisor);
}

// Divides rounding the remainder half to even.
int64_t dividirArredondando(__int128 numerador, __int128 divisor)
{
    // Most quotients of amounts fit in 64 bits, where the division costs a fraction of the 128-bit one.
    constexpr int64_t minimo = std::numeric_limits<int64_t>::min();
    // The lower bounds are strict because the rounding division may negate both operands, and the
    // 64-bit minimum has no positive counterpart.
    if (numerador > minimo && numerador <= std::numeric_limits<int64_t>::max() && divisor > minimo &&
        divisor <= std::numeric_limits<int64_t>::max())
        return dividir64Arredondando(static_cast<int64_t>(numerador), static_cast<int64_t>(divisor));
    const __int128 q = quocienteArredondado<__int128>(numerador, divisor);
    if (q > std::numeric_limits<int64_t>::max() || q < std::numeric_limits<int64_t>::min())
        throw EConvertError("Valor monetário fora do limite");
    return static_cast<int64_t>(q);
}

} // namespace

void Currency::foraDoLimite()
{
    throw EConvertError("Valor monetário fora do limite");
}

Currency Currency::fromDouble(double valor)
{
    // Under the default rounding mode nearbyint sends a half to the even neighbour: a scaled 2.5
    // becomes 2 and 3.5 becomes 4.
    const double escalado = std::nearbyint(valor * kEscala);
    // The limit sits a little below 2^63, about 9.22e18, so the cast that follows is always
    // defined; NaN and infinities are refused here too.
    if (!std::isfinite(escalado) || std::fabs(escalado) >= 9.2e18)
        throw EConvertError("Valor monetário fora do limite");
    return fromRaw(static_cast<int64_t>(escalado));
}

Currency Currency::fromDecimalText(const std::string& texto)
{
    size_t i = 0;
    while (i < texto.size() && texto[i] == ' ')
        ++i;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == '-' || texto[i] == '+'))
        negativo = texto[i++] == '-';
    __int128 inteiro = 0;
    int64_t fracao = 0;
    int casas = 0;
    bool algum = false, arredondaCima = false;
    for (; i < texto.size() && texto[i] >= '0' && texto[i] <= '9'; ++i, algum = true)
    {
        inteiro = inteiro * 10 + (texto[i] - '0');
        // Tested at each digit, so a text of any length stops before the 128-bit accumulator could
        // overflow.
        if (inteiro > std::numeric_limits<int64_t>::max() / kEscala)
            throw EConvertError("Valor monetário fora do limite: " + texto);
    }
    if (i < texto.size() && texto[i] == '.')
    {
        for (++i; i < texto.size() && texto[i] >= '0' && texto[i] <= '9'; ++i, algum = true)
        {
            // Four decimals are kept, the fifth only decides the rounding and later ones are just
            // checked to be digits: "1.23455" gives 12345 and a carry, so 12346.
            if (casas < 4)
            {
                fracao = fracao * 10 + (texto[i] - '0');
                ++casas;
            }
            else if (casas == 4)
            {
                arredondaCima = texto[i] >= '5'; // numeric columns beyond four places round half away from zero
                ++casas;
            }
        }
    }
    while (i < texto.size() && texto[i] == ' ')
        ++i;
    if (!algum || i != texto.size())
        throw EConvertError("'" + texto + "' não é um valor numérico válido");
    // Short fractions are padded to ten-thousandths: "0.5" holds 5 after one place and becomes
    // 5000.
    for (int c = std::min(casas, 4); c < 4; ++c)
        fracao *= 10;
    // Just under the top of the range the decimals and their rounding still carry the amount past it.
    const __int128 bruto = inteiro * kEscala + fracao + (arredondaCima ? 1 : 0);
    if (bruto > std::numeric_limits<int64_t>::max())
        throw EConvertError("Valor monetário fora do limite: " + texto);
    // The sign goes on after rounding the magnitude, so negative halves also move away from zero.
    return fromRaw(negativo ? -static_cast<int64_t>(bruto) : static_cast<int64_t>(bruto));
}

std::string Currency::toDecimalText() const
{
    const bool negativo = fValue < 0;
    // Adding 1 before negating and again afterwards keeps the lowest value from overflowing, as
    // its magnitude fits only the unsigned type.
    const unsigned long long abs =
        negativo ? static_cast<unsigned long long>(-(fValue + 1)) + 1 : static_cast<unsigned long long>(fValue);
    std::string texto = std::to_string(abs / kEscala);
    unsigned long long fracao = abs % kEscala;
    if (fracao != 0)
    {
        std::string f = std::to_string(fracao);
        // Leading zeros must come back before trailing ones are cut: a remainder of 50 becomes
        // "0050", then "005".
        f.insert(0, 4 - f.size(), '0');
        while (f.back() == '0')
            f.pop_back();
        texto += "." + f;
    }
    return negativo ? "-" + texto : texto;
}

int64_t produtoMonetarioLargo(int64_t a, int64_t b)
{
    return dividirArredondando(static_cast<__int128>(a) * b, Currency::kEscala);
}

Currency operator*(Currency a, Currency b)
{
    return Currency::fromRaw(produtoMonetario(a.fValue, b.fValue));
}

Currency operator/(Currency a, Currency b)
{
    if (b.fValue == 0)
        throw EConvertError("Divisão por zero");
    // The dividend is scaled first because the two scales cancel out: 2 / 3 is 20000 * 10000 /
    // 30000, rounded to 6667, or 0.6667.
    return Currency::fromRaw(dividirArredondando(static_cast<__int128>(a.fValue) * Currency::kEscala, b.fValue));
}
