// The manager pages on a real schema: the teams and their head counts, the home's member list and its paging, the
// situations of people in a period, the team profile list and the member profile with its tabs.
#include "../data/support/PoolTeste.h"
#include "ADOConnection.h"
#include "DateTime.h"
#include "Formatacao.h"
#include "IWApplication.h"
#include "IWMessage.h"
#include "IWServer.h"
#include "LinkGrade.h"
#include "ObservadorProcesso.h"
#include "support/PedidoTeste.h"
#include "support/ServidorPortalDb.h"
#include "support/SessaoGestor.h"
#include "support/SessaoTeste.h"
#include "uColaboradoresSituacoes.h"
#include "uEstruturaRH.h"
#include "wHomeGestorPerfilEquipeDetalhe.h"

#include <gtest/gtest.h>
#include <regex>

namespace
{

using sessao_gestor::abrir;
using sessao_gestor::evento;

// How often the text occurs in the page.
size_t vezes(const std::string& pagina, const std::string& texto)
{
    size_t n = 0;
    for (size_t p = pagina.find(texto); p != std::string::npos; p = pagina.find(texto, p + texto.size()))
        ++n;
    return n;
}

class GestorDb : public ServidorPortalDb
{
protected:
    void SetUp() override
    {
        ServidorPortalDb::SetUp();
        if (HasFatalFailure())
            return;
        sessao_gestor::registrar();
        sessao_gestor::pontosGestor() = sessao_gestor::todosPontosGestor();
        // Manager 1 leads Vendas (where she is a member herself, beside an inactive person and a candidate) and
        // Logística; Alice is in both. Manager 8 leads Outra, with Otavio. Manager 9 leads nobody.
        conexao->Execute("insert into niveis_alcadas (codigo, nome, status) values ('0102', 'Diretoria', 'A')");
        conexao->Execute(
            "insert into pessoas (id, codigo, nome, tipoPessoa, inativo, codNivelAlcada) values "
            "(1, '1', 'MARIANA GESTORA SOUZA', 'F', '0', '0102'), (2, '2', 'BRUNO MEMBRO', 'F', '0', null), "
            "(3, '3', 'ALICE DUAS EQUIPES', 'E', '0', null), (4, '4', 'DANIEL INATIVO', 'F', '1', null), "
            "(5, '5', 'EVA CANDIDATA', 'C', '0', null), (7, '7', 'OTAVIO DE FORA', 'F', '0', null), "
            "(8, '8', 'OUTRO GESTOR', 'F', '0', null), (9, '9', 'GESTOR SEM EQUIPE', 'F', '0', null)");
        conexao->Execute("insert into gpe_equipes (id, codigo, nome) values (10, '012', 'Vendas'), "
                         "(20, '020', 'Logística'), (30, '030', 'Outra')");
        conexao->Execute("insert into gpe_equipes_gestores (idPessoa, idEquipe, ordem) values (1, 10, 0), (1, 20, 1), "
                         "(8, 30, 0)");
        conexao->Execute("insert into gpe_equipes_pessoas (idPessoa, idEquipe) values (1, 10), (3, 10), (4, 10), "
                         "(5, 10), (2, 20), (3, 20), (7, 30)");
    }

    // More members for team 20, named so they sort after the fixture's people.
    void maisMembros(int primeiro, int ultimo)
    {
        for (int i = primeiro; i <= ultimo; ++i)
        {
            const std::string id = std::to_string(i);
            conexao->Execute("insert into pessoas (id, codigo, nome, tipoPessoa, inativo) values (" + id + ", '" + id +
                             "', 'ZE MEMBRO " + id + "', 'F', '0')");
            conexao->Execute("insert into gpe_equipes_pessoas (idPessoa, idEquipe) values (" + id + ", 20)");
        }
    }

