#pragma once
// One browser session: its pages, its data object, the request it is serving and what it leaves for the page it
// sends next. The framework serialises the requests of a session and binds the session to the thread serving it, so
// WebApplication() answers the session of the calling request (null on a thread that serves none).
#include "IWAppForm.h"
#include "IWRequest.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TIWServer;

// The per-session data object that the server controller attaches to a session.
class TIWUserSessionBase
{
public:
    virtual ~TIWUserSessionBase() = default;
};

class TIWApplication
{
public:
    TIWApplication(TIWServer& server, std::string sessionId);
    ~TIWApplication();
    TIWApplication(const TIWApplication&) = delete;
    TIWApplication& operator=(const TIWApplication&) = delete;

    // A short id of the session for log lines (never the session id itself).
    const std::string& AppID() const { return fAppID; }
    const std::string& SessionID() const { return fSessionID; }
    const std::string& CSRFToken() const { return fCSRFToken; }
    // Whether a form carries this session's token; safe from any thread (a login renews the token).
    bool FormTokenIs(std::string_view token) const;
    // Gives the session a new id and a new form token (at every login); the new cookie goes with this answer.
    void RenewSessionID();
    // Ends the session once the current request is over.
    void Terminate() { fTerminated = true; }
    bool Terminated() const { return fTerminated; }
    // Who the session belongs to, as the controller names people ("" for nobody): TIWServer::EndSessionsOf ends every
    // session of one owner. Read from other sessions' threads, hence the lock.
    void SetOwner(std::string owner);
    std::string Owner() const;
    // Asked from another session's thread: the session ends at its next request, or when its current one is over.
    void RequestEnd() { fEndRequested = true; }
    bool EndRequested() const { return fEndRequested; }

    TIWUserSessionBase* Data() const { return fData.get(); }
    void SetData(std::unique_ptr<TIWUserSessionBase> data);

    // Pages.
    TIWAppForm* ActiveForm() const { return fActiveForm; }
    void SetActiveForm(TIWAppForm* form);
    // How many times a page was shown; the server compares it around an event to know whether the page changed.
    uint64_t ShowCount() const { return fShowCount; }
    TIWAppForm* FindForm(const std::string& className) const;
    TIWAppForm* CreateForm(const TIWFormClass& formClass);
    template <class T> T* CreateForm() { return static_cast<T*>(adoptForm(std::make_unique<T>(*this))); }
    void ReleaseForm(TIWAppForm* form);
    void FreeReleasedForms();
    void FreeAllForms();
    size_t FormCount() const { return fForms.size(); }

    // The pages the session showed, in the order the browser keeps them for its Back and Forward: each page's class
    // and the numbers (ShowCount) it was shown under, which the page's address carries. A login or a logout starts the
    // history anew, so that the browser's way back never leads to the pages of another login.
    enum class TLugarNoHistorico
    {
        Atual,         // the page shown now
        Outra,         // another page of the history: the browser went back or forward to it
        AntesDoInicio, // a page from before the history began (the login page, another login's pages)
        Desconhecida
    };
    TLugarNoHistorico LugarNoHistorico(uint64_t numero, size_t& indice) const;
    const std::string& ClasseNoHistorico(size_t indice) const { return fHistorico.at(indice).classe; }
    // Runs `abrir`, which shows a page: that page takes the history's place of that index, and the history's pages
    // after it stay (the browser's Forward).
    void ReabrirDoHistorico(size_t indice, const std::function<void()>& abrir);
    void IniciarHistorico();
    // A random value that changes with every new history: what the page script keeps in the browser's tab for a
    // reload of the page is bound to it, and dropped when the page it finds has another one.
    const std::string& ChaveHistorico() const { return fChaveHistorico; }

    // Script lines and alerts for the page sent next.
    void ShowMessage(const std::string& message);
    void AddToInitProc(std::string line) { fInitProc.push_back(std::move(line)); }
    std::vector<std::string> TakeInitProc();

    // The request being served (valid only while one is).
    const TIWRequest& Request() const { return *fRequest; }
    TIWResponse& Response() const { return *fResponse; }
    bool InRequest() const { return fRequest != nullptr; }
    // Counts the requests the session has served, the current one included: what a page learns once per request can
    // be kept under it.
    uint64_t RequestNumber() const { return fRequestNumber; }
    std::string BaseURL() const;
    // The address the installation configured for itself, without a trailing slash; empty when none is set. Unlike
    // BaseURL() it never comes from the request, so it is the one to put in links that leave the browser (e-mails).
    std::string ConfiguredBaseURL() const;
    bool IsHTTPS() const;
    std::string PeerAddress() const;

