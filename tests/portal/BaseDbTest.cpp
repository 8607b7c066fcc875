// The base pages and helpers on a real schema: the company's logo from portal_configuracao, and the manager's team
// lists read from equipes_v.
#include "../data/support/PoolTeste.h"
#include "ADOConnection.h"
#include "CustomQuery.h"
#include "IWApplication.h"
#include "IWDBComboboxGroupRH.h"
#include "IWServer.h"
#include "OrdemNomes.h"
#include "support/PedidoTeste.h"
#include "support/ServidorPortalDb.h"
#include "uEstruturaRH.h"
#include "wFuncoesWeb.h"
#include "wModelo.h"
#include "wPaginasPortal.h"
#include "wServerController.h"
#include "wUserSession.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{

// A small PNG: the logo kept in the database.
const char* const kPngHex = "89504e470d0a1a0a0000000d4948445200000001000000010806000000"
                            "1f15c4890000000d49444154789c6360000002000001e221bc330000000049454e44ae426082";

class LogoDb : public ServidorPortalDb
{
protected:
    void SetUp() override
    {
        ServidorPortalDb::SetUp();
        if (HasFatalFailure())
            return;
        conexao->Execute("insert into portal_visao_acessos (codVisao, rotina, acesso) values ('COL','dados','1')");
    }
};

TEST_F(LogoDb, TheCompanysLogoShowsTheFooterAndANullOneLeavesTheBlankLogo)
{
    // No logo has been stored at this point: the footer stays closed and the bar shows the fixed
    // image file.
    std::string pagina = pedirPagina().body;
    EXPECT_EQ(pagina.find("fieldsetControl('logo-footer');"), std::string::npos);
    EXPECT_NE(pagina.find("/files/img/logo-kv9-blue-2.png"), std::string::npos) << pagina;

    // The update has no condition and relies on the schema already holding a configuration row. On
    // an empty table it would change nothing and the footer check below would fail.
    conexao->Execute(std::string("update portal_configuracao set logomarca = decode('") + kPngHex + "', 'hex')");
    pagina = pedirPagina().body;
    EXPECT_NE(pagina.find("fieldsetControl('logo-footer');"), std::string::npos);
    // Only the start of the address is compared: the stored logo must come from the cache path and
    // not from the fixed file, while the cached name is left open.
    EXPECT_NE(pagina.find("<img id=\"LNKIMGLOGOBAR\" class=\"img-responsive\" src=\"/qx/cache/"), std::string::npos)
        << pagina;
    // On the landing page the logo leads nowhere.
    EXPECT_EQ(pagina.find("\"LNKIMGLOGOBAR\":{"), std::string::npos);

    // Every request here goes without a cookie and so begins a new session. The footer must
    // disappear again for such a session without restarting the server.
    conexao->Execute("update portal_configuracao set logomarca = null");
    EXPECT_EQ(pedirPagina().body.find("fieldsetControl('logo-footer');"), std::string::npos);
}

// A manager page holding a member, checked against the real team view.
class TPaginaMembroDb : public TWebModeloPessoas
{
public:
    using TWebModeloPessoas::TWebModeloPessoas;
    // CreateForm receives no member, so the test passes the id through this static, which must be
    // set before the page is created. It keeps its value from one page to the next.
    inline static int32_t membro = 0;

protected:
    TGuardaPagina guarda() const override { return {aGestor, {}, true}; }
    int32_t membroGuardado() const override { return membro; }
};

// Calls the list functions and the page guard directly, without HTTP: SetUp fills the tables,
// builds the catalogue and puts a manager's session into app, and the tests open a request scope
// on app before calling the code that needs that session.
class EquipeDb : public PoolTeste
{
protected:
    bool comCatalogo() override { return true; }

