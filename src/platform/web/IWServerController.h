#pragma once
// The process's server controller: its settings and the hooks the framework calls at start, for each session and at
// stop. The portal registers its own subclass; exactly one exists while the server runs.
#include <functional>
#include <memory>
#include <string>

class TIWApplication;

class TIWServerControllerBase
{
public:
    TIWServerControllerBase() = default;
    virtual ~TIWServerControllerBase() = default;
    TIWServerControllerBase(const TIWServerControllerBase&) = delete;
    TIWServerControllerBase& operator=(const TIWServerControllerBase&) = delete;

    std::string AppName;
    std::string Description;
    std::string DisplayName;
    std::string CacheDir;
    std::string MasterTemplate;
    // Minutes without a request after which a session ends.
    int SessionTimeout = 3;
    // A browser coming back with an ended session gets a new one (and OnSessionRestarted) instead of an error.
    bool RestartExpiredSession = true;
    int Port = 80;

    // Once, after the controller is created and before the first request.
    virtual void OnConfig() {}
    // On the worker thread of a new session's first request, with the session bound to the thread.
    virtual void OnNewSession(TIWApplication&) {}
    // After OnNewSession, when the browser came back with a session that had ended.
    virtual void OnSessionRestarted(TIWApplication&) {}
    // When the session ends (idle timeout, Terminate, server stop), with the session bound to the thread.
    virtual void OnCloseSession(TIWApplication&) {}
    // Before the controller is destroyed at stop.
    virtual void OnDestroy() {}
    // The class of the page a session is held on, with the session bound to the thread; empty leaves it free. A held
    // session gets that page for every page, event, handler address and one-time file it asks for, and only that
    // page's own events run.
    virtual std::string HeldPage(TIWApplication&) { return {}; }
    // Opens again a page of the session's history, which the browser's Back or Forward went to, with the session
    // bound to the thread: by default a new page of its class, shown. A controller may show another page in its
    // place (one that cannot be made again from its class alone); an exception leaves the session on its page.
    virtual void ReopenPage(TIWApplication& app, const std::string& className);

    // What every user reads, with status 503, when a request fails because the portal cannot serve at all (an error
    // marked EIndisponivel); the error's own text goes to the log.
    std::string UnavailableMessage = "O portal está indisponível no momento. Tente acessá-lo mais tarde.";
    // What a browser reads on the page it is sent to when it posted an event of a session that has ended.
    std::string EndedSessionMessage = "Sua sessão expirou. Entre novamente para continuar.";

    // The class the framework creates as the process's controller (the base class when none is registered).
    static void SetServerControllerClass(std::function<std::unique_ptr<TIWServerControllerBase>()> factory);
    static std::unique_ptr<TIWServerControllerBase> CreateInstance();
};
