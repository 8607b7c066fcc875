// The payslip pages on a running portal: the employee lists and prints the payslips of her own registrations (one a
// director's simple receipt), through a click or the shortcut, and each print is logged; the manager prints the
// payslips of his team's members, never those of another team; a stale row never prints what the login may no
// longer see.
#include "../portal/support/ServidorPortalDb.h"
#include "../portal/support/SessaoTeste.h"
#include "../support/LinhaTeste.h"
#include "../support/SaidaComando.h"
#include "LinkGrade.h"
#include "wPaginasDocumentos.h"

#include <gtest/gtest.h>
#include <regex>

namespace
{

// Drives the payslip pages as a browser would, against a small seeded payroll: log in, open a
// page, click a grid link, then read the text of the PDF behind the viewer. SetUp creates one
// released process with calculated values for four people and chooses the layouts; the tests then
// alter that data to withdraw the process, change the layout or move people between teams. Each
// click is sent together with the page text it was taken from, so a page has to be fetched before
// its links are used. A refused print shows as an empty text from pdfMostrado, as the
// access-denied page or as an unchanged issue log.
class ReciboPagamentoPaginasDb : public ServidorPortalDb
{
protected:
    void SetUp() override
    {
        ServidorPortalDb::SetUp();
        // Stops here when the base could not start, since everything below needs its connection.
        if (HasFatalFailure())
            return;
        // Both registrations come before any login, because the requests of the tests are answered
        // by these pages and routes.
        registrarPaginasDocumentos();
        registrarRotasTeste();
        // Mariana (1) is an employee and, on a second registration with her CPF, a director (4); she leads team 10,
        // where Bruno (2) works. Otavio (3) is on another manager's team.
        conexao->Execute("insert into hierarquias (codigo, nome, tipoInscricao, numInscricao) values "
                         "('01', 'QUORINAX LTDA', '1', '12345678000195')");
        // tipoPessoa separates the kinds of receipt: 'F' prints the payslip layout and 'D' the
        // director's layout, both chosen at the end of SetUp. Person 9 only gives team 30 a
        // manager of its own and has no calculated values.
        conexao->Execute(
            "insert into pessoas (id, codigo, nome, tipoPessoa, inativo, cpf, codHierarquia, remuneracao) values "
            "(1, '1', 'MARIANA GESTORA SOUZA', 'F', '0', '52998224725', '01', 5000), "
            "(2, '2', 'BRUNO MEMBRO DA EQUIPE', 'F', '0', '39053344705', '01', 3000), "
            "(3, '3', 'OTAVIO DE OUTRA EQUIPE', 'F', '0', '71428793860', '01', 4000), "
            "(4, '4', 'MARIANA GESTORA SOUZA', 'D', '0', '52998224725', '01', 9000), "
            "(9, '9', 'GERALDO OUTRO GESTOR', 'F', '0', '11144477735', '01', 9000)");
        conexao->Execute("insert into gpe_equipes (id, codigo, nome) values (10, '01', 'Vendas'), (30, '03', 'Outra')");
        conexao->Execute("insert into gpe_equipes_gestores (idPessoa, idEquipe, ordem) values (1, 10, 0), (9, 30, 0)");
        // The manager is also listed as a member of the team she leads, which lets the manager's
        // test prove that her own payslip is left out.
        conexao->Execute("insert into gpe_equipes_pessoas (idPessoa, idEquipe) values (1, 10), (2, 10), (3, 30)");
        conexao->Execute("insert into competencias (id, ano, mes) values (100, 2024, 3)");
        conexao->Execute("insert into fp_grupos_pagamento (id, nome, tipoFolha) values (1, 'Mensalistas', 'M')");
        // The only process of the fixture. Its id 200 is the key expected in the issue log, and
        // the tests withdraw it by setting liberadoportal to '0'.
        inserir("fp_processos", {{"id", "200"},
                                 {"idcompetencia", "100"},
                                 {"processo", "'fol'"},
                                 {"idgrupopagamento", "1"},
                                 {"calculado", "'1'"},
                                 {"liberadoportal", "'1'"},
                                 {"fechado", "'0'"},
                                 {"datainicio", "'2024-03-01'"},
                                 {"datafim", "'2024-03-31'"},
                                 {"datapagamento", "'2024-04-05'"}});
        // 'V' rows are earnings, 'D' a deduction and 'B' the totals. The list type is spelled out
        // because nested braces alone give the loop no element type to deduce.
        for (const auto& [codigo, nome, tipo] :
             std::initializer_list<std::tuple<const char*, const char*, const char*>>{
                 {"0001", "Salário base", "V"},
                 {"0900", "INSS", "D"},
                 {"0050", "Pró-labore", "V"},
                 {"PROV", "Total de proventos", "B"},
                 {"DESC", "Total de descontos", "B"},
                 {"TLIQ", "Líquido a receber", "B"}})
            inserir("fp_eventos",
                    {{"codigo", q(codigo)}, {"nome", q(nome)}, {"tipo", q(tipo)}, {"imprimerecibopag", "'1'"}});
        // Gross and INSS per person; the net follows from them, 5000 - 550 = 4450 for person 1.
        for (const auto& [pessoa, bruto, inss] :
             std::initializer_list<std::tuple<int, int, int>>{{1, 5000, 550}, {2, 3000, 240}, {3, 4000, 400}})
            calcular(pessoa, "0001", bruto, inss);
        // The director is paid under an event of her own, 0050, so its name on a PDF shows which
        // registration was printed.
        calcular(4, "0050", 9000, 990);
        for (const char* pessoa : {"1", "4"})
            inserir("pessoas_info_processos", {{"idpessoa", pessoa}, {"idprocesso", "200"}});
        // Picks the layouts by name among the system's reports. Being an update, it relies on the
        // configuration row already existing, and a name that matched no report would leave the
        // layout null.
        conexao->Execute(
            "update portal_configuracao set "
            "idModeloReciboPag = (select id from relatorios where nome = 'RptContraCheque' and sistema = '1'), "
            "idModeloReciboDir = (select id from relatorios where nome = 'RptReciboPagamentoSimples' and sistema = "
            "'1')");
    }

