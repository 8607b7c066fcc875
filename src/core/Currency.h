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
    static constexpr Currency fromInt(int64_t inteiro) { return fromRaw(inteiro * kEscala); }
    // A double becomes the nearest ten-thousandth (a half goes to the even neighbour, as the desktop suite's
    // conversion does). Values outside the range raise EConvertError.
    static Currency fromDouble(double valor);
    // Reads "1234.5678", "-0.5" (point as decimal separator, as numeric columns arrive from the database).
    static Currency fromDecimalText(const std::string& texto);

    constexpr int64_t raw() const { return fValue; }
    double toDouble() const { return static_cast<double>(fValue) / kEscala; }
    // Decimal text with a point and only the decimals needed ("1234.5", "-0.0001", "0").
    std::string toDecimalText() const;

    constexpr Currency operator-() const { return fromRaw(-fValue); }
    constexpr Currency& operator+=(Currency o)
    {
        fValue += o.fValue;
        return *this;
    }
    constexpr Currency& operator-=(Currency o)
    {
        fValue -= o.fValue;
        return *this;
    }
    friend constexpr Currency operator+(Currency a, Currency b) { return fromRaw(a.fValue + b.fValue); }
    friend constexpr Currency operator-(Currency a, Currency b) { return fromRaw(a.fValue - b.fValue); }
    // Products and quotients keep four decimals; the fifth is rounded half to even, as the desktop suite's arithmetic.
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator/(Currency a, Currency b);
    friend Currency operator*(Currency a, int64_t n) { return fromRaw(a.fValue * n); }
    friend Currency operator*(int64_t n, Currency a) { return fromRaw(a.fValue * n); }
    friend constexpr auto operator<=>(Currency, Currency) = default;
    friend constexpr bool operator==(Currency, Currency) = default;

private:
    int64_t fValue = 0;
};