    // Cookies of the browser and for it; over HTTPS every cookie is marked Secure.
    std::optional<std::string> GetCookieValue(const std::string& name) const;
    void SetCookie(TIWCookie cookie);

    // Files served once by address to this session only; the address is returned. With deleteAfter the file is
    // removed once served (or when the session ends).
    std::string CacheFile(const std::string& path, const std::string& contentType, const std::string& fileName,
                          bool deleteAfter = true, bool attachment = false);
    // Makes the file of an address CacheFile handed out without deleteAfter the session's: it is removed once the
    // address is served, or when the session ends. False when the address is not one of this session's unserved ones.
    bool HandOverCachedFile(const std::string& address);
    // A new empty file in the cache folder for the caller to fill and hand to CacheFile or SendFile: owner-only,
    // created exclusively and never through a link.
    std::string NewCacheFile(const std::string& extension);
    // Sends a file to the browser as a download after this event.
    void SendFile(const std::string& path, const std::string& fileName, const std::string& contentType,
                  bool deleteAfter = true);

    TIWServer& Server() const { return fServer; }
    const std::string& ApplicationPath() const;
    const std::string& CacheDir() const;

    // Framework use: locking, binding to the request and the idle clock (the server's, TIWServer::Agora).
    std::mutex& Mutex() { return fMutex; }
    void Bind(const TIWRequest* request, TIWResponse* response);
    void Touch();
    std::chrono::steady_clock::time_point LastAccess() const;
    std::chrono::steady_clock::time_point Created() const { return fCreated; }
    // The address of the client that opened the session, as sessions are counted per address.
    const std::string& ClientAddress() const { return fClientAddress; }
    void SetClientAddress(std::string address) { fClientAddress = std::move(address); }
    bool Closed() const { return fClosed; }
    void MarkClosed() { fClosed = true; }

private:
    TIWAppForm* adoptForm(std::unique_ptr<TIWAppForm> form);

    TIWServer& fServer;
    std::string fAppID;
    std::string fSessionID;
    std::string fCSRFToken;
    // Taken by the session's own thread to renew the token, by any other to read it.
    mutable std::mutex fTokenMutex;
    bool fTerminated = false;
    bool fClosed = false;
    mutable std::mutex fOwnerMutex;
    std::string fOwner;
    std::atomic<bool> fEndRequested{false};
    std::unique_ptr<TIWUserSessionBase> fData;
    std::vector<std::unique_ptr<TIWAppForm>> fForms;
    TIWAppForm* fActiveForm = nullptr;
    uint64_t fShowCount = 0;
    struct TPaginaNoHistorico
    {
        std::string classe;
        std::vector<uint64_t> numeros;
    };
    std::vector<TPaginaNoHistorico> fHistorico;
    size_t fPosicaoHistorico = 0;
    std::optional<size_t> fReabrindo;
    std::string fChaveHistorico;
    std::vector<std::string> fInitProc;
    const TIWRequest* fRequest = nullptr;
    uint64_t fRequestNumber = 0;
    TIWResponse* fResponse = nullptr;
    std::mutex fMutex;
    std::atomic<std::chrono::steady_clock::rep> fLastAccess;
    const std::chrono::steady_clock::time_point fCreated;
    std::string fClientAddress;
};

// The session of the calling request's thread, or null.
TIWApplication* WebApplication();

// The name the page's class was registered under (TIWFormRegistry), by which the session's history and a login whose
// session is gone make the page again; its class name for a page of a class no session has made by name.
std::string NomeRegistrado(const TIWAppForm& form);

// Binds a session to the calling thread for one request.
class TIWRequestScope
{
public:
    TIWRequestScope(TIWApplication& application, const TIWRequest* request, TIWResponse* response);
    ~TIWRequestScope();
    TIWRequestScope(const TIWRequestScope&) = delete;
    TIWRequestScope& operator=(const TIWRequestScope&) = delete;

private:
    TIWApplication& fApplication;
    TIWApplication* fPrevious;
};

// Creates a page of the class in the calling request's session; the page is handed back only once its create
// handlers have run. An exception of the creation reaches the caller and the half-made page is freed.
TIWAppForm* CreateWebForm(const TIWFormClass& formClass);
TIWAppForm* CreateWebForm(const std::string& className);
template <class T> void CreateWebForm(T*& reference)
{
    reference = WebApplication()->CreateForm<T>();
}

// A random value of the given number of bytes from the operating system's generator, as lower-case hexadecimal.
std::string RandomHex(size_t bytes);
// Whether two secrets are equal, in a time that does not depend on where they differ.
bool EqualConstantTime(std::string_view a, std::string_view b);
