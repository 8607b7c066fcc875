#include "Texto.h"

#include "TextoExibicao.h"

#include <gtest/gtest.h>
#include <tuple>

TEST(Texto, LengthCopyAndPosCountCharactersNotBytes)
{
    const std::string s = "Ação é já";
    EXPECT_EQ(Length(s), 9);
    EXPECT_EQ(Length(""), 0);
    EXPECT_EQ(Copy(s, 1, 4), "Ação");
    EXPECT_EQ(Copy(s, 6, 1), "é");
    EXPECT_EQ(Copy(s, 8, 100), "já");
    EXPECT_EQ(Copy(s, 0, 2), "Aç");
    EXPECT_EQ(Copy(s, 20, 2), "");
    EXPECT_EQ(Copy(s, 2, 0), "");
    EXPECT_EQ(Copy(s, 2, -1), "");
    EXPECT_EQ(Pos("é", s), 6);
    EXPECT_EQ(Pos("ão", s), 3);
    EXPECT_EQ(Pos("x", s), 0);
    EXPECT_EQ(Pos("", s), 0);
    EXPECT_EQ(Pos("lo", "hello hello", 5), 10);
    EXPECT_EQ(Pos("lo", "hello", 5), 0);
    EXPECT_EQ(Pos("h", "hello", 0), 0);
}

TEST(Texto, MalformedBytesCountAsOneCharacterEachAndSurviveUntouched)
{
    const std::string latin1 = "S\xE3o"; // "São" written in Latin-1
    EXPECT_EQ(Length(latin1), 3);
    EXPECT_EQ(Utf8ParaU32(latin1), U"São");
    EXPECT_EQ(AnsiUpperCase(latin1), "S\xE3O");
    EXPECT_EQ(Copy(latin1, 2, 1), "\xE3");
    EXPECT_EQ(Length("\xC3"), 1);         // cut sequence
    EXPECT_EQ(Length("\xC0\xAF"), 2);     // overlong form
    EXPECT_EQ(Length("\xED\xA0\x80"), 3); // surrogate
    EXPECT_EQ(U32ParaUtf8(U"€ação"), "€ação");
    EXPECT_EQ(CharParaUtf8(U'😀'), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Length("😀a"), 2);
}

TEST(Texto, TrimRemovesBlanksAndControlCharactersOnly)
{
    EXPECT_EQ(Trim("  \t ab c\r\n"), "ab c");
    EXPECT_EQ(TrimLeft("  ab "), "ab ");
    EXPECT_EQ(TrimRight("  ab "), "  ab");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(" ção "), "ção");
}

TEST(Texto, CaseFoldingAsciiAndAccented)
{
    EXPECT_EQ(UpperCase("ação"), "AçãO");
    EXPECT_EQ(LowerCase("AÇÃO"), "aÇÃo");
    EXPECT_EQ(AnsiUpperCase("joão da conceição ÿ"), "JOÃO DA CONCEIÇÃO Ÿ");
    EXPECT_EQ(AnsiLowerCase("ÁÉÍÓÚ ÂÊÔ ÀÜ Ç Ñ"), "áéíóú âêô àü ç ñ");
    EXPECT_EQ(AnsiUpperCase("× ÷ ß 1"), "× ÷ ß 1");
    EXPECT_EQ(AnsiUpperChar(U'ç'), U'Ç');
    EXPECT_EQ(AnsiLowerChar(U'Ã'), U'ã');
}

// Text shown in upper case keeps every letter whole and as many characters as it had.
TEST(Texto, MaiusculasUpperCasesEveryLetterByCharacter)
{
    const struct
    {
        const char* texto;
        const char* esperado;
    } casos[] = {
        {"próximo", "PRÓXIMO"},
        {"Não atingiu", "NÃO ATINGIU"},
        {"joão da conceição", "JOÃO DA CONCEIÇÃO"},
        {"àéîõü ñ ÿ", "ÀÉÎÕÜ Ñ Ÿ"},
        {"łódź šťě", "ŁÓDŹ ŠŤĚ"},
        {"já É maiúscula 123 (95%)", "JÁ É MAIÚSCULA 123 (95%)"},
        {"× ÷ € 😀", "× ÷ € 😀"},
        {"", ""},
        {"S\xE3o", "S\xE3O"}, // Latin-1 bytes stay as they are
    };
    for (const auto& c : casos)
    {
        EXPECT_EQ(Maiusculas(c.texto), c.esperado) << c.texto;
        EXPECT_EQ(Length(Maiusculas(c.texto)), Length(c.texto)) << c.texto;
    }
}