    // The text of the element of that id (a label's caption).
    static std::string rotulo(const std::string& pagina, const std::string& id)
    {
        std::smatch m;
        std::regex_search(pagina, m, std::regex("id=\"" + id + "\"[^>]*>([^<]*)<"));
        return m.size() > 1 ? m[1].str() : std::string("<ausente>");
    }
};

TEST_F(GestorDb, TheTeamFilterCountsEachTeamsActiveMembersButNeverTheManager)
{
    std::string corpo;
    const std::string cookie = abrir("gestor/1/TWebHomeGestorPerfilEquipe", corpo);
    ASSERT_EQ(corpo, "aberto");
    const std::string pagina = pedirPagina(cookie).body;
    EXPECT_NE(pagina.find(">012 - Vendas (1 Colaborador)<"), std::string::npos) << pagina;
    EXPECT_NE(pagina.find(">020 - Logística (2 Colaboradores)<"), std::string::npos);
    EXPECT_NE(pagina.find(">-- TODAS --<"), std::string::npos);
    EXPECT_EQ(pagina.find("Outra"), std::string::npos);
    // Alice, in both teams, is listed and counted once; the inactive, the candidate and the manager are not listed.
    EXPECT_EQ(rotulo(pagina, "LBLCOUNTEQUIPE"), "2");
    EXPECT_EQ(vezes(pagina, ">ALICE DUAS EQUIPES<"), 1u);
    EXPECT_EQ(vezes(pagina, ">BRUNO MEMBRO<"), 1u);
    for (const char* fora : {"DANIEL", "EVA CANDIDATA", "OTAVIO", ">MARIANA GESTORA SOUZA<"})
        EXPECT_EQ(pagina.find(fora), std::string::npos) << fora;

    // A manager without teams offers only "-- TODAS --", disabled.
    const std::string vazio = pedirPagina(abrir("gestor/9/TWebHomeGestorPerfilEquipe", corpo)).body;
    EXPECT_EQ(rotulo(vazio, "LBLCOUNTEQUIPE"), "0");
    EXPECT_EQ(vazio.find("Colaborador)"), std::string::npos);
}

TEST_F(GestorDb, TheTeamChoiceFollowsTheManagerAndFiltersTheList)
{
    std::string corpo;
    const std::string cookie = abrir("gestor/1/TWebHomeGestorPerfilEquipe", corpo);
    // The second item is Logística (the combo posts the item's index).
    evento(cookie, "CMBEQUIPES", "change", {{"CMBEQUIPES", "1"}});
    std::string pagina = pedirPagina(cookie).body;
    EXPECT_EQ(rotulo(pagina, "LBLCOUNTEQUIPE"), "2");
    evento(cookie, "CMBEQUIPES", "change", {{"CMBEQUIPES", "0"}});
    pagina = pedirPagina(cookie).body;
    EXPECT_EQ(rotulo(pagina, "LBLCOUNTEQUIPE"), "1");
    EXPECT_EQ(pagina.find(">BRUNO MEMBRO<"), std::string::npos);
    EXPECT_NE(pagina.find("selected"), std::string::npos);
}

TEST_F(GestorDb, TheHomeShowsTenMembersAtATimeAndStartsAgainAtTen)
{
    std::string corpo;
    // The fixture's 2 members, a manager with none, then 3 and 25 members.
    {
        const std::string cookie = abrir("gestor/1/TWebHomeGestor", corpo);
        ASSERT_EQ(corpo, "aberto");
        const std::string pagina = pedirPagina(cookie).body;
        EXPECT_EQ(rotulo(pagina, "LBLCOUNTEQUIPE"), "2 de 2");
        EXPECT_EQ(pagina.find("id=\"LNKMOSTRARMAIS\""), std::string::npos);
        EXPECT_EQ(vezes(pagina, ">ALICE DUAS EQUIPES<"), 1u);
        EXPECT_NE(pagina.find(">Diretoria<"), std::string::npos);
        EXPECT_NE(pagina.find(">Mariana<"), std::string::npos);
        const std::string vazio = pedirPagina(abrir("gestor/9/TWebHomeGestor", corpo)).body;
        EXPECT_EQ(rotulo(vazio, "LBLCOUNTEQUIPE"), "0 de 0");
        EXPECT_NE(vazio.find(">Não definido<"), std::string::npos);
    }
    maisMembros(100, 100);
    EXPECT_EQ(rotulo(pedirPagina(abrir("gestor/1/TWebHomeGestor", corpo)).body, "LBLCOUNTEQUIPE"), "3 de 3");

    maisMembros(101, 122);
    const std::string cookie = abrir("gestor/1/TWebHomeGestor", corpo);
    std::string pagina = pedirPagina(cookie).body;
    EXPECT_EQ(rotulo(pagina, "LBLCOUNTEQUIPE"), "10 de 25");
    EXPECT_EQ(vezes(pagina, "list-item-main-e"), 10u);
    EXPECT_NE(pagina.find("id=\"LNKMOSTRARTODOS\""), std::string::npos);
    // The page the click answers with shows the new count.
    pagina = evento(cookie, "LNKMOSTRARMAIS", "click", {}, pagina).body;
    EXPECT_EQ(rotulo(pagina, "LBLCOUNTEQUIPE"), "20 de 25");
    pagina = evento(cookie, "LNKMOSTRARMAIS", "click", {}, pagina).body;
    EXPECT_EQ(rotulo(pagina, "LBLCOUNTEQUIPE"), "25 de 25");
    EXPECT_EQ(vezes(pagina, "list-item-main-e"), 25u);
    EXPECT_EQ(pagina.find("id=\"LNKMOSTRARMAIS\""), std::string::npos);
    // Any other render, and every new visit, shows ten again.
    pagina = pedirPagina(cookie).body;
    EXPECT_EQ(rotulo(pagina, "LBLCOUNTEQUIPE"), "10 de 25");
    EXPECT_EQ(rotulo(evento(cookie, "LNKMOSTRARTODOS", "click", {}, pagina).body, "LBLCOUNTEQUIPE"), "25 de 25");
}

// Between its requests the home keeps no member's link or picture and none of the controls it makes again; a click on
// "Mostrar mais", on a menu entry and on a member's link still runs on the page as sent.
TEST_F(GestorDb, AnIdleHomeKeepsNoControlItMakesAgainAndEveryClickStillRuns)
{
    registrarRotasTeste();
    // What the session's page holds, and its class.
    const auto naPagina = [](const std::string& cookie, std::string& classe) {
        std::vector<std::string> nomes;
        acaoTeste() = [&] {
            const TIWAppForm* form = WebApplication()->ActiveForm();
            classe = form->ClassName();
            for (const auto& c : form->Components())
                nomes.push_back(c->Name());
        };
        pedirPagina(cookie, "/qx-teste/executar");
        acaoTeste() = nullptr;
        return nomes;
    };
    maisMembros(100, 110);
    std::string corpo, classe;
    const std::string cookie = abrir("gestor/1/TWebHomeGestor", corpo);
    ASSERT_EQ(corpo, "aberto");
    const std::string pagina = pedirPagina(cookie).body;
    ASSERT_EQ(rotulo(pagina, "LBLCOUNTEQUIPE"), "10 de 13");
    const std::vector<std::string> mantidos = naPagina(cookie, classe);
    for (const std::string& nome : mantidos)
        EXPECT_TRUE(nome.rfind("lnkGrid", 0) != 0 && nome.rfind("imgMembro", 0) != 0 && nome.rfind("lnkMenu", 0) != 0 &&
                    nome != "lblCountEquipe" && nome != "lnkMostrarMais" && nome != "lblVersao")
            << nome;
    EXPECT_LE(mantidos.size(), 5u);

    const std::string mais = evento(cookie, "LNKMOSTRARMAIS", "click", {}, pagina).body;
    EXPECT_EQ(rotulo(mais, "LBLCOUNTEQUIPE"), "13 de 13");
    EXPECT_EQ(naPagina(cookie, classe), mantidos);
    std::string link = link_grade::linkDe(mais, "ALICE DUAS EQUIPES");
    ASSERT_FALSE(link.empty()) << mais;
    evento(cookie, "LNKMENUPERFILEQUIPEGESTOR", "click", {}, mais);
    naPagina(cookie, classe);
    EXPECT_EQ(classe, "TWebHomeGestorPerfilEquipe");

    const std::string outro = abrir("gestor/1/TWebHomeGestor", corpo);
    const std::string home = pedirPagina(outro).body;
    link = link_grade::linkDe(home, "ALICE DUAS EQUIPES");
    ASSERT_FALSE(link.empty()) << home;
    evento(outro, link, "click", {}, home);
    naPagina(outro, classe);
    EXPECT_EQ(classe, "TWebHomeGestorPerfilEquipeDetalhe");
    EXPECT_NE(pedirPagina(outro).body.find("ALICE DUAS EQUIPES"), std::string::npos);
}

// The session's timer, answered without a page, reads nothing: neither the company's logo nor the menu's badge. The
// menu is still made for a click on one of its entries.
TEST_F(GestorDb, TheSessionTimerOnTheHomeReadsNothingAndAMenuEntryStillOpensItsPage)
{
    registrarRotasTeste();
    std::string corpo;
    const std::string cookie = abrir("gestor/1/TWebHomeGestor", corpo);
    ASSERT_EQ(corpo, "aberto");
    const std::string pagina = pedirPagina(cookie).body;
    size_t instrucoes = 0;
    setObservadorInstrucoesProcesso([&instrucoes](const std::string&, int, const char* const*, bool) { ++instrucoes; });
    const TIWResponse timer = evento(cookie, "TIMERSESSION", "timer", {{"qx_async", "1"}}, pagina);
    setObservadorInstrucoesProcesso(nullptr);
    EXPECT_EQ(timer.status, 200);
    EXPECT_EQ(instrucoes, 0u);

    evento(cookie, "LNKMENUPERFILEQUIPEGESTOR", "click", {}, pagina);
    std::string classe;
    acaoTeste() = [&] { classe = WebApplication()->ActiveForm()->ClassName(); };
    pedirPagina(cookie, "/qx-teste/executar");
    acaoTeste() = nullptr;
    EXPECT_EQ(classe, "TWebHomeGestorPerfilEquipe");
}

TEST_F(GestorDb, TheHomeShowsTheSituationOfTheMovementCoveringTodayThatStartedLast)
{
    conexao->Execute("insert into tabela_situacoes (codigo, descricao) values ('02', 'férias'), ('03', 'afastado'), "
                     "('04', 'outra')");
    conexao->Execute("insert into tabela_movimentacoes (codigo, descricaoResumida, descricaoCompleta, codSituacao, "
                     "caracteristica) values ('G1', 'Férias', 'Férias', '02', 'G'), ('A1', 'Afast.', 'Afastamento', "
                     "'03', 'A'), ('X1', 'Outra', 'Outra', '04', 'O')");
    // Bruno: on leave since last month and on vacation since yesterday; Alice's leave ended yesterday.
    conexao->Execute("insert into pessoas_movimentacoes (id, idPessoa, codSituacao, codMovimentacao, dataInicial, "
                     "dataFinal) values (1, 2, '03', 'A1', current_date - 40, null), "
                     "(2, 2, '02', 'G1', current_date - 1, current_date + 10), "
                     "(3, 3, '03', 'A1', current_date - 9, current_date - 1)");
    std::string corpo;
    const std::string pagina = pedirPagina(abrir("gestor/1/TWebHomeGestor", corpo)).body;
    EXPECT_EQ(vezes(pagina, ">BRUNO MEMBRO<"), 1u);
    EXPECT_NE(pagina.find("Status: </span>Férias"), std::string::npos) << pagina;
    EXPECT_NE(pagina.find("Status: </span>Ativo"), std::string::npos);
    EXPECT_EQ(pagina.find("Status: </span>Afastado"), std::string::npos);
    EXPECT_EQ(rotulo(pagina, "LBLCOUNTEQUIPE"), "2 de 2");
}

// The team profile reads the situation over the current month, not on today's date: a vacation that ended on the 3rd
// still marks the month, and of a vacation from the 2nd and a leave from the 10th the earliest start decides.
TEST_F(GestorDb, TheTeamProfileShowsTheSituationOverTheCurrentMonth)
{
    conexao->Execute("insert into tabela_situacoes (codigo, descricao) values ('02', 'férias'), ('03', 'afastado')");
    conexao->Execute("insert into tabela_movimentacoes (codigo, descricaoResumida, descricaoCompleta, codSituacao, "
                     "caracteristica) values ('G1', 'Férias', 'Férias', '02', 'G'), ('A1', 'Afast.', 'Afastamento', "
                     "'03', 'A')");
    // Alice: on vacation from last month until the 3rd. Bruno: on vacation from the 2nd to the 5th, on leave from the
    // 10th without end.
    conexao->Execute("insert into pessoas_movimentacoes (id, idPessoa, codSituacao, codMovimentacao, dataInicial, "
                     "dataFinal) values "
                     "(1, 3, '02', 'G1', date_trunc('month', current_date)::date - 10, "
                     "date_trunc('month', current_date)::date + 2), "
                     "(2, 2, '03', 'A1', date_trunc('month', current_date)::date + 9, null), "
                     "(3, 2, '02', 'G1', date_trunc('month', current_date)::date + 1, "
                     "date_trunc('month', current_date)::date + 4)");
    std::string corpo;
    const std::string perfil = pedirPagina(abrir("gestor/1/TWebHomeGestorPerfilEquipe", corpo)).body;
    ASSERT_EQ(vezes(perfil, ">ALICE DUAS EQUIPES<"), 1u) << perfil;
    ASSERT_EQ(vezes(perfil, ">BRUNO MEMBRO<"), 1u);
    EXPECT_EQ(vezes(perfil, ">Férias<"), 2u);
    EXPECT_EQ(vezes(perfil, ">Ativo<"), 0u);
    EXPECT_EQ(vezes(perfil, ">Afastado<"), 0u);
}

TEST_F(GestorDb, TheMemberProfileShowsOnlyAMemberAndOnlyTheTabsTheViewAllows)
{
    conexao->Execute("update pessoas set apelido = 'Bruninho', remuneracao = 4321.5 where id = 2");
    conexao->Execute("insert into pessoas_experiencias (id, idPessoa, nomeEmpresa, entradaMes, entradaAno, saidaMes, "
                     "saidaAno, nomeCargo) values (1, 2, 'ACME & <Filhos>', 3, 2015, 8, 2017, 'Vendedor')");
    std::string corpo;
    std::string cookie = abrir("gestor/1/TWebHomeGestorPerfilEquipeDetalhe/2", corpo);
    ASSERT_EQ(corpo, "aberto");
    std::string pagina = pedirPagina(cookie).body;
    EXPECT_NE(pagina.find(">Bruninho<"), std::string::npos) << pagina;
    EXPECT_NE(pagina.find(">02 Anos e 05 Meses<"), std::string::npos);
    EXPECT_NE(pagina.find(">Vendedor<"), std::string::npos);
    // The row's pop-up sits in its first cell, the company escaped once in the markup and again in the attribute.
    EXPECT_NE(pagina.find("<td class=\"visible-xs btn-container info-container\"><a class=\"visible-xs btn btn-default "
                          "btn-more-info\" rel=\"tooltip\""),
              std::string::npos);
    EXPECT_NE(pagina.find("Empresa:&lt;/b&gt; &lt;small&gt;&lt;em&gt;&lt;b&gt;ACME &amp;amp; &amp;lt;Filhos&amp;gt;"),
              std::string::npos);
    // Her own level, as one of Bruno's managers.
    EXPECT_NE(pagina.find(">01.02 - Diretoria<"), std::string::npos);
    // No salary without the configuration's consent.
    EXPECT_EQ(pagina.find("4.321,50"), std::string::npos);
    EXPECT_EQ(pagina.find("fieldsetControl('remuneracao');"), std::string::npos);
    conexao->Execute("update portal_configuracao set permitirVisualizarSalario = '1'");
    pagina = pedirPagina(cookie).body;
    EXPECT_NE(pagina.find("4.321,50"), std::string::npos);
    EXPECT_NE(pagina.find("fieldsetControl('remuneracao');"), std::string::npos);

    // Without the personal and experience points their tabs are hidden and none of their data is sent.
    sessao_gestor::pontosGestor() = {"perfil_equipe_gestor", "peg_profissionais"};
    cookie = abrir("gestor/1/TWebHomeGestorPerfilEquipeDetalhe/2", corpo);
    pagina = pedirPagina(cookie).body;
    EXPECT_NE(pagina.find("$('#abaPessoais2').hide();"), std::string::npos);
    EXPECT_NE(pagina.find("$('#abaPessoais3').hide();"), std::string::npos);
    EXPECT_NE(pagina.find("$('#abaExpProf').hide();"), std::string::npos);
    EXPECT_EQ(pagina.find("$('#abaProfissional').hide();"), std::string::npos);
    EXPECT_EQ(pagina.find("Bruninho"), std::string::npos);
    EXPECT_EQ(pagina.find("ACME"), std::string::npos);
    EXPECT_NE(pagina.find("4.321,50"), std::string::npos);

    // Anybody outside her teams (another manager's member, an inactive person, a candidate, herself) shows nothing.
    sessao_gestor::pontosGestor() = sessao_gestor::todosPontosGestor();
    conexao->Execute("update pessoas set apelido = 'Apelido' || id");
    for (const char* id : {"7", "4", "5", "1", "999"})
    {
        SCOPED_TRACE(id);
        pagina = pedirPagina(abrir(std::string("gestor/1/TWebHomeGestorPerfilEquipeDetalhe/") + id, corpo)).body;
        EXPECT_EQ(pagina.find(std::string("Apelido") + id), std::string::npos);
    }
}

using link_grade::linkDe;

class AnotacoesDb : public GestorDb
{
protected:
    void SetUp() override
    {
        GestorDb::SetUp();
        if (HasFatalFailure())
            return;
        // About Bruno: one note by her, one by the other manager, one of kind "A" that no list shows.
        conexao->Execute("insert into pessoas_anotacoes (idPessoaAnotacao, idPessoaResponsavel, dataAnotacao, "
                         "dataCadastro, descricao, tipoAnotacao) values "
                         "(2, 1, current_date - 3, current_date, 'Nota dela', 'E'), "
                         "(2, 8, current_date - 2, current_date, 'Nota do outro gestor', 'R'), "
                         "(2, 1, current_date - 1, current_date, 'Anotação interna', 'A')");
    }

