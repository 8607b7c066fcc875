/*
 * Checks the conversion between PostgreSQL's text values and Variant in both directions. Reads go
 * through one helper, which derives the field type from the column's oid and hands it on with the
 * text. Writes fill a string and return true, or return false when the value goes out as NULL.
 */
#include "PgValores.h"

#include <gtest/gtest.h>

namespace
{
Variant ler(const std::string& t, TPgOid oid, bool bcd = true)
{
    return LerValorPg(t.c_str(), static_cast<int>(t.size()), oid, TipoDoCampo(oid, bcd));
}
} // namespace

TEST(PgValores, TiposDosCampos)
{
    EXPECT_EQ(TipoDoCampo(PgOid::Int4, true), TFieldType::ftInteger);
    EXPECT_EQ(TipoDoCampo(PgOid::Int8, true), TFieldType::ftLargeint);
    EXPECT_EQ(TipoDoCampo(PgOid::Numeric, true), TFieldType::ftBCD);
    EXPECT_EQ(TipoDoCampo(PgOid::Numeric, false), TFieldType::ftFloat);
    EXPECT_EQ(TipoDoCampo(PgOid::Timestamp, true), TFieldType::ftDateTime);
    EXPECT_EQ(TipoDoCampo(PgOid::Varchar, true), TFieldType::ftString);
    // A varchar's type modifier counts four extra bytes, so 14 means varchar(10).
    EXPECT_EQ(TamanhoDoCampo(PgOid::Varchar, 14), 10);
}

TEST(PgValores, LeituraDeValores)
{
    EXPECT_EQ(ler("42", PgOid::Int4).asInteger(), 42);
    EXPECT_EQ(ler("1234.5678", PgOid::Numeric).asCurrency(), Currency::fromRaw(12345678));
    EXPECT_DOUBLE_EQ(ler("1234.5", PgOid::Numeric, false).asDouble(), 1234.5);
    EXPECT_EQ(ler("2024-03-01", PgOid::Date).asDateTime(), EncodeDate(2024, 3, 1));
    // Times are fractions of a day in a double, hence the tolerance of about 0.09 ms.
    EXPECT_NEAR(ler("2024-03-01 08:30:15", PgOid::Timestamp).asDateTime().value(),
                EncodeDateTime(2024, 3, 1, 8, 30, 15).value(), 1e-9);
    // A duration over 24 hours, stored from 30/12/1899.
    EXPECT_NEAR(ler("1899-12-31 01:30:00", PgOid::Timestamp).asDateTime().value(), 1.0625, 1e-9);
    // The 08:30 written in the text is expected, not 11:30 UTC.
    EXPECT_NEAR(ler("2024-03-01 08:30:00-03", PgOid::TimestampTz).asDateTime().value(),
                EncodeDateTime(2024, 3, 1, 8, 30, 0).value(), 1e-9);
    EXPECT_NEAR(ler("18:45:00", PgOid::Time).asDateTime().value(), 18.75 / 24, 1e-9);
    // The length is explicit because the first byte is zero; the split literal keeps the A out of
    // the \xff escape.
    EXPECT_EQ(ler("\\x00ff41", PgOid::Bytea).asString(), std::string("\0\xff"
                                                                     "A",
                                                                     3));
    EXPECT_TRUE(ler("t", PgOid::Bool).asBool());
    EXPECT_THROW(ler("12x", PgOid::Int4), EConvertError);
}

TEST(PgValores, EscritaDeValores)
{
    std::string s;
    EXPECT_FALSE(EscreverValorPg(Variant(), s));
    EXPECT_FALSE(EscreverValorPg(Variant::Null(), s));
    EXPECT_FALSE(EscreverValorPg(Variant(""), s)) << "texto vazio é gravado como NULL";
    // The 700 milliseconds are cut, not rounded up to 16 seconds.
    ASSERT_TRUE(EscreverValorPg(Variant(EncodeDateTime(2024, 3, 1, 8, 30, 15, 700)), s));
    EXPECT_EQ(s, "2024-03-01 08:30:15");
    ASSERT_TRUE(EscreverValorPg(Variant(TDateTime(1.0625)), s));
    EXPECT_EQ(s, "1899-12-31 01:30:00");
    ASSERT_TRUE(EscreverValorPg(Variant(Currency::fromRaw(12345)), s));
    EXPECT_EQ(s, "1.2345");
    ASSERT_TRUE(EscreverValorPg(Variant(0.1), s));
    EXPECT_EQ(s, "0.1");
    ASSERT_TRUE(EscreverValorPg(Variant(std::string("\x01\xab", 2)), s, true));
    EXPECT_EQ(s, "\\x01ab");
    // The oid follows the value, not its 64-bit type: 5 fits four bytes, 2^40 does not.
    EXPECT_EQ(OidDoParametro(Variant(int64_t(5))), PgOid::Int4);
    EXPECT_EQ(OidDoParametro(Variant(int64_t(1) << 40)), PgOid::Int8);
    // Oid 0 leaves the type for the server to infer.
    EXPECT_EQ(OidDoParametro(Variant("x")), 0u);
}
