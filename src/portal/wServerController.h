#pragma once
// The portal's server controller: the process-wide start-up (the portal context with the module registry and the
// catalogue, formats), a session data object per browser session, the connection pool started by the first session and
// the one-time build of the run-time structures that follows it, and the shut-down.
#include "IWServerController.h"
#include "wConstantes.h"

#include <atomic>
#include <memory>
#include <string>

class TWProgramas;
class TContextoPortal;
class TIWApplication;
class TPoolConexao;
class TUserSession;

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
    // The modules switched on in this installation (read again by the one-time build).
    TWProgramas& getProgramas();

    // The process's pool (the pool object lives for the process; the controller only uses it).
    TPoolConexao* fPoolConexoes = nullptr;
    // True from the controller's creation until the one-time build has run.
    std::atomic<bool> loadStructures{true};

private:
    // From the controller's creation to OnDestroy; a second controller in the process is refused.
    std::unique_ptr<TContextoPortal> fContexto;
};

// Registers the portal's controller as the framework's; the program calls it before serving.
void registrarServidorPortal();

TIWServerController* IWServerController();
// The portal session of the calling request's thread; null outside a request.
TUserSession* UserSession();
// The one-time build of the run-time structures, run by the first pool start of the process.
void montarEstrutura();
// The process's formats of dates and numbers. Every conversion in this program already uses the Brazilian ones
// (core formatting never reads the process locale), so there is nothing to set.
void setVariaveisAmbiente();
