#include "../data/support/PoolTeste.h"
#include "ApiUtil.h"
#include "IWApplication.h"
#include "IWServer.h"
#include "ObservadorProcesso.h"
#include "QueryBuilder.h"
#include "uCompetenciaFolha.h"
#include "uCompetenciaPonto.h"
#include "wContextoPortal.h"
#include "wServerController.h"
#include "wUserSession.h"

#include <gtest/gtest.h>

namespace
{

// The portal's own context over a schema holding only the tables the competences read; two browser sessions that
// the test binds in turn to its thread, as the server does for each request.
class SessaoModuloDb : public PoolTeste
{
protected:
    void SetUp() override
    {
        PoolTeste::SetUp();
        if (HasFatalFailure())
            return;
        instalacao.reset();
        portal = std::make_unique<TContextoPortal>();
        conectar()->Execute(
            "create table competencias (id int primary key, ano int not null, mes int not null);"
            "create table fp_processos (id serial, idCompetencia int, fechado char(1), idGrupoPagamento int);"
            "create table pt_periodos (id serial, idCompetencia int, fechado char(1));"
            "create table configuracoes (mascaraDepartamento varchar(25));"
            "create table hist_configuracoes (mascaraDepartamento varchar(25), mes int, ano int);"
            "create table hist_cargos (id int, hist_processo varchar(3), hist_ano int, hist_mes int);"
            "insert into competencias values (1, 2023, 12), (2, 2024, 1), (3, 2024, 2);"
            "insert into fp_processos (idCompetencia, fechado) values (2, '1'), (3, '0');"
            "insert into pt_periodos (idCompetencia, fechado) values (1, '1'), (3, '0');"
            "insert into hist_cargos values (1, 'fol', 2024, 1), (1, 'fol', 2023, 12);");
        for (TIWApplication* app : {&folha, &ponto})
            app->SetData(std::make_unique<TUserSession>());
    }

    void TearDown() override
    {
        // The sessions' competences go while the portal's catalogue is still there.
        folha.SetData(nullptr);
        ponto.SetData(nullptr);
        portal.reset();
        PoolTeste::TearDown();
    }

    // What a history read of cargos asks the database while the session serves a request.
    std::string consultaHistorica(TIWApplication& app)
    {
        TIWRequestScope requisicao(app, &pedido, &resposta);
        TQueryBuilder builder("cargos");
        builder.setModoHistorico(true);
        return builder.getInstruction();
    }

    template <class Acao> void naRequisicao(TIWApplication& app, Acao acao)
    {
        TIWRequestScope requisicao(app, &pedido, &resposta);
        acao(*UserSession());
    }

    std::unique_ptr<TContextoPortal> portal;
    TIWServer server{TIWServerOptions{}, std::make_unique<TIWServerControllerBase>()};
    TIWApplication folha{server, "sessao-folha"};
    TIWApplication ponto{server, "sessao-ponto"};
    TIWRequest pedido;
    TIWResponse resposta;
};

TEST_F(SessaoModuloDb, TwoSessionsWithDifferentModulesReadTheirOwnCompetences)
{
    // One person works on January's payroll (closed: history rows), the other on December's time clock (closed too).
    naRequisicao(folha, [](TUserSession& s) {
        s.setModuloAtual("FP");
        dynamic_cast<TCompetenciaFolha*>(s.getCompetenciaFolha(true))->setCompetencia(2);
    });
    naRequisicao(ponto, [](TUserSession& s) {
        s.setModuloAtual("PTE");
        dynamic_cast<TCompetenciaPonto*>(s.getCompetenciaPonto(true))->setCompetencia(1);
    });

    // Each session's reads follow its own module, whichever chose last.
    const std::string deFolha =
        "select * from hist_cargos where hist_ano = 2024 and hist_mes = 1 and hist_processo = 'fol'";
    const std::string dePonto =
        "select * from hist_cargos where hist_ano = 2023 and hist_mes = 12 and hist_processo = 'fol'";
    EXPECT_EQ(consultaHistorica(folha), deFolha);
    EXPECT_EQ(consultaHistorica(ponto), dePonto);
    naRequisicao(folha, [](TUserSession& s) { s.setModuloAtual("FP"); });
    EXPECT_EQ(consultaHistorica(ponto), dePonto);
    EXPECT_EQ(consultaHistorica(folha), deFolha);

    // Outside a request nobody's competence applies: the live table, in the core module.
    EXPECT_EQ(contextoPortal().getSiglaModuloAtual(), "RH");
    TQueryBuilder semSessao("cargos");
    semSessao.setModoHistorico(true);
    EXPECT_EQ(semSessao.getInstruction(), "select * from cargos");
}

TEST_F(SessaoModuloDb, TheDatabaseClockIsReadOncePerRequestAndStillMovesWithinIt)
{
    int leituras = 0;
    setObservadorInstrucoesProcesso([&leituras](const std::string& sql, int, const char* const*, bool) {
        if (sql.find("localtimestamp") != std::string::npos)
            ++leituras;
    });
    TDateTime primeira, segunda, outraSessao;
    naRequisicao(folha, [&](TUserSession&) {
        primeira = getDataHoraServidor();
        // Later reads of the request move on with the clock.
        do
            segunda = getDataHoraServidor();
        while (segunda.value() <= primeira.value());
    });
    EXPECT_EQ(leituras, 1);
    naRequisicao(folha, [&](TUserSession&) { getDataHoraServidor(); });
    naRequisicao(ponto, [&](TUserSession&) { outraSessao = getDataHoraServidor(); });
    setObservadorInstrucoesProcesso(nullptr);
    EXPECT_EQ(leituras, 3) << "each request reads it once";
    EXPECT_GE(outraSessao.value(), primeira.value());
}

} // namespace
