// Pages that exist only in the browser-test build of the program: they exercise the framework's controls, events,
// pages, uploads, one-time files and the session keep-alive without the database.
#include "IWApplication.h"
#include "IWControls.h"
#include "IWServer.h"
#include "IWTemplateProcessor.h"
#include "Serve.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace
{

int envInt(const char* name, int def)
{
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : def;
}

class TPaginaTesteBase : public TIWAppForm
{
public:
    explicit TPaginaTesteBase(TIWApplication& app) : TIWAppForm(app)
    {
        Title = "Teste";
        auto* processor = Create<TIWTemplateProcessorHTML>("processor");
        processor->MasterTemplate = "default-no-menu.html";
        TemplateProcessor = processor;
        lblSessao = Create<TIWLabel>("lblSessao");
        lblPaginas = Create<TIWLabel>("lblPaginas");
        timerSession = Create<TIWTimer>("timerSession");
        timerSession->Interval = envInt("QX_TESTE_TIMER_MS", 60000);
        timerSession->OnAsyncTimer = [](TIWControl*) {};
        // The master template places the keep-alive timer.
        timerSession->SetParent(nullptr);
    }

    void IWAppFormRender() override
    {
        TIWAppForm::IWAppFormRender();
        lblSessao->Caption = "Sessão " + Application().AppID();
        lblPaginas->Caption = "Páginas: " + std::to_string(Application().FormCount());
    }

    // Opens a page of the class and releases this one, as the portal's pages do.
    void abrir(const std::string& classe)
    {
        CreateWebForm(classe)->Show();
        Release();
    }

    TIWLabel* lblSessao;
    TIWLabel* lblPaginas;
    TIWTimer* timerSession;
};

class TPaginaTesteUm : public TPaginaTesteBase
{
public:
    explicit TPaginaTesteUm(TIWApplication& app) : TPaginaTesteBase(app)
    {
        lblTexto = Create<TIWLabel>("lblTexto");
        lblTexto->Caption = "Nada ainda";
        lnkClicar = Create<TIWLink>("lnkClicar");
        lnkClicar->Caption = "Clicar";
        lnkClicar->Css = "btn btn-default";
        lnkClicar->OnClick = [this](TIWControl*) {
            ++cliques;
            lblTexto->Caption = "Clicado " + std::to_string(cliques) + " vezes por " + txtNome->Text;
        };
        txtNome = Create<TIWEdit>("txtNome");
        txtNome->Css = "form-control";
        cmbOpcao = Create<TIWComboBox>("cmbOpcao");
        cmbOpcao->Css = "form-control";
        cmbOpcao->Items = {"Um", "Dois", "Três"};
        cmbOpcao->OnChange = [this](TIWControl*) { lblTexto->Caption = "Escolhido: " + cmbOpcao->Text(); };
        lnkAviso = Create<TIWLink>("lnkAviso");
        lnkAviso->Caption = "Avisar";
        lnkAviso->OnClick = [this](TIWControl*) { Application().ShowMessage("Aviso de <teste>"); };
        lnkConfirmar = Create<TIWLink>("lnkConfirmar");
        lnkConfirmar->Caption = "Confirmar";
        lnkConfirmar->ConfirmationText = "Deseja realmente continuar?";
        lnkConfirmar->OnClick = [this](TIWControl*) { lblTexto->Caption = "Confirmado"; };
        // The server asks, and the answer comes back with what the user typed meanwhile.
        lnkPerguntar = Create<TIWLink>("lnkPerguntar");
        lnkPerguntar->Caption = "Perguntar";
        lnkPerguntar->OnClick = [this](TIWControl*) {
            Perguntar({"Apagar \"" + txtNome->Text + "\"?", "Exclusão", "Apagar", "Manter"}, [this](TIWResposta r) {
                ++respostas;
                lblTexto->Caption = (r == TIWResposta::Sim ? "Apagado " : "Mantido ") + txtNome->Text + " (" +
                                    std::to_string(respostas) + ")";
            });
        };
        lnkAbrir = Create<TIWLink>("lnkAbrir");
        lnkAbrir->Caption = "Abrir segunda";
        lnkAbrir->OnClick = [this](TIWControl*) { abrir("TPaginaTesteDois"); };
        arquivo = Create<TIWFileUpload>("arquivo");
        lnkEnviar = Create<TIWLink>("lnkEnviar");
        lnkEnviar->Caption = "Enviar";
        lnkEnviar->OnClick = [this](TIWControl*) {
            lblTexto->Caption =
                arquivo->HasFile() ? "Recebido: " + std::to_string(arquivo->Size()) + " bytes" : "Nenhum arquivo";
        };
        lnkArquivoUnico = Create<TIWLink>("lnkArquivoUnico");
        lnkArquivoUnico->Caption = "Gerar arquivo";
        lnkArquivoUnico->OnClick = [this](TIWControl*) {
            const std::string path = Application().NewCacheFile(".pdf");
            std::ofstream(path) << "%PDF-1.4 teste";
            lblUrl->Caption = Application().CacheFile(path, "application/pdf", "teste.pdf");
        };
        lblUrl = Create<TIWLabel>("lblUrl");
        lnkApagar = Create<TIWLink>("lnkApagar");
        lnkApagar->Caption = "Apagar nome";
        lnkApagar->OnClick = [this](TIWControl*) {
            txtNome->Text.clear();
            lblTexto->Caption = "Nome apagado";
        };
        lnkLento = Create<TIWLink>("lnkLento");
        lnkLento->Caption = "Lento";
        lnkLento->OnClick = [this](TIWControl*) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            lblTexto->Caption = "Terminou";
        };
        // A login as the portal's: the session takes a new id and is no longer one nobody has logged in to.
        auto* entrar = Create<TIWLink>("lnkEntrar");
        entrar->Caption = "Entrar";
        entrar->OnClick = [this](TIWControl*) {
            Application().RenewSessionID();
            lblTexto->Caption = "Logado";
        };
    }

    int cliques = 0;
    int respostas = 0;
    TIWLabel* lblTexto;
    TIWLink* lnkClicar;
    TIWEdit* txtNome;
    TIWComboBox* cmbOpcao;
    TIWLink* lnkAviso;
    TIWLink* lnkConfirmar;
    TIWLink* lnkPerguntar;
    TIWLink* lnkAbrir;
    TIWFileUpload* arquivo;
    TIWLink* lnkEnviar;
    TIWLink* lnkArquivoUnico;
    TIWLabel* lblUrl;
    TIWLink* lnkApagar;
    TIWLink* lnkLento;
};

