#include "wServerController.h"

#include "CustomQuery.h"
#include "IWApplication.h"
#include "IWPrivateFile.h"
#include "IWServer.h"
#include "QueryBuilder.h"
#include "uArquivoConexao.h"
#include "uEstruturaAbstract.h"
#include "uEstruturaRH.h"
#include "uGeradorSchema.h"
#include "uInicializacao.h"
#include "uPoolConexao.h"
#include "uRegimeEmpresa.h"
#include "uThreadEmailLote.h"
#include "wContextoPortal.h"
#include "wManutencao.h"
#include "wUserSession.h"

#include <filesystem>
#include <mutex>

namespace
{
TIWServerController* gController = nullptr;
} // namespace

TIWServerController::TIWServerController()
{
    AppName = "Quorinax";
    Description = "Quorinax - Portal RH";
    DisplayName = Description;
    CacheDir = "cache";
    MasterTemplate = "default-logged.html";
    SessionTimeout = 3;
    RestartExpiredSession = true;
    Port = 81;
    UnavailableMessage = MSG_MANUTENCAO;
    {
        std::lock_guard lock(wCriticalSection());
        fContexto = std::make_unique<TContextoPortal>();
    }
    fPoolConexoes = &TPoolConexao::getInstancia(true);
    fPoolConexoes->setRotinasInicio([] { checarTipoBanco(); }, montarEstrutura);
    setVariaveisAmbiente();
    gController = this;
}

TIWServerController::~TIWServerController()
{
    if (gController == this)
        gController = nullptr;
}

void TIWServerController::OnConfig()
{
    SessionTimeout = 3;
}

void TIWServerController::OnNewSession(TIWApplication& app)
{
    app.SetData(std::make_unique<TUserSession>());
    if (fPoolConexoes && !fPoolConexoes->iniciado())
    {
        // The pool checks its count again under the lock: a session that started it meanwhile leaves nothing to do,
        // and without the connection file it stays unstarted.
        std::lock_guard lock(wCriticalSection());
        fPoolConexoes->iniciarPool();
    }
}

void TIWServerController::OnSessionRestarted(TIWApplication& app)
{
    try
    {
        if (auto* sessao = dynamic_cast<TUserSession*>(app.Data()))
        {
            sessao->addParametro("redirPortalShortcuts", "userLogging", false);
            sessao->addParametro("redirPortalShortcuts", "userLogged", false);
            sessao->addParametro("redirPortalShortcuts", "symbolicPathURL", std::string());
        }
    }
    catch (const std::exception& e)
    {
        // A restart must never fail the request that brought the browser back.
        TIWServer::Log(std::string("erro ao reiniciar a sessão: ") + e.what());
    }
}

void TIWServerController::OnCloseSession(TIWApplication& app)
{
    app.SetData(nullptr);
}

// A login whose password must be changed first keeps its session on the change page until the password is changed or
// the person leaves: no other page, shortcut or file of the session opens meanwhile.
std::string TIWServerController::HeldPage(TIWApplication& app)
{
    const auto* sessao = dynamic_cast<TUserSession*>(app.Data());
    const TWebUser* colaborador = sessao ? sessao->getWebUser(aColaborador) : nullptr;
    return colaborador && colaborador->GetMudarSenha() ? "TWebAlterarSenhaNaoLogado" : std::string();
}

// A detail page is opened by a page that hands it what it shows (a list's row, a printed file) and registers itself
// as the detail's return page: the browser's way back to a detail opens its return page, as its "Voltar" does.
void TIWServerController::ReopenPage(TIWApplication& app, const std::string& className)
{
    const auto* sessao = dynamic_cast<TUserSession*>(app.Data());
    const TIWFormClass* retorno = sessao ? sessao->getParentLevel(className) : nullptr;
    TIWServerControllerBase::ReopenPage(app, retorno ? retorno->name : className);
}

void TIWServerController::OnDestroy()
{
    // The batch e-mail thread reads the catalogue and the shared connection: it stops before they go, not at the
    // process's exit, when they may already be gone.
    finalizar();
    finalizePool();
    fContexto.reset();
}

TWProgramas& TIWServerController::getProgramas()
{
    return fContexto->getProgramas();
}

