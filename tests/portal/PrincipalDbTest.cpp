// The landing page on a real schema, served by the running server to new browser sessions. The page reaches the
// server only through registrarPaginasPortal (the portal is a static library and this test names nothing of the
// page), and its boxes follow the access views that allow at least one access point.
#include "../data/support/PoolTeste.h"
#include "ADOConnection.h"
#include "IWServer.h"
#include "support/PedidoTeste.h"
#include "uSchemaBanco.h"
#include "wPaginasPortal.h"
#include "wServerController.h"

#include <gtest/gtest.h>
#include <sstream>

namespace
{

class PrincipalDb : public PoolTeste
{
protected:
    void SetUp() override
    {
        PoolTeste::SetUp();
        if (HasFatalFailure())
            return;
        conexao = conectar();
        std::ostringstream saida;
        montarSchemaBanco(*conexao, esquema, true, saida);
        conexao->Execute("insert into portal_configuracao (id, diretorioCache) values (1, '" +
                         (pasta / "cache").string() + "')");
        // The portal installs its own context at start-up.
        instalacao.reset();
        registrarPaginasPortal();
        registrarServidorPortal();
        TIWServerOptions opcoes;
        opcoes.filesDir = QX_FILES_DIR;
        ASSERT_TRUE(GetExtensionVersion(opcoes));
    }

    void TearDown() override
    {
        TerminateExtension();
        TIWServerControllerBase::SetServerControllerClass({});
        TIWServer::SetMainForm(paginaInicialAnterior);
        setComandosSessao({});
        conexao.reset();
        PoolTeste::TearDown();
    }

    // What a browser without a session gets at the portal's address.
    std::string paginaNova()
    {
        const TIWResponse response = pedirPagina();
        EXPECT_EQ(response.status, 200) << response.body;
        return response.body;
    }

    std::unique_ptr<TADOConnection> conexao;
    std::string paginaInicialAnterior = TIWServer::MainForm();
};

TEST_F(PrincipalDb, ShowsTheBoxOfEachKindOfUserWhoseAccessViewAllowsSomePoint)
{
    struct Caso
    {
        const char* descricao;
        const char* acessos; // (codVisao, rotina, acesso)
        bool colaborador;
        bool candidato;
    };
    const Caso casos[] = {
        {"every view allowed", "('COL','dados','1'),('GES','equipe','1'),('CAN','curriculo','1')", true, true},
        {"only the candidates' view", "('COL','dados','0'),('GES','equipe','0'),('CAN','curriculo','1')", false, true},
        {"a manager's point opens the employees' box", "('COL','dados','0'),('GES','equipe','1')", true, false},
        {"one allowed point among refused ones", "('COL','dados','0'),('COL','recibo','1'),('CAN','curriculo','0')",
         true, false},
        {"every point refused", "('COL','dados','0'),('GES','equipe','0'),('CAN','curriculo','0')", false, false},
        {"no rows at all", "", false, false},
    };
    for (const Caso& caso : casos)
    {
        SCOPED_TRACE(caso.descricao);
        conexao->Execute("delete from portal_visao_acessos");
        if (*caso.acessos)
            conexao->Execute("insert into portal_visao_acessos (codVisao, rotina, acesso) values " +
                             std::string(caso.acessos));
        const std::string pagina = paginaNova();
        ASSERT_NE(pagina.find("id=\"box-colab\""), std::string::npos) << pagina;
        EXPECT_NE(pagina.find(">Portal do Colaborador<"), std::string::npos);
        EXPECT_NE(pagina.find(">Portal do Candidato<"), std::string::npos);
        EXPECT_NE(pagina.find("Versão 19.2.1"), std::string::npos);
        EXPECT_EQ(pagina.find("fieldsetControl('box-colab');") != std::string::npos, caso.colaborador);
        EXPECT_EQ(pagina.find("fieldsetControl('box-cand');") != std::string::npos, caso.candidato);
    }
}

} // namespace