class TPaginaTesteDois : public TPaginaTesteBase
{
public:
    explicit TPaginaTesteDois(TIWApplication& app) : TPaginaTesteBase(app)
    {
        Create<TIWLabel>("lblDois")->Caption = "Segunda página";
        auto* voltar = Create<TIWLink>("lnkVoltar");
        voltar->Caption = "Voltar";
        voltar->OnClick = [this](TIWControl*) { abrir("TPaginaTesteUm"); };
    }
};

// What an attacker on the network tried against the framework, one control or text per attempt: data that holds the
// template's ready marker, a hidden control with a handler, a disabled upload, addresses that run script, a slow login
// and a content handler that acts on POST.
class TPaginaTesteAtaque : public TPaginaTesteBase
{
public:
    explicit TPaginaTesteAtaque(TIWApplication& app) : TPaginaTesteBase(app)
    {
        RenderInvisibleControls = true;
        lblObservacao = Create<TIWLabel>("lblObservacao");
        lblObservacao->Caption = "Observação gravada: /*fix-end-page*/ fim }";
        lblTexto = Create<TIWLabel>("lblTexto");
        lblTexto->Caption = "Nada ainda";
        lnkOculto = Create<TIWLink>("lnkOculto");
        lnkOculto->Caption = "Oculto";
        lnkOculto->Visible = false;
        lnkOculto->OnClick = [this](TIWControl*) { lblTexto->Caption = "Oculto executado"; };
        arquivoBloqueado = Create<TIWFileUpload>("arquivoBloqueado");
        arquivoBloqueado->Enabled = false;
        lnkEnviar = Create<TIWLink>("lnkEnviar");
        lnkEnviar->Caption = "Enviar";
        lnkEnviar->OnClick = [this](TIWControl*) {
            lblTexto->Caption = arquivoBloqueado->HasFile() ? "Arquivo recebido" : "Nenhum arquivo";
        };
        auto* site = Create<TIWURL>("lnkSite");
        site->Caption = "Site";
        site->URL = "javascript:alert(1)";
        Create<TIWImage>("imgFoto")->ImageURL = "data:image/svg+xml,<svg onload=alert(1)>";
        lnkEntrar = Create<TIWLink>("lnkEntrar");
        lnkEntrar->Caption = "Entrar";
        lnkEntrar->OnClick = [this](TIWControl*) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            Application().RenewSessionID();
            lblTexto->Caption = "Logado";
        };
    }

    void IWAppFormRender() override
    {
        TPaginaTesteBase::IWAppFormRender();
        // Harmless as script; markup if it were written among the page's text.
        AddReadyLine("window.modeloAviso = '<img src=x onerror=\"alert(1)\">';");
    }

    TIWLabel* lblObservacao;
    TIWLabel* lblTexto;
    TIWLink* lnkOculto;
    TIWFileUpload* arquivoBloqueado;
    TIWLink* lnkEnviar;
    TIWLink* lnkEntrar;
};

