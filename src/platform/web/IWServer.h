#pragma once
// The framework's server: it turns requests into page events on the sessions, serves static and one-time files and
// the content handlers, and ends idle sessions. The three entry functions below are all the listener calls.
#include "IWApplication.h"
#include "IWRequest.h"
#include "IWServerController.h"
#include "Sala.h"
#include "VagasContadas.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct TIWServerOptions
{
    // Served under "/files/"; its "templates" folder holds the templates.
    std::string filesDir;
    // The portal's address as configured (scheme, host, port); empty to take each request's own host.
    std::string baseURL;
    // The folder of the configuration file; the controller's cache directory defaults under the system's temporary
    // directory.
    std::string applicationPath;
    // When set, replaces the controller's session timeout (tests use a short one).
    std::chrono::milliseconds sessionTimeout{0};
    int workers = 32;
    // Database connections the portal opens in the background as it starts listening, so that the first burst of
    // requests does not open them (never past the pool's limit); below 0, one per worker.
    int conexoesIniciais = -1;
    // How long a client has, from connecting, to send the whole head of a request.
    std::chrono::milliseconds requestHeadTimeout{10000};
    // A body being read, and an answer being sent, must move at this average rate (bytes per second) once this grace
    // has passed, or are cut: the grace and rate of the common web servers' request timeouts. A client that trickles a
    // body, or reads an answer a few bytes at a time, is cut; one on the slowest usable network never. Tests use a
    // short grace and a high rate.
    std::chrono::milliseconds transferGrace{20000};
    size_t transferRate = 500;
    // The largest file a page accepts in one upload, and how many requests carrying files may be served at once, in
    // all and from one client address: a place is held from the first file's bytes until the request is answered, so
    // that the work done on the file (a photo's conversion) counts too. A page sends one file at a time, so a session
    // holds one place; the second place of an address leaves room for another person behind it.
    size_t maxUpload = 16 * 1024 * 1024;
    size_t maxConcurrentUploads = 8;
    size_t maxUploadsPerAddress = 2;
    size_t maxUploadsPerSession = 1;
    // Sessions open at once, logged in or not: a browser beyond them gets a session only when one nobody has logged in
    // to gives its place. The total leaves room for 5,000 people logged in at once beside the
    // sessions still on a login page (an idle session on a home page holds a few tens of KiB: bench/session_memory.mjs).
    size_t maxSessions = 10000;
    // Of those, the sessions nobody has logged in to, used or not, in all and from one client address: a new browser
    // that finds them full takes the place of the oldest of the address holding the most, and an address at its share
    // gives up its own oldest (Sala.h): a person's only session, on the entry page, a login page or a wizard's first
    // step, is never taken while others hold many. An office behind one address has room for a thousand people on its
    // login pages at once.
    size_t maxAnonymousSessions = 2000;
    size_t maxAnonymousSessionsPerAddress = 1000;
    // Logged-in sessions of one login (a person's browsers and tabs): a login past them ends that person's oldest.
    size_t maxSessionsPerLogin = 256;
    // New sessions one client address may open: this many at once, then newSessionsPerSecondPerAddress a second (a
    // bucket refilled at that rate). A person opens one now and then; an office behind one address, a thousand people
    // arriving within a minute; a flood of first visits from a few addresses is slowed to that pace.
    size_t newSessionsBurstPerAddress = 256;
    double newSessionsPerSecondPerAddress = 20;
    // A session ends this long after it began, however busy it is kept.
    std::chrono::milliseconds sessionLifetime = std::chrono::hours(12);
    // The clock the sessions' times are read on: when a session was opened and last used, and the turns of new
    // sessions. Tests move it forward instead of waiting.
    std::function<std::chrono::steady_clock::time_point()> relogio = [] { return std::chrono::steady_clock::now(); };
};

// A handler of the requests under a path prefix ("/colab/"...). It runs inside the request's session (created when
// the browser has none) and answers true when it handled the request; leaving the answer empty shows the session's
// active page. A GET only opens pages (anyone can make a browser send one); what changes data comes as a page event
// or as a POST, which reaches the handler only with the session's form token. A HEAD runs no handler.
using TIWContentHandler = std::function<bool(TIWApplication& app, const TIWRequest& request, TIWResponse& response)>;

// The upload place of a request carrying files: one among its address's and, when counted per session, one among its
// session's.
struct TIWUploadPlace
{
    TVagasContadas::TVaga address;
    TVagasContadas::TVaga session;
    explicit operator bool() const { return static_cast<bool>(address); }
};