TIWApplication* TIWServerController::getWebApplication() const
{
    return WebApplication();
}

void TIWServerController::finalizePool()
{
    if (fPoolConexoes)
        fPoolConexoes->setRotinasInicio({}, {});
    fPoolConexoes = nullptr;
}

void registrarServidorPortal()
{
    TIWServerControllerBase::SetServerControllerClass([] { return std::make_unique<TIWServerController>(); });
}

TIWServerController* IWServerController()
{
    return gController;
}

TUserSession* UserSession()
{
    TIWApplication* app = WebApplication();
    return app ? dynamic_cast<TUserSession*>(app->Data()) : nullptr;
}

void setVariaveisAmbiente() {}

void montarEstrutura()
{
    TIWServerController* controller = gController;
    if (!controller || !controller->loadStructures)
        return;
    controller->getProgramas().checarModulosAtivos();

    // The catalogue in place goes first: a catalogue is built while it is the only one.
    dbStruct.reset();
    dbStruct = std::make_unique<TEstruturaRH>();
    dbStruct->montarCamposExtras();
    registrarTabelasTemporarias(*dbStruct->fEstrutura);
    carregarMascaraDepartamento();

    regimeEmpresa = std::make_unique<TRegimeEmpresa>(getRegimeEmpresa());

    // The cache folder (also the root of the users' folders) holds people's payslips: the configured one must be the
    // portal's user's alone (created so when missing; the portal refuses to start on any other), and without one
    // the server's own private folder stays.
    TQueryBuilder builder("portal_configuracao");
    std::unique_ptr<TExADOQuery> configuracao = builder.CreateQuery(true);
    std::string cache;
    if (!configuracao->IsEmpty() && !configuracao->FieldByName("diretorioCache").IsNull())
        cache = configuracao->FieldByName("diretorioCache").AsString();
    if (!cache.empty())
    {
        if (cache.back() != '/')
            cache += '/';
        EnsurePrivateFolder(cache);
        controller->CacheDir = cache;
    }
    else if (controller->CacheDir.empty() || std::filesystem::path(controller->CacheDir).is_relative())
        controller->CacheDir = NewPrivateTempFolder("quorinax-cache-") + "/";

    if (controller->fPoolConexoes && !controller->fPoolConexoes->configurado())
        controller->fPoolConexoes->configurarPool(configuracao.get());
    controller->loadStructures = false;
}

TServidorSemWeb::TServidorSemWeb(const TParametrosConexao& p)
    : fPasta(NewPrivateTempFolder("quorinax-comando-")), fArquivoAnterior(CONNECTION_FILE())
{
    try
    {
        gravarArquivoConexao(fPasta / "WebConfig.ini", p);
        setConnectionFile(fPasta / "WebConfig.ini");
        fController = std::make_unique<TIWServerController>();
        fController->OnConfig();
        // The pool lends only to sessions: this thread is the command's.
        fContexto = dynamic_cast<TContextoPortal*>(&contextoPortal());
        if (fContexto)
            fContexto->setSessaoComando("comando-" + RandomHex(8));
        // Absolute, so the start-up keeps it instead of making a folder of its own that nobody would remove.
        fController->CacheDir = fPasta.string() + "/";
        fController->fPoolConexoes->iniciarPool();
        if (!fController->fPoolConexoes->conectado())
            throw EPoolConexao("Não foi possível conectar ao banco de dados.");
    }
    catch (...)
    {
        encerrar();
        throw;
    }
}

TServidorSemWeb::~TServidorSemWeb()
{
    encerrar();
}

void TServidorSemWeb::encerrar()
{
    if (fController)
    {
        if (fContexto)
            fContexto->setSessaoComando("");
        fContexto = nullptr;
        fController->OnDestroy();
        fController.reset();
        try
        {
            // A pool of no one's: the old one's connections close now, while their server is still there.
            TPoolConexao::getInstancia(true);
        }
        catch (const std::exception&)
        {
            // A lease still out keeps the old pool; its connections close when the process ends.
        }
    }
    setConnectionFile(fArquivoAnterior);
    std::error_code ignorado;
    std::filesystem::remove_all(fPasta, ignorado);
}
