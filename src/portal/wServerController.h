#pragma once
// The portal's server controller: the process-wide start-up (the portal context with the module registry and the
// catalogue, formats), a session data object per browser session, the connection pool started by the first session and
// the one-time build of the run-time structures that follows it, and the shut-down.
#include "IWServerController.h"
#include "wConstantes.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

class TWProgramas;
class TContextoPortal;
class TIWApplication;
class TPoolConexao;
class TUserSession;
struct TParametrosConexao;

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
    std::string HeldPage(TIWApplication& app) override;
    void ReopenPage(TIWApplication& app, const std::string& className) override;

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

// The server's process-wide start-up for a command that works on the database without serving: the controller (portal
// context and module registry) and the process pool, started on connection `p` as a server's first session starts it,
// so that the run-time structures (the catalogue with the installation's own columns) are built the same way. The
// connection goes through a connection file of its own in a private temporary folder, which is also the cache folder;
// both go, the pool's connections closed and the connection file in force before restored, when the object ends.
class TServidorSemWeb
{
public:
    explicit TServidorSemWeb(const TParametrosConexao& p);
    ~TServidorSemWeb();
    TServidorSemWeb(const TServidorSemWeb&) = delete;
    TServidorSemWeb& operator=(const TServidorSemWeb&) = delete;

    // The private folder, with the connection file that holds the password.
    const std::filesystem::path& pasta() const { return fPasta; }

private:
    void encerrar();

    std::filesystem::path fPasta;
    std::filesystem::path fArquivoAnterior;
    std::unique_ptr<TIWServerController> fController;
    TContextoPortal* fContexto = nullptr;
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