    // Adds the surrounding quotes and escapes nothing, so the text must not contain an apostrophe.
    static std::string q(const std::string& s) { return "'" + s + "'"; }
    void inserir(const std::string& tabela, const std::map<std::string, std::string>& valores)
    {
        inserirLinhaTeste(*conexao, esquema, tabela, valores);
    }
    // Writes five rows for the person in process 200: the earning, the INSS and three totals
    // derived from them. For example, 3000 and 240 give PROV 3000, DESC 240 and TLIQ 2760. An INSS
    // of zero still writes its rows, with value 0.
    void calcular(int pessoa, const char* evento, int bruto, int inss)
    {
        for (const auto& [ev, v] : std::initializer_list<std::pair<std::string, int>>{
                 {evento, bruto}, {"0900", inss}, {"PROV", bruto}, {"DESC", inss}, {"TLIQ", bruto - inss}})
            inserir("fp_calculado", {{"idpessoa", std::to_string(pessoa)},
                                     {"idprocesso", "200"},
                                     {"evento", q(ev)},
                                     {"origem", "'fol'"},
                                     {"valor", std::to_string(v)}});
    }

    // Logs in as person 1 in every test; only the level and the granted access points differ. The
    // login data is set first because the login request uses it. The check is an EXPECT because a
    // fatal assertion cannot be used in a function that returns a value.
    NavegadorSessao entrar(const char* nivel, std::vector<std::string> pontos)
    {
        loginTeste() = {1, "MARIANA GESTORA SOUZA", "52998224725", std::move(pontos)};
        NavegadorSessao b;
        EXPECT_EQ(b.entrar(nivel), "logado");
        return b;
    }

    // The grid links of the page and their captions, in page order.
    static std::vector<std::pair<std::string, std::string>> links(const std::string& pagina)
    {
        return link_grade::todosOsLinks(pagina);
    }

    // The print link of the first row whose badge is of that kind ("funcionario", "diretor").
    static std::string linkDoTipo(const std::string& pagina, const std::string& tipo)
    {
        // The closing quote in the marker ends the class attribute, so a kind is matched to its
        // end and not as the start of a longer name.
        return link_grade::linkDaLinhaCom(pagina, "user-badge-" + tipo + "\"");
    }

