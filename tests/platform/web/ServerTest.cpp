#include "DbTypes.h"
#include "IWApplication.h"
#include "IWControls.h"
#include "IWHTMLTag.h"
#include "IWPrivateFile.h"
#include "IWServer.h"
#include "support/ServidorTeste.h"
#include "uExceptions.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <thread>
#include <tuple>

namespace
{

std::atomic<int> gPaginasDestruidas{0};
std::atomic<int> gDentro{0};
std::atomic<int> gMaximoDentro{0};
// Set once the slow login's handler runs, so that a request meant to arrive during it is sent after it began.
std::atomic<bool> gLoginComecou{false};
// What the failing control and the failing content handler raise.
std::function<void()> gFalha;

class TPaginaUm : public TIWAppForm
{
public:
    explicit TPaginaUm(TIWApplication& app) : TIWAppForm(app)
    {
        lblTexto = Create<TIWLabel>("lblTexto");
        lblTexto->Caption = "inicial";
        lnkMudar = Create<TIWLink>("lnkMudar");
        lnkMudar->OnClick = [this](TIWControl*) { lblTexto->Caption = "clicado: " + txtNome->Text; };
        txtNome = Create<TIWEdit>("txtNome");
        cmbOpcao = Create<TIWComboBox>("cmbOpcao");
        cmbOpcao->Items = {"Um", "Dois", "Três"};
        cmbOpcao->OnChange = [this](TIWControl*) { lblTexto->Caption = "escolhido: " + cmbOpcao->Text(); };
        lnkAviso = Create<TIWLink>("lnkAviso");
        lnkAviso->OnClick = [](TIWControl*) { WebApplication()->ShowMessage("Olá </script> \"mundo\""); };
        lnkAbrir = Create<TIWLink>("lnkAbrir");
        lnkAbrir->OnClick = [](TIWControl*) {
            auto* previous = WebApplication()->ActiveForm();
            CreateWebForm("TPaginaDois")->Show();
            previous->Release();
        };
        Create<TIWLink>("lnkAbrirGuardada")->OnClick = [](TIWControl*) {
            auto* previous = WebApplication()->ActiveForm();
            CreateWebForm("TPaginaGuardada")->Show();
            previous->Release();
        };
        lnkErro = Create<TIWLink>("lnkErro");
        lnkErro->OnClick = [](TIWControl*) { throw EBaseException("Falhou <aqui>"); };
        Create<TIWLink>("lnkFalha")->OnClick = [](TIWControl*) { gFalha(); };
        // A login that leads to the second page, as the portal's leads to its home: the page's login control.
        auto* entrar = Create<TIWLink>("lnkEntrar");
        entrar->OnClick = [this](TIWControl*) {
            if (txtNome->Text != "senha")
            {
                WebApplication()->ShowMessage("Usuário/senha não foram encontrados");
                return;
            }
            WebApplication()->RenewSessionID();
            auto* previous = WebApplication()->ActiveForm();
            CreateWebForm("TPaginaDois")->Show();
            previous->Release();
        };
        LoginControl = entrar;
        lnkLogin = Create<TIWLink>("lnkLogin");
        // A login of the person typed in the name box, when one is typed.
        lnkLogin->OnClick = [this](TIWControl*) {
            if (!txtNome->Text.empty())
                WebApplication()->SetOwner(txtNome->Text);
            WebApplication()->RenewSessionID();
        };
        lnkSair = Create<TIWLink>("lnkSair");
        lnkSair->OnClick = [](TIWControl*) { WebApplication()->Terminate(); };
        arquivo = Create<TIWFileUpload>("arquivo");
        lnkEnviar = Create<TIWLink>("lnkEnviar");
        lnkEnviar->OnClick = [this](TIWControl*) {
            std::ifstream in(arquivo->FilePath(), std::ios::binary);
            std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            caminhoRecebido = arquivo->FilePath();
            lblTexto->Caption = "recebido: " + std::to_string(arquivo->Size()) + " " + content;
        };
        arquivoBloqueado = Create<TIWFileUpload>("arquivoBloqueado");
        arquivoBloqueado->Enabled = false;
        lnkEnviarBloqueado = Create<TIWLink>("lnkEnviarBloqueado");
        lnkEnviarBloqueado->OnClick = [this](TIWControl*) {
            lblTexto->Caption = arquivoBloqueado->HasFile() ? "bloqueado recebeu" : "bloqueado vazio";
        };
        lnkLento = Create<TIWLink>("lnkLento");
        lnkLento->OnClick = [](TIWControl*) {
            int agora = ++gDentro;
            for (int m = gMaximoDentro; agora > m && !gMaximoDentro.compare_exchange_weak(m, agora);)
                ;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            --gDentro;
        };
        timer = Create<TIWTimer>("timer");
        timer->OnAsyncTimer = [this](TIWControl*) { ++ticks; };
        lnkOculto = Create<TIWLink>("lnkOculto");
        lnkOculto->Visible = false;
        lnkOculto->OnClick = [this](TIWControl*) { lblTexto->Caption = "oculto executado"; };
        lnkRevelar = Create<TIWLink>("lnkRevelar");
        lnkRevelar->OnClick = [this](TIWControl*) { RenderInvisibleControls = true; };
        txtBloqueado = Create<TIWEdit>("txtBloqueado");
        txtBloqueado->Text = "fixo";
        txtBloqueado->Enabled = false;
        lnkBloqueado = Create<TIWLink>("lnkBloqueado");
        lnkBloqueado->Enabled = false;
        lnkBloqueado->OnClick = [this](TIWControl*) { lblTexto->Caption = "bloqueado executado"; };
        rgnOculto = Create<TIWRegion>("rgnOculto");
        rgnOculto->Visible = false;
        auto* dentro = rgnOculto->Create<TIWLink>("lnkDentro");
        dentro->OnClick = [this](TIWControl*) { lblTexto->Caption = "dentro executado"; };
        txtDentro = rgnOculto->Create<TIWEdit>("txtDentro");
        txtDentro->Text = "original";
        rgnTrocada = Create<TIWRegion>("rgnTrocada");
        rgnTrocada->Create<TIWLabel>("lblTrocada")->Caption = "primeira";
        rgnTrocada->Create<TIWFileUpload>("arquivoTrocado");
        // A click that draws the region anew: the region the page showed goes, with what it holds.
        Create<TIWLink>("lnkTrocar")->OnClick = [this](TIWControl*) {
            FreeComponent(rgnTrocada);
            rgnTrocada = Create<TIWRegion>("rgnTrocada");
            rgnTrocada->Create<TIWLabel>("lblTrocada")->Caption = "segunda";
        };
        lnkLoginLento = Create<TIWLink>("lnkLoginLento");
        // Checking a password takes a while, and the id is renewed at its end.
        lnkLoginLento->OnClick = [](TIWControl*) {
            gLoginComecou = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            WebApplication()->RenewSessionID();
        };
    }
    ~TPaginaUm() override { ++gPaginasDestruidas; }

    TIWLabel* lblTexto;
    TIWLink* lnkMudar;
    TIWEdit* txtNome;
    TIWComboBox* cmbOpcao;
    TIWLink* lnkAviso;
    TIWLink* lnkAbrir;
    TIWLink* lnkErro;
    TIWLink* lnkLogin;
    TIWLink* lnkSair;
    TIWFileUpload* arquivo;
    TIWLink* lnkEnviar;
    TIWFileUpload* arquivoBloqueado;
    TIWLink* lnkEnviarBloqueado;
    std::string caminhoRecebido;
    TIWLink* lnkLento;
    TIWTimer* timer;
    TIWLink* lnkOculto;
    TIWLink* lnkRevelar;
    TIWEdit* txtBloqueado;
    TIWLink* lnkBloqueado;
    TIWRegion* rgnOculto;
    TIWEdit* txtDentro;
    TIWLink* lnkLoginLento;
    TIWRegion* rgnTrocada;
    int ticks = 0;
};

class TPaginaDois : public TIWAppForm
{
public:
    explicit TPaginaDois(TIWApplication& app) : TIWAppForm(app)
    {
        Create<TIWLabel>("lblDois")->Caption = "segunda";
        Create<TIWLink>("lnkUm")->OnClick = [](TIWControl*) {
            auto* previous = WebApplication()->ActiveForm();
            CreateWebForm("TPaginaUm")->Show();
            previous->Release();
        };
    }
};

// What the guarded page's access check answers.
enum class TAcessoTeste
{
    Livre,
    Negado,
    SemLogin
};
std::atomic<TAcessoTeste> gAcesso{TAcessoTeste::Livre};

class TPaginaGuardada : public TIWAppForm
{
public:
    explicit TPaginaGuardada(TIWApplication& app) : TIWAppForm(app)
    {
        lblGuardado = Create<TIWLabel>("lblGuardado");
        lblGuardado->Caption = "guardada";
        txtGuardado = Create<TIWEdit>("txtGuardado");
        Create<TIWLink>("lnkGuardado")->OnClick = [this](TIWControl*) { lblGuardado->Caption = "executado"; };
    }
    void IWAppFormCreate() override { ++criadas; }
    void CheckAccess() override
    {
        if (gAcesso != TAcessoTeste::Livre)
            throw EIWAccessDenied("Requerido login no módulo [Teste]", gAcesso == TAcessoTeste::SemLogin);
    }