TEST(Texto, Comparisons)
{
    EXPECT_TRUE(SameText("Abc", "aBC"));
    EXPECT_FALSE(SameText("ação", "AÇÃO"));
    EXPECT_TRUE(AnsiSameText("ação", "AÇÃO"));
    EXPECT_FALSE(AnsiSameText("acao", "ação"));
    EXPECT_EQ(CompareText("abc", "ABD"), -1);
    EXPECT_EQ(CompareText("b", "A"), 1);
    // Case is folded before comparing, shorter prefixes sort first, and bytes compare unsigned.
    for (const auto& [a, b, esperado] : {std::tuple{"_", "A", -1},
                                         {"ab", "ABC", -1},
                                         {"ABC", "ab", 1},
                                         {"\xC3\xA7", "z", 1},
                                         {"", "", 0},
                                         {"Id", "iD", 0}})
        EXPECT_EQ(CompareText(a, b), esperado) << a << " " << b;
    EXPECT_FALSE(SameText("ab", "abc"));
    EXPECT_FALSE(SameText("[", "{"));

    EXPECT_LT(AnsiCompareStr("a", "B"), 0);
    EXPECT_LT(AnsiCompareStr("B", "c"), 0);
    EXPECT_LT(AnsiCompareStr("ação", "acordo"), 0);
    EXPECT_LT(AnsiCompareStr("acao", "ação"), 0);
    EXPECT_LT(AnsiCompareStr("a", "A"), 0);
    EXPECT_LT(AnsiCompareStr("ab", "abc"), 0);
    EXPECT_EQ(AnsiCompareStr("ação", "ação"), 0);
    EXPECT_LT(AnsiCompareStr("Zé", "zebra"), 0);
    EXPECT_GT(AnsiCompareStr("Zé", "ze"), 0);
    EXPECT_EQ(AnsiCompareText("AÇÃO", "ação"), 0);
    EXPECT_NE(AnsiCompareStr("\xE3", "ã"), 0);
    EXPECT_LT(AnsiCompareText("acao", "AÇÃO"), 0);
}

TEST(Texto, StringReplace)
{
    EXPECT_EQ(StringReplace("a-b-c", "-", "+"), "a+b-c");
    EXPECT_EQ(StringReplace("a-b-c", "-", "+", rfReplaceAll), "a+b+c");
    EXPECT_EQ(StringReplace("São JOÃO e joão", "joão", "X", rfReplaceAll | rfIgnoreCase), "São X e X");
    EXPECT_EQ(StringReplace("São JOÃO e joão", "joão", "X", rfReplaceAll), "São JOÃO e X");
    EXPECT_EQ(StringReplace("aaa", "aa", "b", rfReplaceAll), "ba");
    EXPECT_EQ(StringReplace("abc", "", "x", rfReplaceAll), "abc");
    EXPECT_EQ(StringReplace("", "a", "x", rfReplaceAll), "");
}

TEST(Texto, QuotedStrDoublesApostrophes)
{
    EXPECT_EQ(QuotedStr("O'Neil"), "'O''Neil'");
    EXPECT_EQ(QuotedStr(""), "''");
    EXPECT_EQ(QuotedStr("''"), "''''''");
}

TEST(Texto, AnsiCodePageRoundTrip)
{
    EXPECT_EQ(Utf8ParaAnsi("ação €"), "a\xE7\xE3o \x80");
    EXPECT_EQ(AnsiParaUtf8("a\xE7\xE3o \x80"), "ação €");
    EXPECT_EQ(Utf8ParaAnsi("日本"), "??");
    std::string todos;
    for (int b = 0; b < 256; ++b)
        todos += static_cast<char>(b);
    EXPECT_EQ(Utf8ParaAnsi(AnsiParaUtf8(todos)), todos);
}
