#include "ContextoTeste.h"
#include "Currency.h"
#include "DateTime.h"
#include "Formatacao.h"
#include "IWControls.h"
#include "IWServer.h"
#include "Util.h"
#include "support/PedidoTeste.h"
#include "uConnection.h"
#include "uEstruturaAbstract.h"
#include "uPoolConexao.h"
#include "uThreadEmailLote.h"
#include "wServerController.h"
#include "wUserSession.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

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
        // A notice raised by the data layer while this session's event runs.
        Create<TIWLink>("lnkAviso")->OnClick = [](TIWControl*) { msgAlerta("Cadastro gravado."); };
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

    // A new browser session; answers its cookie.
    std::string novaSessao()
    {
        const TIWResponse r = get();
        return r.cookies.empty() ? std::string() : r.cookies[0].value;
    }

    TIWResponse clicar(const std::string& cookie, const std::string& controle)
    {
        std::smatch m;
        const std::string pagina = get(cookie).body;
        std::regex_search(pagina, m, std::regex("name=\"qx_csrf\" value=\"([0-9a-f]+)\""));
        TIWRequest request;
        request.method = "POST";
        request.path = "/";
        request.headers["host"] = "localhost";
        request.headers["cookie"] = "QXSID=" + cookie;
        request.values.fields.emplace("qx_csrf", m.size() > 1 ? m[1].str() : std::string());
        request.values.fields.emplace("qx_control", controle);
        request.values.fields.emplace("qx_event", "click");
        TIWResponse response;
        HttpExtensionProc(request, response);
        return response;
    }
};

TEST_F(ServerControllerTest, WithoutAPoolSessionsOpenAndNothingIsBuilt)
{
    ASSERT_TRUE(GetExtensionVersion(TIWServerOptions{}));
    ASSERT_NE(IWServerController(), nullptr);
    EXPECT_EQ(IWServerController()->MasterTemplate, "default-logged.html");
    EXPECT_EQ(IWServerController()->SessionTimeout, 3);
    // Outside a request the module is the core one.
    EXPECT_EQ(contextoPortal().getSiglaModuloAtual(), "RH");
    EXPECT_NE(dbStruct, nullptr);

    TIWResponse r = get();
    EXPECT_NE(r.body.find("com sessão do portal"), std::string::npos);
    ASSERT_NE(IWServerController()->fPoolConexoes, nullptr);
    EXPECT_FALSE(IWServerController()->fPoolConexoes->iniciado());
    EXPECT_TRUE(IWServerController()->loadStructures);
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

TEST_F(ServerControllerTest, ThePortalContextIsInstalledOnceAndRemovedAtStop)
{
    ASSERT_TRUE(GetExtensionVersion(TIWServerOptions{}));
    ContextoTeste outro;
    EXPECT_THROW(TInstalacaoContextoPortal segundo(outro), EBaseException);
    EXPECT_NE(&contextoPortal(), &outro);

    TerminateExtension();
    EXPECT_EQ(dbStruct, nullptr);
    // Nothing of the portal is left behind: another context takes its place.
    TInstalacaoContextoPortal depois(outro);
    EXPECT_EQ(&contextoPortal(), &outro);
}

TEST_F(ServerControllerTest, NoticesReachTheBrowserOfTheRequestThatRaisedThem)
{
    ASSERT_TRUE(GetExtensionVersion(TIWServerOptions{}));
    const std::string a = novaSessao();
    const std::string b = novaSessao();
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    const std::string alerta = "qx.mensagem(\"Cadastro gravado.\", \"Atenção\");";

    EXPECT_NE(clicar(a, "LNKAVISO").body.find(alerta), std::string::npos);
    EXPECT_EQ(get(b).body.find(alerta), std::string::npos);
    // Shown once.
    EXPECT_EQ(get(a).body.find(alerta), std::string::npos);

    // Outside a request a notice goes to the error output and never to a later page.
    testing::internal::CaptureStderr();
    msgErro("Sem requisição.");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Erro: Sem requisição.\n");
    EXPECT_EQ(get(a).body.find("qx.mensagem("), std::string::npos);
    EXPECT_EQ(get(b).body.find("qx.mensagem("), std::string::npos);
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
