/*
 * Checks the string-keyed lists and dictionary, the conversion of mixed arguments to text, month
 * arithmetic and the tokenizer. The two lists share ordering, lookup and growth but treat a
 * repeated key differently: currency values are summed, pointers are refused. The conversions and
 * the tokenizer are mostly driven by tables of input and expected output, where a new case is one
 * more row. The tests share no state and can run in any order.
 */
#include "StringTokenizer.h"
#include "uStrList.h"

#include <gtest/gtest.h>

using Tokens = std::vector<std::string>;

TEST(StrList, CurrencyListAccumulatesPerKeyInDictionaryOrder)
{
    TStringCurrencyList lista(5, 5);
    EXPECT_EQ(lista.add("x", Currency(10)), 0);
    // Raw values count ten-thousandths, so 25000 is 2.5 and the sum 12.5 is raw 125000. Both calls
    // return 0, the position of the single key.
    EXPECT_EQ(lista.add("x", Currency::fromRaw(25000)), 0);
    EXPECT_EQ(lista.count(), 1);
    EXPECT_EQ(lista.itemOf(0).value, Currency::fromRaw(125000));

    lista.add("B", Currency(1));
    lista.add("a", Currency(1));
    lista.add("ação", Currency(1));
    lista.add("acao", Currency(1));
    // Sorting ignores case and puts the plain letter before the accented one. A byte comparison
    // would place "B" before "a" and "ação" after "acao" only by accident of encoding.
    const std::vector<std::string> esperado = {"a", "acao", "ação", "B", "x"};
    ASSERT_EQ(lista.count(), 5);
    for (int i = 0; i < lista.count(); ++i)
        EXPECT_EQ(lista.itemOf(i).str, esperado[static_cast<std::size_t>(i)]);
    EXPECT_EQ(lista.indexOf("B"), 3);
    // Case is ignored for the order but not for the lookup: "b" is not "B".
    EXPECT_EQ(lista.indexOf("b"), -1);
    EXPECT_TRUE(lista.exists("ação"));

    EXPECT_TRUE(lista.remove("acao"));
    EXPECT_FALSE(lista.remove("acao"));
    // An integer argument removes by position; a position out of range returns false, whereas
    // itemOf raises an error.
    EXPECT_FALSE(lista.remove(10));
    EXPECT_FALSE(lista.remove(-1));
    // "x" was at 4 and moves down one place after "acao" is removed.
    EXPECT_EQ(lista.indexOf("x"), 3);
}

TEST(StrList, IndexOutOfRangeAndDuplicateKeysRaiseTheirMessages)
{
    TStringPointerList ponteiros(5, 5);
    int a = 1, b = 2;
    ponteiros.add("a", &a);
    try
    {
        ponteiros.add("a", &b);
        // Reached only if the duplicate was accepted.
        FAIL();
    }
    catch (const EBaseException& e)
    {
        EXPECT_STREQ(e.what(), "Item 'a' existente na lista");
    }
    try
    {
        ponteiros.itemOf(-1);
        FAIL();
    }
    catch (const EBaseException& e)
    {
        EXPECT_STREQ(e.what(), "Item '-1' não contido na lista");
    }
    TStringCurrencyList valores(5, 5);
    EXPECT_THROW(valores.itemOf(0), EBaseException);
    // The refused second add must not have replaced the first pointer.
    EXPECT_EQ(ponteiros.itemOf(0).ptr, &a);
}

TEST(StrList, GrowthAndClear)
{
    TStringPointerList lista(5, 5);
    EXPECT_EQ(lista.capacity(), 5);
    // Starting at 5 and growing by 5, fifty items fill the list exactly at 50, and the next one
    // takes it to 55. Clearing goes back to the initial 5.
    for (int i = 0; i < 50; ++i)
        lista.add("k" + std::to_string(i), nullptr);
    EXPECT_EQ(lista.count(), 50);
    EXPECT_EQ(lista.capacity(), 50);
    lista.add("k50", nullptr);
    EXPECT_EQ(lista.capacity(), 55);
    lista.clear();
    EXPECT_EQ(lista.count(), 0);
    EXPECT_EQ(lista.capacity(), 5);

    // With a growth step of 0 the list must still make room for a second item.
    TStringCurrencyList semPasso(1, 0);
    semPasso.add("a", Currency(1));
    semPasso.add("b", Currency(1));
    EXPECT_EQ(semPasso.count(), 2);
}