    static inline std::atomic<int> criadas{0};
    TIWLabel* lblGuardado;
    TIWEdit* txtGuardado;
};

class TControladorTeste : public TIWServerControllerBase
{
public:
    void OnNewSession(TIWApplication&) override { ++novas; }
    void OnSessionRestarted(TIWApplication&) override { ++reiniciadas; }
    void OnCloseSession(TIWApplication&) override { ++encerradas; }
    std::atomic<int> novas{0}, reiniciadas{0}, encerradas{0};
};

class ServerTest : public ::testing::Test, protected ServidorTeste
{
protected:
    static void SetUpTestSuite()
    {
        TIWFormRegistry::Register<TPaginaUm>("TPaginaUm");
        TIWFormRegistry::Register<TPaginaDois>("TPaginaDois");
        TIWFormRegistry::Register<TPaginaGuardada>("TPaginaGuardada");
        TIWServer::SetMainForm("TPaginaUm");
        TIWServer::RegisterContentHandler("/colab/", [](TIWApplication& app, const TIWRequest& request, TIWResponse&) {
            if (request.path != "/colab/dois")
                return false;
            CreateWebForm("TPaginaDois")->Show();
            (void)app;
            return true;
        });
        TIWServer::RegisterContentHandler("/falha/", [](TIWApplication&, const TIWRequest&, TIWResponse&) {
            gFalha();
            return true;
        });
    }

    void start(TIWServerOptions options = {})
    {
        auto c = std::make_unique<TControladorTeste>();
        controller = c.get();
        ServidorTeste::start(std::move(c), options);
    }

    // The sessions' clock of a test about time: it stands still from the start until the test moves it forward, so
    // that what the server decides depends on nothing but the steps the test takes.
    void pararRelogio(TIWServerOptions& options)
    {
        options.relogio = [this] { return agora.load(); };
    }
    void avancar(std::chrono::steady_clock::duration tempo) { agora = agora.load() + tempo; }

    void TearDown() override { stop(); }
    // A first visit from an address, and whether a session is still open (a post without the form's token is refused
    // by an open session and sent back to the page by an ended one; neither opens a session).
    Answer abrirDe(const std::string& peer) { return get("/", "", "portal.local", "GET", peer); }
    bool aberta(const std::string& sessao) { return post(sessao, {}).response.status == 403; }

