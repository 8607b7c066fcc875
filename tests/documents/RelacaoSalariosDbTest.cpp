// The manager's team salary list: the members of his own teams (never himself, inactive people, candidates, people
// admitted after the payroll competence or members of another manager's team), in the chosen order, grouped by team
// on request, printed with the shipped template; the choices of a print come back with the page.
#include "../portal/support/ServidorPortalDb.h"
#include "../portal/support/SessaoTeste.h"
#include "LinhaTeste.h"
#include "SaidaComando.h"
#include "wHomeGestorEmissaoRelacaoSalariosEquipe.h"
#include "wPaginasDocumentos.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <tuple>

namespace
{

// The ordering function is static, so these rows need neither database nor session. Grouping only
// puts e.id in front, and an index of -1 falls back to the order of 0. The remaining columns stay
// at the end as tie-breakers: index 2 sorts by salary, then name, then code.
TEST(RelacaoSalarios, OrderOfTheListByChoice)
{
    // Names as a reader of Portuguese orders them.
    const std::tuple<int, bool, const char*> casos[] = {
        {0, false, "h.codigo, v.nome collate \"pt-BR-x-icu\", v.codigo, v.remuneracao"},
        {1, false, "h.codigo, v.codigo, v.nome collate \"pt-BR-x-icu\", v.remuneracao"},
        {2, false, "h.codigo, v.remuneracao, v.nome collate \"pt-BR-x-icu\", v.codigo"},
        {2, true, "e.id, h.codigo, v.remuneracao, v.nome collate \"pt-BR-x-icu\", v.codigo"},
        {-1, true, "e.id, h.codigo, v.nome collate \"pt-BR-x-icu\", v.codigo, v.remuneracao"},
    };
    for (const auto& [indice, quebrar, esperada] : casos)
        EXPECT_EQ(TWebHomeGestorEmissaoRelacaoSalariosEquipe::ordenacao(indice, quebrar), esperada) << indice;
}

// Each test starts from the same people and teams, drives the page through a NavegadorSessao and
// judges the print by the text of the PDF it left on disk. The pdftotext command must therefore be
// installed where the tests run.
class RelacaoSalariosDb : public ServidorPortalDb
{
protected:
    void SetUp() override
    {
        ServidorPortalDb::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the inserts below would go on against a database that is not ready.
        if (HasFatalFailure())
            return;
        registrarPaginasDocumentos();
        registrarRotasTeste();
        // The id 1 has to match Mariana's row in pessoas and the idPessoa of gpe_equipes_gestores
        // below; that is what makes this login the manager of teams 10 and 20.
        loginTeste() = {1, "MARIANA GESTORA SOUZA", "52998224725", {"relacao_salarios"}};
        linha("hierarquias", {{"codigo", "'0101'"}, {"nome", "'Loja Centro'"}});
        linha("cargos", {{"codigo", "'0001'"}, {"nome", "'Vendedor'"}});
        // Mariana (1) leads Vendas (10) and Compras (20); Otavio (3) works in another manager's team (30).
        const std::tuple<const char*, const char*, const char*, const char*, const char*> pessoas[] = {
            {"1", "MARIANA GESTORA SOUZA", "F", "0", "'2015-01-10'"},
            {"2", "BRUNO DA SILVA", "F", "0", "'2020-05-04'"},
            {"6", "ANA COMPRADORA", "F", "0", "'2019-02-01'"},
            {"7", "CARLOS ADMITIDO DEPOIS", "F", "0", "current_date + interval '1 year'"},
            {"8", "DORA SEM ADMISSAO", "E", "0", "null"},
            {"9", "EDUARDO INATIVO", "F", "1", "'2018-01-01'"},
            {"11", "FABIO CANDIDATO", "C", "0", "null"},
            {"3", "OTAVIO DE OUTRA EQUIPE", "F", "0", "'2018-01-01'"},
        };
        // Keyed by the ids of pessoas; at() throws for a person without an entry. The amounts
        // differ from person to person, so an amount found in the PDF points to one person. The
        // three who should be listed add up to 3000 + 5000 + 1234.56 = 9234.56.
        const std::map<std::string, const char*> salarios = {{"1", "9999"},    {"2", "3000"},    {"6", "5000"},
                                                             {"7", "4444.44"}, {"8", "1234.56"}, {"9", "2222.22"},
                                                             {"11", "0"},      {"3", "8888.88"}};
        for (const auto& [id, nome, tipo, inativo, admissao] : pessoas)
            linha("pessoas", {{"id", id},
                              {"codigo", q(id)},
                              {"nome", q(nome)},
                              {"tipopessoa", q(tipo)},
                              {"inativo", q(inativo)},
                              {"codhierarquia", "'0101'"},
                              {"codcargo", "'0001'"},
                              {"dataadmissao", admissao},
                              {"remuneracao", salarios.at(id)}});
        conexao->Execute("insert into gpe_equipes (id, codigo, nome) values (10, '01', 'Vendas'), (20, '02', "
                         "'Compras'), (30, '03', 'Outra')");
        // Team 30 gets no row here, which is enough to keep it out of Mariana's teams. The ordem
        // column puts Vendas before Compras.
        conexao->Execute("insert into gpe_equipes_gestores (idPessoa, idEquipe, ordem) values (1, 10, 0), (1, 20, 1)");
        // Mariana, Carlos, Eduardo and Fabio are all members of team 10, so their absence from the
        // print comes from the rule about each of them and not from a missing membership. What
        // remains is Bruno in Vendas, and Ana and Dora in Compras.
        conexao->Execute("insert into gpe_equipes_pessoas (idPessoa, idEquipe) values (1, 10), (2, 10), (7, 10), "
                         "(9, 10), (11, 10), (6, 20), (8, 20), (3, 30)");
        // The page refuses to print while this setting is null, as the last test shows, so every
        // printing test depends on it.
        conexao->Execute("update portal_configuracao set idModeloRelacaoSalarios = (select id from relatorios where "
                         "nomeArquivo = 'RptRelacaoSalarios')");
    }
    // An apostrophe inside the text is not doubled, so the names used here must not contain one.
    static std::string q(const std::string& s) { return "'" + s + "'"; }
    // The values are SQL expressions, not plain text: strings bring their own quotes, which lets
    // null and current_date + interval '1 year' go through the same map.
    void linha(const std::string& tabela, const std::map<std::string, std::string>& valores)
    {
        inserirLinhaTeste(*conexao, esquema, tabela, valores);
    }
    // The text of the newest PDF under the portal's cache folder.
    std::string ultimoPdf()
    {
        // Stays empty when the folder holds no PDF, and the result is then an empty string, which
        // is how tests prove that nothing was printed. On equal write times the file visited later
        // wins.
        std::filesystem::path ultimo;
        for (const auto& e : std::filesystem::recursive_directory_iterator(pasta))
            if (e.path().extension() == ".pdf" &&
                (ultimo.empty() || e.last_write_time() >= std::filesystem::last_write_time(ultimo)))
                ultimo = e.path();
        // The final dash sends the text to standard output, and -layout keeps the columns of a row
        // on one line. The path is quoted for the shell.
        return ultimo.empty() ? std::string()
                              : saidaComando("pdftotext -layout -enc UTF-8 '" + ultimo.string() + "' -");
    }
    static bool marcado(const std::string& pagina, const std::string& controle)
    {
        // Both [^>]* parts keep the match inside a single input tag, and the name has to come
        // before the checked attribute. The control name enters the pattern unescaped.
        return std::regex_search(pagina, std::regex("<input[^>]*name=\"" + controle + "\"[^>]*checked"));
    }
};

TEST_F(RelacaoSalariosDb, ListsOnlyTheManagersMembersAdmittedUpToTheCompetenceWithTheirTotal)
{
    NavegadorSessao b;
    ASSERT_EQ(b.entrar("gestor"), "logado");
    ASSERT_EQ(b.abrir("TWebHomeGestorEmissaoRelacaoSalariosEquipe"), "aberta");
    std::string pagina = b.get();
    EXPECT_EQ(pagina.find("Não foi definido nenhum modelo"), std::string::npos);
    // Ordering 2 is the salary order of the first test. No team is sent, so the members of both
    // teams are expected.
    b.evento("LNKIMPRIMIR", "click", {{"CMBORDENACAO", "2"}}, pagina);
    const std::string texto = ultimoPdf();
    // Dora has no admission date and is still expected, so a null date does not count as admitted
    // after the competence. The last amount is the total, 3.000,00 + 5.000,00 + 1.234,56.
    for (const char* esperado : {"Relação de salários", "Competência: ", "BRUNO DA SILVA", "ANA COMPRADORA",
                                 "DORA SEM ADMISSAO", "3.000,00", "5.000,00", "1.234,56", "9.234,56"})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
    for (const char* alheio : {"MARIANA", "CARLOS", "EDUARDO", "FABIO", "OTAVIO", "8.888,88", "9.999,00"})
        EXPECT_EQ(texto.find(alheio), std::string::npos) << alheio << "\n" << texto;
    // Ordered by salary.
    EXPECT_LT(texto.find("DORA"), texto.find("BRUNO"));
    // By name Ana would come first; by salary the order is 1.234,56, 3.000,00, 5.000,00, so these
    // two checks tell the orders apart.
    EXPECT_LT(texto.find("BRUNO"), texto.find("ANA COMPRADORA"));
    EXPECT_NE(b.get().find("Relação de salários"), std::string::npos);
}

TEST_F(RelacaoSalariosDb, OneTeamGroupedByTeamAndTheChoicesComeBackAfterTheViewer)
{
    NavegadorSessao b;
    ASSERT_EQ(b.entrar("gestor"), "logado");
    ASSERT_EQ(b.abrir("TWebHomeGestorEmissaoRelacaoSalariosEquipe"), "aberta");
    std::string pagina = b.get();
    // Clearing the grouping clears and disables the page break.
    EXPECT_TRUE(std::regex_search(pagina, std::regex("<input[^>]*name=\"CHKSALTARPAGINA\"[^>]*disabled")));
    pagina = b.evento("CHKQUEBRAREQUIPE", "click", {{"CHKQUEBRAREQUIPE", "on"}}, pagina).body;
    // The page is fetched again so that the checks see its full rendering and not the event's own
    // answer.
    pagina = b.get();
    ASSERT_TRUE(marcado(pagina, "CHKQUEBRAREQUIPE")) << pagina;
    EXPECT_FALSE(std::regex_search(pagina, std::regex("<input[^>]*name=\"CHKSALTARPAGINA\"[^>]*disabled")));
    // Compras is the second team of the combo.
    b.evento("CMBEQUIPES", "change", {{"CMBEQUIPES", "1"}, {"CHKQUEBRAREQUIPE", "on"}}, pagina);
    pagina = b.get();
    // A browser sends a ticked box with every submission and leaves out an unticked one, so the
    // grouping goes along again with the print.
    b.evento("LNKIMPRIMIR", "click",
             {{"CMBEQUIPES", "1"}, {"CMBORDENACAO", "1"}, {"CHKQUEBRAREQUIPE", "on"}, {"CHKSALTARPAGINA", "on"}},
             pagina);
    const std::string texto = ultimoPdf();
    // The team's total is Ana's 5.000,00 plus Dora's 1.234,56. Bruno belongs to Vendas alone, so
    // his absence shows that the team choice filters the list.
    for (const char* esperado :
         {"Equipe: 02 - Compras", "Total da equipe", "ANA COMPRADORA", "DORA SEM ADMISSAO", "6.234,56"})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
    EXPECT_EQ(texto.find("BRUNO"), std::string::npos) << texto;

    // "Voltar" from the viewer shows the choices of the print.
    const std::string visualizador = b.get();
    b.evento("LNKVOLTAR", "click", {}, visualizador);
    pagina = b.get();
    EXPECT_TRUE(marcado(pagina, "CHKQUEBRAREQUIPE")) << pagina;
    EXPECT_TRUE(marcado(pagina, "CHKSALTARPAGINA"));
    EXPECT_TRUE(std::regex_search(pagina, std::regex("<option[^>]*value=\"1\"[^>]*selected[^>]*>Código<")));
    EXPECT_TRUE(std::regex_search(pagina, std::regex("<option[^>]*value=\"1\"[^>]*selected[^>]*>02 - Compras")));
}

TEST_F(RelacaoSalariosDb, AMemberOfTwoOfTheManagersTeamsIsListedAndTotalledOnce)
{
    conexao->Execute("insert into gpe_equipes_pessoas (idPessoa, idEquipe) values (2, 20)");
    NavegadorSessao b;
    ASSERT_EQ(b.entrar("gestor"), "logado");
    // All teams, grouped by team, and Compras alone: Bruno once, and the total counts him once.
    const std::vector<std::pair<std::string, std::string>> escolhas[] = {
        {}, {{"CHKQUEBRAREQUIPE", "on"}}, {{"CMBEQUIPES", "1"}}};
    for (const auto& campos : escolhas)
    {
        // The first field names the choice in a failure message; the empty choice has no first
        // field to read and gets a name of its own.
        SCOPED_TRACE(campos.empty() ? std::string("todas") : campos[0].first);
        ASSERT_EQ(b.abrir("TWebHomeGestorEmissaoRelacaoSalariosEquipe"), "aberta");
        b.evento("LNKIMPRIMIR", "click", campos, b.get());
        // Earlier rounds leave their PDFs in the same folder, so each round relies on its own
        // being the newest.
        const std::string texto = ultimoPdf();
        const size_t bruno = texto.find("BRUNO DA SILVA");
        ASSERT_NE(bruno, std::string::npos) << texto;
        EXPECT_EQ(texto.find("BRUNO DA SILVA", bruno + 1), std::string::npos) << texto;
        // The total is the same for all three choices, because Compras alone now holds Bruno, Ana
        // and Dora. Counting Bruno twice would add 3.000,00 and give 12.234,56.
        EXPECT_NE(texto.find("9.234,56"), std::string::npos) << texto;
        EXPECT_EQ(texto.find("12.234,56"), std::string::npos);
        // By team he stands under the first of his manager's teams only.
        if (!campos.empty() && campos[0].first == "CHKQUEBRAREQUIPE")
        {
            EXPECT_LT(bruno, texto.find("Equipe: 02 - Compras")) << texto;
        }
    }
}

TEST_F(RelacaoSalariosDb, WithoutATemplateOrATeamNothingPrints)
{
    conexao->Execute("update portal_configuracao set idModeloRelacaoSalarios = null");
    NavegadorSessao b;
    ASSERT_EQ(b.entrar("gestor"), "logado");
    ASSERT_EQ(b.abrir("TWebHomeGestorEmissaoRelacaoSalariosEquipe"), "aberta");
    std::string pagina = b.get();
    EXPECT_NE(pagina.find("Não foi definido nenhum modelo para impressão da relação de salários"), std::string::npos);
    b.evento("LNKIMPRIMIR", "click", {}, pagina);
    EXPECT_EQ(ultimoPdf(), "");

    // The template is put back so that the second refusal can only come from the missing teams.
    conexao->Execute("update portal_configuracao set idModeloRelacaoSalarios = (select id from relatorios where "
                     "nomeArquivo = 'RptRelacaoSalarios')");
    conexao->Execute("delete from gpe_equipes_gestores");
    ASSERT_EQ(b.abrir("TWebHomeGestorEmissaoRelacaoSalariosEquipe"), "aberta");
    pagina = b.get();
    // The message is looked for in the event's own answer, so this time the body is kept instead
    // of a fresh page.
    pagina = b.evento("LNKIMPRIMIR", "click", {}, pagina).body;
    EXPECT_NE(pagina.find("Nenhuma equipe encontrada para o gestor!"), std::string::npos);
    EXPECT_EQ(ultimoPdf(), "");
}

} // namespace