// The sessions' clock of a test that moves it (QX_TESTE_RELOGIO_PARADO): it stands still from the start, and only
// GET /teste/relogio?avancar=MS moves it forward, so that what a minute of a person's reading means to the server (the
// turns of new sessions, the idle time) comes from the test's steps, however long the machine takes over them.
std::atomic<std::chrono::steady_clock::time_point> gRelogio{std::chrono::steady_clock::now()};

bool relogioParado()
{
    const char* parado = std::getenv("QX_TESTE_RELOGIO_PARADO");
    return parado && *parado;
}

void ajustarOpcoes(TIWServerOptions& options)
{
    if (relogioParado())
        options.relogio = [] { return gRelogio.load(); };
    if (int timeout = envInt("QX_TESTE_TIMEOUT_MS", 0); timeout > 0)
        options.sessionTimeout = std::chrono::milliseconds(timeout);
    // Many test servers share one test cluster: none opens connections ahead unless a bench asks
    // (QX_TESTE_CONEXOES_INICIAIS, below 0 for one per worker as the portal does).
    options.conexoesIniciais = envInt("QX_TESTE_CONEXOES_INICIAIS", 0);
}

} // namespace

void registrarPaginaControles();
void registrarPaginaImpressao(bool visualizadorSemBanco);
void registrarPaginasBase();
void registrarPaginasGestorTeste();
void registrarPaginaCandidatoTeste();
void registrarInstrucoesCarga();
void registrarPaginaQuestionario();
void registrarProcessosCompartilhados();

// Called by the test build's start-up after the program's own pages. QX_TESTE_PAGINA_INICIAL names another start
// page (a page of the portal) for the tests that open it.
void registrarPaginasTeste()
{
    TIWFormRegistry::Register<TPaginaTesteUm>("TPaginaTesteUm");
    TIWFormRegistry::Register<TPaginaTesteDois>("TPaginaTesteDois");
    const char* inicial = std::getenv("QX_TESTE_PAGINA_INICIAL");
    const std::string paginaInicial = inicial && *inicial ? inicial : "TPaginaTesteUm";
    registrarPaginaControles();
    registrarPaginaImpressao(paginaInicial == "TPaginaTesteImpressao");
    registrarPaginasBase();
    registrarPaginasGestorTeste();
    registrarPaginaCandidatoTeste();
    registrarInstrucoesCarga();
    registrarPaginaQuestionario();
    registrarProcessosCompartilhados();
    TIWFormRegistry::Register<TPaginaTesteAtaque>("TPaginaTesteAtaque");
    if (relogioParado())
        TIWServer::RegisterContentHandler("/teste/relogio", [](TIWApplication&, const TIWRequest& request,
                                                               TIWResponse& response) {
            const auto avancar = request.query.find("avancar");
            if (avancar == request.query.end())
                return false;
            const std::chrono::milliseconds passo(std::atoll(avancar->second.c_str()));
            for (auto agora = gRelogio.load(); !gRelogio.compare_exchange_weak(agora, agora + passo);)
            {
            }
            response.contentType = "text/plain; charset=utf-8";
            response.body = "movido";
            return true;
        });
    // An action by POST on the attack page; a GET only shows the page.
    TIWServer::RegisterContentHandler("/teste/", [](TIWApplication& app, const TIWRequest& request, TIWResponse&) {
        if (request.path != "/teste/acao")
            return false;
        if (auto* page = dynamic_cast<TPaginaTesteAtaque*>(app.ActiveForm()); page && request.method == "POST")
            page->lblTexto->Caption = "Ação executada";
        return true;
    });
    TIWServer::SetMainForm(paginaInicial);
    gAjustarOpcoesServe = ajustarOpcoes;
}