TEST(StrList, DateTimeDictionaryAddsDurations)
{
    TListaStringDateTime lista;
    lista.add("extra", TDateTime(0.25));
    lista.add("extra", TDateTime(1.5));
    lista.add("falta", TDateTime(0.1));
    // Durations are in days: 0.25 (6 hours) plus 1.5 (36 hours) is 1.75, or 42 hours.
    EXPECT_DOUBLE_EQ(lista.at("extra").value(), 1.75);
    EXPECT_DOUBLE_EQ(lista.at("falta").value(), 0.1);
    EXPECT_EQ(lista.size(), 2u);
}

TEST(StrList, ArrayOfConstToArrayOfString)
{
    int objeto = 0;
    EXPECT_EQ(ArrayOfConstToArrayOfString(1, true, "xy", 2.5), (Tokens{"1", "1", "xy", "2,5"}));
    // A pointer has no text form and becomes an empty string, but keeps its place so that
    // positions still match the arguments.
    EXPECT_EQ(ArrayOfConstToArrayOfString(false, int64_t(-9000000000), std::string("ação"), 'c',
                                          Currency::fromRaw(15000), static_cast<const void*>(&objeto)),
              (Tokens{"0", "-9000000000", "ação", "c", "1,5", ""}));
}

TEST(StrList, AddMesLimitsTheDayAndDropsTheTime)
{
    struct Caso
    {
        TDateTime data;
        int meses;
        TDateTime esperado;
    };
    // A day missing from the target month becomes its last day: 31 January plus 1 gives 28 or 29
    // February. Months carry over years both ways: January 2024 minus 13 is December 2022. The
    // result has no time, so 10:30 disappears.
    const Caso casos[] = {
        {EncodeDate(2023, 1, 31), 1, EncodeDate(2023, 2, 28)},
        {EncodeDate(2024, 1, 31), 1, EncodeDate(2024, 2, 29)},
        {EncodeDate(2023, 11, 15), 2, EncodeDate(2024, 1, 15)},
        {EncodeDate(2023, 12, 10), 0, EncodeDate(2023, 12, 10)},
        {EncodeDate(2023, 12, 10), 12, EncodeDate(2024, 12, 10)},
        {EncodeDateTime(2023, 3, 31, 10, 30, 0), 1, EncodeDate(2023, 4, 30)},
        {EncodeDate(2024, 1, 15), -1, EncodeDate(2023, 12, 15)},
        {EncodeDate(2024, 3, 31), -1, EncodeDate(2024, 2, 29)},
        {EncodeDate(2024, 1, 15), -13, EncodeDate(2022, 12, 15)},
        {EncodeDate(2024, 5, 15), -14, EncodeDate(2023, 3, 15)},
    };
    for (const auto& c : casos)
        EXPECT_EQ(addMes(c.data, c.meses), c.esperado) << DateTimeToStr(c.data) << " + " << c.meses;
}

TEST(StringTokenizer, SplitsBothWays)
{
    struct Caso
    {
        const char* texto;
        const char* delimitador;
        TStringToken caixa;
        bool incluirDelimitador;
        bool incluirVazios;
        Tokens esperado;
    };
    // Ignoring case includes accented letters, so "ç" splits at "Ç", while tokens keep their own
    // case. With empty tokens included, "a,,b," yields one between the commas and one after the
    // last. An empty delimiter never splits, and a text equal to its delimiter leaves nothing when
    // empties are dropped.
    const Caso casos[] = {
        {"Rua/ABC/10", "/", stCaseInsensitive, false, false, {"Rua", "ABC", "10"}},
        {"aXbxc", "x", stCaseInsensitive, false, false, {"a", "b", "c"}},
        {"aXbxc", "x", stCaseSensitive, false, false, {"aXb", "c"}},
        {"a,,b,", ",", stCaseSensitive, false, false, {"a", "b"}},
        {"a,,b,", ",", stCaseSensitive, false, true, {"a", "", "b", ""}},
        {"a;b", ";", stCaseSensitive, true, false, {"a", ";", "b"}},
        {"São E são", " e ", stCaseInsensitive, false, false, {"São", "são"}},
        {"JOÃOeÇjoão", "ç", stCaseInsensitive, false, false, {"JOÃOe", "joão"}},
        {"a,b", "", stCaseSensitive, false, false, {"a,b"}},
        {"", ",", stCaseSensitive, false, false, {}},
        {"", ",", stCaseSensitive, false, true, {""}},
        {"abc", "abc", stCaseSensitive, false, false, {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TStringTokenizer(c.texto, c.delimitador, c.caixa, c.incluirDelimitador, c.incluirVazios).getTokens(),
                  c.esperado)
            << c.texto << " / " << c.delimitador;
}
