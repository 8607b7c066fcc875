// The employee home's rules that need no database: the notice summary, the birthday window and the installation's
// list of person types.
#include "DateTime.h"
#include "uHomeColaborador.h"

#include <gtest/gtest.h>

namespace
{

TEST(HomeColaborador, ANoticeOf150CharactersIsShownWholeAndALongerOneIsCutWithDots)
{
    // Accented letters count as one character each, and a cut never splits one.
    const std::string cento49 = std::string(149, 'a');
    EXPECT_EQ(resumoAviso(cento49 + "é"), cento49 + "é");
    EXPECT_EQ(resumoAviso(cento49 + "éb"), cento49 + "é...");
    EXPECT_EQ(resumoAviso("  " + cento49 + "x  "), cento49 + "x");
    EXPECT_EQ(resumoAviso(""), "");
}

TEST(HomeColaborador, TheBirthdayWindowStartsYesterdayAndRuns30Days)
{
    struct Caso
    {
        TDateTime hoje;
        const char* rotulo;
        bool viraAno;
    };
    const Caso casos[] = {
        {EncodeDateTime(2026, 12, 15, 18, 30, 0), "14/12 a 13/01", true},
        {EncodeDate(2026, 12, 1), "30/11 a 30/12", false},
        {EncodeDate(2026, 1, 1), "31/12 a 30/01", true},
        {EncodeDate(2028, 2, 28), "27/02 a 28/03", false},
    };
    for (const Caso& c : casos)
    {
        const TJanelaAniversario j = janelaAniversario(c.hoje);
        EXPECT_EQ(j.rotulo(), c.rotulo);
        EXPECT_EQ(j.viraAno, c.viraAno) << c.rotulo;
    }
}

TEST(HomeColaborador, TheBirthdayPanelListKeepsOnlyQuotedSingleLetters)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(tiposPessoaPainel("'F','E'"), (V{"F", "E"}));
    EXPECT_EQ(tiposPessoaPainel(" 'F' , 'S' "), (V{"F", "S"}));
    // Whatever is not one letter in single quotes goes: it never reaches the statement.
    EXPECT_EQ(tiposPessoaPainel("'F') or (1=1,'E',FE,'',''';'"), (V{"E"}));
    EXPECT_EQ(tiposPessoaPainel(""), V{});
}

} // namespace
