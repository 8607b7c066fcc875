/*
 * Pins the money type as a 64-bit count of ten-thousandths, where raw() 10000 is one unit. The
 * cases go from exact sums to conversions, then to products and quotients, and last to both ends
 * of the range. Halves that come from doubles, products and quotients go to the even neighbour,
 * while the half given as decimal text goes up. Text that is not a number, results out of range
 * and a division by zero must raise EConvertError.
 */
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

#include "Currency.h"
#include "uExceptions.h"

TEST(Currency, SumsOfCentsAreExact)
{
    Currency total;
    // Each 0.1 becomes raw 1000 before it is added, so a thousand of them make exactly 1000000; a
    // running sum of doubles would drift.
    for (int i = 0; i < 1000; ++i)
        total += Currency::fromDouble(0.1);
    EXPECT_EQ(total, Currency(100));
    EXPECT_EQ((Currency::fromDouble(1234.5) - Currency::fromDouble(0.01)).raw(), 12344900);
}

TEST(Currency, ConversionsFromDoubleAndFromText)
{
    EXPECT_EQ(Currency::fromDouble(0.03125).raw(), 312); // exactly half a ten-thousandth: to the even neighbour
    // 937.5 goes up because 937 is odd; with the 312.5 above, this tells half to even from
    // rounding that goes one way.
    EXPECT_EQ(Currency::fromDouble(0.09375).raw(), 938);
    EXPECT_EQ(Currency::fromDouble(1.00005).raw(), 10001); // the double is a hair above the half
    EXPECT_EQ(Currency::fromDouble(-2.5).raw(), -25000);
    EXPECT_EQ(Currency::fromDecimalText("1234.5678").raw(), 12345678);
    EXPECT_EQ(Currency::fromDecimalText("-0.5").raw(), -5000);
    // Raw 0.5 becomes 1 here, where half to even would give 0: text and doubles do not share one
    // rounding rule.
    EXPECT_EQ(Currency::fromDecimalText("0.00005").raw(), 1);
    EXPECT_EQ(Currency::fromDecimalText("12").raw(), 120000);
    EXPECT_THROW(Currency::fromDecimalText("12,5"), EConvertError);
    EXPECT_THROW(Currency::fromDecimalText(""), EConvertError);
    EXPECT_THROW(Currency::fromDecimalText("99999999999999999999"), EConvertError);
    // The top of the range: 922337203685477.5807 is the largest amount.
    EXPECT_EQ(Currency::fromDecimalText("922337203685477.5807").raw(), INT64_MAX);
    EXPECT_EQ(Currency::fromDecimalText("-922337203685477.5807").raw(), -INT64_MAX);
    EXPECT_THROW(Currency::fromDecimalText("922337203685477.5808"), EConvertError);
    // The fifth decimal rounds up to one step past INT64_MAX, so the range check must cover the
    // rounding and not just the four digits kept.
    EXPECT_THROW(Currency::fromDecimalText("922337203685477.58075"), EConvertError);
    EXPECT_THROW(Currency::fromDecimalText("922337203685477.9999"), EConvertError);
    EXPECT_THROW(Currency::fromDouble(1e300), EConvertError);
    EXPECT_EQ(Currency::fromDecimalText("-1234.05").toDecimalText(), "-1234.05");
    EXPECT_EQ(Currency().toDecimalText(), "0");
}

