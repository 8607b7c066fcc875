#include "wServerController.h"

#include "CustomQuery.h"
#include "IWApplication.h"
#include "IWServer.h"
#include "Log.h"
#include "QueryBuilder.h"
#include "uCompetenciaFolha.h"
#include "uCompetenciaPonto.h"
#include "uEstruturaAbstract.h"
#include "uEstruturaRH.h"
#include "uGeradorSchema.h"
#include "uInicializacao.h"
#include "uPoolConexao.h"
#include "uRegimeEmpresa.h"
#include "uSessaoDados.h"
#include "uTagsModeloEmail.h"
#include "uThreadEmailLote.h"
#include "wProgramas.h"
#include "wUserSession.h"

#include <filesystem>
#include <mutex>

std::atomic<bool> loadStructures{false};
std::unique_ptr<TWProgramas> programas;

namespace
{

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

// The pool binds connections to browser sessions by the session's short id, which stays the same across logins.
class TSessaoPoolPortal : public ISessaoPool
{
public:
    std::string sessaoAtual() override
    {
        TIWApplication* app = WebApplication();
        return app ? app->AppID() : std::string();
    }
    bool sessaoValida(const std::string& chave) override
    {
        TIWServer* server = TIWServer::Instance();
        return server && server->HasSession(chave);
    }
};

// The data layer's shared services (audit log, processing lock, competences, department mask) ask the calling
// request's session for its users and competences through this.
// A new e-mail batch leaves an audit occurrence; a failure to write it reaches the debug log through TLog.
void auditarEnvioLote(const std::string& rotina)
{
    TLog log("INC", rotina, "email_lote", "");
    log.addDetalhe("Envio de e-mails em lote", "", "Inicio de envio do lote " + rotina);
    log.gravarOcorrencias();
}

// The competence tags of e-mails show the requesting session's payroll competence (none outside a request).
TCompetenciaEmail competenciaFolhaEmail()
{
    TUserSession* sessao = UserSession();
    ICompetencia* competencia = sessao ? sessao->getCompetenciaFolha(true) : nullptr;
    return competencia ? TCompetenciaEmail{competencia->getAno(), competencia->getMes()} : TCompetenciaEmail{};
}

class TSessaoDadosPortal : public ISessaoDados
{
public:
    std::string getSiglaModuloAtual() override { return programasI ? programasI->getSiglaModuloAtual() : "RH"; }
    bool emRequisicao() override { return UserSession() != nullptr; }
    TUsuarioSessao getAtualUser() override { return usuario(sessao().getAtualUser()); }
    TUsuarioSessao getMaxLevelUser() override
    {
        TUserSession& s = sessao();
        return usuario(s.getWebUser(static_cast<TNivelAcesso>(s.getMaxLevelUser())));
    }
    ICompetencia* getCompetenciaFolha(bool criar) override { return sessao().getCompetenciaFolha(criar); }
    void setCompetenciaFolha(ICompetencia* competencia) override { sessao().setCompetenciaFolha(competencia); }
    ICompetencia* getCompetenciaPonto(bool criar) override { return sessao().getCompetenciaPonto(criar); }
    void setCompetenciaPonto(ICompetencia* competencia) override { sessao().setCompetenciaPonto(competencia); }

private:
    // Called only inside a request (the data layer asks emRequisicao first).
    static TUserSession& sessao() { return *UserSession(); }
    static TUsuarioSessao usuario(const TWebUser* u)
    {
        return u ? TUsuarioSessao{u->getLogin(), u->getNome(), u->getId()} : TUsuarioSessao{};
    }
};

TContextoCompetenciasPortal gContextoCompetencias;
TSessaoPoolPortal gSessaoPool;
TSessaoDadosPortal gSessaoDados;

} // namespace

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
    fPoolConexoes = &TPoolConexao::getInstancia(true);
    fPoolConexoes->setRotinasInicio([] { checarTipoBanco(); }, montarEstrutura);
    {
        std::lock_guard lock(wCriticalSection());
        programas = std::make_unique<TWProgramas>();
        programas->setModuloAtual("RH");
        programasI = programas.get();
        dbStruct.reset();
        dbStruct = std::make_unique<TEstruturaRH>();
    }
    setVariaveisAmbiente();
    registrarContextoCompetencias(&gContextoCompetencias);
    registrarSessaoDados(&gSessaoDados);
    TUserSession::registrarFabricasCompetencia([] { return std::make_unique<TCompetenciaFolha>(false); },
                                               [] { return std::make_unique<TCompetenciaPonto>(false); });
    setSessaoPool(&gSessaoPool);
    setAuditoriaEmailLote(auditarEnvioLote);
    setFonteCompetenciaEmail(competenciaFolhaEmail);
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

void TIWServerController::OnDestroy()
{
    // The batch e-mail thread reads the catalogue and the shared connection: it stops before they go, not at the
    // process's exit, when they may already be gone.
    finalizar();
    dbStruct.reset();
    regimeEmpresa.reset();
    programasI = nullptr;
    programas.reset();
    finalizePool();
    registrarContextoCompetencias(nullptr);
    registrarSessaoDados(nullptr);
    TUserSession::registrarFabricasCompetencia({}, {});
    setSessaoPool(nullptr);
    setAuditoriaEmailLote({});
    setFonteCompetenciaEmail({});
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
    if (!loadStructures)
        return;
    programasI = programas.get();
    if (programas)
        programas->checarModulosAtivos();

    // The catalogue in place goes first: a catalogue is built while it is the only one.
    dbStruct.reset();
    dbStruct = std::make_unique<TEstruturaRH>();
    dbStruct->montarCamposExtras();
    registrarTabelasTemporarias(*dbStruct->fEstrutura);
    carregarMascaraDepartamento();

    regimeEmpresa = std::make_unique<TRegimeEmpresa>(getRegimeEmpresa());

    // The cache folder (also the root of the users' folders): configured, or one under the system's temporary
    // folder; created one level deep when missing, a failure left for its first use to report. It holds people's
    // payslips, so a folder the portal creates is its own alone.
    TQueryBuilder builder("portal_configuracao");
    std::unique_ptr<TExADOQuery> configuracao = builder.CreateQuery(true);
    std::string cache;
    if (!configuracao->IsEmpty() && !configuracao->FieldByName("diretorioCache").IsNull())
        cache = configuracao->FieldByName("diretorioCache").AsString();
    if (cache.empty())
        cache = (std::filesystem::temp_directory_path() / "cache").string();
    if (cache.back() != '/' && cache.back() != '\\')
        cache += '/';
    std::error_code ignorado;
    if (!std::filesystem::exists(cache, ignorado) && std::filesystem::create_directory(cache, ignorado))
        std::filesystem::permissions(cache, std::filesystem::perms::owner_all, ignorado);
    if (gController)
        gController->CacheDir = cache;

    if (gController && gController->fPoolConexoes && !gController->fPoolConexoes->configurado())
        gController->fPoolConexoes->configurarPool(configuracao.get());
    loadStructures = false;
}