    void SetUp() override
    {
        PoolTeste::SetUp();
        if (HasFatalFailure())
            return;
        conexao = conectar();
        // Manager 1 leads teams 10 and 20; 2 and 3 are active employees, 4 is inactive, 5 a candidate, 6 an
        // intern, 7 belongs to another manager's team.
        conexao->Execute("insert into pessoas (id, codigo, nome, tipoPessoa, inativo) values "
                         "(1, '1', 'GESTORA', 'F', '0'), (2, '2', 'BRUNO', 'F', '0'), (3, '3', 'ALICE', 'F', '0'), "
                         "(4, '4', 'DANIEL', 'F', '1'), (5, '5', 'EVA', 'C', '0'), (6, '6', 'CAIO', 'E', '0'), "
                         "(7, '7', 'FORA', 'F', '0'), (8, '8', 'OUTRO GESTOR', 'F', '0')");
        conexao->Execute("insert into gpe_equipes (id, codigo, nome) values (10, '01', 'Vendas'), (20, '02', 'RH'), "
                         "(30, '03', 'Outra')");
        // The third value orders the manager's teams: 10 comes before 20, which decides the team
        // shown for a person who is in both.
        conexao->Execute("insert into gpe_equipes_gestores (idPessoa, idEquipe, ordem) values (1, 10, 0), "
                         "(1, 20, 1), (8, 30, 0)");
        // The manager is also a member of team 10, so leaving her out of the lists is really
        // exercised and does not follow from a missing row.
        conexao->Execute("insert into gpe_equipes_pessoas (idPessoa, idEquipe) values (1, 10), (2, 10), (3, 20), "
                         "(4, 10), (5, 10), (6, 20), (7, 30)");
        // The catalogue the pages read through, with the team view, as the portal builds it at start-up.
        dbStruct.reset();
        // The reset before this line destroys the previous catalogue first. A plain assignment
        // would build the new one while the old one still existed.
        dbStruct = std::make_unique<TEstruturaRH>();
        dbStruct->montarCamposExtras();
        auto gestor = std::make_unique<TWebUser>();
        gestor->setId(1);
        gestor->setNome("GESTORA");
        auto colaborador = std::make_unique<TWebUser>();
        colaborador->setId(1);
        auto s = std::make_unique<TUserSession>();
        s->setUserAccess(aGestor, std::move(gestor));
        s->setUserAccess(aColaborador, std::move(colaborador));
        // The application takes over the session, with both logins carrying id 1. The lists are
        // read for the manager of this session, since the calls name no manager.
        app.SetData(std::move(s));
    }
    void TearDown() override
    {
        // dbStruct is not a member of the fixture, so it would outlive the test if it were not
        // cleared. It and the connection go before the base class takes down what they were built
        // on. Both resets also work on empty pointers, as after a SetUp that stopped early.
        dbStruct.reset();
        conexao.reset();
        PoolTeste::TearDown();
    }

    // Flattens each item to its text, "@" and its group code, so one comparison covers order,
    // wording and grouping. The group is the team's id and not its code: Alice in team 20, whose
    // code is '02', gives "ID: 3 - ALICE@20".
    std::vector<std::string> nomes(const std::vector<std::string>& tipos, const std::string& departamento = {},
                                   int32_t equipe = 0, bool todos = false)
    {
        // putPessoasEquipe takes no application or session argument; the scope makes app the
        // current one while the list is built.
        TIWRequestScope escopo(app, nullptr, nullptr);
        std::vector<std::unique_ptr<TGroupItem>> itens;
        putPessoasEquipe(itens, todos, departamento, tipos, equipe, false);
        std::vector<std::string> saida;
        for (const auto& item : itens)
            saida.push_back(item->getNome() + "@" + item->getCodigoGrupo());
        return saida;
    }

    std::unique_ptr<TADOConnection> conexao;
    // Must stay declared before app, which is constructed with it; members are built in this order
    // and destroyed in reverse.
    TIWServer server{TIWServerOptions{}, std::make_unique<TIWServerControllerBase>()};
    TIWApplication app{server, "s"};
};

TEST_F(EquipeDb, TheManagersTeamListLeavesOutHimselfInactivePeopleAndCandidates)
{
    // No types means no filter by type, so the intern Caio is listed with the employees. The order
    // is by name across the teams: Alice of team 20 comes before Bruno of team 10.
    EXPECT_EQ(nomes({}), (std::vector<std::string>{"ID: 3 - ALICE@20", "ID: 2 - BRUNO@10", "ID: 6 - CAIO@20"}));
    EXPECT_EQ(nomes({}, {}, 0, true),
              (std::vector<std::string>{"Todos (3)@", "ID: 3 - ALICE@20", "ID: 2 - BRUNO@10", "ID: 6 - CAIO@20"}));
    // Types, department and team are bound values: a quote is a value, never a piece of the statement.
    EXPECT_EQ(nomes({"E"}), (std::vector<std::string>{"ID: 6 - CAIO@20"}));
    EXPECT_EQ(nomes({"F", "E"}, "9'9"), std::vector<std::string>{});
    EXPECT_EQ(nomes({"F') or ('1'='1"}), std::vector<std::string>{});
    // Department "0" stands for any department, so only the team narrows this list.
    EXPECT_EQ(nomes({}, "0", 20), (std::vector<std::string>{"ID: 3 - ALICE@20", "ID: 6 - CAIO@20"}));

    // The combo form starts with the manager when asked, and groups the members by team.
    TIWRequestScope escopo(app, nullptr, nullptr);
    // The form must outlive the use of combo, which is a plain pointer to a control created inside
    // it.
    TIWAppForm pagina(app);
    auto* combo = pagina.Create<TIWDBComboboxGroupRH>("cmbEquipe");
    putPessoasEquipe(combo, true, true, {}, {}, 0);
    EXPECT_EQ(combo->Items, (std::vector<std::string>{"ID: 1 - GESTORA", "Todos (3)", "ID: 3 - ALICE", "ID: 2 - BRUNO",
                                                      "ID: 6 - CAIO"}));
    EXPECT_TRUE(combo->isGroupOptionsAssigned());
    EXPECT_FALSE(combo->AgruparItensSemGrupo);
}