class TIWServer
{
public:
    TIWServer(TIWServerOptions options, std::unique_ptr<TIWServerControllerBase> controller);
    ~TIWServer();
    TIWServer(const TIWServer&) = delete;
    TIWServer& operator=(const TIWServer&) = delete;

    static TIWServer* Instance();

    void Process(const TIWRequest& request, TIWResponse& response);
    // Ends every session and stops the idle sweep.
    void Stop();

    const TIWServerOptions& Options() const { return fOptions; }
    TIWServerControllerBase& Controller() const { return *fController; }
    const std::string& MasterTemplate() const { return fController->MasterTemplate; }
    const std::string& CacheDir() const { return fController->CacheDir; }
    // The server's private folder where uploaded files are received.
    const std::string& UploadDir() const { return fUploadDir; }
    // The session (its AppID) whose form token the request shows: the session of its cookie, open, and the token of
    // the session's pages; empty when there is none. A place is only given to a request that shows one.
    std::string FormSession(const TIWRequest& request, std::string_view token);
    // A request about to receive files takes one of the upload places, held until the place ends: one of all, one of
    // its address's and, given its session, one of the session's; none (false) when any of them is taken.
    TIWUploadPlace BeginUpload(const std::string& address, const std::string& session = {});
    std::chrono::milliseconds SessionTimeout() const;
    // Now, on the sessions' clock (TIWServerOptions::relogio).
    std::chrono::steady_clock::time_point Agora() const { return fOptions.relogio(); }
    // A key of the person a session belongs to (TIWApplication::Owner), the same for every session of that owner while
    // the process runs and telling nothing of who he is: the pages carry it, and the page script keeps what was typed
    // under a session that ended for the same login. Empty for nobody.
    std::string LoginKey(const std::string& owner);
    size_t SessionCount() const;
    // Whether a session with that short id (AppID) is open.
    bool HasSession(const std::string& appId) const;
    // Ends every session of the owner (TIWApplication::SetOwner) but `except`: at once when idle, otherwise once its
    // current request is over. A later request of an ended session starts a new one.
    void EndSessionsOf(const std::string& owner, const TIWApplication* except);

    // Registered before the server starts.
    static void RegisterContentHandler(const std::string& pathPrefix, TIWContentHandler handler);
    static void SetMainForm(const std::string& className);
    // The class name of the page every new session opens first; empty when none was set.
    static std::string MainForm();
    // Where log lines go (standard error unless set).
    static void SetLogger(std::function<void(const std::string&)> logger);
    static void Log(const std::string& line);
    // What the user may read of an error, logged under the context given ("erro na sessão ..."). An error the system
    // raised for the user keeps its message; any other (the database's, a library's, or one that repeats their text)
    // gives a fixed message with an incident code, and only the log line, under the same code, holds its text.
    static std::string UserErrorMessage(const std::exception& e, const std::string& context);

    // Session use.
    TIWCookie SessionCookie(const std::string& sessionId) const;
    // At a login: the session takes its new id, leaves the sessions nobody has logged in to and counts among its
    // owner's (TIWApplication::Owner, itself alone when it has none), whose oldest ends past maxSessionsPerLogin.
    void RenameSession(const std::string& oldId, const std::string& newId);
    std::string AddCachedFile(TIWApplication& app, const std::string& path, const std::string& contentType,
                              const std::string& fileName, bool deleteAfter, bool attachment);
    bool HandOverCachedFile(const TIWApplication& app, const std::string& address);

private:
    struct CachedFile
    {
        const TIWApplication* owner;
        std::string path;
        std::string contentType;
        std::string fileName;
        bool deleteAfter;
        bool attachment;
    };

    struct LockedSession
    {
        std::shared_ptr<TIWApplication> app;
        std::unique_lock<std::mutex> lock;
    };

