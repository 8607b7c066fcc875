#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Variant.h"
#include "uExceptions.h"

TEST(Variant, ConversionsFollowTheDesktopRules)
{
    EXPECT_TRUE(Variant().isEmpty());
    EXPECT_TRUE(Variant::Null().isNull());
    EXPECT_EQ(Variant::Null().asString(), "");
    EXPECT_EQ(Variant(int64_t{42}).asString(), "42");
    EXPECT_EQ(Variant(2.5).asString(), "2,5");
    EXPECT_EQ(Variant(Currency::fromDecimalText("10.25")).asString(), "10,25");
    EXPECT_EQ(Variant(EncodeDate(2024, 12, 31)).asString(), "31/12/2024");
    EXPECT_EQ(Variant("12,5").asDouble(), 12.5);
    EXPECT_EQ(Variant("7").asInteger(), 7);
    EXPECT_EQ(Variant(2.5).asInteger(), 2); // half to even
    EXPECT_EQ(Variant("31/12/2024").asDateTime(), EncodeDate(2024, 12, 31));
    EXPECT_EQ(Variant("1234,5").asCurrency().raw(), 12345000);
    EXPECT_TRUE(Variant("1").asBool());
    EXPECT_THROW(Variant::Null().asInteger(), EConvertError);
    // Beyond the 64-bit range a value has no integer: the conversion refuses it instead of wrapping.
    for (const double foraDoLimite : {1e30, -1e30, 9223372036854775808.0, std::nan("")})
        EXPECT_THROW(Variant(foraDoLimite).asInteger(), EConvertError) << foraDoLimite;
    EXPECT_EQ(Variant(-9223372036854775808.0).asInteger(), std::numeric_limits<int64_t>::min());
    EXPECT_THROW(Variant().asDateTime(), EConvertError);
    EXPECT_THROW(Variant("abc").asDouble(), EConvertError);
}

TEST(Variant, EqualityAcrossTypes)
{
    EXPECT_EQ(Variant(1), Variant(1.0));
    EXPECT_EQ(Variant("1"), Variant(1));
    EXPECT_FALSE(Variant::Null() == Variant(0));
    EXPECT_EQ(Variant::Null(), Variant::Null());
}