    // The annotations page with Bruno chosen; answers the cookie and the page.
    std::string comBruno(std::string& pagina)
    {
        std::string corpo;
        const std::string cookie = abrir("gestor/1/TWebHomeGestorAnotacoes", corpo);
        EXPECT_EQ(corpo, "aberto");
        pagina = pedirPagina(cookie).body;
        std::smatch m;
        std::regex_search(pagina, m, std::regex("value=\"([0-9]+)\">ID: 2 - BRUNO MEMBRO<"));
        EXPECT_EQ(m.size(), 2u);
        pagina = evento(cookie, "CMBPESSOAS", "change", {{"CMBPESSOAS", m.size() > 1 ? m[1].str() : ""}}, pagina).body;
        return cookie;
    }
};

TEST_F(AnotacoesDb, AManagerReadsEveryNoteAboutHisMemberAndChangesOnlyHisOwn)
{
    std::string pagina;
    const std::string cookie = comBruno(pagina);
    EXPECT_NE(pagina.find("fieldsetControl('anotacoesColaborador');"), std::string::npos) << pagina;
    EXPECT_NE(pagina.find(">Nota dela<"), std::string::npos);
    EXPECT_NE(pagina.find(">Nota do outro gestor<"), std::string::npos);
    EXPECT_NE(pagina.find(">OUTRO GESTOR<"), std::string::npos);
    EXPECT_EQ(pagina.find("Anotação interna"), std::string::npos);

    // The other manager's note opens read-only, and its delete button is disabled.
    const std::string outro = linkDe(pagina, "Nota do outro gestor");
    ASSERT_FALSE(outro.empty());
    pagina = evento(cookie, outro, "click", {}, pagina).body;
    EXPECT_NE(pagina.find("$(\"#REGIONANOTACOES\").modal(\"show\")"), std::string::npos);
    EXPECT_NE(pagina.find(">Salvar<"), std::string::npos);
    EXPECT_TRUE(std::regex_search(pagina, std::regex("id=\"BTNREGIONANOTACOES0\"[^>]*disabled=\"true\"")));
    // Its delete button is disabled too.
    const size_t linha = pagina.find(">Nota do outro gestor<");
    const size_t excluir = pagina.find("btn btn-danger", linha);
    ASSERT_NE(excluir, std::string::npos);
    EXPECT_NE(pagina.substr(excluir, pagina.find('>', excluir) - excluir).find("disabled"), std::string::npos);
    // Posting its delete button anyway, or a save, changes nothing.
    pagina = evento(cookie, "BTNREGIONANOTACOES0", "click",
                    {{"TXTDATAANOTACAO", "01/01/2020"}, {"TXTDESCRICAO", "alterada"}}, pagina)
                 .body;
    EXPECT_NE(pagina.find(">Nota do outro gestor<"), std::string::npos);
    EXPECT_EQ(pagina.find(">alterada<"), std::string::npos);
    conexao->Execute("update pessoas_anotacoes set descricao = descricao");
}

TEST_F(AnotacoesDb, ANoteIsAddedEditedAndDeletedWithItsChecks)
{
    std::string pagina;
    const std::string cookie = comBruno(pagina);
    pagina = evento(cookie, "LNKADICIONARANOTACAO", "click", {}, pagina).body;
    EXPECT_NE(pagina.find("value=\"ID: 2 - BRUNO MEMBRO\""), std::string::npos) << pagina;
    struct Caso
    {
        std::string data;
        std::string texto;
        const char* alerta;
    };
    const TDateTime amanha = DateOf(Date()) + 1;
    const Caso recusados[] = {
        {"", "x", "Data da anotação não informada"},
        {DateToStr(amanha), "x", "Data da anotação não pode ser maior que a data atual"},
        {"31/02/2024", "x", "31/02/2024 não é uma data válida"},
        {"01/02/2024", "  ", "Anotação não descrita"},
        {"01/02/2024", std::string(1001, 'a'), "A anotação pode ter no máximo 1000 caracteres"},
    };
    for (const Caso& c : recusados)
    {
        SCOPED_TRACE(c.alerta);
        pagina = evento(cookie, "BTNREGIONANOTACOES0", "click",
                        {{"TXTDATAANOTACAO", c.data}, {"TXTDESCRICAO", c.texto}}, pagina)
                     .body;
        EXPECT_NE(pagina.find(c.alerta), std::string::npos);
        EXPECT_NE(pagina.find("$(\"#REGIONANOTACOES\").modal(\"show\")"), std::string::npos);
    }
    // 1000 characters with markup in them are kept whole and shown as text.
    const std::string texto = "<b>fez</b> " + std::string(989, 'a');
    pagina =
        evento(cookie, "BTNREGIONANOTACOES0", "click",
               {{"TXTDATAANOTACAO", "01/02/2024"}, {"TXTDESCRICAO", texto}, {"cadastros", "RABTIPOCOMENTARIO"}}, pagina)
            .body;
    EXPECT_NE(pagina.find("&lt;b&gt;fez&lt;/b&gt; aaa"), std::string::npos);
    EXPECT_EQ(pagina.find("<b>fez</b>"), std::string::npos);
    std::string linha = linkDe(pagina, "&lt;b&gt;fez&lt;/b&gt; " + std::string(989, 'a'));
    ASSERT_FALSE(linha.empty());

    // Opened, edited and saved.
    pagina = evento(cookie, linha, "click", {}, pagina).body;
    EXPECT_FALSE(std::regex_search(pagina, std::regex("id=\"BTNREGIONANOTACOES0\"[^>]*disabled=\"true\"")));
    pagina =
        evento(cookie, "BTNREGIONANOTACOES0", "click",
               {{"TXTDATAANOTACAO", "02/02/2024"}, {"TXTDESCRICAO", "revista"}, {"cadastros", "RABTIPOREPREENSAO"}},
               pagina)
            .body;
    EXPECT_NE(pagina.find(">revista<"), std::string::npos);
    EXPECT_EQ(pagina.find("fez"), std::string::npos);

    // Deleted.
    linha = linkDe(pagina, "revista");
    ASSERT_FALSE(linha.empty());
    const std::string excluir = link_grade::botaoDaLinha(pagina, "revista", "btn btn-danger");
    ASSERT_FALSE(excluir.empty());
    pagina = evento(cookie, excluir, "click", {}, pagina).body;
    EXPECT_EQ(pagina.find("revista"), std::string::npos);
    EXPECT_NE(pagina.find(">Nota dela<"), std::string::npos);
}

TEST_F(AnotacoesDb, ADateThatIsNotOneIsRefusedKeptAsTypedAndNothingIsSaved)
{
    std::string pagina;
    const std::string cookie = comBruno(pagina);
    pagina = evento(cookie, "LNKADICIONARANOTACAO", "click", {}, pagina).body;
    const auto notas = [this] { return conexao->executar("select count(*) from pessoas_anotacoes").valor(0, 0); };
    const std::string antes = notas();
    struct Caso
    {
        std::string digitado;
        std::string alerta;
    };
    const Caso casos[] = {
        {"31/02/2026", "31/02/2026 não é uma data válida"}, {"1/1/26", "1/1/26 não é uma data válida"},
        {"01/01/26", "01/01/26 não é uma data válida"},     {"99/99/9999", "99/99/9999 não é uma data válida"},
        {"ab/cd/efgh", "ab/cd/efgh não é uma data válida"}, {"31/12/1899", "31/12/1899 não é uma data válida"},
        {"1_/1_/26__", "1/1/26 não é uma data válida"},     {"__/__/____", "Data da anotação não informada"},
    };
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(c.digitado);
        pagina = evento(cookie, "BTNREGIONANOTACOES0", "click",
                        {{"TXTDATAANOTACAO", c.digitado}, {"TXTDESCRICAO", "nota"}}, pagina)
                     .body;
        EXPECT_NE(pagina.find(MessageScript(c.alerta, "Atenção")), std::string::npos) << pagina;
        // The dialog stays open with what was typed, and nothing was written.
        EXPECT_NE(pagina.find("$(\"#REGIONANOTACOES\").modal(\"show\")"), std::string::npos);
        EXPECT_NE(pagina.find("value=\"" + c.digitado + "\""), std::string::npos);
        EXPECT_EQ(notas(), antes);
    }
}