TEST_F(EquipeDb, AMemberOfTwoOfTheManagersTeamsIsListedAndCountedOnce)
{
    // Bruno is in both teams: under the first of the manager's teams, or under the team asked for.
    conexao->Execute("insert into gpe_equipes_pessoas (idPessoa, idEquipe) values (2, 20)");
    using Nomes = std::vector<std::string>;
    // With no team asked for, Bruno goes under team 10, whose order is 0 against 1 for team 20.
    // The count stays at 3 although the teams now give four membership rows for the three people.
    EXPECT_EQ(nomes({}, {}, 0, true), (Nomes{"Todos (3)@", "ID: 3 - ALICE@20", "ID: 2 - BRUNO@10", "ID: 6 - CAIO@20"}));
    EXPECT_EQ(nomes({}, {}, 20, true),
              (Nomes{"Todos (3)@", "ID: 3 - ALICE@20", "ID: 2 - BRUNO@20", "ID: 6 - CAIO@20"}));
    EXPECT_EQ(nomes({}, {}, 10), (Nomes{"ID: 2 - BRUNO@10"}));
    // The manager's order of his teams decides which one comes first.
    conexao->Execute("update gpe_equipes_gestores set ordem = 2 - ordem where idPessoa = 1");
    // The update turned order 0 into 2 and left 1 as 1, so team 20 now precedes team 10 and Bruno
    // moves to it without any change in his memberships.
    EXPECT_EQ(nomes({}), (Nomes{"ID: 3 - ALICE@20", "ID: 2 - BRUNO@20", "ID: 6 - CAIO@20"}));

    TIWRequestScope escopo(app, nullptr, nullptr);
    TIWAppForm pagina(app);
    auto* combo = pagina.Create<TIWDBComboboxGroupRH>("cmbEquipe");
    putPessoasEquipe(combo, true, false, {}, {}, 0);
    EXPECT_EQ(combo->Items, (Nomes{"Todos (3)", "ID: 3 - ALICE", "ID: 2 - BRUNO", "ID: 6 - CAIO"}));
}

TEST_F(EquipeDb, NamesComeInTheOrderOfPortugueseAsTheRestOfThePortalSortsThem)
{
    // The accented names tell the two orders apart: by bytes, "ÁLVARO" would come after "FELIPE",
    // because an accented capital in UTF-8 starts with a byte above every plain letter.
    conexao->Execute("insert into pessoas (id, codigo, nome, tipoPessoa, inativo) values "
                     "(11, '11', 'FELIPE', 'F', '0'), (12, '12', 'FÁBIO', 'F', '0'), (13, '13', 'ÉRICA', 'F', '0'), "
                     "(14, '14', 'ÁLVARO', 'F', '0'), (15, '15', 'ALVES', 'F', '0')");
    conexao->Execute("insert into gpe_equipes_pessoas (idPessoa, idEquipe) values (11, 20), (12, 20), (13, 20), "
                     "(14, 20), (15, 20)");
    // Starts out of order on purpose, so the sort has something to do.
    std::vector<std::string> esperados = {"ÁLVARO", "ALVES", "ALICE", "BRUNO", "CAIO", "ÉRICA", "FÁBIO", "FELIPE"};
    std::sort(esperados.begin(), esperados.end(),
              [](const std::string& a, const std::string& b) { return CompararNomes(a, b) < 0; });
    // Fixes the comparison function by itself first. Without this, a wrong order shared by the
    // function and the list would still match in the last check.
    ASSERT_EQ(esperados,
              (std::vector<std::string>{"ALICE", "ÁLVARO", "ALVES", "BRUNO", "CAIO", "ÉRICA", "FÁBIO", "FELIPE"}));
    std::vector<std::string> listados;
    // Keeps the text between the first " - " and the "@". In "ID: 3 - ALICE@20" these are at 5 and
    // 13, so the name starts at 8 and has 13 - 5 - 3 = 5 bytes.
    for (std::string item : nomes({}))
        listados.push_back(item.substr(item.find(" - ") + 3, item.find('@') - item.find(" - ") - 3));
    EXPECT_EQ(listados, esperados);
}

