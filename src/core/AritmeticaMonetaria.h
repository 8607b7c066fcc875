#pragma once
// The rounding arithmetic of money in ten-thousandths, inline for loops that multiply amounts per value (the compiled
// formula program); Currency's own product and quotient are built on it, so the rounding has one definition.
#include <cstdint>
#include <limits>

#include "Currency.h"

// Divides rounding the remainder half to even, in the width I: |divisor| > 0 and neither is I's minimum, so the
// quotient always fits in I.
template <class I> inline I quocienteArredondado(I numerador, I divisor)
{
    if (divisor < 0)
    {
        numerador = -numerador;
        divisor = -divisor;
    }
    I q = numerador / divisor;
    I r = numerador % divisor;
    if (r < 0)
        r = -r;
    // 2r may not fit, divisor - r always does: 2r > d is r > d - r. Worked out without branches, which the data
    // would mispredict half of the time.
    const I resto = divisor - r;
    const int sobe = static_cast<int>(r > resto) | (static_cast<int>(r == resto) & static_cast<int>(q & 1));
    const I sentido = numerador < 0 ? -1 : 1;
    return q + (sobe ? sentido : 0);
}

// The product of two amounts in ten-thousandths whose plain product needs more than 64 bits; EConvertError when the
// rounded result leaves the range.
int64_t produtoMonetarioLargo(int64_t a, int64_t b);

// The product of two amounts in ten-thousandths, kept to four decimals with the fifth rounded half to even. A product
// that fits in 64 bits is divided by the constant scale, which the compiler turns into a multiplication.
inline int64_t produtoMonetario(int64_t a, int64_t b)
{
    int64_t produto = 0;
    if (!__builtin_mul_overflow(a, b, &produto) && produto != std::numeric_limits<int64_t>::min()) [[likely]]
        return quocienteArredondado<int64_t>(produto, Currency::kEscala);
    return produtoMonetarioLargo(a, b);
}
