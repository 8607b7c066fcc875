/*
 * Pins the Brazilian texts for money, dates and numbers, and the reading of typed text back into
 * values. Output uses a comma for decimals and a dot for thousands; the readers take the comma but
 * refuse the dot. Formatting rounds halves away from zero, unlike the arithmetic of Currency, so
 * an amount may be rounded by one rule when calculated and by another when shown.
 */
#include <gtest/gtest.h>

#include "Formatacao.h"
#include "uExceptions.h"

TEST(Formatacao, MoneyInBrazilianFormat)
{
    struct Caso
    {
        const char* valor;
        const char* esperado;
    } casos[] = {
        {"1234.5", "R$1.234,50"}, {"-1", "(R$ 1,00)"},         {"0", "R$0,00"},
        {"0.005", "R$0,01"},      {"-0.004", "R$0,00"},        {"1234567.891", "R$1.234.567,89"},
        {"-1234.5", "(R$ 1.234,50)"}, {"999.995", "R$1.000,00"},
    };
    // The sign is settled after rounding: -0.004 becomes zero and loses its parentheses. Rounding
    // may also add a digit and a separator, as 999.995 does in becoming 1.000,00. Negative amounts
    // have a space after R$, positive ones do not.
    for (const auto& c : casos)
        EXPECT_EQ(CurrToStrF(Currency::fromDecimalText(c.valor), TFloatFormat::ffCurrency, 2), c.esperado) << c.valor;
    EXPECT_EQ(FloatToStrF(1234.5, TFloatFormat::ffCurrency, 15, 2), "R$1.234,50");
    EXPECT_EQ(FloatToStrF(-1, TFloatFormat::ffCurrency, 15, 2), "(R$ 1,00)");
    EXPECT_EQ(CurrToStrF(Currency::fromDecimalText("1234.5"), TFloatFormat::ffNumber, 2), "1.234,50");
    // ffFixed leaves out the thousands separator that ffNumber puts in.
    EXPECT_EQ(CurrToStrF(Currency::fromDecimalText("-1234.5"), TFloatFormat::ffFixed, 3), "-1234,500");
}

TEST(Formatacao, DatesAndTimes)
{
    const TDateTime dt = EncodeDateTime(2024, 12, 31, 14, 5, 9, 7);
    struct Caso
    {
        const char* formato;
        const char* esperado;
    } casos[] = {
        {"dd/mm/yyyy", "31/12/2024"},
        {"dd/MM/yyyy", "31/12/2024"},
        {"hh:nn", "14:05"},
        {"hh:mm", "14:05"},
        {"hh:nn:ss.zzz", "14:05:09.007"},
        {"d/m/yy", "31/12/24"},
        {"mmmm", "dezembro"},
        {"mmm/yyyy", "dez/2024"},
        {"dddd", "terça-feira"},
        {"ddd", "ter"},
        {"dddddd", "terça-feira, 31 de dezembro de 2024"},
        {"ddddd", "31/12/2024"},
        {"yyyymmdd", "20241231"},
        {"\"Hoje é\" dd", "Hoje é 31"},
        {"h:nn am/pm", "2:05 PM"},
        {"c", "31/12/2024 14:05"},
    };
    // The letter m depends on its place: after an hour it means minutes, so hh:mm equals hh:nn,
    // and elsewhere it is the month. Upper and lower case are the same, and text in double quotes
    // is copied as it is.
    for (const auto& c : casos)
        EXPECT_EQ(FormatDateTime(c.formato, dt), c.esperado) << c.formato;
    EXPECT_EQ(DateToStr(dt), "31/12/2024");
    EXPECT_EQ(TimeToStr(dt), "14:05");
    // At midnight the time is left out, so a pure date prints without 00:00.
    EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 1)), "01/03/2024");
    EXPECT_EQ(FormatDateTime("mmmm", EncodeDate(2024, 3, 1)), "março");
}