    // The open session of the request's cookie, not idle past its timeout; null when there is none.
    std::shared_ptr<TIWApplication> findSession(const TIWRequest& request);
    bool sessionIdle(const TIWApplication& app, std::chrono::steady_clock::time_point now) const;
    // The request's session with its lock taken, or none when the session ended, outlived its lifetime or changed
    // its id while the request waited for it.
    LockedSession lockSession(const TIWRequest& request);
    bool sessionOutlived(const TIWApplication& app, std::chrono::steady_clock::time_point now) const;
    // A new session, its lock taken, or none when there is no room for it.
    LockedSession newSession(const TIWRequest& request, TIWResponse& response);
    // Under fSessionsMutex: the session, when it is idle, taken out of the server and the rooms with its lock held, for
    // finishSession to end once the sessions' lock is let go; none when it is busy with a request.
    LockedSession takeIdle(TIWApplication& app);
    // Under fSessionsMutex: the session leaves the server and the rooms and counts as closed.
    void detachSession(TIWApplication& app);
    // What ends with a session detached: its pages, its data and its one-time files.
    void finishSession(const std::shared_ptr<TIWApplication>& app);
    // Ends the sessions at once when idle, otherwise once their current request is over.
    void endSessions(const std::vector<std::shared_ptr<TIWApplication>>& sessions);
    // Under fSessionsMutex: whether the address may open a session now, taking its turn when it may.
    bool takeNewSessionTurn(const std::string& key, std::chrono::steady_clock::time_point now);
    // The click of a login page's login control posted without a live session: a new session on a new login page,
    // the page's controls as the browser had them, or none when the post is not such a click from the portal's own
    // page.
    LockedSession loginWithoutSession(const TIWRequest& request, TIWResponse& response);
    // The answer to an event of a session that has ended: the page, which tells a browser that had a session why.
    void answerEndedSession(const TIWRequest& request, TIWResponse& response);
    void closeSession(const std::shared_ptr<TIWApplication>& app);
    void sweep();

    void servePage(TIWApplication& app, const TIWRequest& request, TIWResponse& response);
    // Asks the page whether the event may run; a refused one is answered with the reason and, when the login is
    // gone, the start page.
    bool refuseEvent(TIWApplication& app, TIWAppForm& form);
    // With `newPage`, the page was made for this event (a login without a session): the page's number posted is
    // another session's.
    void serveEvent(TIWApplication& app, const TIWRequest& request, TIWResponse& response, bool newPage = false);
    void startSession(TIWApplication& app, const TIWRequest& request);
    void followHistory(TIWApplication& app, const TIWRequest& request);
    void serveHandler(TIWApplication& app, bool isNew, const TIWContentHandler& handler, const TIWRequest& request,
                      TIWResponse& response);
    bool checkToken(TIWApplication& app, const TIWRequest& request, TIWResponse& response);
    void serveStatic(const TIWRequest& request, const std::string& relative, TIWResponse& response);
    void serveCachedFile(const TIWRequest& request, TIWResponse& response);
    void answerPage(TIWApplication& app, TIWResponse& response);
    void answerError(TIWResponse& response, const std::string& message, int status = 200);
    // The answer to a request that failed with an error (null: not a std::exception), in the form the request asked
    // for.
    void answerFailure(const TIWRequest& request, TIWResponse& response, const std::exception* e,
                       const std::string& context);
    void finishRequest(const std::shared_ptr<TIWApplication>& app);

    TIWServerOptions fOptions;
    std::unique_ptr<TIWServerControllerBase> fController;

    mutable std::mutex fSessionsMutex;
    std::map<std::string, std::shared_ptr<TIWApplication>> fSessions;
    // The sessions nobody has logged in to, by client address, and the logged-in ones, by login: each a room of the
    // one admission rule (Sala.h). A session enters the first as it opens, and leaves it only for the second, by a
    // login, or by its end.
    TSala<TIWApplication*> fAnonymous;
    TSala<TIWApplication*> fLoggedIn;
    // The turns of each address to open a session (see newSessionsPerSecondPerAddress), by ChaveDoEndereco: the turns
    // left and when they were counted. An address whose bucket is full again is forgotten by the sweep.
    struct NewSessionTurns
    {
        double left;
        std::chrono::steady_clock::time_point counted;
    };
    std::map<std::string, NewSessionTurns> fNewSessionTurns;
    std::mutex fLoginKeysMutex;
    std::map<std::string, std::string> fLoginKeys;

    std::string fOwnCacheDir;
    std::string fUploadDir;
    TVagasContadas fUploadPlaces;
    TVagasContadas fSessionUploadPlaces;

    std::mutex fCacheMutex;
    std::map<std::string, CachedFile> fCachedFiles;

    std::mutex fSweepMutex;
    std::condition_variable fSweepWake;
    bool fStopping = false;
    std::thread fSweeper;
};

// The framework's entry functions: start (controller, sessions and the sweep), one request, stop (ends the sessions
// and frees the controller).
bool GetExtensionVersion(const TIWServerOptions& options);
void HttpExtensionProc(const TIWRequest& request, TIWResponse& response);
void TerminateExtension();

// Adds the headers every answer carries.
void AddSecurityHeaders(TIWResponse& response);
