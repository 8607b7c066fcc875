/*
 * Starts the portal's server controller against a PostgreSQL database and checks what the first
 * sessions set up. The fixture seeds the module and configuration rows, then registers a small
 * main page and the controller. The test starts the server, requests that page from two threads at
 * once and reads the connection state from the returned HTML.
 */
#include "../data/support/PoolTeste.h"
#include "IWControls.h"
#include "IWServer.h"
#include "support/PedidoTeste.h"
#include "wProgramas.h"
#include "wServerController.h"
#include "wUserSession.h"

#include <gtest/gtest.h>
#include <thread>

namespace
{

class TPaginaInicioDb : public TIWAppForm
{
public:
    explicit TPaginaInicioDb(TIWApplication& app) : TIWAppForm(app)
    {
        TUserSession* sessao = UserSession();
        // A missing session and a session without a connection give the same text, so the test's
        // search for ">conectado<" fails on either.
        Create<TIWLabel>("lblConectado")->Caption = sessao && sessao->isDBConnected() ? "conectado" : "sem banco";
    }
};

class ServerControllerDb : public PoolTeste
{
protected:
    bool comCatalogo() override { return true; }

    void SetUp() override
    {
        PoolTeste::SetUp();
        // A fatal assertion in the base SetUp only leaves that function; without this check the
        // seeding would carry on with a half-built fixture.
        if (HasFatalFailure())
            return;
        // The portal installs its own context.
        instalacao.reset();
        auto conexao = conectar();
        cache = pasta / "cache-portal";
        conexao->Execute("insert into modulos (codigo, nome, ativo) values ('PTE', 'Ponto eletrônico', '1'), "
                         "('BEN', 'Gestão de benefício', '0')");
        conexao->Execute("insert into portal_configuracao (id, diretorioCache, numMinConexao) values (1, '" +
                         cache.string() + "', 6)");
        TIWFormRegistry::Register<TPaginaInicioDb>("TPaginaInicioDb");
        TIWServer::SetMainForm("TPaginaInicioDb");
        registrarServidorPortal();
    }

    void TearDown() override
    {
        TerminateExtension();
        TIWServerControllerBase::SetServerControllerClass({});
        PoolTeste::TearDown();
    }

    std::string paginaNova() { return pedirPagina().body; }

    std::filesystem::path cache;
};

TEST_F(ServerControllerDb, TwoFirstSessionsStartThePoolOnceAndBuildTheStructures)
{
    ASSERT_TRUE(GetExtensionVersion(TIWServerOptions{}));
    // Starting the server leaves the flag set; the build waits for the first sessions.
    EXPECT_TRUE(IWServerController()->loadStructures);
    std::string a, b;
    // Each thread writes its own string and both are joined before the reads, so no lock is
    // needed.
    std::thread t1([&] { a = paginaNova(); });
    std::thread t2([&] { b = paginaNova(); });
    t1.join();
    t2.join();
    EXPECT_NE(a.find(">conectado<"), std::string::npos) << a;
    EXPECT_NE(b.find(">conectado<"), std::string::npos) << b;

    TIWServerController* controller = IWServerController();
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(controller->loadStructures);
    ASSERT_NE(controller->fPoolConexoes, nullptr);
    // The minimum opened once; the configuration row then raises it.
    EXPECT_EQ(controller->fPoolConexoes->quantidade(), 6);
    EXPECT_TRUE(controller->fPoolConexoes->configurado());
    // BEN was seeded with ativo '0' and is left out.
    EXPECT_EQ(controller->getProgramas().getModulosAtivos(), (std::vector<std::string>{"PTE", "RH"}));
    EXPECT_EQ(controller->CacheDir, cache.string() + "/");
    EXPECT_TRUE(std::filesystem::is_directory(cache));
    EXPECT_EQ(std::filesystem::status(cache).permissions(), std::filesystem::perms::owner_all);
    EXPECT_EQ(TIWServer::Instance()->SessionCount(), 2u);

    // The one-time build has every connection make its own copy of the catalogue's temporary tables.
    auto outra = conectar();
    // pg_temp is private to each connection, so this query fails unless the new connection created
    // its own table; zero rows shows that copy is empty.
    EXPECT_EQ(outra->executar("select count(*) from pg_temp.criticas_esocial_tmp").valor(0, 0), std::string("0"));
    setComandosSessao({});
}

} // namespace
