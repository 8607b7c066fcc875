#include "Currency.h"
#include "DateTime.h"
#include "Formatacao.h"
#include "IWControls.h"
#include "IWServer.h"
#include "InterfaceProgramas.h"
#include "uEstruturaAbstract.h"
#include "wServerController.h"
#include "wUserSession.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace
{

struct EstadoPool
{
    std::atomic<int> inicios{0};
    std::atomic<int> montagens{0};
    std::atomic<bool> iniciado{false};
    std::optional<std::string> diretorioCache;
};
EstadoPool* gEstado = nullptr;

class TPoolFalso : public IPoolPortal
{
public:
    bool iniciado() override { return gEstado->iniciado; }
    void iniciarPool(const std::function<void()>& aoIniciar) override
    {
        // As the real pool does, the count is checked again under the lock the caller holds.
        if (gEstado->iniciado)
            return;
        ++gEstado->inicios;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gEstado->iniciado = true;
        aoIniciar();
        ++gEstado->montagens;
    }
    bool conectado() override { return gEstado->iniciado; }
    bool configurado() override { return true; }
    void configurarPool() override {}
    void finalizePool() override {}
    std::optional<std::string> lerDiretorioCache() override { return gEstado->diretorioCache; }
    void carregarMascaraDepartamento() override {}
    void carregarRegimeEmpresa() override {}
};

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
        estado = std::make_unique<EstadoPool>();
        gEstado = estado.get();
        TIWFormRegistry::Register<TPaginaSessao>("TPaginaSessao");
        TIWServer::SetMainForm("TPaginaSessao");
        registrarServidorPortal();
    }
    void TearDown() override
    {
        TerminateExtension();
        registrarFabricaPool({});
        TIWServerControllerBase::SetServerControllerClass({});
        gEstado = nullptr;
    }

    TIWResponse get(const std::string& cookie = {})
    {
        TIWRequest request;
        request.method = "GET";
        request.path = "/";
        request.headers["host"] = "localhost";
        if (!cookie.empty())
            request.headers["cookie"] = "QXSID=" + cookie;
        TIWResponse response;
        HttpExtensionProc(request, response);
        return response;
    }

    std::unique_ptr<EstadoPool> estado;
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
    EXPECT_EQ(wPoolConexao(), nullptr);
    EXPECT_TRUE(loadStructures);
    // Outside a request there is no session.
    EXPECT_EQ(UserSession(), nullptr);

    // The process formats are the Brazilian ones.
    EXPECT_EQ(CurrToStrF(Currency::fromDouble(1234.5), TFloatFormat::ffCurrency, 2), "R$1.234,50");
    EXPECT_EQ(CurrToStrF(Currency::fromDouble(-1), TFloatFormat::ffCurrency, 2), "(R$ 1,00)");
    EXPECT_EQ(DateToStr(EncodeDate(2024, 12, 31)), "31/12/2024");
    EXPECT_EQ(TimeToStr(EncodeTime(14, 5, 0, 0)), "14:05");
}

TEST_F(ServerControllerTest, TwoFirstSessionsStartThePoolAndBuildOnce)
{
    registrarFabricaPool([] { return std::make_unique<TPoolFalso>(); });
    estado->diretorioCache = (std::filesystem::temp_directory_path() / "qx-cache-teste").string();
    ASSERT_TRUE(GetExtensionVersion(TIWServerOptions{}));
    std::thread a([&] {
        std::string b = get().body;
        if (b.find("qx-erro") != std::string::npos)
            ADD_FAILURE() << b;
    });
    std::thread b([&] { get(); });
    a.join();
    b.join();
    EXPECT_EQ(estado->inicios, 1);
    EXPECT_EQ(estado->montagens, 1);
    EXPECT_FALSE(loadStructures);
    EXPECT_EQ(IWServerController()->CacheDir, *estado->diretorioCache + "/");
    EXPECT_TRUE(std::filesystem::is_directory(*estado->diretorioCache));
    ASSERT_NE(programasI, nullptr);
    EXPECT_TRUE(programasI->temModuloAtivo("RH"));
    std::filesystem::remove_all(*estado->diretorioCache);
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

} // namespace