TEST(Formatacao, NumberMasks)
{
    struct Caso
    {
        const char* mascara;
        double valor;
        const char* esperado;
    } casos[] = {
        {"###,###,##0.00", 1234.5, "1.234,50"},
        {"###,###,##0.00", 0, "0,00"},
        {"###,###,##0.00", -1234567.891, "-1.234.567,89"},
        {"###,###,##0.00##", 1.23456, "1,2346"},
        {"###,###,##0.00##", 1.5, "1,50"},
        {"0.00", 1.005, "1,01"},
        {"0.00", 2.675, "2,68"},
        {"0.00", -0.001, "0,00"},
        {"#,##0", 1234567, "1.234.567"},
        {"000", 7, "007"},
        {"#.##", 0.5, ",5"},
        {"0.##", 3, "3"},
        {"R$ #,##0.00", -5, "-R$ 5,00"},
        {"#,##0.00;(#,##0.00)", -5, "(5,00)"},
        {"#,##0.00;(#,##0.00);\"zero\"", 0, "zero"},
        {"00\"h\"", 8, "08h"},
    };
    // The doubles nearest to 1.005 and 2.675 lie just below the half, yet they must give 1,01 and
    // 2,68: rounding follows the decimal digits a person sees, not the binary value. A second
    // section formats negatives without adding a minus sign, and a third serves zero. With a
    // single section the minus goes before the literal text, as in -R$ 5,00.
    for (const auto& c : casos)
        EXPECT_EQ(FormatFloat(c.mascara, c.valor), c.esperado) << c.mascara << " " << c.valor;
    EXPECT_EQ(FormatCurr("###,###,##0.00", Currency::fromDecimalText("1234.565")), "1.234,57");
    EXPECT_EQ(FormatCurr("0.0000", Currency::fromDecimalText("-0.0001")), "-0,0001");
}

TEST(Formatacao, GeneralNumbers)
{
    EXPECT_EQ(FloatToStr(1234.5), "1234,5");
    EXPECT_EQ(FloatToStr(0.1), "0,1");
    EXPECT_EQ(FloatToStr(-2), "-2");
    EXPECT_EQ(FloatToStr(1e20), "1E20");
    EXPECT_EQ(FloatToStr(0.00001), "1E-5");
    // General format stops at 15 significant digits, which also hides the binary tail of 0.1.
    EXPECT_EQ(FloatToStr(1.0 / 3), "0,333333333333333");
    EXPECT_EQ(CurrToStr(Currency::fromDecimalText("1234.5")), "1234,5");
    // Money keeps every digit it has, however large.
    EXPECT_EQ(CurrToStr(Currency::fromDecimalText("123456789012.3456")), "123456789012,3456");
    // Nineteen digits are more than a double can hold, so money must not pass through one on its
    // way to text.
    EXPECT_EQ(CurrToStr(Currency::fromDecimalText("-922337203685477.5807")), "-922337203685477,5807");
    EXPECT_EQ(FloatToStrF(1e16, TFloatFormat::ffGeneral, 18, 0), "1E16");
    EXPECT_EQ(IntToStr(-42), "-42");
}

TEST(Formatacao, ReadingTypedTexts)
{
    EXPECT_EQ(StrToDate("31/12/2024"), EncodeDate(2024, 12, 31));
    // The day comes first, so this is 1 February. Outer spaces and single digits are accepted
    // here, although lerDataDigitada refuses a date such as 1/1/2026.
    EXPECT_EQ(StrToDate(" 1/2/2024 "), EncodeDate(2024, 2, 1));
    EXPECT_EQ(StrToDateTime("31/12/2024 14:05"), EncodeDateTime(2024, 12, 31, 14, 5, 0));
    EXPECT_EQ(StrToTime("08:30:15"), EncodeTime(8, 30, 15));
    EXPECT_EQ(StrToFloat("1234,56"), 1234.56);
    EXPECT_EQ(StrToFloat("-1,5e2"), -150);
    EXPECT_EQ(StrToCurr("1234,5678").raw(), 12345678);
    EXPECT_EQ(StrToInt(" 42"), 42);
    // A leading $ marks hexadecimal: 1 * 16 + 15 = 31.
    EXPECT_EQ(StrToInt("$1F"), 31);
    EXPECT_EQ(StrToIntDef("x", -1), -1);

    const char* datasRuins[] = {"", "31/02/2024", "2024-12-31", "31/12/2024x", "//", "99/99/9999", "31-12-2024"};
    for (const char* d : datasRuins)
    {
        TDateTime v;
        // The Try form answers false without raising, and the whole text must be a date: the x
        // after a good one is enough to refuse it.
        EXPECT_FALSE(TryStrToDate(d, v)) << d;
    }
    EXPECT_THROW(StrToDate("30/02/2024"), EConvertError);
    EXPECT_THROW(StrToTime("25:00"), EBaseException);
    // The thousands dot is refused, so text from the number masks above cannot be read back unless
    // its dots are removed first.
    EXPECT_THROW(StrToFloat("1.234,56"), EConvertError);
    EXPECT_THROW(StrToInt("99999999999999999999"), EConvertError);
    EXPECT_THROW(StrToInt(""), EConvertError);
    try
    {
        StrToDate("abc");
        // FAIL returns from the test when nothing was raised. The try is written out because
        // EXPECT_THROW would check the type but not the message, which quotes the typed text.
        FAIL();
    }
    catch (const EConvertError& e)
    {
        EXPECT_STREQ(e.what(), "'abc' não é uma data válida");
    }
}
