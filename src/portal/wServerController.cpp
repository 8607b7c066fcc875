#include "wServerController.h"

#include "IWApplication.h"
#include "IWServer.h"
#include "uEstruturaAbstract.h"
#include "uEstruturaRH.h"
#include "wProgramas.h"
#include "wUserSession.h"

#include <filesystem>

TPortalCriticalSection wCriticalSection;
TPortalCriticalSection wDebugCriticalSection;
std::atomic<bool> loadStructures{false};
std::unique_ptr<TWProgramas> programas;

namespace
{

std::function<std::unique_ptr<IPoolPortal>()>& fabricaPool()
{
    static std::function<std::unique_ptr<IPoolPortal>()> fabrica;
    return fabrica;
}

TIWServerController* gController = nullptr;

// The query builder's history mode asks the current session for its module and competences through this.
class TContextoCompetenciasPortal : public IContextoCompetencias
{
public:
    std::string getSiglaModuloAtual() override { return programasI ? programasI->getSiglaModuloAtual() : "RH"; }
    ICompetencia* getCompetenciaFolha() override
    {
        TUserSession* sessao = UserSession();
        return sessao ? sessao->getCompetenciaFolha(false) : nullptr;
    }
    ICompetencia* getCompetenciaPonto() override
    {
        TUserSession* sessao = UserSession();
        return sessao ? sessao->getCompetenciaPonto(false) : nullptr;
    }
};

TContextoCompetenciasPortal gContextoCompetencias;

} // namespace

void registrarFabricaPool(std::function<std::unique_ptr<IPoolPortal>()> fabrica)
{
    fabricaPool() = std::move(fabrica);
}

TIWServerController::TIWServerController()
{
    loadStructures = true;
    AppName = "Quorinax";
    Description = "Quorinax - Portal RH";
    DisplayName = Description;
    CacheDir = "cache";
    MasterTemplate = "default-logged.html";
    SessionTimeout = 3;
    RestartExpiredSession = true;
    Port = 81;
    if (fabricaPool())
        fPoolConexoes = fabricaPool()();
    {
        std::lock_guard lock(wCriticalSection.fLock);
        programas = std::make_unique<TWProgramas>();
        programas->setModuloAtual("RH");
        programasI = programas.get();
        dbStruct.reset();
        dbStruct = std::make_unique<TEstruturaRH>();
    }
    setVariaveisAmbiente();
    registrarContextoCompetencias(&gContextoCompetencias);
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
        std::lock_guard lock(wCriticalSection.fLock);
        fPoolConexoes->iniciarPool(montarEstrutura);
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

void TIWServerController::OnDestroy()
{
    dbStruct.reset();
    programasI = nullptr;
    programas.reset();
    finalizePool();
    registrarContextoCompetencias(nullptr);
}

TIWApplication* TIWServerController::getWebApplication() const
{
    return WebApplication();
}

void TIWServerController::finalizePool()
{
    if (fPoolConexoes)
        fPoolConexoes->finalizePool();
    fPoolConexoes.reset();
}

void registrarServidorPortal()
{
    TIWServerControllerBase::SetServerControllerClass([] { return std::make_unique<TIWServerController>(); });
}

TIWServerController* IWServerController()
{
    return gController;
}

IPoolPortal* wPoolConexao()
{
    return gController ? gController->fPoolConexoes.get() : nullptr;
}

TUserSession* UserSession()
{
    TIWApplication* app = WebApplication();
    return app ? dynamic_cast<TUserSession*>(app->Data()) : nullptr;
}

void setVariaveisAmbiente() {}

void montarEstrutura()
{
    if (!loadStructures)
        return;
    programasI = programas.get();
    if (programas)
        programas->checarModulosAtivos();

    // The catalogue in place goes first: a catalogue is built while it is the only one.
    dbStruct.reset();
    dbStruct = std::make_unique<TEstruturaRH>();
    dbStruct->montarCamposExtras();

    IPoolPortal* pool = wPoolConexao();
    if (pool)
    {
        pool->carregarMascaraDepartamento();
        pool->carregarRegimeEmpresa();
    }

    // The cache folder (also the root of the users' folders): configured, or one under the system's temporary
    // folder; created one level deep when missing, a failure left for later use to report.
    std::optional<std::string> diretorio = pool ? pool->lerDiretorioCache() : std::nullopt;
    std::string cache =
        diretorio && !diretorio->empty() ? *diretorio : (std::filesystem::temp_directory_path() / "cache").string();
    if (cache.back() != '/' && cache.back() != '\\')
        cache += '/';
    std::error_code ignorado;
    if (!std::filesystem::exists(cache, ignorado))
        std::filesystem::create_directory(cache, ignorado);
    if (gController)
        gController->CacheDir = cache;

    if (pool && !pool->configurado())
        pool->configurarPool();
    loadStructures = false;
}
