// The access views at login: the rights table brought in line with the declared points, the allowed lists, and the
// blocks of single persons.
#include "Formatacao.h"
#include "support/LoginPortalDb.h"
#include "uWebLogin.h"
#include "wAcessoVisaoCandidato.h"
#include "wAcessoVisaoColaborador.h"
#include "wAcessoVisaoGestor.h"
#include "wControleAcessoBanco.h"

#include <gtest/gtest.h>
#include <latch>
#include <thread>

namespace
{

class AcessoWebDb : public LoginPortalDb
{
protected:
    void SetUp() override
    {
        LoginPortalDb::SetUp();
        if (HasFatalFailure())
            return;
        pessoa(1, "52998224725", "Segredo#1");
    }

    bool entrarColaborador()
    {
        bool resultado = false;
        naSessao([&](TIWApplication&, TUserSession&) {
            resultado = TWebLogin("COL", false).login("52998224725", "Segredo#1");
        });
        return resultado;
    }

    std::vector<std::string> coluna(const std::string& sql)
    {
        const TPgResult r = conexao->executar(sql);
        std::vector<std::string> valores;
        for (int l = 0; l < r.linhas(); ++l)
            valores.emplace_back(r.nulo(l, 0) ? "<null>" : r.valor(l, 0));
        return valores;
    }
};

TEST_F(AcessoWebDb, TheThreeViewsDeclareTheirPointsInOrderAndAFreshTableGetsThemAllNotAllowed)
{
    conexao->Execute("delete from portal_visao_acessos");
    struct Caso
    {
        const char* visao;
        size_t pontos;
        const char* primeiro;
        const char* ultimo;
    };
    for (const Caso caso : {Caso{"COL", 25, "dados_pessoais", "qdm_minhas_solicitacoes"},
                            Caso{"GES", 30, "gestor_anotacoes", "planejamento_recesso"},
                            Caso{"CAN", 19, "editar_curriculo", "complemento_pensionistas"}})
    {
        SCOPED_TRACE(caso.visao);
        std::vector<std::string> declarados;
        naSessao([&](TIWApplication&, TUserSession&) {
            std::unique_ptr<TAcessoWeb> visao;
            if (std::string(caso.visao) == "COL")
                visao = std::make_unique<TAcessoVisaoColaborador>();
            else if (std::string(caso.visao) == "GES")
                visao = std::make_unique<TAcessoVisaoGestor>();
            else
                visao = std::make_unique<TAcessoVisaoCandidato>();
            EXPECT_EQ(visao->getCodVisao(), caso.visao);
            for (const TPontoAcesso* p : visao->getPontoAcessos())
            {
                declarados.push_back(p->getNome());
                ASSERT_EQ(p->getOperacoes().size(), 1u);
                EXPECT_EQ(p->getOperacoes()[0].getNome(), "ACE");
                EXPECT_EQ(p->getOperacoes()[0].getDescricao(), "Acesso");
            }
            EXPECT_EQ(visao->getAcessosValidos(), nullptr);
            visao->gravarTodasOperacoes();
            ASSERT_NE(visao->getAcessosValidos(), nullptr);
            EXPECT_TRUE(visao->getAcessosValidos()->empty());
        });
        ASSERT_EQ(declarados.size(), caso.pontos);
        EXPECT_EQ(declarados.front(), caso.primeiro);
        EXPECT_EQ(declarados.back(), caso.ultimo);
        EXPECT_EQ(coluna("select rotina from portal_visao_acessos where codVisao = '" + std::string(caso.visao) +
                         "' order by id"),
                  declarados);
        EXPECT_EQ(coluna("select distinct acesso || operacao from portal_visao_acessos where codVisao = '" +
                         std::string(caso.visao) + "'"),
                  std::vector<std::string>{"0ACE"});
    }
    EXPECT_EQ(
        coluna("select rotinaPai from portal_visao_acessos where rotina in "
               "('historico_avaliacao', 'peg_idiomas', 'cadastro_idiomas', 'dados_pessoais') order by rotina"),
        (std::vector<std::string>{"editar_curriculo", "<null>", "historico_questionario", "perfil_equipe_gestor"}));
    naSessao([](TIWApplication&, TUserSession&) {
        TAcessoVisaoGestor gestor;
        EXPECT_EQ(gestor.getPontoAcesso("peg_cursos_formacaohistorico"), nullptr);
        EXPECT_EQ(gestor.getPontoAcesso("peg_idiomas")->getNomePai(), "perfil_equipe_gestor");
        TAcessoVisaoColaborador colaborador;
        EXPECT_EQ(colaborador.aval_Desempenho->getNome(), "aval_desempenho");
        EXPECT_EQ(colaborador.getPontoAcesso("rel_recibo_pagamento"), colaborador.rel_recibo_pagamento);
    });
}

TEST_F(AcessoWebDb, AnEmployeeViewWithNothingAllowedRefusesTheLoginOnItsFirstLogin)
{
    conexao->Execute("delete from portal_visao_acessos");
    EXPECT_FALSE(entrarColaborador());
    EXPECT_EQ(coluna("select count(*) from portal_visao_acessos where codVisao = 'COL' and acesso = '0'"),
              std::vector<std::string>{"25"});
    naSessao([](TIWApplication&, TUserSession& s) {
        EXPECT_FALSE(s.isAcessivel(aColaborador));
        EXPECT_EQ(s.getAcessosColaborador(), nullptr);
    });
}

TEST_F(AcessoWebDb, TheSynchronisationRemovesObsoleteRowsFillsParentsAndMatchesNamesAsTheCheckDoes)
{
    conexao->Execute("delete from portal_visao_acessos");
    conexao->Execute("insert into portal_visao_acessos (codVisao, rotina, rotinaPai, operacao, acesso) values "
                     "('COL', 'velho_1', null, 'ACE', '1'), ('COL', 'velho_2', null, 'ACE', '1'), "
                     "('COL', 'Dados_Pessoais', null, 'ACE', '1'), ('COL', 'historico_avaliacao', null, 'ACE', '1'), "
                     "('GES', 'velho_1', null, 'ACE', '1')");
    ASSERT_TRUE(entrarColaborador());
    EXPECT_EQ(coluna("select count(*) from portal_visao_acessos where codVisao = 'COL' and rotina like 'velho%'"),
              std::vector<std::string>{"0"});
    EXPECT_EQ(coluna("select rotina || ':' || acesso from portal_visao_acessos where codVisao = 'COL' and "
                     "lower(rotina) = 'dados_pessoais'"),
              std::vector<std::string>{"Dados_Pessoais:1"})
        << "a right stored in other case is kept, not replaced by a new row";
    EXPECT_EQ(coluna("select rotinaPai from portal_visao_acessos where codVisao = 'COL' and "
                     "rotina = 'historico_avaliacao'"),
              std::vector<std::string>{"historico_questionario"});
    EXPECT_EQ(coluna("select count(*) from portal_visao_acessos where codVisao = 'COL'"),
              std::vector<std::string>{"25"});
    EXPECT_EQ(coluna("select count(*) from portal_visao_acessos where codVisao = 'GES'"), std::vector<std::string>{"1"})
        << "another view's rows wait for that view's login";
    naSessao([](TIWApplication&, TUserSession& s) {
        ASSERT_NE(s.getAcessosColaborador(), nullptr);
        EXPECT_EQ(*s.getAcessosColaborador()->getAcessosValidos(),
                  (std::vector<std::string>{"dados_pessoais", "historico_avaliacao"}));
        EXPECT_TRUE(s.getAcessosColaborador()->temAcesso("DADOS_PESSOAIS"));
        EXPECT_FALSE(s.getAcessosColaborador()->temAcesso(""));
    });
}

// The views of many sessions hold one copy of what is the same for all of them: the declared points always, the allowed
// list while the rights read are the same. A right changed reaches the next login, and the view made before keeps its
// own list; a person's block still counts for that person alone.
TEST_F(AcessoWebDb, ViewsOfOneKindShareTheirPointsAndTheirAllowedListWhileTheRightsStayTheSame)
{
    conexao->Execute("delete from portal_visao_acessos");
    conexao->Execute("insert into portal_visao_acessos (codVisao, rotina, rotinaPai, operacao, acesso) values "
                     "('COL', 'dados_pessoais', null, 'ACE', '1'), ('COL', 'beneficios', null, 'ACE', '1')");
    naSessao([&](TIWApplication&, TUserSession&) {
        TAcessoVisaoColaborador primeira;
        primeira.gravarTodasOperacoes();
        TAcessoVisaoColaborador segunda;
        segunda.gravarTodasOperacoes();
        EXPECT_EQ(primeira.getPontoAcesso("beneficios"), segunda.getPontoAcesso("beneficios"));
        EXPECT_EQ(segunda.beneficios, primeira.beneficios);
        EXPECT_EQ(segunda.getPontoAcessos().size(), 25u);
        EXPECT_EQ(primeira.getAcessosValidos(), segunda.getAcessosValidos());
        EXPECT_EQ(*segunda.getAcessosValidos(), (std::vector<std::string>{"dados_pessoais", "beneficios"}));

        conexao->Execute(
            "update portal_visao_acessos set acesso = '1' where codVisao = 'COL' and rotina = 'alterar_senha'");
        TAcessoVisaoColaborador terceira;
        terceira.gravarTodasOperacoes();
        EXPECT_EQ(*terceira.getAcessosValidos(),
                  (std::vector<std::string>{"dados_pessoais", "beneficios", "alterar_senha"}));
        EXPECT_TRUE(terceira.temAcesso("alterar_senha"));
        EXPECT_EQ(*primeira.getAcessosValidos(), (std::vector<std::string>{"dados_pessoais", "beneficios"}));
        EXPECT_FALSE(primeira.temAcesso("alterar_senha"));

        // A view given a point of its own keeps the others' points as they are.
        auto proprio = std::make_unique<TPontoAcesso>("so_desta", "", "Só desta visão");
        TAcessoWeb::addDefault(*proprio);
        terceira.addPontoAcesso(std::move(proprio));
        EXPECT_NE(terceira.getPontoAcesso("so_desta"), nullptr);
        EXPECT_EQ(primeira.getPontoAcesso("so_desta"), nullptr);
        EXPECT_EQ(TAcessoVisaoColaborador().getPontoAcessos().size(), 25u);
    });
}

TEST_F(AcessoWebDb, ABlockOfTheViewsOwnPersonBeatsAnAllowedPointAtOnce)
{
    conexao->Execute("insert into candidatos (id, nome, cpf, portal_senha, dataCadastro, status, sinalizado) values "
                     "(1, 'EXTERNA', '11144477735', '" +
                     senhaArmazenada("Cand#123") + "', current_date, 'A', '0')");
    ASSERT_TRUE(entrarColaborador());
    naSessao([&](TIWApplication&, TUserSession& s) {
        const TAcessoWeb* visao = s.getAcessosColaborador();
        ASSERT_NE(visao, nullptr);
        EXPECT_TRUE(visao->temAcesso("dados_pessoais"));
        conexao->Execute("insert into portal_colaborador_bloqueio (idPessoa, rotina) values (1, 'dados_pessoais'), "
                         "(1, 'editar_curriculo')");
        EXPECT_FALSE(visao->temAcesso("dados_pessoais"));
        // An external candidate whose candidate id happens to be the person's is nobody's block.
        ASSERT_TRUE(TWebLogin("CAN", false).login("11144477735", "Cand#123"));
        EXPECT_TRUE(s.getAcessosCandidato()->temAcesso("editar_curriculo"));
    });
}

TEST_F(AcessoWebDb, LoginsThatSynchroniseTheSameViewAtOnceAddEachRowOnce)
{
    conexao->Execute("delete from portal_visao_acessos");
    static const bool registrado = [] {
        TIWServer::RegisterContentHandler("/login-paralelo-teste/",
                                          [](TIWApplication&, const TIWRequest&, TIWResponse& response) {
                                              TWebLogin("COL", false).login("52998224725", "Segredo#1");
                                              response.body = "ok";
                                              return true;
                                          });
        return true;
    }();
    (void)registrado;
    // While another holder keeps the view's turn, no login writes a row; then they all go at once.
    conexao->Execute("select pg_advisory_lock(hashtext('quorinax: portal_visao_acessos COL'))");
    constexpr int kLogins = 8;
    std::latch largada(kLogins + 1);
    std::vector<std::thread> logins;
    for (int i = 0; i < kLogins; ++i)
        logins.emplace_back([i, &largada] {
            TIWRequest request;
            request.method = "GET";
            request.path = "/login-paralelo-teste/";
            request.headers["host"] = "localhost";
            request.peerAddress = "192.0.2." + std::to_string(20 + i);
            TIWResponse response;
            largada.count_down();
            HttpExtensionProc(request, response);
        });
    largada.arrive_and_wait();
    // The logins reach the view's turn and wait there (as many at once as the pool has connections for).
    const std::string esperando =
        "select count(*) > 0 from pg_locks where locktype = 'advisory' and not granted "
        "and database = (select oid from pg_database where datname = current_database()) "
        "and objid::text::bigint = (hashtext('quorinax: portal_visao_acessos COL')::bigint & 4294967295)";
    for (int i = 0; i < 3000 && coluna(esperando) != std::vector<std::string>{"t"}; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(coluna(esperando), std::vector<std::string>{"t"}) << "nenhum login chegou à vez da visão";
    EXPECT_EQ(coluna("select count(*) from portal_visao_acessos"), std::vector<std::string>{"0"});
    conexao->Execute("select pg_advisory_unlock(hashtext('quorinax: portal_visao_acessos COL'))");
    for (std::thread& t : logins)
        t.join();
    EXPECT_EQ(coluna("select count(*) || '/' || count(distinct rotina) from portal_visao_acessos "
                     "where codVisao = 'COL'"),
              std::vector<std::string>{"25/25"});
}

TEST_F(AcessoWebDb, TheSuitesGroupRightsTakeTheGroupsDefaultForNewRows)
{
    const std::string grupo =
        conexao->executar("insert into grupos_usuario (nome, acessoDefault) values ('Consulta', '0') returning id")
            .valor(0, 0);
    naSessao([&](TIWApplication&, TUserSession&) {
        EXPECT_TRUE(TControleAcessoBanco(0).TemAcesso("qualquer", "ACE")) << "the master group";
        EXPECT_EQ(TControleAcessoBanco(999).GetAcessoDefault(), "1");
        TControleAcessoBanco direitos(static_cast<int32_t>(StrToInt(grupo)));
        TPontoAcesso ponto("cadastro_pessoas", "", "GPE: Pessoas");
        TAcessoWeb::addDefault(ponto);
        direitos.GravarAcesso("GPE", {&ponto}, "1");
        direitos.GravarAcesso("GPE", {&ponto}, "1");
        EXPECT_FALSE(direitos.TemAcesso("cadastro_pessoas", "ACE"));
        direitos.DefinirAcessoMaster();
        EXPECT_TRUE(direitos.TemAcesso("cadastro_pessoas", "ACE"));
    });
    EXPECT_EQ(coluna("select rotina || ':' || operacao || ':' || codModulo from grupos_acessos"),
              std::vector<std::string>{"cadastro_pessoas:ACE:GPE"});
}

} // namespace
