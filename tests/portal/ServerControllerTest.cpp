#include "Currency.h"
#include "DateTime.h"
#include "Formatacao.h"
#include "IWControls.h"
#include "IWServer.h"
#include "InterfaceProgramas.h"
#include "support/PedidoTeste.h"
#include "uConnection.h"
#include "uEstruturaAbstract.h"
#include "uPoolConexao.h"
#include "uThreadEmailLote.h"
#include "wServerController.h"
#include "wUserSession.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{

class TPaginaSessao : public TIWAppForm
{
public:
    explicit TPaginaSessao(TIWApplication& app) : TIWAppForm(app)
    {
        auto* label = Create<TIWLabel>("lblSessao");
        TUserSession* sessao = UserSession();
        label->Caption = sessao ? "com sessão do portal" : "sem sessão";
        if (sessao && sessao->ContainsParametro("redirPortalShortcuts", "userLogged"))
            label->Caption += ", reiniciada";
    }
};

class ServerControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // No connection file: the pool is never started, as on an installation not yet set up.
        setConnectionFile(std::filesystem::temp_directory_path() / "qx-sem-config" / "WebConfig.ini");
        TIWFormRegistry::Register<TPaginaSessao>("TPaginaSessao");
        TIWServer::SetMainForm("TPaginaSessao");
        registrarServidorPortal();
    }
    void TearDown() override
    {
        TerminateExtension();
        TIWServerControllerBase::SetServerControllerClass({});
    }

    TIWResponse get(const std::string& cookie = {}) { return pedirPagina(cookie); }
};

TEST_F(ServerControllerTest, WithoutAPoolSessionsOpenAndNothingIsBuilt)
{
    ASSERT_TRUE(GetExtensionVersion(TIWServerOptions{}));
    ASSERT_NE(IWServerController(), nullptr);
    EXPECT_EQ(IWServerController()->MasterTemplate, "default-logged.html");
    EXPECT_EQ(IWServerController()->SessionTimeout, 3);
    ASSERT_NE(programasI, nullptr);
    EXPECT_EQ(programasI->getSiglaModuloAtual(), "RH");
    EXPECT_NE(dbStruct, nullptr);

    TIWResponse r = get();
    EXPECT_NE(r.body.find("com sessão do portal"), std::string::npos);
    ASSERT_NE(IWServerController()->fPoolConexoes, nullptr);
    EXPECT_FALSE(IWServerController()->fPoolConexoes->iniciado());
    EXPECT_TRUE(loadStructures);
    // Outside a request there is no session.
    EXPECT_EQ(UserSession(), nullptr);

    // The process formats are the Brazilian ones.
    EXPECT_EQ(CurrToStrF(Currency::fromDouble(1234.5), TFloatFormat::ffCurrency, 2), "R$1.234,50");
    EXPECT_EQ(CurrToStrF(Currency::fromDouble(-1), TFloatFormat::ffCurrency, 2), "(R$ 1,00)");
    EXPECT_EQ(DateToStr(EncodeDate(2024, 12, 31)), "31/12/2024");
    EXPECT_EQ(TimeToStr(EncodeTime(14, 5, 0, 0)), "14:05");
}

TEST_F(ServerControllerTest, ARestartedSessionHasItsShortcutStateReset)
{
    ASSERT_TRUE(GetExtensionVersion(TIWServerOptions{}));
    EXPECT_NE(get().body.find("com sessão do portal</span>"), std::string::npos);
    // A browser that comes back with an ended session gets a new one whose shortcut state is reset.
    TIWResponse r = get("0123456789abcdef0123456789abcdef");
    ASSERT_EQ(r.cookies.size(), 1u);
    EXPECT_NE(r.body.find("com sessão do portal, reiniciada</span>"), std::string::npos);
    EXPECT_EQ(TIWServer::Instance()->SessionCount(), 2u);
}

TEST_F(ServerControllerTest, StoppingThePortalStopsTheBatchEmailSender)
{
    // A sender without a database: its settings fail to load, which the sender survives.
    setFornecedorConexaoEmailLote([] { return TConexaoLease(); });
    ASSERT_TRUE(GetExtensionVersion(TIWServerOptions{}));
    const std::shared_ptr<TThreadEmailLote> remetente = getThreadEmailLote();
    EXPECT_FALSE(remetente->Terminated());
    TerminateExtension();
    EXPECT_TRUE(remetente->Terminated());
    setFornecedorConexaoEmailLote({});
}

} // namespace
