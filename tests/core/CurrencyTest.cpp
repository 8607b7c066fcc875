#include <cstdint>
#include <gtest/gtest.h>

#include "Currency.h"
#include "uExceptions.h"

TEST(Currency, SumsOfCentsAreExact)
{
    Currency total;
    for (int i = 0; i < 1000; ++i)
        total += Currency::fromDouble(0.1);
    EXPECT_EQ(total, Currency(100));
    EXPECT_EQ((Currency::fromDouble(1234.5) - Currency::fromDouble(0.01)).raw(), 12344900);
}

TEST(Currency, ConversionsFromDoubleAndFromText)
{
    EXPECT_EQ(Currency::fromDouble(0.03125).raw(), 312); // exactly half a ten-thousandth: to the even neighbour
    EXPECT_EQ(Currency::fromDouble(0.09375).raw(), 938);
    EXPECT_EQ(Currency::fromDouble(1.00005).raw(), 10001); // the double is a hair above the half
    EXPECT_EQ(Currency::fromDouble(-2.5).raw(), -25000);
    EXPECT_EQ(Currency::fromDecimalText("1234.5678").raw(), 12345678);
    EXPECT_EQ(Currency::fromDecimalText("-0.5").raw(), -5000);
    EXPECT_EQ(Currency::fromDecimalText("0.00005").raw(), 1);
    EXPECT_EQ(Currency::fromDecimalText("12").raw(), 120000);
    EXPECT_THROW(Currency::fromDecimalText("12,5"), EConvertError);
    EXPECT_THROW(Currency::fromDecimalText(""), EConvertError);
    EXPECT_THROW(Currency::fromDecimalText("99999999999999999999"), EConvertError);
    // The top of the range: 922337203685477.5807 is the largest amount.
    EXPECT_EQ(Currency::fromDecimalText("922337203685477.5807").raw(), INT64_MAX);
    EXPECT_EQ(Currency::fromDecimalText("-922337203685477.5807").raw(), -INT64_MAX);
    EXPECT_THROW(Currency::fromDecimalText("922337203685477.5808"), EConvertError);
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
}