TEST_F(AnotacoesDb, TheChosenMemberFollowsTheManagerOnlyWhileHeIsInHisTeams)
{
    std::string pagina;
    const std::string cookie = comBruno(pagina);
    // The next visit opens on him.
    evento(cookie, "LNKMENUGESTORANOTACOES", "click", {}, pagina);
    pagina = pedirPagina(cookie).body;
    EXPECT_NE(pagina.find(">Nota dela<"), std::string::npos);
    // Once he leaves her teams nothing about him is shown, and no event of the page holding him runs.
    conexao->Execute("delete from gpe_equipes_pessoas where idPessoa = 2");
    pagina = evento(cookie, "LNKADICIONARANOTACAO", "click", {}, pagina).body;
    EXPECT_NE(pagina.find("Você não tem permissão para acessar essa funcionalidade"), std::string::npos);
    // The refusal drops the choice: the page answered shows nothing of him and no longer offers him, and its next
    // events run, the side menu's among them.
    EXPECT_EQ(pagina.find("fieldsetControl('anotacoesColaborador');"), std::string::npos);
    EXPECT_EQ(pagina.find(">Nota do outro gestor<"), std::string::npos);
    EXPECT_EQ(pagina.find("ID: 2 - BRUNO MEMBRO"), std::string::npos);
    const std::string adicionar = evento(cookie, "LNKADICIONARANOTACAO", "click", {}, pagina).body;
    EXPECT_EQ(adicionar.find("Você não tem permissão"), std::string::npos);
    EXPECT_NE(adicionar.find("Você deve selecionar um colaborador"), std::string::npos);
    EXPECT_EQ(evento(cookie, "LNKMENUHOMEGESTOR", "click", {}, adicionar).body.find("Você não tem permissão"),
              std::string::npos);
    EXPECT_EQ(pedirPagina(cookie).body.find("REGIONANOTACOES"), std::string::npos);
    std::string corpo;
    pagina = pedirPagina(abrir("gestor/1/TWebHomeGestorAnotacoes", corpo)).body;
    EXPECT_EQ(pagina.find("fieldsetControl('anotacoesColaborador');"), std::string::npos);
    // He stays only in her own last notes, and leaves the member choice.
    EXPECT_EQ(vezes(pagina, "BRUNO"), 1u);
}

