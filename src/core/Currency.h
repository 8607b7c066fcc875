#pragma once
// Money and other decimal quantities: a fixed-point number with four decimal places, held as an integer count of
// ten-thousandths, so sums of cents are exact.
#include <compare>
#include <cstdint>
#include <string>

class Currency
{
public:
    static constexpr int64_t kEscala = 10000;

    constexpr Currency() = default;
    constexpr Currency(int inteiro) : fValue(static_cast<int64_t>(inteiro) * kEscala) {}

    static constexpr Currency fromRaw(int64_t decimosMilesimos)
    {
        Currency c;
        c.fValue = decimosMilesimos;
        return c;
    }
    // Whole amounts beyond the range raise EConvertError, as every operation below does instead of wrapping around.
    static constexpr Currency fromInt(int64_t inteiro) { return fromRaw(multiplicado(inteiro, kEscala)); }
    // A double becomes the nearest ten-thousandth (a half goes to the even neighbour, as the desktop suite's
    // conversion does). Values outside the range raise EConvertError.
    static Currency fromDouble(double valor);
    // Reads "1234.5678", "-0.5" (point as decimal separator, as numeric columns arrive from the database).
    static Currency fromDecimalText(const std::string& texto);

    constexpr int64_t raw() const { return fValue; }
    double toDouble() const { return static_cast<double>(fValue) / kEscala; }
    // Decimal text with a point and only the decimals needed ("1234.5", "-0.0001", "0").
    std::string toDecimalText() const;

    constexpr Currency operator-() const { return fromRaw(subtraido(0, fValue)); }
    constexpr Currency& operator+=(Currency o) { return *this = *this + o; }
    constexpr Currency& operator-=(Currency o) { return *this = *this - o; }
    friend constexpr Currency operator+(Currency a, Currency b) { return fromRaw(somado(a.fValue, b.fValue)); }
    friend constexpr Currency operator-(Currency a, Currency b) { return fromRaw(subtraido(a.fValue, b.fValue)); }
    // Products and quotients keep four decimals; the fifth is rounded half to even, as the desktop suite's arithmetic.
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator/(Currency a, Currency b);
    friend constexpr Currency operator*(Currency a, int64_t n) { return fromRaw(multiplicado(a.fValue, n)); }
    friend constexpr Currency operator*(int64_t n, Currency a) { return fromRaw(multiplicado(a.fValue, n)); }
    friend constexpr auto operator<=>(Currency, Currency) = default;
    friend constexpr bool operator==(Currency, Currency) = default;

private:
    [[noreturn]] static void foraDoLimite();
    static constexpr int64_t somado(int64_t a, int64_t b)
    {
        int64_t r = 0;
        if (__builtin_add_overflow(a, b, &r))
            foraDoLimite();
        return r;
    }
    static constexpr int64_t subtraido(int64_t a, int64_t b)
    {
        int64_t r = 0;
        if (__builtin_sub_overflow(a, b, &r))
            foraDoLimite();
        return r;
    }
    static constexpr int64_t multiplicado(int64_t a, int64_t b)
    {
        int64_t r = 0;
        if (__builtin_mul_overflow(a, b, &r))
            foraDoLimite();
        return r;
    }

    int64_t fValue = 0;
};