    TControladorTeste* controller = nullptr;
    // Read by the requests' threads and the sweep's, moved by the test's.
    std::atomic<std::chrono::steady_clock::time_point> agora{std::chrono::steady_clock::now()};
};

TEST_F(ServerTest, FirstVisitOpensASessionWithASafeCookie)
{
    start();
    Answer a = get("/");
    EXPECT_EQ(a.response.status, 200);
    EXPECT_TRUE(std::regex_match(a.cookie, std::regex("[0-9a-f]{32}")));
    ASSERT_EQ(a.response.cookies.size(), 1u);
    EXPECT_EQ(a.response.cookies[0].SetCookieHeader(), "QXSID=" + a.cookie + "; Path=/; HttpOnly; SameSite=Lax");
    EXPECT_EQ(a.response.Header("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(a.response.Header("X-Frame-Options"), "SAMEORIGIN");
    EXPECT_EQ(a.response.Header("Referrer-Policy"), "same-origin");
    EXPECT_NE(a.response.body.find("<span id=\"LBLTEXTO\">inicial</span>"), std::string::npos);
    EXPECT_EQ(controller->novas, 1);

    // The same browser keeps its session; another gets another id.
    Answer again = get("/", a.cookie);
    EXPECT_TRUE(again.cookie.empty());
    EXPECT_EQ(controller->novas, 1);
    EXPECT_NE(get("/").cookie, a.cookie);
    EXPECT_EQ(server->SessionCount(), 2u);
}

TEST_F(ServerTest, EventsCarryTheFormValuesAndRunTheHandler)
{
    start();
    std::string s = get("/").cookie;
    Answer click = event(s, "LNKMUDAR", "click", {{"TXTNOME", "<Ana>"}});
    EXPECT_EQ(click.response.status, 200);
    EXPECT_NE(click.response.body.find("<span id=\"LBLTEXTO\">clicado: &lt;Ana&gt;</span>"), std::string::npos);
    EXPECT_NE(click.response.body.find("value=\"&lt;Ana&gt;\""), std::string::npos);

    Answer change = event(s, "CMBOPCAO", "change", {{"CMBOPCAO", "2"}});
    EXPECT_NE(change.response.body.find("escolhido: Três"), std::string::npos);
    EXPECT_NE(change.response.body.find("<option value=\"2\" selected>Três</option>"), std::string::npos);

    // An event for a control that has no such handler runs nothing and shows the page again.
    Answer odd = event(s, "TXTNOME", "click");
    EXPECT_EQ(odd.response.status, 200);
}

TEST_F(ServerTest, AControlThePageDidNotShowTakesNoEvent)
{
    start();
    std::string s = get("/").cookie;
    Answer page = get("/", s);
    EXPECT_EQ(page.response.body.find("LNKOCULTO"), std::string::npos);
    EXPECT_NE(page.response.body.find("\"LNKMUDAR\":{\"click\":true}"), std::string::npos);
    Answer forged = event(s, "LNKOCULTO");
    EXPECT_EQ(forged.response.status, 200);
    EXPECT_EQ(forged.response.body.find("oculto executado"), std::string::npos);
    EXPECT_NE(forged.response.body.find(">inicial<"), std::string::npos);
}

TEST_F(ServerTest, HiddenOrDisabledControlsTakeNeitherValuesNorEventsEvenWhenRendered)
{
    start();
    std::string s = get("/").cookie;
    event(s, "LNKREVELAR");
    Answer page = get("/", s);
    // Written hidden, but the page names no event of theirs to the browser.
    EXPECT_NE(page.response.body.find("id=\"LNKOCULTO\""), std::string::npos);
    EXPECT_NE(page.response.body.find("id=\"LNKDENTRO\""), std::string::npos);
    EXPECT_EQ(page.response.body.find("\"LNKOCULTO\":"), std::string::npos);
    EXPECT_EQ(page.response.body.find("\"LNKBLOQUEADO\":"), std::string::npos);
    for (const std::string control : {"LNKOCULTO", "LNKBLOQUEADO", "LNKDENTRO"})
    {
        Answer forged = event(s, control, "click", {{"TXTBLOQUEADO", "mudado"}, {"TXTDENTRO", "mudado"}});
        EXPECT_EQ(forged.response.status, 200) << control;
        EXPECT_EQ(forged.response.body.find("executado"), std::string::npos) << control;
        EXPECT_EQ(forged.response.body.find("mudado"), std::string::npos) << control;
        EXPECT_NE(forged.response.body.find("value=\"original\""), std::string::npos) << control;
    }
}

TEST_F(ServerTest, ARequestWithTheIdFromBeforeTheLoginIsNotServedAsTheLoggedInSession)
{
    start();
    std::string s = get("/").cookie;
    std::string token = csrfOf(s);
    Answer login;
    gLoginComecou = false;
    std::thread logging([&] {
        login = post(s, {{"qx_csrf", token}, {"qx_control", "LNKLOGINLENTO"}, {"qx_event", "click"}});
    });
    // Arrives once the login holds the session, and waits for it (or, on a slow machine, after it: the old id is
    // then unknown, which the checks below hold to as well).
    while (!gLoginComecou)
        std::this_thread::yield();
    Answer late = get("/", s);
    Answer lateEvent = post(s, {{"qx_csrf", token}, {"qx_control", "LNKMUDAR"}, {"qx_event", "click"}});
    logging.join();
    ASSERT_FALSE(login.cookie.empty());
    ASSERT_NE(login.cookie, s);
    // The old id gets a session of its own, never the logged-in one nor its form token.
    EXPECT_FALSE(late.cookie.empty());
    EXPECT_NE(late.cookie, login.cookie);
    EXPECT_EQ(late.response.body.find(csrfOf(login.cookie)), std::string::npos);
    EXPECT_EQ(lateEvent.response.status, 303);
    EXPECT_EQ(get("/", login.cookie).response.body.find("clicado"), std::string::npos);
}

TEST_F(ServerTest, ContentHandlersTakeAnythingButGetOnlyWithTheSessionsToken)
{
    start();
    std::string s = get("/").cookie;
    Answer none = post(s, {}, false, {}, "/colab/dois");
    EXPECT_EQ(none.response.status, 403);
    Answer foreign = post(s, {{"qx_csrf", csrfOf(get("/").cookie)}}, false, {}, "/colab/dois");
    EXPECT_EQ(foreign.response.status, 403);
    EXPECT_NE(get("/", s).response.body.find(">inicial<"), std::string::npos);
    // Without a session a POST runs nothing and opens none.
    size_t sessions = server->SessionCount();
    EXPECT_EQ(post("", {}, false, {}, "/colab/dois").response.status, 303);
    EXPECT_EQ(server->SessionCount(), sessions);
    EXPECT_EQ(get("/colab/dois", s, "portal.local", "PUT").response.status, 405);

    Answer withToken = post(s, {{"qx_csrf", csrfOf(s)}}, false, {}, "/colab/dois");
    EXPECT_EQ(withToken.response.status, 303);
    EXPECT_NE(get("/", s).response.body.find(">segunda<"), std::string::npos);
}

TEST_F(ServerTest, NoSessionIsOpenedForHeadOrForAddressesNobodyHandles)
{
    start();
    for (const auto& [method, path, status] :
         std::vector<std::tuple<std::string, std::string, int>>{{"HEAD", "/", 200},
                                                                {"HEAD", "/colab/dois", 200},
                                                                {"GET", "/colab/outro", 404},
                                                                {"GET", "/outra", 404},
                                                                {"GET", "/colabx", 404},
                                                                {"GET", "/colab", 301},
                                                                {"GET", "/Colab", 301},
                                                                {"HEAD", "/colab", 301}})
    {
        Answer a = get(path, "", "portal.local", method);
        EXPECT_EQ(a.response.status, status) << method << " " << path;
        EXPECT_TRUE(a.cookie.empty()) << method << " " << path;
        EXPECT_EQ(server->SessionCount(), 0u) << method << " " << path;
        // A folder's address without its final slash leads to the folder.
        if (status == 301)
        {
            EXPECT_EQ(a.response.Header("Location"), "/colab/") << method << " " << path;
        }
    }
    EXPECT_EQ(controller->encerradas, controller->novas);
}

TEST_F(ServerTest, ASessionNobodyLoggedInToGivesWayUsedOrNotTheAddressHoldingTheMostFirst)
{
    TIWServerOptions options;
    options.maxAnonymousSessions = 4;
    options.maxAnonymousSessionsPerAddress = 3;
    start(options);
    // A login from the address that floods: it leaves the room of anonymous sessions and no first visit touches it.
    const std::string logado = event(abrirDe("10.0.0.1").cookie, "LNKLOGIN", "click", {{"TXTNOME", "ana"}}).cookie;
    ASSERT_FALSE(logado.empty());
    const std::string a1 = abrirDe("10.0.0.1").cookie;
    // Used, but nobody logged in to it: it stays among the anonymous ones.
    EXPECT_EQ(event(a1, "LNKMUDAR").response.status, 200);
    const std::string a2 = abrirDe("10.0.0.1").cookie;
    const std::string a3 = abrirDe("10.0.0.1").cookie;
    const std::string b1 = abrirDe("10.0.0.2").cookie;
    // The address at its share gives up its own oldest, the used one.
    const std::string a4 = abrirDe("10.0.0.1").cookie;
    // The room full: the address holding the most gives up its oldest, while 10.0.0.2's only one stays.
    const std::string c1 = abrirDe("10.0.0.3").cookie;
    // 10.0.0.3 would hold as many as 10.0.0.1: nobody is pushed out by an equal, and it replaces its own.
    const std::string c2 = abrirDe("10.0.0.3").cookie;
    const std::string d1 = abrirDe("10.0.0.4").cookie;
    // Each address holds one: a newcomer takes nobody's place.
    const Answer e1 = abrirDe("10.0.0.5");
    EXPECT_EQ(e1.response.status, 503);
    EXPECT_TRUE(e1.cookie.empty());
    const std::vector<std::tuple<const char*, std::string, bool>> casos{
        {"logado", logado, true}, {"a1", a1, false}, {"a2", a2, false}, {"a3", a3, false}, {"a4", a4, true},
        {"b1", b1, true},         {"c1", c1, false}, {"c2", c2, true},  {"d1", d1, true}};
    for (const auto& [nome, sessao, esperada] : casos)
    {
        ASSERT_FALSE(sessao.empty()) << nome;
        EXPECT_EQ(aberta(sessao), esperada) << nome;
    }
    EXPECT_EQ(server->SessionCount(), 5u);
}

TEST_F(ServerTest, LoggedInSessionsCountPerLoginNotPerAddress)
{
    TIWServerOptions options;
    options.maxAnonymousSessionsPerAddress = 2;
    options.maxSessionsPerLogin = 2;
    start(options);
    const auto entrar = [&](const std::string& quem) {
        const std::string s = abrirDe("10.0.0.1").cookie;
        return event(s, "LNKLOGIN", "click", {{"TXTNOME", quem}}).cookie;
    };
    // Twenty people behind one address, far past its share of anonymous sessions, all stay in.
    std::vector<std::string> pessoas;
    for (int i = 0; i < 20; ++i)
        pessoas.push_back(entrar("pessoa" + std::to_string(i)));
    for (size_t i = 0; i < pessoas.size(); ++i)
        EXPECT_TRUE(aberta(pessoas[i])) << i;
    // One of them logs in twice more: his oldest session gives way to his newest, nobody else's.
    const std::string segunda = entrar("pessoa0");
    const std::string terceira = entrar("pessoa0");
    EXPECT_FALSE(aberta(pessoas[0]));
    EXPECT_TRUE(aberta(segunda));
    EXPECT_TRUE(aberta(terceira));
    for (size_t i = 1; i < pessoas.size(); ++i)
        EXPECT_TRUE(aberta(pessoas[i])) << i;
    EXPECT_EQ(server->SessionCount(), 21u);
}

TEST_F(ServerTest, NewSessionsFromOneAddressComeAtABoundedRate)
{
    using namespace std::chrono_literals;
    TIWServerOptions options;
    options.newSessionsBurstPerAddress = 4;
    options.newSessionsPerSecondPerAddress = 20;
    pararRelogio(options);
    start(options);
    // As many as the address's burst at once; then one every 50 ms; an address left alone gets its whole burst back,
    // and never more. Another address is served meanwhile.
    struct Passo
    {
        std::chrono::steady_clock::duration espera;
        int status;
    };
    const std::vector<Passo> passos{{0ms, 200},  {0ms, 200},  {0ms, 200}, {0ms, 200}, {0ms, 503},
                                    {40ms, 503}, {20ms, 200}, {0ms, 503}, {1h, 200},  {0ms, 200},
                                    {0ms, 200},  {0ms, 200},  {0ms, 503}};
    for (size_t i = 0; i < passos.size(); ++i)
    {
        avancar(passos[i].espera);
        const Answer a = abrirDe("10.0.0.1");
        EXPECT_EQ(a.response.status, passos[i].status) << "passo " << i;
        EXPECT_EQ(a.cookie.empty(), passos[i].status != 200) << "passo " << i;
        if (passos[i].status != 200)
        {
            EXPECT_EQ(abrirDe("10.0.0.2").response.status, 200) << "passo " << i;
        }
    }
}

TEST_F(ServerTest, ALoginPagesClickLogsInWithoutItsSessionOnlyFromThePortalsOwnPage)
{
    start();
    const auto entrar = [&](std::map<std::string, std::string> cabecalhos, std::map<std::string, std::string> campos) {
        TIWRequest request;
        request.method = "POST";
        request.path = "/";
        request.peerAddress = "10.0.0.7";
        request.headers = {{"host", "portal.local"}, {"cookie", "QXSID=0123456789abcdef0123456789abcdef"}};
        request.headers.merge(cabecalhos);
        request.values.fields = {{"qx_csrf", "de-outra-sessao"}, {"qx_pagina", "9"},    {"qx_login", "TPaginaUm"},
                                 {"qx_control", "LNKENTRAR"},    {"qx_event", "click"}, {"TXTNOME", "senha"}};
        for (auto& [k, v] : campos)
            request.values.fields.erase(k);
        for (auto& [k, v] : campos)
            if (!v.empty())
                request.values.fields.emplace(k, v);
        return send(request);
    };
    const std::map<std::string, std::string> mesmaOrigem{{"sec-fetch-site", "same-origin"}};
    struct Caso
    {
        const char* nome;
        std::map<std::string, std::string> cabecalhos;
        std::map<std::string, std::string> campos;
        bool entra;
    };
    const std::vector<Caso> casos{
        {"do próprio portal", mesmaOrigem, {}, true},
        {"de um navegador sem Fetch Metadata, com a origem do portal", {{"origin", "http://portal.local"}}, {}, true},
        {"de outro site", {{"sec-fetch-site", "cross-site"}, {"origin", "http://mau.example"}}, {}, false},
        {"com a origem de outro site", {{"origin", "http://mau.example"}}, {}, false},
        {"sem dizer de onde", {}, {}, false},
        {"outro controle da página", mesmaOrigem, {{"qx_control", "LNKMUDAR"}}, false},
        {"uma página sem login", mesmaOrigem, {{"qx_login", "TPaginaDois"}, {"qx_control", "LNKUM"}}, false},
        {"uma página que não existe", mesmaOrigem, {{"qx_login", "TNenhuma"}}, false},
    };
    for (const Caso& c : casos)
    {
        SCOPED_TRACE(c.nome);
        const size_t antes = server->SessionCount();
        const Answer a = entrar(c.cabecalhos, c.campos);
        if (!c.entra)
        {
            // Sent to the page, which says the session ended; no session is left behind.
            EXPECT_EQ(a.response.status, 303);
            EXPECT_EQ(a.response.Header("Location"), "/?sessao=encerrada");
            EXPECT_TRUE(a.cookie.empty());
            EXPECT_EQ(server->SessionCount(), antes);
            continue;
        }
        // Logged in on a new session, whose id the login renewed.
        ASSERT_FALSE(a.cookie.empty());
        EXPECT_EQ(a.response.status, 303);
        EXPECT_NE(get("/", a.cookie).response.body.find("segunda"), std::string::npos);
        EXPECT_EQ(server->SessionCount(), antes + 1);
    }
    // A wrong password is answered on the login page of the new session, with the message.
    const Answer errada = entrar(mesmaOrigem, {{"TXTNOME", "errada"}});
    ASSERT_FALSE(errada.cookie.empty());
    EXPECT_EQ(errada.response.status, 200);
    EXPECT_NE(errada.response.body.find("Usuário/senha não foram encontrados"), std::string::npos);
    EXPECT_NE(errada.response.body.find("name=\"qx_login\" value=\"TPaginaUm\""), std::string::npos);
}

TEST_F(ServerTest, FirstVisitsFromManyAddressesNeverEndALoginNorKeepOneFromItsSession)
{
    TIWServerOptions options;
    options.maxSessions = 5;
    options.maxAnonymousSessions = 3;
    // Only the caps are tried here, not the pace of new sessions.
    options.newSessionsPerSecondPerAddress = 1e9;
    start(options);
    const auto entrar = [&](const std::string& peer) {
        const std::string anonima = abrirDe(peer).cookie;
        return event(anonima, "LNKLOGIN").cookie;
    };
    const auto inundar = [&] {
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(abrirDe("192.0.2.1").response.status, 200) << i;
    };
    const std::string logado = entrar("10.0.0.1");
    ASSERT_FALSE(logado.empty());
    inundar();
    // A browser that comes during the flood gets its session and logs in.
    const std::string outro = entrar("10.0.0.2");
    ASSERT_FALSE(outro.empty());
    inundar();
    EXPECT_TRUE(aberta(logado));
    EXPECT_TRUE(aberta(outro));
    // The flood holds what the logins leave of the total.
    EXPECT_EQ(server->SessionCount(), 5u);

    // Logins take the flood's places, never one another's.
    EXPECT_FALSE(entrar("10.0.0.1").empty());
    EXPECT_FALSE(entrar("10.0.0.3").empty());
    EXPECT_TRUE(aberta(logado));
    EXPECT_TRUE(aberta(outro));
    EXPECT_EQ(server->SessionCount(), 5u);
    // The flood's last session is its only one: no newcomer takes it, and no login gives way.
    Answer recusada = abrirDe("10.0.0.5");
    EXPECT_EQ(recusada.response.status, 503);
    EXPECT_TRUE(recusada.cookie.empty());
    EXPECT_NE(recusada.response.body.find("O portal atingiu o limite de sessões abertas. Tente novamente em alguns "
                                          "minutos."),
              std::string::npos);
}

// A session its browser came back to is never pushed out; a new one still serving its first request is passed over too.
TEST_F(ServerTest, ASessionServingItsFirstRequestNeverGivesItsPlace)
{
    TIWServerOptions options;
    options.maxAnonymousSessions = 1;
    start(options);
    std::promise<void> entrou;
    std::promise<void> soltar;
    std::shared_future<void> solto = soltar.get_future().share();
    gFalha = [&] {
        entrou.set_value();
        solto.wait();
    };
    Answer primeira;
    std::thread visita([&] { primeira = get("/falha/x", "", "portal.local", "GET", "10.0.0.1"); });
    entrou.get_future().wait();
    EXPECT_EQ(abrirDe("10.0.0.1").response.status, 503);
    soltar.set_value();
    visita.join();
    ASSERT_FALSE(primeira.cookie.empty());
    EXPECT_EQ(abrirDe("10.0.0.1").response.status, 200);
    EXPECT_FALSE(aberta(primeira.cookie));
    gFalha = nullptr;
}

TEST_F(ServerTest, ASessionEndsAtItsLifetimeHoweverBusy)
{
    using namespace std::chrono_literals;
    TIWServerOptions options;
    options.sessionLifetime = 1h;
    options.sessionTimeout = 20min;
    pararRelogio(options);
    start(options);
    const std::string s = get("/").cookie;
    // Used every quarter of an hour, it lives to the end of its lifetime...
    for (int i = 1; i <= 4; ++i)
    {
        avancar(15min);
        EXPECT_TRUE(get("/", s).cookie.empty()) << i * 15 << " min";
    }
    EXPECT_EQ(controller->encerradas, 0);
    // ...and not past it.
    avancar(1ms);
    Answer after = get("/", s);
    EXPECT_FALSE(after.cookie.empty());
    EXPECT_NE(after.cookie, s);
    // The sweep may have ended it first: it leaves the map before its end reaches the controller.
    for (int i = 0; i < 40 && controller->encerradas == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(controller->encerradas, 1);
}

TEST_F(ServerTest, APostWithoutTheSessionsTokenIsRefused)
{
    start();
    std::string s = get("/").cookie;
    std::string other = get("/").cookie;
    Answer none = post(s, {{"qx_control", "LNKMUDAR"}, {"qx_event", "click"}});
    EXPECT_EQ(none.response.status, 403);
    EXPECT_EQ(none.response.Header("X-Frame-Options"), "SAMEORIGIN");
    Answer foreign = post(s, {{"qx_csrf", csrfOf(other)}, {"qx_control", "LNKMUDAR"}, {"qx_event", "click"}});
    EXPECT_EQ(foreign.response.status, 403);
    EXPECT_NE(get("/", s).response.body.find(">inicial<"), std::string::npos);
}

TEST_F(ServerTest, UserMessageGoesToTheNextPageAsAnEscapedAlert)
{
    start();
    std::string s = get("/").cookie;
    Answer a = event(s, "LNKAVISO");
    EXPECT_NE(a.response.body.find("qx.mensagem(\"Olá \\u003c/script\\u003e \\\"mundo\\\"\", \"\");"),
              std::string::npos);
    // Shown once.
    EXPECT_EQ(get("/", s).response.body.find("qx.mensagem("), std::string::npos);
}

TEST_F(ServerTest, OpeningAnotherPageRedirectsAndFreesThePrevious)
{
    start();
    std::string s = get("/").cookie;
    int before = gPaginasDestruidas;
    Answer a = event(s, "LNKABRIR");
    EXPECT_EQ(a.response.status, 303);
    EXPECT_EQ(a.response.Header("Location"), "/");
    EXPECT_EQ(gPaginasDestruidas, before + 1);
    EXPECT_NE(get("/", s).response.body.find(">segunda<"), std::string::npos);

    // Through htmx the redirect is a header the page script follows.
    std::string t = get("/").cookie;
    auto fields =
        std::map<std::string, std::string>{{"qx_csrf", csrfOf(t)}, {"qx_control", "LNKABRIR"}, {"qx_event", "click"}};
    Answer h = post(t, fields, true);
    EXPECT_EQ(h.response.status, 200);
    EXPECT_EQ(h.response.Header("HX-Redirect"), "/");
}

// Two tabs of one session: once one has opened another page, an event made on the page the other still shows runs
// nothing there; that tab is told and led to the page the session is on. Its keep-alive timer still counts.
TEST_F(ServerTest, AnEventMadeOnAPageTheSessionHasLeftIsRefusedWithAWord)
{
    start();
    std::string s = get("/").cookie;
    const auto paginaDe = [](const std::string& html) {
        std::smatch m;
        std::regex_search(html, m, std::regex("name=\"qx_pagina\" value=\"([0-9]+)\""));
        return m.size() > 1 ? m[1].str() : std::string("<ausente>");
    };
    const std::string primeira = paginaDe(get("/", s).response.body);
    // The same page sent again, and an event answered on it, keep the number: both tabs may go on using it.
    EXPECT_EQ(paginaDe(get("/", s).response.body), primeira);
    Answer mesma = event(s, "LNKMUDAR", "click", {{"qx_pagina", primeira}, {"TXTNOME", "Ana"}});
    EXPECT_NE(mesma.response.body.find("clicado: Ana"), std::string::npos);
    EXPECT_EQ(paginaDe(mesma.response.body), primeira);

    // The other tab opens the second page.
    EXPECT_EQ(event(s, "LNKABRIR", "click", {{"qx_pagina", primeira}}).response.status, 303);
    const std::string atual = get("/", s).response.body;
    EXPECT_NE(paginaDe(atual), primeira);

    Answer velha = event(s, "LNKMUDAR", "click", {{"qx_pagina", primeira}, {"TXTNOME", "Bia"}});
    EXPECT_EQ(velha.response.status, 303);
    EXPECT_EQ(velha.response.Header("Location"), "/");
    const std::string mostrada = get("/", s).response.body;
    EXPECT_NE(mostrada.find(">segunda<"), std::string::npos);
    EXPECT_NE(mostrada.find("qx.mensagem(\"Esta página estava desatualizada"), std::string::npos) << mostrada;
    EXPECT_EQ(mostrada.find("Bia"), std::string::npos);
    // Through htmx, and asynchronously, the same way to the page.
    std::map<std::string, std::string> campos{
        {"qx_csrf", csrfOf(s)}, {"qx_pagina", primeira}, {"qx_control", "LNKMUDAR"}, {"qx_event", "click"}};
    EXPECT_EQ(post(s, campos, true).response.Header("HX-Redirect"), "/");
    campos["qx_async"] = "1";
    EXPECT_EQ(post(s, campos).response.body, "{\"redirect\":\"/\"}");
    campos["qx_control"] = "TIMER";
    campos["qx_event"] = "timer";
    EXPECT_EQ(post(s, campos).response.body.find("redirect"), std::string::npos);
}

// Each page's address carries its number among those the session showed: the browser's Back and Forward to a page of
// the session's history open that page again (the pages after it stay, for Forward), the page's own number shows it
// as it is, and a number from before the login's history began keeps the page and has the browser go forward again.
// A login begins the history anew, with a new key for what the page script keeps in the tab.
TEST_F(ServerTest, TheBrowsersBackAndForwardOpenTheSessionsPagesAgain)
{
    start();
    const auto campo = [](const std::string& html, const std::string& atributo) {
        std::smatch m;
        std::regex_search(html, m, std::regex("name=\"qx_pagina\" value=\"([0-9]+)\" data-chave=\"([0-9a-f]+)\""));
        return m.size() > 2 ? m[atributo == "chave" ? 2 : 1].str() : std::string("<ausente>");
    };
    const auto mostra = [&](const std::string& html, const std::string& texto, const std::string& numero) {
        EXPECT_NE(html.find(texto), std::string::npos) << html;
        EXPECT_EQ(campo(html, "numero"), numero);
    };
    std::string s = get("/").cookie;
    const std::string chaveAntes = campo(get("/", s).response.body, "chave");
    Answer login = event(s, "LNKENTRAR", "click", {{"TXTNOME", "senha"}});
    ASSERT_FALSE(login.cookie.empty());
    s = login.cookie;
    mostra(get("/", s).response.body, ">segunda<", "2");
    EXPECT_NE(campo(get("/", s).response.body, "chave"), chaveAntes);
    EXPECT_EQ(event(s, "LNKUM").response.status, 303);
    EXPECT_EQ(event(s, "LNKABRIR").response.status, 303);
    mostra(get("/", s).response.body, ">segunda<", "4");

    struct Passo
    {
        std::string endereco, texto, numero;
        bool avanca;
    };
    for (const Passo& p : std::vector<Passo>{
             {"/?pagina=3", ">inicial<", "5", false}, // back to the first page
             {"/?pagina=2", ">segunda<", "6", false}, // back to the login's first page
             {"/?pagina=1", ">segunda<", "6", true},  // the login page: stays, and goes forward
             {"/?pagina=5", ">inicial<", "7", false}, // forward, under the number it was shown again
             {"/?pagina=4", ">segunda<", "8", false},
             {"/?pagina=8", ">segunda<", "8", false}, // its own number: a reload
             {"/?pagina=99", ">segunda<", "8", false},
             {"/?pagina=x", ">segunda<", "8", false},
             {"/", ">segunda<", "8", false},
         })
    {
        SCOPED_TRACE(p.endereco);
        const std::string html = get(p.endereco, s).response.body;
        mostra(html, p.texto, p.numero);
        EXPECT_EQ(html.find("qx.avancar();") != std::string::npos, p.avanca);
    }
    // A page opened by the user drops the pages Forward went to; a page the session may no longer open leaves it on
    // the page it shows.
    EXPECT_EQ(event(s, "LNKUM").response.status, 303);
    EXPECT_EQ(event(s, "LNKABRIRGUARDADA").response.status, 303);
    mostra(get("/?pagina=9", s).response.body, ">inicial<", "11");
    gAcesso = TAcessoTeste::Negado;
    const int criadas = TPaginaGuardada::criadas;
    mostra(get("/?pagina=10", s).response.body, ">inicial<", "11");
    gAcesso = TAcessoTeste::Livre;
    EXPECT_EQ(TPaginaGuardada::criadas, criadas);
    mostra(get("/?pagina=10", s).response.body, ">guardada<", "12");
}

TEST_F(ServerTest, APageRefusedAtCreationIsNeverMadeAndThePreviousStays)
{
    start();
    gAcesso = TAcessoTeste::Negado;
    std::string s = get("/").cookie;
    const int criadas = TPaginaGuardada::criadas;
    const int destruidas = gPaginasDestruidas;
    Answer a = event(s, "LNKABRIRGUARDADA");
    gAcesso = TAcessoTeste::Livre;
    // The page shown stays, with the reason as an alert.
    EXPECT_EQ(a.response.status, 200);
    EXPECT_NE(a.response.body.find("qx.mensagem(\"Requerido login no módulo [Teste]\", \"\");"), std::string::npos);
    EXPECT_NE(a.response.body.find(">inicial<"), std::string::npos);
    EXPECT_EQ(TPaginaGuardada::criadas, criadas);
    EXPECT_EQ(gPaginasDestruidas, destruidas);
    EXPECT_NE(get("/", s).response.body.find(">inicial<"), std::string::npos);
}

TEST_F(ServerTest, EveryEventOfAGuardedPageIsCheckedBeforeItsHandler)
{
    start();
    gAcesso = TAcessoTeste::Livre;
    std::string s = get("/").cookie;
    ASSERT_EQ(event(s, "LNKABRIRGUARDADA").response.status, 303);
    Answer livre = event(s, "LNKGUARDADO");
    EXPECT_NE(livre.response.body.find(">executado<"), std::string::npos);

    // A right withdrawn since the page opened: no handler, no posted value taken, the reason shown.
    std::string t = get("/").cookie;
    event(t, "LNKABRIRGUARDADA");
    gAcesso = TAcessoTeste::Negado;
    Answer negado = event(t, "LNKGUARDADO", "click", {{"TXTGUARDADO", "forjado"}});
    EXPECT_EQ(negado.response.status, 200);
    EXPECT_NE(negado.response.body.find(">guardada<"), std::string::npos);
    EXPECT_EQ(negado.response.body.find("forjado"), std::string::npos);
    EXPECT_NE(
        negado.response.body.find("qx.mensagem(\"Você não tem permissão para acessar essa funcionalidade\", \"\");"),
        std::string::npos);

    // The login gone: the browser is taken to the start page, where the reason is shown.
    gAcesso = TAcessoTeste::SemLogin;
    Answer semLogin = event(t, "LNKGUARDADO");
    gAcesso = TAcessoTeste::Livre;
    EXPECT_EQ(semLogin.response.status, 303);
    std::string inicio = get("/", t).response.body;
    EXPECT_NE(inicio.find(">inicial<"), std::string::npos);
    EXPECT_NE(inicio.find("Você não tem permissão para acessar essa funcionalidade"), std::string::npos);
}

TEST_F(ServerTest, AnErrorIsShownInTheSameWindowAndLogged)
{
    start();
    std::string s = get("/").cookie;
    Answer a = event(s, "LNKERRO");
    EXPECT_EQ(a.response.status, 200);
    EXPECT_NE(a.response.body.find("<div class=\"alert alert-danger\" id=\"qx-erro\">Falhou &lt;aqui&gt;</div>"),
              std::string::npos);
    std::lock_guard lock(logMutex);
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("Falhou <aqui>"), std::string::npos);
    // Log lines name the session by its short id, never by its cookie.
    EXPECT_EQ(log.back().find(s), std::string::npos);
}

// Whatever form the answer takes (a page, an htmx swap, a timer's script, a content handler's page), the user reads
// the system's own messages as they are and never the text of the database or of a library: that text goes to the log
// under an incident code the user is given.
TEST_F(ServerTest, OnlyTheSystemsOwnMessagesReachTheBrowser)
{
    struct Caso
    {
        const char* nome;
        std::function<void()> falha;
        std::string mensagem; // shown as it is; empty: hidden behind an incident
        std::string bruto;    // what the log must hold and the browser must not
    };
    const std::vector<Caso> casos = {
        {"mensagem do sistema", [] { throw EArgumentoInvalido("Informe a data inicial."); }, "Informe a data inicial.",
         "Informe a data inicial."},
        {"erro do banco", [] { throw EDatabaseError("relation \"folha_pagto\" does not exist", "42P01"); }, "",
         "relation \"folha_pagto\" does not exist"},
        {"erro da biblioteca", [] { (void)std::string("abc").substr(12); }, "", "basic_string"},
        {"mensagem do sistema que repete a do banco",
         [] {
             const EDatabaseError banco("permission denied for table pessoas", "42501");
             throw EBaseException(std::string("Falha ao criar a view: ") + banco.what(), banco);
         },
         "", "permission denied for table pessoas"},
        {"mensagem do sistema sobre um erro do banco",
         [] {
             throw EConnectionException("Falha tentando conectar-se ao banco de dados.",
                                        EDatabaseError("password authentication failed for user \"rh\"", "28P01"));
         },
         "Falha tentando conectar-se ao banco de dados.", "password authentication failed for user \"rh\""},
        {"exceção fora de std::exception", [] { throw 42; }, "", "exceção desconhecida"},
    };
    enum class Forma
    {
        pagina,
        htmx,
        assincrona,
        conteudo
    };
    const std::regex incidente(
        "Ocorreu um erro inesperado no sistema\\. Informe ao suporte o incidente ([0-9A-F]{8})\\.");
    start();
    const std::string s = get("/").cookie;
    for (const Caso& caso : casos)
        for (Forma forma : {Forma::pagina, Forma::htmx, Forma::assincrona, Forma::conteudo})
        {
            SCOPED_TRACE(std::string(caso.nome) + ", forma " + std::to_string(static_cast<int>(forma)));
            gFalha = caso.falha;
            const size_t linhasAntes = logLines().size();
            Answer a = forma == Forma::conteudo     ? get("/falha/x", s)
                       : forma == Forma::assincrona ? event(s, "LNKFALHA", "click", {{"qx_async", "1"}})
                                                    : event(s, "LNKFALHA", "click", {}, forma == Forma::htmx);
            const std::string& corpo = a.response.body;
            const std::vector<std::string> linhas = logLines();
            ASSERT_EQ(linhas.size(), linhasAntes + 1);
            const std::string& linha = linhas.back();
            EXPECT_NE(linha.find(caso.bruto), std::string::npos) << linha;
            EXPECT_EQ(a.response.contentType,
                      forma == Forma::assincrona ? "application/json" : "text/html; charset=utf-8");
            std::smatch m;
            if (!caso.mensagem.empty())
            {
                EXPECT_EQ(a.response.status, 200);
                EXPECT_NE(corpo.find(caso.mensagem), std::string::npos) << corpo;
                EXPECT_EQ(corpo.find("incidente"), std::string::npos) << corpo;
                continue;
            }
            ASSERT_TRUE(std::regex_search(corpo, m, incidente)) << corpo;
            EXPECT_EQ(corpo.find(caso.bruto), std::string::npos) << corpo;
            EXPECT_NE(linha.find("[incidente " + m[1].str() + "]"), std::string::npos) << linha;
            // A plain page load that failed is a server error; the page script shows only successful answers.
            EXPECT_EQ(a.response.status, forma == Forma::pagina || forma == Forma::conteudo ? 500 : 200);
        }
    gFalha = nullptr;
}

TEST_F(ServerTest, LoginGivesANewSessionIdAndTheOldOneStopsWorking)
{
    start();
    std::string s = get("/").cookie;
    Answer a = event(s, "LNKLOGIN");
    ASSERT_FALSE(a.cookie.empty());
    EXPECT_NE(a.cookie, s);
    EXPECT_EQ(server->SessionCount(), 1u);
    EXPECT_TRUE(get("/", a.cookie).cookie.empty());
    // The old id now opens a fresh session, as an ended one would.
    Answer old = get("/", s);
    EXPECT_FALSE(old.cookie.empty());
    EXPECT_EQ(controller->reiniciadas, 1);
}

TEST_F(ServerTest, IdleSessionsEndAndComeBackRestarted)
{
    TIWServerOptions options;
    options.sessionTimeout = std::chrono::milliseconds(600);
    pararRelogio(options);
    start(options);
    std::string s = get("/").cookie;
    const std::string token = csrfOf(s);
    // Kept alive by its timer alone, however long it runs, each tick coming as late as the idle time allows...
    for (int i = 0; i < 3; ++i)
    {
        avancar(options.sessionTimeout);
        Answer tick = post(s, {{"qx_csrf", token}, {"qx_control", "TIMER"}, {"qx_event", "timer"}, {"qx_async", "1"}});
        EXPECT_EQ(tick.response.contentType, "application/json");
        EXPECT_EQ(tick.response.body, "{\"script\":\"\"}");
    }
    EXPECT_EQ(server->SessionCount(), 1u);
    EXPECT_EQ(controller->encerradas, 0);
    // ...and ended by the sweep once idle past it. The session leaves the server's map before its end is handed to
    // the controller, so wait for both.
    avancar(options.sessionTimeout + std::chrono::milliseconds(1));
    for (int i = 0; i < 200 && (server->SessionCount() > 0 || controller->encerradas == 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(server->SessionCount(), 0u);
    EXPECT_EQ(controller->encerradas, 1);
    Answer back = get("/", s);
    EXPECT_NE(back.cookie, s);
    EXPECT_EQ(controller->reiniciadas, 1);
    // An event of the ended session sends the browser back to the page.
    Answer late = post(s, {{"qx_control", "LNKMUDAR"}, {"qx_event", "click"}});
    EXPECT_EQ(late.response.status, 303);
}

TEST_F(ServerTest, AnEventOfASessionIdlePastItsTimeLeadsToThePageThatSaysItEnded)
{
    TIWServerOptions options;
    options.sessionTimeout = std::chrono::milliseconds(300);
    pararRelogio(options);
    start(options);
    const std::string s = get("/").cookie;
    const std::string token = csrfOf(s);
    // Over the moment its idle time has passed, whether or not the sweep has come by yet.
    avancar(options.sessionTimeout + std::chrono::milliseconds(1));
    const std::map<std::string, std::string> clique{
        {"qx_csrf", token}, {"qx_control", "LNKMUDAR"}, {"qx_event", "click"}};
    const Answer tarde = post(s, clique);
    EXPECT_EQ(tarde.response.status, 303);
    EXPECT_EQ(tarde.response.Header("Location"), "/?sessao=encerrada");
    EXPECT_EQ(post(s, clique, true).response.Header("HX-Redirect"), "/?sessao=encerrada");
    auto assincrono = clique;
    assincrono["qx_async"] = "1";
    EXPECT_EQ(post(s, assincrono).response.body, "{\"redirect\":\"/?sessao=encerrada\"}");
    // The page it leads to says why, in a new session; the same address typed by hand in a browser that had no
    // session, or shown again, says nothing.
    const std::string mensagem = "Sua sessão expirou. Entre novamente para continuar.";
    const Answer pagina = get("/?sessao=encerrada", s);
    EXPECT_NE(pagina.cookie, s);
    EXPECT_NE(pagina.response.body.find(JavaScriptString(mensagem)), std::string::npos) << pagina.response.body;
    EXPECT_EQ(get("/?sessao=encerrada", pagina.cookie).response.body.find(JavaScriptString(mensagem)),
              std::string::npos);
    EXPECT_EQ(get("/?sessao=encerrada").response.body.find(JavaScriptString(mensagem)), std::string::npos);
}

TEST_F(ServerTest, RequestsOfOneSessionRunOneAtATimeAndSessionsInParallel)
{
    start();
    auto maximo = [&](const std::string& s1, const std::string& s2) {
        gMaximoDentro = 0;
        std::string t1 = csrfOf(s1), t2 = csrfOf(s2);
        auto clicar = [&](const std::string& s, const std::string& t) {
            post(s, {{"qx_csrf", t}, {"qx_control", "LNKLENTO"}, {"qx_event", "click"}});
        };
        std::thread a([&] { clicar(s1, t1); });
        std::thread b([&] { clicar(s2, t2); });
        a.join();
        b.join();
        return gMaximoDentro.load();
    };
    std::string s = get("/").cookie;
    std::string outra = get("/").cookie;
    EXPECT_EQ(maximo(s, s), 1);
    EXPECT_EQ(maximo(s, outra), 2);
}

TEST_F(ServerTest, TerminateEndsTheSessionAndExpiresTheCookie)
{
    start();
    std::string s = get("/").cookie;
    Answer a = event(s, "LNKSAIR");
    ASSERT_EQ(a.response.cookies.size(), 1u);
    EXPECT_EQ(a.response.cookies[0].SetCookieHeader(),
              "QXSID=; Path=/; Expires=Thu, 01 Jan 1970 00:00:00 GMT; HttpOnly; SameSite=Lax");
    EXPECT_EQ(server->SessionCount(), 0u);
    EXPECT_EQ(controller->encerradas, 1);
}

// An upload as the listener hands it over: received into a private file of the server's.
std::multimap<std::string, TIWUploadedFile> uploaded(const TIWServer& server, const std::string& control,
                                                     const std::string& content, uint64_t size)
{
    auto file = std::make_shared<TIWPrivateFile>(server.UploadDir(), "");
    file->Write(content.data(), content.size());
    file->Close();
    return {{control, TIWUploadedFile{"a.bin", "application/octet-stream", file, size}}};
}

TEST_F(ServerTest, UploadsUpToTheLimitAreTakenAndLetGoAfterTheirEvent)
{
    TIWServerOptions options;
    options.maxUpload = 1000;
    start(options);
    std::string s = get("/").cookie;
    auto upload = [&](const std::string& link, const std::string& control, uint64_t size) {
        return post(s, {{"qx_csrf", csrfOf(s)}, {"qx_control", link}, {"qx_event", "click"}}, false,
                    uploaded(*server, control, "xxxxx", size));
    };
    Answer ok = upload("LNKENVIAR", "ARQUIVO", 1000);
    EXPECT_NE(ok.response.body.find("recebido: 1000 xxxxx"), std::string::npos);
    // The file held for the event is gone once it is over.
    EXPECT_TRUE(std::filesystem::is_empty(server->UploadDir()));
    EXPECT_EQ(std::filesystem::status(server->UploadDir()).permissions(), std::filesystem::perms::owner_all);

    Answer big = upload("LNKENVIAR", "ARQUIVO", 1001);
    EXPECT_EQ(big.response.body.find("recebido: 1001"), std::string::npos);
    EXPECT_NE(big.response.body.find("qx.mensagem(\"O arquivo enviado excede o tamanho máximo permitido"),
              std::string::npos);

    Answer disabled = upload("LNKENVIARBLOQUEADO", "ARQUIVOBLOQUEADO", 10);
    EXPECT_NE(disabled.response.body.find("bloqueado vazio"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(server->UploadDir()));
}

TEST_F(ServerTest, AnEventMayFreeControlsThePageShowed)
{
    start();
    std::string s = get("/").cookie;
    ASSERT_NE(get("/", s).response.body.find(">primeira<"), std::string::npos);
    // The region freed by the click was on the page, with an upload the click was posted with.
    for (const bool async : {false, true})
    {
        std::map<std::string, std::string> fields{
            {"qx_csrf", csrfOf(s)}, {"qx_control", "LNKTROCAR"}, {"qx_event", "click"}};
        if (async)
            fields["qx_async"] = "1";
        Answer a = post(s, fields, false, uploaded(*server, "ARQUIVOTROCADO", "xxxxx", 5));
        EXPECT_EQ(a.response.status, 200) << async;
        if (!async)
        {
            EXPECT_NE(a.response.body.find(">segunda<"), std::string::npos);
        }
        EXPECT_TRUE(std::filesystem::is_empty(server->UploadDir())) << async;
    }
    Answer page = get("/", s);
    EXPECT_NE(page.response.body.find(">segunda<"), std::string::npos);
    EXPECT_EQ(page.response.body.find(">primeira<"), std::string::npos);
}

TEST_F(ServerTest, UploadsAreReceivedInPrivateFilesAndOnlyAFewAtOnce)
{
    TIWServerOptions options;
    options.maxConcurrentUploads = 2;
    start(options);
    std::string path;
    {
        TIWPrivateFile file(server->UploadDir(), ".pdf");
        path = file.Path();
        EXPECT_TRUE(path.ends_with(".pdf"));
        EXPECT_EQ(std::filesystem::status(path).permissions(),
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    const auto primeiro = server->BeginUpload("10.0.0.1");
    auto segundo = server->BeginUpload("10.0.0.2");
    EXPECT_TRUE(primeiro);
    EXPECT_TRUE(segundo);
    EXPECT_FALSE(server->BeginUpload("10.0.0.3"));
    segundo = {};
    EXPECT_TRUE(server->BeginUpload("10.0.0.3"));
}

TEST_F(ServerTest, OneAddressHoldsOnlyItsShareOfTheUploadPlaces)
{
    TIWServerOptions options;
    options.maxConcurrentUploads = 4;
    options.maxUploadsPerAddress = 2;
    start(options);
    // Sessions posting files from one address take two places; the next one is turned away at once while another
    // address is still served, and a place given back serves the first address again.
    const struct
    {
        bool begin;
        const char* address;
        bool taken;
    } steps[] = {
        {true, "10.0.0.1", true},  {true, "10.0.0.1", true},  {true, "10.0.0.1", false}, {true, "10.0.0.2", true},
        {false, "10.0.0.1", true}, {true, "10.0.0.1", true},  {true, "10.0.0.1", false}, {true, "10.0.0.2", true},
        {true, "10.0.0.3", false}, {false, "10.0.0.2", true}, {true, "10.0.0.3", true},
    };
    std::multimap<std::string, TIWUploadPlace> held;
    for (size_t i = 0; i < std::size(steps); ++i)
        if (steps[i].begin)
        {
            auto place = server->BeginUpload(steps[i].address);
            EXPECT_EQ(static_cast<bool>(place), steps[i].taken) << i;
            if (place)
                held.emplace(steps[i].address, std::move(place));
        }
        else
            held.erase(held.find(steps[i].address));
}

// A session sends one file at a time: its second, from any address, is turned away, and gives back the address's place
// it would have taken.
TEST_F(ServerTest, ASessionHoldsOneUploadPlace)
{
    TIWServerOptions options;
    options.maxUploadsPerAddress = 1;
    start(options);
    const TIWUploadPlace primeiro = server->BeginUpload("10.0.0.1", "s1");
    EXPECT_TRUE(primeiro);
    EXPECT_FALSE(server->BeginUpload("10.0.0.2", "s1"));
    EXPECT_TRUE(server->BeginUpload("10.0.0.2", "s2"));
    EXPECT_FALSE(server->BeginUpload("10.0.0.1", "s3"));
}

TEST_F(ServerTest, OnlyAFolderOfThePortalsUserAloneIsTakenForItsFiles)
{
    start();
    namespace fs = std::filesystem;
    const fs::path nova = dir / "nova";
    EnsurePrivateFolder(nova.string() + "/");
    EXPECT_EQ(fs::status(nova).permissions(), fs::perms::owner_all);
    EnsurePrivateFolder(nova.string());

    const fs::path aberta = dir / "aberta";
    fs::create_directory(aberta);
    fs::permissions(aberta, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    const fs::path link = dir / "link";
    fs::create_directory_symlink(nova, link);
    for (const auto& [folder, message] : std::vector<std::pair<fs::path, std::string>>{
             {aberta, "está aberta a outros usuários do sistema (permissões 755)"}, {link, "não é uma pasta"}})
    {
        try
        {
            EnsurePrivateFolder(folder.string());
            ADD_FAILURE() << folder;
        }
        catch (const EBaseException& e)
        {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
    // Without a folder of its own the server makes a private new one.
    EXPECT_EQ(fs::status(server->CacheDir()).permissions(), fs::perms::owner_all);
    EXPECT_NE(fs::path(server->CacheDir()).parent_path().filename(), "cache");
    std::string arquivo;
    {
        TIWApplication app(*server, "s");
        arquivo = app.NewCacheFile(".pdf");
    }
    EXPECT_EQ(fs::status(arquivo).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::path(arquivo).parent_path(), fs::path(server->CacheDir()).parent_path());
}

TEST_F(ServerTest, CachedFilesAreServedOnceToTheirOwnSession)
{
    start();
    std::string s = get("/").cookie;
    std::string other = get("/").cookie;
    auto file = dir / "recibo.pdf";
    std::ofstream(file) << "%PDF-1.4 conteúdo";
    std::string url;
    {
        // Outside a request no session is bound to the thread.
        EXPECT_EQ(WebApplication(), nullptr);
        TIWServer::RegisterContentHandler("/teste-cache", [&](TIWApplication& a, const TIWRequest&, TIWResponse& r) {
            url = a.CacheFile(file.string(), "application/pdf", "Recibo \"março\".pdf");
            r.body = "ok";
            return true;
        });
        get("/teste-cache", s);
    }
    ASSERT_TRUE(url.starts_with("/qx/cache/"));
    EXPECT_EQ(get(url, other).response.status, 404);
    Answer mine = get(url, s);
    EXPECT_EQ(mine.response.status, 200);
    EXPECT_EQ(mine.response.body, "%PDF-1.4 conteúdo");
    EXPECT_EQ(mine.response.contentType, "application/pdf");
    EXPECT_EQ(mine.response.Header("Content-Disposition"),
              "inline; filename=\"Recibo _mar__o_.pdf\"; filename*=UTF-8''Recibo%20%22mar%C3%A7o%22.pdf");
    EXPECT_EQ(get(url, s).response.status, 404);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ServerTest, StaticFilesStayInsideTheirFolder)
{
    start();
    Answer css = get("/files/css/a.css");
    EXPECT_EQ(css.response.status, 200);
    EXPECT_EQ(css.response.contentType, "text/css; charset=utf-8");
    EXPECT_EQ(css.response.Body(), "body{}");
    EXPECT_EQ(get("/files/../CMakeLists.txt").response.status, 404);
    EXPECT_EQ(get("/files/css/../../x").response.status, 404);
    EXPECT_EQ(get("/files/nada.css").response.status, 404);
    EXPECT_EQ(get("/outra").response.status, 404);
    EXPECT_EQ(get("/outra").response.Header("X-Content-Type-Options"), "nosniff");
}

// The templates are the server's own source, and a library's source map its readable source, which no page loads; the
// browser's icon is asked at the root, where browsers look for it.
TEST_F(ServerTest, TemplatesAndSourceMapsStayOnTheServerAndTheIconIsAtTheRoot)
{
    start();
    std::ofstream(dir / "templates" / "pagina.html") << "<div>{%lblNome%}</div>";
    std::filesystem::create_directories(dir / "img");
    std::ofstream(dir / "img" / "favicon.ico") << "ICONE";
    std::filesystem::create_directories(dir / "vendor" / "lib");
    std::ofstream(dir / "vendor" / "lib" / "lib.mjs") << "export {}";
    std::ofstream(dir / "vendor" / "lib" / "lib.mjs.map") << "{}";
    for (const char* path :
         {"/files/templates/pagina.html", "/files/templates/", "/files/templates", "/files/vendor/lib/lib.mjs.map"})
        EXPECT_EQ(get(path).response.status, 404) << path;
    EXPECT_EQ(get("/files/vendor/lib/lib.mjs").response.Body(), "export {}");
    Answer icon = get("/favicon.ico");
    EXPECT_EQ(icon.response.status, 200);
    EXPECT_EQ(icon.response.contentType, "image/x-icon");
    EXPECT_EQ(icon.response.Body(), "ICONE");
    EXPECT_EQ(get("/files/img/favicon.ico").response.Body(), "ICONE");
}

// A portal whose start page is not registered yet says so to every visitor; that is no error of the visit.
TEST_F(ServerTest, AVisitWithoutAStartPageIsAnsweredAndNotLogged)
{
    start();
    TIWServer::SetMainForm("");
    Answer a = get("/");
    TIWServer::SetMainForm("TPaginaUm");
    EXPECT_NE(a.response.body.find("Nenhuma página inicial foi registrada."), std::string::npos);
    std::lock_guard lock(logMutex);
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(ServerTest, ContentHandlersRunInTheSessionAndShowItsPage)
{
    start();
    Answer a = get("/colab/dois");
    EXPECT_EQ(a.response.status, 303);
    EXPECT_NE(get("/", a.cookie).response.body.find(">segunda<"), std::string::npos);
    EXPECT_EQ(get("/colab/outro").response.status, 404);
}

TEST_F(ServerTest, TheFormPostsToThePortalWhateverTheHostHeaderSays)
{
    start();
    Answer page = get("/", {}, "atacante.example");
    EXPECT_NE(page.response.body.find("id=\"SubmitForm\" action=\"/\" "), std::string::npos);
    EXPECT_EQ(page.response.body.find("atacante.example"), std::string::npos);
}

TEST(Request, BaseURLComesFromConfigurationOrTheRequestItself)
{
    TIWRequest request;
    request.headers["host"] = "rh.empresa.com.br:8080";
    EXPECT_EQ(request.BaseURL(), "http://rh.empresa.com.br:8080");
    request.https = true;
    EXPECT_EQ(request.BaseURL(), "https://rh.empresa.com.br:8080");
    request.headers["host"] = "evil.com/\"><script>";
    EXPECT_EQ(request.BaseURL(), "");
    request.configuredBaseURL = "https://portal.empresa.com.br/";
    EXPECT_EQ(request.BaseURL(), "https://portal.empresa.com.br");
}

TEST(Request, ACookieValueCannotBreakItsHeaderAndReadsBackTheSame)
{
    TIWCookie cookie;
    cookie.name = "Quorinax_userInfoColab";
    cookie.value = "a b;c,\"d\\%41\r\nSet-Cookie: x=1 ç";
    std::string header = cookie.SetCookieHeader();
    EXPECT_EQ(header, "Quorinax_userInfoColab=a%20b%3Bc%2C%22d%5C%2541%0D%0ASet-Cookie:%20x=1%20%C3%A7; Path=/; "
                      "HttpOnly; SameSite=Lax");
    TIWRequest request;
    request.headers["cookie"] = header.substr(0, header.find(';'));
    EXPECT_EQ(request.Cookie("Quorinax_userInfoColab"), cookie.value);
    // Plain tokens go as they are.
    cookie.value = "none";
    EXPECT_EQ(cookie.SetCookieHeader(), "Quorinax_userInfoColab=none; Path=/; HttpOnly; SameSite=Lax");
}

TEST(Request, CookiesAreReadByExactName)
{
    TIWRequest request;
    request.headers["cookie"] = "aQXSID=1; QXSID=abc; Quorinax_userInfoColab=a%23%40b";
    EXPECT_EQ(request.Cookie("QXSID"), "abc");
    EXPECT_EQ(request.Cookie("Quorinax_userInfoColab"), "a#@b");
    EXPECT_FALSE(request.Cookie("nada"));
}

} // namespace