    // The text of the PDF the viewer page shown to the browser serves (empty when no viewer is shown).
    std::string pdfMostrado(NavegadorSessao& b)
    {
        // Reads whatever page the session shows now, so it has to be called after the event that
        // should print.
        const std::string pagina = b.get();
        std::smatch m;
        if (!std::regex_search(pagina, m, std::regex("/files/pdf/web/viewer\\.html\\?file=([^\"]+)\"")))
            return {};
        // The file parameter holds the copy's path with its slashes encoded: "%2Fqx%2Fa" becomes
        // "/qx/a", and the part from "/qx/" on is requested from the server.
        std::string endereco = m[1].str();
        for (size_t p; (p = endereco.find("%2F")) != std::string::npos;)
            endereco.replace(p, 3, "/");
        // This request uses up the one-time copy, which is why the tests keep the returned text in
        // a variable. An address without "/qx/" makes substr throw, so the test fails instead of
        // passing on an empty text.
        const std::string pdf = b.get(endereco.substr(endereco.find("/qx/")));
        return textoPdf(pdf, pasta / "recibo.pdf", "-layout");
    }

    // Gives the first column of the first row as text, which is why counts are compared with "0"
    // or "1" in quotes.
    std::string valor(const std::string& sql) { return conexao->executar(sql).valor(0, 0); }
};

TEST_F(ReciboPagamentoPaginasDb, TheEmployeePrintsHerOwnPayslipsAndEachPrintIsLogged)
{
    NavegadorSessao b = entrar("colaborador", {"rel_recibo_pagamento"});
    ASSERT_EQ(b.abrir("TWebHomeColaboradorEmissaoReciboPagamento"), "aberta");
    const std::string pagina = b.get();
    EXPECT_EQ(pagina.find("BRUNO"), std::string::npos);
    EXPECT_EQ(pagina.find("semInformacaoAtual');"), std::string::npos) << "the current list has rows";
    // Both registrations, in both grids: the employee's payslip and the director's receipt.
    const auto lista = links(pagina);
    // Two registrations in two grids make four links; the fatal check also protects the access to
    // the first one below.
    ASSERT_EQ(lista.size(), 4u) << pagina;
    EXPECT_NE(lista[0].second.find("Março/2024 - "), std::string::npos) << lista[0].second;
    EXPECT_NE(pagina.find("user-badge-diretor"), std::string::npos);

    // The payslip of kind F prints on the horizontal layout.
    b.evento(linkDoTipo(pagina, "funcionario"), "click", {}, pagina);
    const std::string texto = pdfMostrado(b);
    EXPECT_NE(texto.find("MARIANA GESTORA SOUZA"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Salário base"), std::string::npos) << texto;
    // 5000 of gross less 550 of INSS, in Brazilian number format.
    EXPECT_NE(texto.find("4.450,00"), std::string::npos) << "the net amount\n" << texto;
    // The issue is logged under the registration printed, with the process id as its key.
    EXPECT_EQ(valor("select count(*) from log_emissao_comprovantes where idPessoa = 1 and rotina = 'RECPAG' and "
                    "chave = '200'"),
              "1");

    // The director's registration prints the simple receipt.
    ASSERT_EQ(b.abrir("TWebHomeColaboradorEmissaoReciboPagamento"), "aberta");
    // The page was opened anew, so its links are read again instead of reusing the earlier text.
    const std::string denovo = b.get();
    b.evento(linkDoTipo(denovo, "diretor"), "click", {}, denovo);
    const std::string recibo = pdfMostrado(b);
    EXPECT_NE(recibo.find("Recibo de Pagamento"), std::string::npos) << recibo;
    EXPECT_NE(recibo.find("Pró-labore"), std::string::npos) << recibo;
    // 9000 less the 990 deducted.
    EXPECT_NE(recibo.find("8.010,00"), std::string::npos) << recibo;
    EXPECT_NE(recibo.find("Março/2024"), std::string::npos) << recibo;
    // Logged under registration 4, although the login is person 1.
    EXPECT_EQ(valor("select count(*) from log_emissao_comprovantes where idPessoa = 4"), "1");
}

TEST_F(ReciboPagamentoPaginasDb, AShortcutPrintsOnlyAReleasedPayslipOfTheLogin)
{
    NavegadorSessao b = entrar("colaborador", {"rel_recibo_pagamento"});
    // The answer to the shortcut itself is not examined; the session's next page, read by
    // pdfMostrado, shows where it led.
    b.get("/colab/recibo/03/2024/fol");
    const std::string texto = pdfMostrado(b);
    EXPECT_NE(texto.find("Salário base"), std::string::npos) << b.get();
    EXPECT_EQ(texto.find("BRUNO"), std::string::npos);

    // No such payslip, or one the portal no longer shows: the access-denied page and no new print.
    const std::string antes = valor("select count(*) from log_emissao_comprovantes");
    // The fixture has no process of code 'adt', so this shortcut matches nothing.
    b.get("/colab/recibo/3/2024/adt");
    EXPECT_NE(b.get().find("Você não tem permissão"), std::string::npos);
    // Withdraws the payslip that printed a moment ago, so the refusal that follows comes from the
    // release flag and not from a missing process.
    conexao->Execute("update fp_processos set liberadoPortal = '0'");
    b.get("/colab/recibo/3/2024/fol");
    EXPECT_NE(b.get().find("Você não tem permissão"), std::string::npos);
    EXPECT_EQ(valor("select count(*) from log_emissao_comprovantes"), antes);
}

TEST_F(ReciboPagamentoPaginasDb, ARowListedBeforeTheProcessWasWithdrawnNoLongerPrints)
{
    NavegadorSessao b = entrar("colaborador", {"rel_recibo_pagamento"});
    ASSERT_EQ(b.abrir("TWebHomeColaboradorEmissaoReciboPagamento"), "aberta");
    const std::string pagina = b.get();
    const auto lista = links(pagina);
    ASSERT_FALSE(lista.empty());
    // Withdrawn after the page was read: the link is still in the browser's hands, so only a check
    // made at the moment of printing can refuse it.
    conexao->Execute("update fp_processos set liberadoPortal = '0'");
    b.evento(lista[0].first, "click", {}, pagina);
    EXPECT_EQ(pdfMostrado(b), "");
    EXPECT_EQ(valor("select count(*) from log_emissao_comprovantes"), "0");
}

TEST_F(ReciboPagamentoPaginasDb, TheManagerPrintsHisTeamsPayslipsAndNeverAnotherTeams)
{
    // Set before the print, so that the one payslip comes out twice and the name count below must
    // be 2.
    conexao->Execute("update portal_configuracao set gestorDuasCopiasFolha = '1'");
    NavegadorSessao b = entrar("gestor", {"rel_recibo_pagamento_equipe"});
    ASSERT_EQ(b.abrir("TWebHomeGestorEmissaoReciboPagamentoEquipe"), "aberta");
    const std::string pagina = b.get();
    EXPECT_EQ(pagina.find("OTAVIO"), std::string::npos);
    EXPECT_NE(pagina.find("Março/2024"), std::string::npos) << "the competence of his members";
    const auto lista = links(pagina);
    ASSERT_FALSE(lista.empty()) << pagina;
    // The manager's links carry the name of the payment group, whereas the employee's carry the
    // competence.
    EXPECT_EQ(lista[0].second, "Mensalistas");

    b.evento(lista[0].first, "click", {}, pagina);
    const std::string texto = pdfMostrado(b);
    EXPECT_NE(texto.find("BRUNO MEMBRO DA EQUIPE"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("OTAVIO"), std::string::npos);
    EXPECT_EQ(texto.find("MARIANA"), std::string::npos) << "the manager is not his own team member";
    // Two copies of the one payslip.
    size_t copias = 0;
    // Each search resumes one character after the last match, so an occurrence is counted once and
    // the loop ends when none is left.
    for (size_t p = 0; (p = texto.find("BRUNO MEMBRO DA EQUIPE", p)) != std::string::npos; ++p)
        ++copias;
    EXPECT_EQ(copias, 2u);
    EXPECT_EQ(valor("select count(*) from log_emissao_comprovantes"), "0") << "the manager's prints are not logged";

    // "Voltar" comes back to the same competence.
    const std::string visualizador = b.get();
    b.evento("LNKVOLTAR", "click", {}, visualizador);
    const std::string volta = b.get();
    EXPECT_NE(volta.find("id=\"CMBPERIODOS\""), std::string::npos);
    EXPECT_NE(volta.find("selected"), std::string::npos);

    // A member who left his team since the list was drawn is not printed.
    ASSERT_EQ(b.abrir("TWebHomeGestorEmissaoReciboPagamentoEquipe"), "aberta");
    // Read before the membership is deleted, so the member's row is still on the page that gets
    // clicked.
    const std::string outra = b.get();
    conexao->Execute("delete from gpe_equipes_pessoas where idPessoa = 2");
    // at(0) throws when the page has no links, so an empty list cannot pass for a refused print.
    b.evento(links(outra).at(0).first, "click", {}, outra);
    EXPECT_EQ(pdfMostrado(b), "");
}

TEST_F(ReciboPagamentoPaginasDb, EveryShippedPayslipLayoutPrintsWithTheDatasetsItsFileNameChooses)
{
    // The apportioned layout reads the apportioned events, which this company does not have: nothing to print.
    for (const auto& [modelo, imprime] :
         std::initializer_list<std::pair<const char*, bool>>{{"RptContraChequeVertical", true},
                                                             {"RptContraChequeEspelho", true},
                                                             {"RptContraChequeComplementar", true},
                                                             {"RptContraChequeRateado", false}})
    {
        SCOPED_TRACE(modelo);
        // The layout changes before the login and the opening of the page, so each pass works
        // wholly with the new one.
        conexao->Execute(std::string("update portal_configuracao set idModeloReciboPag = (select id from relatorios "
                                     "where sistema = '1' and nome = '") +
                         modelo + "')");
        NavegadorSessao b = entrar("colaborador", {"rel_recibo_pagamento"});
        ASSERT_EQ(b.abrir("TWebHomeColaboradorEmissaoReciboPagamento"), "aberta");
        const std::string pagina = b.get();
        b.evento(linkDoTipo(pagina, "funcionario"), "click", {}, pagina);
        const std::string texto = pdfMostrado(b);
        // Comparing with imprime checks both ways: three layouts must show the event, and the last
        // must not, its text being empty when no viewer opens.
        EXPECT_EQ(texto.find("Salário base") != std::string::npos, imprime) << texto;
        EXPECT_EQ(texto.find("MARIANA GESTORA SOUZA") != std::string::npos, imprime);
    }
    // Three layouts print the same person and process, yet the count stays at 1, so it cannot tell
    // how many prints took place.
    EXPECT_EQ(valor("select count(*) from log_emissao_comprovantes"), "1") << "one row, moved forward by each print";
}

// The two rows share process 200 and payment group 1 and differ only in the kind of person, so a
// print chosen by process and group alone would mix the two people.
TEST_F(ReciboPagamentoPaginasDb, TheManagersRowsOfOneProcessForTwoKindsPrintEachItsOwnReceipt)
{
    // Ines (5), an intern of his team, is paid in the same process and payment group as Bruno.
    conexao->Execute("insert into pessoas (id, codigo, nome, tipoPessoa, inativo, cpf, codHierarquia, remuneracao) "
                     "values (5, '5', 'INES ESTAGIARIA', 'E', '0', '86288366757', '01', 1500)");
    conexao->Execute("insert into gpe_equipes_pessoas (idPessoa, idEquipe) values (5, 10)");
    // An event used by the intern alone, so its name in the text proves that her receipt was
    // printed.
    inserir("fp_eventos",
            {{"codigo", "'0070'"}, {"nome", "'Bolsa auxílio'"}, {"tipo", "'V'"}, {"imprimerecibopag", "'1'"}});
    // No INSS is withheld, so gross and net are both 1500.
    calcular(5, "0070", 1500, 0);
    // SetUp chooses no layout for interns; they take the simple receipt already set for directors.
    conexao->Execute("update portal_configuracao set idModeloReciboEst = idModeloReciboDir");
    NavegadorSessao b = entrar("gestor", {"rel_recibo_pagamento_equipe"});
    ASSERT_EQ(b.abrir("TWebHomeGestorEmissaoReciboPagamentoEquipe"), "aberta");
    // Each case names the kind shown in the row, the event its receipt must contain and the person
    // of the other kind who must not appear.
    for (const auto& [tipo, esperado, alheio] :
         std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"Funcionário", "Salário base", "INES"}, {"Estagiário", "Bolsa auxílio", "BRUNO"}})
    {
        SCOPED_TRACE(tipo);
        const std::string pagina = b.get();
        // The angle brackets around the kind match the whole text of an element, not a part of a
        // longer text.
        const std::string link = link_grade::linkDaLinhaCom(pagina, std::string(">") + tipo + "<");
        ASSERT_FALSE(link.empty()) << pagina;
        b.evento(link, "click", {}, pagina);
        const std::string texto = pdfMostrado(b);
        EXPECT_NE(texto.find(esperado), std::string::npos) << texto;
        EXPECT_EQ(texto.find(alheio), std::string::npos) << texto;
        // Returns to the list, because the next pass reads its row from the page the session
        // shows.
        b.evento("LNKVOLTAR", "click", {}, b.get());
    }
}

} // namespace
