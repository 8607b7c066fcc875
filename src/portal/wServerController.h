#pragma once
// The portal's server controller: the process-wide start-up (module registry, catalogue, formats), a session data
// object per browser session, the connection pool started by the first session and the one-time build of the run-time
// structures that follows it, and the shut-down.
#include "IWServerController.h"
#include "wConstantes.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class TIWApplication;
class TUserSession;
class TWProgramas;

// The connection pool as the portal's start-up uses it. The data layer registers a factory of it; without one the pool
// never starts (as with a missing connection file).
class IPoolPortal
{
public:
    virtual ~IPoolPortal() = default;
    // Whether the minimum number of connections is open.
    virtual bool iniciado() = 0;
    // Opens the minimum number of connections (nothing when the connection file is missing or another session
    // already did) and, right after, runs aoIniciar (the one-time build) while still starting. Failures raise the
    // pool-start error whose message the page shows.
    virtual void iniciarPool(const std::function<void()>& aoIniciar) = 0;
    virtual bool conectado() = 0;
    virtual bool configurado() = 0;
    // Takes the pool limits from portal_configuracao.
    virtual void configurarPool() = 0;
    // Rolls back what is open and closes every connection.
    virtual void finalizePool() = 0;
    // The one-time build's reads: portal_configuracao.diretorioCache (none when null or without a row), the
    // department code mask and the company regime.
    virtual std::optional<std::string> lerDiretorioCache() = 0;
    virtual void carregarMascaraDepartamento() = 0;
    virtual void carregarRegimeEmpresa() = 0;
};
void registrarFabricaPool(std::function<std::unique_ptr<IPoolPortal>()> fabrica);

// A lock kept on cache lines of its own.
struct alignas(128) TPortalCriticalSection
{
    std::mutex fLock;
};
// The pool lock and the debug-log lock.
extern TPortalCriticalSection wCriticalSection;
extern TPortalCriticalSection wDebugCriticalSection;

// True from the controller's creation until the one-time build has run.
extern std::atomic<bool> loadStructures;
// The process's module registry (seen by callers through programasI).
extern std::unique_ptr<TWProgramas> programas;

class TIWServerController : public TIWServerControllerBase
{
public:
    TIWServerController();
    ~TIWServerController() override;

    void OnConfig() override;
    void OnNewSession(TIWApplication& app) override;
    void OnSessionRestarted(TIWApplication& app) override;
    void OnCloseSession(TIWApplication& app) override;
    void OnDestroy() override;

    TIWApplication* getWebApplication() const;
    void finalizePool();

    std::unique_ptr<IPoolPortal> fPoolConexoes;
};

// Registers the portal's controller as the framework's; the program calls it before serving.
void registrarServidorPortal();

TIWServerController* IWServerController();
IPoolPortal* wPoolConexao();
// The portal session of the calling request's thread; null outside a request.
TUserSession* UserSession();
// The one-time build of the run-time structures, run by the first pool start of the process.
void montarEstrutura();
// The process's formats of dates and numbers. Every conversion in this program already uses the Brazilian ones
// (core formatting never reads the process locale), so there is nothing to set.
void setVariaveisAmbiente();