TEST_F(EquipeDb, TheDepartmentFilterTakesThePersonsOwnDepartmentByItsExactCode)
{
    // Bruno and Caio work in 01 beside the inactive, the candidate and another manager's member; Alice and the
    // manager in 02. Team 10 belongs to 02: a filter on the team's department would bring Bruno in there.
    conexao->Execute("insert into departamentos (codigo, nome) values ('01', 'Diretoria'), ('02', 'Comercial'), "
                     "('03', 'Fiscal')");
    conexao->Execute("update pessoas set codDepartamento = case when id in (2, 4, 5, 6, 7) then '01' else '02' end");
    conexao->Execute("update gpe_equipes set codDepartamento = '02' where id = 10");
    using Nomes = std::vector<std::string>;
    struct Caso
    {
        const char* departamento;
        Nomes tipos;
        int32_t equipe;
        Nomes esperados;
    };
    // Team 10 with department "02" is empty because Bruno, its only listed member, is in "01",
    // though the team itself is in "02". "1" does not match "01", and "03" exists but has nobody.
    // "0" and the empty text both mean no filter.
    const Caso casos[] = {
        {"01", {}, 0, {"ID: 2 - BRUNO@10", "ID: 6 - CAIO@20"}},
        {"02", {}, 0, {"ID: 3 - ALICE@20"}},
        {"02", {}, 10, {}},
        {"01", {"E"}, 0, {"ID: 6 - CAIO@20"}},
        {"01", {}, 20, {"ID: 6 - CAIO@20"}},
        {"1", {}, 0, {}},
        {"03", {}, 0, {}},
        {"0", {}, 0, {"ID: 3 - ALICE@20", "ID: 2 - BRUNO@10", "ID: 6 - CAIO@20"}},
        {"", {}, 0, {"ID: 3 - ALICE@20", "ID: 2 - BRUNO@10", "ID: 6 - CAIO@20"}},
    };
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(std::string(c.departamento) + "/" + std::to_string(c.equipe));
        EXPECT_EQ(nomes(c.tipos, c.departamento, c.equipe), c.esperados);
    }
    // The "all" item counts what the filter leaves.
    EXPECT_EQ(nomes({}, "01", 0, true), (Nomes{"Todos (2)@", "ID: 2 - BRUNO@10", "ID: 6 - CAIO@20"}));

    // The manager heads the combo whatever his department; the members follow the filter.
    TIWRequestScope escopo(app, nullptr, nullptr);
    TIWAppForm pagina(app);
    auto* combo = pagina.Create<TIWDBComboboxGroupRH>("cmbEquipe");
    // The flags ask for the manager and leave out the "all" item. She is in "02" and still heads a
    // list filtered by "01".
    putPessoasEquipe(combo, false, true, "01", {}, 0);
    EXPECT_EQ(combo->Items, (Nomes{"ID: 1 - GESTORA", "ID: 2 - BRUNO", "ID: 6 - CAIO"}));
}

TEST_F(EquipeDb, AManagerPageOpensOnlyForAnActiveMemberOfTheManagersTeams)
{
    TIWRequestScope escopo(app, nullptr, nullptr);
    // Refused are the inactive 4, the candidate 5, 7 from another manager's team, the manager
    // herself despite her membership row, and 999, who has no row at all. The intern 6 is accepted
    // like the employee 2.
    for (const auto& [membro, aceito] : std::vector<std::pair<int32_t, bool>>{
             {2, true}, {6, true}, {4, false}, {5, false}, {7, false}, {1, false}, {999, false}})
    {
        SCOPED_TRACE(membro);
        TPaginaMembroDb::membro = membro;
        try
        {
            // The guard acts during creation: a refusal throws before Release is reached, so
            // getting to the next line means that the page opened.
            app.CreateForm<TPaginaMembroDb>()->Release();
            EXPECT_TRUE(aceito);
        }
        catch (const EIWAccessDenied& e)
        {
            EXPECT_FALSE(aceito);
            EXPECT_STREQ(e.what(), "Você não tem permissão para acessar essa funcionalidade");
        }
        // Frees the released page inside the loop, so the page of one member is not still waiting
        // when the next one is tried.
        app.FreeReleasedForms();
    }
}

} // namespace