TEST(Currency, ProductsAndQuotientsKeepFourDecimalsRoundingHalfToEven)
{
    EXPECT_EQ((Currency::fromDecimalText("0.0001") * Currency::fromDecimalText("0.5")).raw(), 0);   // 0.00005 -> 0
    EXPECT_EQ((Currency::fromDecimalText("0.0003") * Currency::fromDecimalText("0.5")).raw(), 2);   // 0.00015 -> 2
    EXPECT_EQ((Currency::fromDecimalText("1500") * Currency::fromDecimalText("0.075")).raw(), 1125000);
    EXPECT_EQ((Currency(10) / Currency(3)).raw(), 33333);
    EXPECT_EQ((Currency(-10) / Currency(3)).raw(), -33333);
    EXPECT_EQ((Currency(2) / Currency(3)).raw(), 6667);
    EXPECT_THROW(Currency(1) / Currency(), EConvertError);
    // Halves of both signs, and products on both sides of the 64-bit width the short path works in.
    EXPECT_EQ((Currency::fromRaw(-3) * Currency::fromDecimalText("0.5")).raw(), -2);   // -0.00015 -> -2
    EXPECT_EQ((Currency::fromRaw(-1) * Currency::fromDecimalText("0.5")).raw(), 0);    // -0.00005 -> 0
    EXPECT_EQ((Currency::fromRaw(-5) * Currency::fromDecimalText("0.3")).raw(), -2);   // -0.00015 -> -2
    EXPECT_EQ((Currency::fromRaw(-7) * Currency::fromDecimalText("0.5")).raw(), -4);   // -0.00035 -> -4
    const Currency grande = Currency::fromRaw(3'037'000'499); // its square fits in 64 bits, the next one does not
    EXPECT_EQ((grande * grande).raw(), 922'337'203'092'625);  // 9223372030926249001 / 10000, rounded up
    // This square is 9223372037000250000, past INT64_MAX, yet after the division by 10000 it fits
    // again. The limit applies to the result, not to the intermediate product.
    EXPECT_EQ((Currency::fromRaw(3'037'000'500) * Currency::fromRaw(3'037'000'500)).raw(), 922'337'203'700'025);
    EXPECT_EQ((Currency::fromRaw(-3'037'000'500) * Currency::fromRaw(3'037'000'500)).raw(), -922'337'203'700'025);
    // The dividend scaled by 10000 would not fit in 64 bits although the quotient is just 1, so a
    // plain 64-bit calculation fails here.
    EXPECT_EQ((Currency::fromRaw(INT64_MAX) / Currency::fromRaw(INT64_MAX)).raw(), 10'000);
    EXPECT_EQ((Currency::fromRaw(INT64_MIN) / Currency::fromRaw(INT64_MIN)).raw(), 10'000);
    EXPECT_EQ((Currency::fromRaw(5) / Currency::fromRaw(-20'000)).raw(), -2); // -0.00025 -> -2
}

// Every operation that would leave the range raises instead of wrapping around; the extremes themselves are values.
TEST(Currency, OperationsBeyondTheRangeRaise)
{
    const Currency maximo = Currency::fromRaw(INT64_MAX);
    const Currency minimo = Currency::fromRaw(INT64_MIN);
    const Currency centesimo = Currency::fromRaw(1);
    EXPECT_EQ(-maximo - centesimo, minimo);
    // The largest whole amount: one more would need raw 9223372036854780000, above
    // 9223372036854775807, and is among the refusals below.
    EXPECT_EQ(Currency::fromInt(922337203685477).raw(), 9223372036854770000);
    EXPECT_EQ((maximo * int64_t{1}), maximo);

    // The lambdas delay each operation until the loop runs it inside the try; evaluated here, the
    // first one would end the test. The compound assignments change a copy, since the extremes are
    // const and shared by the other rows.
    const std::vector<std::pair<const char*, std::function<Currency()>>> estouros = {
        {"máximo + 0,0001", [&] { return maximo + centesimo; }},
        {"mínimo - 0,0001", [&] { return minimo - centesimo; }},
        {"-mínimo", [&] { return -minimo; }},
        {"máximo += 0,0001", [&] { Currency c = maximo; return c += centesimo; }},
        {"mínimo -= 0,0001", [&] { Currency c = minimo; return c -= centesimo; }},
        {"máximo * 2 inteiro", [&] { return maximo * int64_t{2}; }},
        {"2 inteiro * mínimo", [&] { return int64_t{2} * minimo; }},
        {"máximo * 2", [&] { return maximo * Currency(2); }},
        {"mínimo / -1", [&] { return minimo / Currency(-1); }},
        {"inteiro 922337203685478", [] { return Currency::fromInt(922337203685478); }},
        {"inteiro mínimo", [] { return Currency::fromInt(INT64_MIN); }},
        {"real 1e15", [] { return Currency::fromDouble(1e15); }},
        {"real infinito", [] { return Currency::fromDouble(std::numeric_limits<double>::infinity()); }},
        {"real NaN", [] { return Currency::fromDouble(std::numeric_limits<double>::quiet_NaN()); }},
    };
    for (const auto& [nome, operacao] : estouros)
    {
        try
        {
            // When nothing is raised the failure is recorded with the raw result, and the loop
            // still tries the remaining rows.
            Currency c = operacao();
            ADD_FAILURE() << nome << " deu " << c.raw();
        }
        catch (const EConvertError& e)
        {
            EXPECT_STREQ(e.what(), "Valor monetário fora do limite") << nome;
        }
    }
}
