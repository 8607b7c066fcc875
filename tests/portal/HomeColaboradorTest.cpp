// The employee home's rules that need no database: the notice summary, the birthday window and the installation's
// list of person types.
#include "DateTime.h"
#include "uHomeColaborador.h"
#include "wHomeColaboradorListaContatos.h"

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

namespace
{

TEST(HomeColaborador, AMovementCountsBothOfItsEnds)
{
    EXPECT_EQ(diasMovimentacao(EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 10)), 10);
    EXPECT_EQ(diasMovimentacao(EncodeDateTime(2026, 3, 1, 8, 0, 0), EncodeDate(2026, 3, 1)), 1);
    EXPECT_EQ(diasMovimentacao(EncodeDate(2026, 3, 1), TDateTime()), 0);
}

TEST(HomeColaborador, PhoneNumbersCountTheirDigitsNotTheirSymbols)
{
    struct Caso
    {
        TContatoColaborador contato;
        const char* erro;
    };
    const Caso casos[] = {
        {{}, ""},
        {{"11", "3456-7890", "11", "98765-4321", "ana.o'neil@exemplo.com.br", "123"}, ""},
        {{"", "", "", "", "ana@", ""}, "E-mail inválido"},
        {{"1", "", "", "", "", ""}, "O DDD do telefone não é válido"},
        {{"", "", "1-", "", "", ""}, "O DDD do celular não é válido"},
        // Eight characters, seven digits: not a telephone.
        {{"", "123-4567", "", "", "", ""}, "O número do telefone não é válido"},
        {{"", "", "", "9876-5432", "", ""}, "O número do celular não é válido"},
        {{"", "", "", "(98) 765-432", "", ""}, "O número do celular não é válido"},
        // Ten digits fit the box but are no number, nor do letters among the digits make one.
        {{"", "1234567890", "", "", "", ""}, "O número do telefone não é válido"},
        {{"", "", "", "98765-43210", "", ""}, "O número do celular não é válido"},
        {{"", "3333-4444a", "", "", "", ""}, "O número do telefone não é válido"},
        {{"", "3333 4444", "", "9 8765 4321", "", ""}, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(validarContato(c.contato), c.erro) << c.contato.foneNumero << c.contato.celularNumero;
}

} // namespace

namespace
{

TEST(ListaContatos, TheSearchMatchesTheTypedTextLiterally)
{
    EXPECT_EQ(padraoPesquisa("Ana"), "%ana%");
    EXPECT_EQ(padraoPesquisa("JOÃO"), "%joão%");
    EXPECT_EQ(padraoPesquisa("100%_a\\b"), "%100\\%\\_a\\\\b%");
}

TEST(ListaContatos, TheInstallationDecidesWhichContactsTheDirectoryDiscloses)
{
    struct Caso
    {
        const char* modo;
        const char* esperado;
    };
    const Caso casos[] = {
        {"A", "(11) 3456-7890|Não informado|a@x.com|123|a@empresa.com"},
        {"P", "(11) 3456-7890|Não informado|a@x.com|Não disponível|Não disponível"},
        {"F", "Não disponível|Não disponível|Não disponível|123|a@empresa.com"},
    };
    for (const Caso& c : casos)
    {
        const TContatoDivulgado d = contatoDivulgado(c.modo, "(11) 3456-7890", "", "a@x.com", "123", "a@empresa.com");
        EXPECT_EQ(d.fone + "|" + d.celular + "|" + d.email + "|" + d.ramal + "|" + d.emailEmpresa, c.esperado)
            << c.modo;
    }
}

} // namespace