TEST(PerfilMembro, TheLevelCodeShowsInDottedPairsAndTheExperienceInYearsAndMonths)
{
    using P = TWebHomeGestorPerfilEquipeDetalhe;
    EXPECT_EQ(P::textNivelAlcada("0102", "Diretoria"), "01.02 - Diretoria");
    EXPECT_EQ(P::textNivelAlcada("010", "Gerência"), "01.0 - Gerência");
    EXPECT_EQ(P::textNivelAlcada(" ", "X"), "");
    struct Caso
    {
        TDateTime inicio, fim;
        const char* esperado;
    };
    const Caso casos[] = {
        {EncodeDate(2015, 3, 1), EncodeDate(2017, 8, 1), "02 Anos e 05 Meses"},
        {EncodeDate(2015, 3, 1), EncodeDate(2016, 4, 1), "01 Ano e 01 Mês"},
        {EncodeDate(2015, 3, 1), EncodeDate(2017, 3, 1), "02 Anos"},
        {EncodeDate(2015, 3, 1), EncodeDate(2015, 5, 1), "02 Meses"},
        {EncodeDate(2015, 3, 1), EncodeDate(2015, 3, 20), ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(P::textTempoExperiencia(c.inicio, c.fim), c.esperado);
}

// The situations of a period, read straight from the movements.
class SituacoesDb : public PoolTeste
{
protected:
    bool comCatalogo() override { return true; }

    void SetUp() override
    {
        PoolTeste::SetUp();
        if (HasFatalFailure())
            return;
        conexao = conectar();
        dbStruct.reset();
        dbStruct = std::make_unique<TEstruturaRH>();
        dbStruct->montarCamposExtras();
        conexao->Execute("insert into pessoas (id, codigo, nome, tipoPessoa) values (1, '1', 'A', 'F'), "
                         "(2, '2', 'B', 'F'), (3, '3', 'C', 'F'), (4, '4', 'D', 'F'), (5, '5', 'E', 'F')");
        conexao->Execute("insert into tabela_situacoes (codigo, descricao) values ('01', 'x')");
        conexao->Execute("insert into tabela_movimentacoes (codigo, descricaoResumida, descricaoCompleta, codSituacao, "
                         "caracteristica) values ('G', 'G', 'G', '01', 'G'), ('A', 'A', 'A', '01', 'A'), "
                         "('R', 'R', 'R', '01', 'R'), ('V', 'V', 'V', '01', null)");
        // March 2024. 1: a vacation that ended on the 3rd; 2: leave from the 10th and vacation from the 2nd;
        // 3: a termination without end date since 2023; 4: a movement of a kind without characteristic;
        // 5: a leave that starts in April only.
        conexao->Execute(
            "insert into pessoas_movimentacoes (id, idPessoa, codSituacao, codMovimentacao, dataInicial, "
            "dataFinal) values (1, 1, '01', 'G', '2024-02-20', '2024-03-03'), "
            "(2, 2, '01', 'A', '2024-03-10', '2024-03-20'), (3, 2, '01', 'G', '2024-03-02', '2024-03-05'), "
            "(4, 3, '01', 'R', '2023-05-01', null), (5, 4, '01', 'V', '2024-03-15', '2024-03-16'), "
            "(6, 5, '01', 'A', '2024-04-01', null)");
    }
    void TearDown() override
    {
        dbStruct.reset();
        conexao.reset();
        PoolTeste::TearDown();
    }
    std::unique_ptr<TADOConnection> conexao;
    TIWServer server{TIWServerOptions{}, std::make_unique<TIWServerControllerBase>()};
    TIWApplication app{server, "s"};
};

TEST_F(SituacoesDb, EachPersonsFlagsFollowTheEarliestMovementOfThePeriod)
{
    TIWRequestScope escopo(app, nullptr, nullptr);
    TFuncionariosSituacoes s(3, 2024, 0, nullptr, 0);
    struct Caso
    {
        int32_t id;
        int indice; // the flag set, or -1 for no entry
        size_t movimentos;
    };
    const Caso casos[] = {{1, 1, 1}, {2, 1, 2}, {3, 0, 1}, {4, 3, 1}, {5, -1, 0}, {6, -1, 0}, {0, -1, 0}};
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(c.id);
        const int pos = s.getPosSituacoesMovimentacoes(c.id);
        if (c.indice < 0)
        {
            EXPECT_EQ(pos, -1);
            continue;
        }
        ASSERT_GE(pos, 0);
        const TColaboradorSituacoes& e = s.fSituacoesColaboradores[static_cast<size_t>(pos)];
        EXPECT_EQ(e.idPessoa, c.id);
        EXPECT_EQ(e.movimentacoes.size(), c.movimentos);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(e.situacao[static_cast<size_t>(i)], i == c.indice) << i;
    }
    // One person only; and a refresh that finds nothing leaves nobody.
    TFuncionariosSituacoes um(3, 2024, 0, nullptr, 2);
    ASSERT_EQ(um.fSituacoesColaboradores.size(), 1u);
    EXPECT_EQ(um.getPosSituacoesMovimentacoes(1), -1);
    conexao->Execute("delete from pessoas_movimentacoes");
    um.refresh();
    EXPECT_TRUE(um.fSituacoesColaboradores.empty());
    EXPECT_EQ(um.getPosSituacoesMovimentacoes(2), -1);
}

TEST_F(SituacoesDb, TheSituationFilterBindsItsListsAndKeepsOnlyTheChosenGroups)
{
    TIWRequestScope escopo(app, nullptr, nullptr);
    TDataSet filtro;
    filtro.addFieldDef("codigo", TFieldType::ftString, 20);
    filtro.addFieldDef("clausulaIn", TFieldType::ftString, 200);
    filtro.addFieldDef("selecionado", TFieldType::ftBoolean);
    filtro.CreateDataSet();
    auto linha = [&](const char* codigo, const char* lista, bool marcado) {
        filtro.Append();
        filtro.FieldByName("codigo").setAsString(codigo);
        filtro.FieldByName("clausulaIn").setAsString(lista);
        filtro.FieldByName("selecionado").setAsBoolean(marcado);
        filtro.Post();
    };
    linha("FERIAS", "('G')", true);
    linha("ATIVO", "('01')", false);
    linha("OUTRO", "('x'') or (''1''=''1')", true);
    TFuncionariosSituacoes s(3, 2024, 0, &filtro, 0);
    std::vector<int32_t> ids;
    for (const auto& e : s.fSituacoesColaboradores)
        ids.push_back(e.idPessoa);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2}));
}

} // namespace
