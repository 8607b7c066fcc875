#include "IWServer.h"

#include "IWControls.h"
#include "IWMessage.h"
#include "IWPrivateFile.h"
#include "IWProxies.h"
#include "IWStaticFile.h"
#include "IWTemplateFill.h"
#include "IWTemplateProcessor.h"
#include "IWWrittenControls.h"
#include "Texto.h"
#include "uExceptions.h"
#include "uIndisponivel.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

namespace
{

const char* const kSessionCookie = "QXSID";
const char* const kCachePrefix = "/qx/cache/";

// What the program registers before the server starts, often from static initialisers of other files: kept in a
// function-local object so that it exists before any of them runs.
struct Registrations
{
    std::mutex mutex;
    std::vector<std::pair<std::string, TIWContentHandler>> contentHandlers;
    std::string mainForm;
    std::function<std::unique_ptr<TIWServerControllerBase>()> controllerFactory;
    std::mutex logMutex;
    std::function<void(const std::string&)> logger;
};

Registrations& registrations()
{
    static Registrations r;
    return r;
}

std::unique_ptr<TIWServer> gServer;
TIWServer* gInstance = nullptr;

std::optional<std::string> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::string mimeType(const std::filesystem::path& path)
{
    static const std::map<std::string, std::string> types{
        {".html", "text/html; charset=utf-8"},
        {".htm", "text/html; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".json", "application/json"},
        {".map", "application/json"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},
        {".bmp", "image/bmp"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".woff", "font/woff"},
        {".woff2", "font/woff2"},
        {".ttf", "font/ttf"},
        {".otf", "font/otf"},
        {".eot", "application/vnd.ms-fontobject"},
        {".pdf", "application/pdf"},
        {".txt", "text/plain; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".ftl", "text/plain; charset=utf-8"},
    };
    auto it = types.find(LowerCase(path.extension().string()));
    return it == types.end() ? "application/octet-stream" : it->second;
}

// A file name fit for a Content-Disposition header: the plain form without quotes or line breaks, and the exact
// name percent-encoded.
std::string contentDisposition(bool attachment, const std::string& fileName)
{
    std::string plain;
    std::string encoded;
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : fileName)
    {
        plain += (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) ? '_' : static_cast<char>(c);
        if (isalnum(c) || c == '.' || c == '-' || c == '_')
            encoded += static_cast<char>(c);
        else
        {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 15];
        }
    }
    return std::string(attachment ? "attachment" : "inline") + "; filename=\"" + plain + "\"; filename*=UTF-8''" +
           encoded;
}

std::string errorPage(const std::string& message)
{
    return "<!DOCTYPE html>\n<html lang=\"pt-br\">\n<head>\n<meta charset=\"utf-8\">\n<title>Erro</title>\n"
           "<link rel=\"stylesheet\" href=\"/files/vendor/bootstrap/css/bootstrap.min.css\">\n</head>\n<body>\n"
           "<div class=\"container\" style=\"margin-top: 40px\">\n<div class=\"alert alert-danger\" id=\"qx-erro\">" +
           HTMLEncode(message) +
           "</div>\n<a class=\"btn btn-primary\" href=\"/\">Voltar</a>\n</div>\n</body>\n</html>\n";
}

// The log's account of an error: its message and, when it wraps another, the inner message it does not already repeat.
std::string errorDetail(const std::exception& e)
{
    std::string detail = e.what();
    if (const auto* base = dynamic_cast<const EBaseException*>(&e))
        if (!base->originalMessage().empty() && detail.find(base->originalMessage()) == std::string::npos)
            detail += " [" + base->originalMessage() + "]";
    return detail;
}

// Logs the detail of an error not meant for the user under a new incident code and gives the user's message. The
// code is random rather than counted so that it stays unique across restarts of the portal.
std::string incident(const std::string& context, const std::string& detail)
{
    const std::string code = UpperCase(RandomHex(4));
    TIWServer::Log(context + " [incidente " + code + "]: " + detail);
    return "Ocorreu um erro inesperado no sistema. Informe ao suporte o incidente " + code + ".";
}

void redirectToPage(const TIWRequest& request, TIWResponse& response, const std::string& page = "/")
{
    if (request.IsHtmx())
    {
        response.status = 200;
        response.SetHeader("HX-Redirect", page);
        response.body.clear();
    }
    else
        response.Redirect(page);
}

// The page a browser is sent to after an event of a session that has ended: it tells why.
const char* const kEndedSessionPage = "/?sessao=encerrada";

// Whether the browser says the request comes from a page of the portal's own origin: the Fetch Metadata header of
// today's browsers, or else the Origin header naming the host the request was sent to. A page of another site can set
// neither.
bool fromOwnOrigin(const TIWRequest& request)
{
    if (const std::string site = request.Header("sec-fetch-site"); !site.empty())
        return site == "same-origin";
    const std::string origin = request.Header("origin");
    const std::string host = request.Header("host");
    const size_t scheme = origin.find("://");
    return !host.empty() && scheme != std::string::npos && SameText(origin.substr(scheme + 3), host);
}

// Whether the event was made on a page the session has left: the page's number among those shown is posted with every
// event. The keep-alive timer of a page left open in a background tab still counts as the session's activity.
bool paginaDeixada(const TIWApplication& app, const TIWRequestValues& values)
{
    const auto pagina = values.Value("qx_pagina");
    return pagina && values.Value("qx_event").value_or("") != "timer" && *pagina != std::to_string(app.ShowCount());
}

TIWEventKind eventKind(const std::string& name, bool& known)
{
    known = true;
    if (name == "click")
        return TIWEventKind::Click;
    if (name == "change")
        return TIWEventKind::Change;
    if (name == "timer")
        return TIWEventKind::Timer;
    if (name == "keypress")
        return TIWEventKind::KeyPress;
    known = false;
    return TIWEventKind::Click;
}

// The class of the page a session starts on; null while none is registered.
const TIWFormClass* mainFormClass()
{
    const std::string mainForm = TIWServer::MainForm();
    return mainForm.empty() ? nullptr : TIWFormRegistry::Find(mainForm);
}

// A session the controller holds on a page: when it shows another one, the held page is shown instead (created when
// the session has none of its class). True while the session is held.
bool holdOnPage(TIWServerControllerBase& controller, TIWApplication& app)
{
    const std::string held = controller.HeldPage(app);
    if (held.empty())
        return false;
    const TIWAppForm* active = app.ActiveForm();
    if (active && !active->Released() && active->ClassName() == held)
        return true;
    if (TIWAppForm* kept = app.FindForm(held))
        kept->Show();
    else if (const TIWFormClass* formClass = TIWFormRegistry::Find(held))
        app.CreateForm(*formClass)->Show();
    else
        throw EBaseException("A página " + held + " não está registrada.", TOrigemMensagem::omExterna);
    return true;
}

} // namespace

void TIWServerControllerBase::SetServerControllerClass(
    std::function<std::unique_ptr<TIWServerControllerBase>()> factory)
{
    std::lock_guard lock(registrations().mutex);
    registrations().controllerFactory = std::move(factory);
}

void TIWServerControllerBase::ReopenPage(TIWApplication& app, const std::string& className)
{
    const TIWFormClass* formClass = TIWFormRegistry::Find(className);
    if (!formClass)
        return;
    TIWAppForm* anterior = app.ActiveForm();
    app.CreateForm(*formClass)->Show();
    if (anterior && anterior != app.ActiveForm() && !anterior->Released())
        anterior->Release();
}

std::unique_ptr<TIWServerControllerBase> TIWServerControllerBase::CreateInstance()
{
    std::function<std::unique_ptr<TIWServerControllerBase>()> factory;
    {
        std::lock_guard lock(registrations().mutex);
        factory = registrations().controllerFactory;
    }
    return factory ? factory() : std::make_unique<TIWServerControllerBase>();
}

void AddSecurityHeaders(TIWResponse& response)
{
    response.SetHeader("X-Content-Type-Options", "nosniff");
    response.SetHeader("X-Frame-Options", "SAMEORIGIN");
    response.SetHeader("Referrer-Policy", "same-origin");
}

TIWServer::TIWServer(TIWServerOptions options, std::unique_ptr<TIWServerControllerBase> controller)
    : fOptions(std::move(options)), fController(std::move(controller)),
      fAnonymous({.total = fOptions.maxAnonymousSessions,
                  .porCliente = fOptions.maxAnonymousSessionsPerAddress,
                  .proprioCede = true}),
      fLoggedIn({.porCliente = fOptions.maxSessionsPerLogin, .proprioCede = true}),
      fUploadPlaces(fOptions.maxUploadsPerAddress, fOptions.maxConcurrentUploads),
      fSessionUploadPlaces(fOptions.maxUploadsPerSession)
{
    TIWTemplateStore::SetDirectory(fOptions.filesDir + "/templates");
    // Without a folder of its own (the controller's design-time "cache" is relative) the server makes a private new
    // one: a fixed name under the shared temporary folder could be made first by another user.
    if (fController->CacheDir.empty() || std::filesystem::path(fController->CacheDir).is_relative())
    {
        fOwnCacheDir = NewPrivateTempFolder("quorinax-cache-");
        fController->CacheDir = fOwnCacheDir + "/";
    }
    fUploadDir = NewPrivateTempFolder("quorinax-envios-");
    gInstance = this;
    fSweeper = std::thread([this] { sweep(); });
}

TIWServer::~TIWServer()
{
    Stop();
    std::error_code ignored;
    std::filesystem::remove_all(fUploadDir, ignored);
    if (!fOwnCacheDir.empty())
        std::filesystem::remove_all(fOwnCacheDir, ignored);
    if (gInstance == this)
        gInstance = nullptr;
}

TIWServer* TIWServer::Instance()
{
    return gInstance;
}

std::chrono::milliseconds TIWServer::SessionTimeout() const
{
    if (fOptions.sessionTimeout.count() > 0)
        return fOptions.sessionTimeout;
    return std::chrono::minutes(std::max(1, fController->SessionTimeout));
}

std::string TIWServer::LoginKey(const std::string& owner)
{
    if (owner.empty())
        return {};
    std::lock_guard lock(fLoginKeysMutex);
    auto [it, novo] = fLoginKeys.try_emplace(owner);
    if (novo)
        it->second = RandomHex(8);
    return it->second;
}

size_t TIWServer::SessionCount() const
{
    std::lock_guard lock(fSessionsMutex);
    return fSessions.size();
}

bool TIWServer::HasSession(const std::string& appId) const
{
    std::lock_guard lock(fSessionsMutex);
    for (const auto& [id, app] : fSessions)
        if (app->AppID() == appId)
            return true;
    return false;
}

void TIWServer::EndSessionsOf(const std::string& owner, const TIWApplication* except)
{
    if (owner.empty())
        return;
    std::vector<std::shared_ptr<TIWApplication>> sessions;
    {
        std::lock_guard lock(fSessionsMutex);
        for (const auto& [id, app] : fSessions)
            if (app.get() != except && app->Owner() == owner)
                sessions.push_back(app);
    }
    endSessions(sessions);
}

void TIWServer::endSessions(const std::vector<std::shared_ptr<TIWApplication>>& sessions)
{
    for (const auto& app : sessions)
    {
        app->RequestEnd();
        // A session busy with a request is ended by that request's end or by its next one: waiting for it here could
        // wait on a session that waits for this one.
        std::unique_lock appLock(app->Mutex(), std::try_to_lock);
        if (appLock.owns_lock())
            closeSession(app);
    }
}

void TIWServer::RegisterContentHandler(const std::string& pathPrefix, TIWContentHandler handler)
{
    std::lock_guard lock(registrations().mutex);
    registrations().contentHandlers.emplace_back(pathPrefix, std::move(handler));
    // The longest prefix wins.
    std::stable_sort(registrations().contentHandlers.begin(), registrations().contentHandlers.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
}

void TIWServer::SetMainForm(const std::string& className)
{
    std::lock_guard lock(registrations().mutex);
    registrations().mainForm = className;
}

std::string TIWServer::MainForm()
{
    std::lock_guard lock(registrations().mutex);
    return registrations().mainForm;
}

void TIWServer::SetLogger(std::function<void(const std::string&)> logger)
{
    std::lock_guard lock(registrations().logMutex);
    registrations().logger = std::move(logger);
}

void TIWServer::Log(const std::string& text)
{
    // One entry is one line: a line break or another control character from an error's text (which may quote what
    // a client sent) is written escaped, so that no text can forge an entry of its own.
    std::string line;
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : text)
    {
        if (c == '\r')
            line += "\\r";
        else if (c == '\n')
            line += "\\n";
        else if (c < 0x20 || c == 0x7f)
            line += std::string("\\x") + hex[c >> 4] + hex[c & 15];
        else
            line += static_cast<char>(c);
    }
    std::lock_guard lock(registrations().logMutex);
    if (registrations().logger)
    {
        registrations().logger(line);
        return;
    }
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%d/%m/%Y %H:%M:%S", &tm);
    std::cerr << stamp << " quorinax: " << line << std::endl;
}

TIWCookie TIWServer::SessionCookie(const std::string& sessionId) const
{
    TIWCookie cookie;
    cookie.name = kSessionCookie;
    cookie.value = sessionId;
    cookie.path = "/";
    cookie.httpOnly = true;
    cookie.sameSite = "Lax";
    return cookie;
}

void TIWServer::RenameSession(const std::string& oldId, const std::string& newId)
{
    std::vector<LockedSession> past;
    {
        std::lock_guard lock(fSessionsMutex);
        auto it = fSessions.find(oldId);
        if (it == fSessions.end())
            return;
        auto app = std::move(it->second);
        fSessions.erase(it);
        fAnonymous.Sair(app.get());
        fLoggedIn.Sair(app.get());
        // A login that has no owner's name counts alone.
        std::string login = app->Owner();
        if (login.empty())
            login = "#" + app->AppID();
        // The person's oldest sessions past his share end: at once when idle, otherwise once their current request is
        // over. The one logging in, busy with this request, is not yet among them.
        fLoggedIn.Entrar(app.get(), login, 1, 1, [&](TIWApplication* const& oldest) {
            oldest->RequestEnd();
            if (LockedSession idle = takeIdle(*oldest); idle.app)
                past.push_back(std::move(idle));
            return true;
        });
        fSessions.emplace(newId, std::move(app));
    }
    for (LockedSession& session : past)
        finishSession(session.app);
}

std::string TIWServer::FormSession(const TIWRequest& request, std::string_view token)
{
    const auto app = findSession(request);
    return app && !app->Closed() && app->FormTokenIs(token) ? app->AppID() : std::string();
}

TIWUploadPlace TIWServer::BeginUpload(const std::string& address, const std::string& session)
{
    TIWUploadPlace place;
    place.address = fUploadPlaces.Ocupar(address);
    if (place.address && !session.empty())
    {
        place.session = fSessionUploadPlaces.Ocupar(session);
        if (!place.session)
            place.address.Liberar();
    }
    return place;
}

std::string TIWServer::AddCachedFile(TIWApplication& app, const std::string& path, const std::string& contentType,
                                     const std::string& fileName, bool deleteAfter, bool attachment)
{
    std::string token = RandomHex(16);
    std::lock_guard lock(fCacheMutex);
    fCachedFiles.emplace(token, CachedFile{&app, path, contentType, fileName, deleteAfter, attachment});
    return kCachePrefix + token;
}

bool TIWServer::HandOverCachedFile(const TIWApplication& app, const std::string& address)
{
    if (!address.starts_with(kCachePrefix))
        return false;
    std::lock_guard lock(fCacheMutex);
    auto it = fCachedFiles.find(address.substr(std::string_view(kCachePrefix).size()));
    if (it == fCachedFiles.end() || it->second.owner != &app)
        return false;
    it->second.deleteAfter = true;
    return true;
}

std::shared_ptr<TIWApplication> TIWServer::findSession(const TIWRequest& request)
{
    auto id = request.Cookie(kSessionCookie);
    if (!id)
        return nullptr;
    std::lock_guard lock(fSessionsMutex);
    auto it = fSessions.find(*id);
    // A session idle past its timeout is over, whether or not the sweep has come by yet.
    if (it == fSessions.end() || sessionIdle(*it->second, Agora()))
        return nullptr;
    it->second->Touch();
    return it->second;
}

bool TIWServer::sessionIdle(const TIWApplication& app, std::chrono::steady_clock::time_point now) const
{
    return now - app.LastAccess() > SessionTimeout();
}

TIWServer::LockedSession TIWServer::lockSession(const TIWRequest& request)
{
    LockedSession session;
    auto id = request.Cookie(kSessionCookie);
    session.app = findSession(request);
    if (!session.app)
        return session;
    session.lock = std::unique_lock(session.app->Mutex());
    // A login renews the id while holding this lock: a request that waited here with the id from before the login
    // is not the logged-in browser's.
    bool usable = !session.app->Closed() && session.app->SessionID() == *id;
    if (usable && (session.app->EndRequested() || sessionOutlived(*session.app, Agora())))
    {
        closeSession(session.app);
        usable = false;
    }
    if (!usable)
    {
        session.lock.unlock();
        session = {};
    }
    return session;
}

bool TIWServer::sessionOutlived(const TIWApplication& app, std::chrono::steady_clock::time_point now) const
{
    return fOptions.sessionLifetime.count() > 0 && now - app.Created() > fOptions.sessionLifetime;
}

TIWServer::LockedSession TIWServer::newSession(const TIWRequest& request, TIWResponse& response)
{
    LockedSession session;
    session.app = std::make_shared<TIWApplication>(*this, RandomHex(16));
    // Locked before anyone can find it, so that no other request takes its place before its first page is made.
    session.lock = std::unique_lock(session.app->Mutex());
    const std::string address = ClientAddress(request, TrustedProxies());
    session.app->SetClientAddress(address);
    // The sessions that give their places to it, ended once the sessions' lock is let go.
    std::vector<LockedSession> givenWay;
    bool admitted = false;
    {
        std::lock_guard lock(fSessionsMutex);
        if (takeNewSessionTurn(ChaveDoEndereco(address), Agora()))
        {
            // The anonymous room holds what the logged-in sessions leave of the total, up to its own bound.
            auto limits = fAnonymous.Limites();
            const size_t others = fSessions.size() - fAnonymous.Lugares();
            limits.total = std::min<uint64_t>(fOptions.maxAnonymousSessions,
                                              fOptions.maxSessions - std::min(fOptions.maxSessions, others));
            fAnonymous.Limitar(limits);
            admitted = fAnonymous.Entrar(session.app.get(), address, 1, 1, [&](TIWApplication* const& other) {
                LockedSession idle = takeIdle(*other);
                if (!idle.app)
                    return false;
                givenWay.push_back(std::move(idle));
                return true;
            });
            if (admitted)
                fSessions.emplace(session.app->SessionID(), session.app);
        }
    }
    for (LockedSession& other : givenWay)
        finishSession(other.app);
    if (!admitted)
        return {};
    TIWCookie cookie = SessionCookie(session.app->SessionID());
    cookie.secure = request.https;
    response.cookies.push_back(cookie);
    return session;
}

bool TIWServer::takeNewSessionTurn(const std::string& key, std::chrono::steady_clock::time_point now)
{
    const double burst = static_cast<double>(fOptions.newSessionsBurstPerAddress);
    auto [it, novo] = fNewSessionTurns.try_emplace(key, NewSessionTurns{burst, now});
    NewSessionTurns& turns = it->second;
    if (!novo)
    {
        const std::chrono::duration<double> passed = now - turns.counted;
        turns.left = std::min(burst, turns.left + passed.count() * fOptions.newSessionsPerSecondPerAddress);
        turns.counted = now;
    }
    if (turns.left < 1)
        return false;
    turns.left -= 1;
    return true;
}

TIWServer::LockedSession TIWServer::loginWithoutSession(const TIWRequest& request, TIWResponse& response)
{
    const auto pageName = request.values.Value("qx_login");
    const TIWFormClass* formClass = pageName ? TIWFormRegistry::Find(*pageName) : nullptr;
    if (!formClass || request.values.Value("qx_async") == "1" || request.values.Value("qx_event") != "click" ||
        !fromOwnOrigin(request))
        return {};
    LockedSession session = newSession(request, response);
    if (!session.app)
        return {};
    bool isLogin = false;
    {
        TIWRequestScope scope(*session.app, &request, &response);
        try
        {
            startSession(*session.app, request);
            TIWAppForm* form = session.app->CreateForm(*formClass);
            form->Show();
            // Rendered once, so that the page takes the values and the click of the controls the browser showed.
            std::string discarded;
            form->RenderPage(discarded);
            session.app->TakeInitProc();
            isLogin = form->LoginControl && TakesInput(*form->LoginControl) &&
                      request.values.Value("qx_control") == form->LoginControl->HTMLName();
        }
        catch (const std::exception& e)
        {
            Log("login sem sessão recusado na sessão " + session.app->AppID() + ": " + e.what());
        }
    }
    if (isLogin)
        return session;
    session.app->Terminate();
    std::erase_if(response.cookies, [](const TIWCookie& c) { return c.name == kSessionCookie; });
    closeSession(session.app);
    return {};
}

void TIWServer::answerEndedSession(const TIWRequest& request, TIWResponse& response)
{
    const std::string page = request.Cookie(kSessionCookie) ? kEndedSessionPage : "/";
    if (request.values.Value("qx_async") == "1")
    {
        response.contentType = "application/json";
        response.SetHeader("Cache-Control", "no-store");
        response.body = "{\"redirect\":" + JavaScriptString(page) + "}";
    }
    else
        redirectToPage(request, response, page);
}

TIWServer::LockedSession TIWServer::takeIdle(TIWApplication& app)
{
    LockedSession taken;
    // A session serving a request is in use, however long ago it began: it is passed over. Trying its lock never
    // waits, so it may be tried under the sessions' lock.
    std::unique_lock lock(app.Mutex(), std::try_to_lock);
    if (!lock.owns_lock())
        return taken;
    const auto it = fSessions.find(app.SessionID());
    if (it == fSessions.end() || it->second.get() != &app)
        return taken;
    taken.app = it->second;
    taken.lock = std::move(lock);
    detachSession(*taken.app);
    return taken;
}

void TIWServer::closeSession(const std::shared_ptr<TIWApplication>& app)
{
    if (app->Closed())
        return;
    {
        std::lock_guard lock(fSessionsMutex);
        detachSession(*app);
    }
    finishSession(app);
}

void TIWServer::detachSession(TIWApplication& app)
{
    app.MarkClosed();
    fAnonymous.Sair(&app);
    fLoggedIn.Sair(&app);
    auto it = fSessions.find(app.SessionID());
    if (it != fSessions.end() && it->second.get() == &app)
        fSessions.erase(it);
}

void TIWServer::finishSession(const std::shared_ptr<TIWApplication>& app)
{
    {
        TIWRequestScope scope(*app, nullptr, nullptr);
        try
        {
            fController->OnCloseSession(*app);
        }
        catch (const std::exception& e)
        {
            Log("erro ao encerrar a sessão " + app->AppID() + ": " + e.what());
        }
        app->FreeAllForms();
        app->SetData(nullptr);
    }
    std::vector<CachedFile> files;
    {
        std::lock_guard lock(fCacheMutex);
        for (auto it = fCachedFiles.begin(); it != fCachedFiles.end();)
        {
            if (it->second.owner == app.get())
            {
                files.push_back(it->second);
                it = fCachedFiles.erase(it);
            }
            else
                ++it;
        }
    }
    for (const auto& file : files)
    {
        std::error_code ignored;
        if (file.deleteAfter)
            std::filesystem::remove(file.path, ignored);
    }
}

void TIWServer::sweep()
{
    std::unique_lock lock(fSweepMutex);
    while (!fStopping)
    {
        auto timeout = SessionTimeout();
        auto interval = std::clamp(timeout / 6, std::chrono::milliseconds(100), std::chrono::milliseconds(10000));
        fSweepWake.wait_for(lock, interval);
        if (fStopping)
            break;
        const auto now = Agora();
        std::vector<std::shared_ptr<TIWApplication>> expired;
        {
            std::lock_guard sessions(fSessionsMutex);
            for (const auto& [id, app] : fSessions)
                if (sessionIdle(*app, now) || sessionOutlived(*app, now) || app->EndRequested())
                    expired.push_back(app);
            // An address whose turns are all back holds nothing worth keeping.
            const std::chrono::duration<double> refill(static_cast<double>(fOptions.newSessionsBurstPerAddress) /
                                                       fOptions.newSessionsPerSecondPerAddress);
            std::erase_if(fNewSessionTurns, [&](const auto& turns) { return now - turns.second.counted > refill; });
        }
        for (const auto& app : expired)
        {
            // A session busy with a request is not idle; the next sweep looks again.
            std::unique_lock appLock(app->Mutex(), std::try_to_lock);
            if (!appLock.owns_lock())
                continue;
            const bool idle = sessionIdle(*app, now);
            if (idle || sessionOutlived(*app, now) || app->EndRequested())
            {
                // The end of a person's session is worth a line; the first visits that end unused are not.
                if (idle && !app->Owner().empty())
                    Log("sessão " + app->AppID() + " encerrada por inatividade");
                closeSession(app);
            }
        }
    }
}

void TIWServer::Stop()
{
    {
        std::lock_guard lock(fSweepMutex);
        if (fStopping)
            return;
        fStopping = true;
    }
    fSweepWake.notify_all();
    if (fSweeper.joinable())
        fSweeper.join();
    std::vector<std::shared_ptr<TIWApplication>> all;
    {
        std::lock_guard lock(fSessionsMutex);
        for (const auto& [id, app] : fSessions)
            all.push_back(app);
    }
    for (const auto& app : all)
    {
        std::lock_guard appLock(app->Mutex());
        closeSession(app);
    }
}

void TIWServer::Process(const TIWRequest& request, TIWResponse& response)
{
    const std::string& path = request.path;
    try
    {
        if (path.starts_with("/files/"))
            serveStatic(request, path.substr(std::string("/files/").size()), response);
        else if (path == "/favicon.ico")
            serveStatic(request, "img/favicon.ico", response);
        else if (path.starts_with(kCachePrefix))
            serveCachedFile(request, response);
        else
        {
            TIWContentHandler handler;
            std::string folder;
            {
                std::lock_guard lock(registrations().mutex);
                // Addresses typed by people or written in e-mails may come in capitals: prefixes ignore case.
                for (const auto& [prefix, h] : registrations().contentHandlers)
                    if (path.size() >= prefix.size() &&
                        SameText(std::string_view(path).substr(0, prefix.size()), prefix))
                    {
                        handler = h;
                        break;
                    }
                    else if (folder.empty() && prefix.ends_with('/') && SameText(path + "/", prefix))
                        folder = prefix;
            }
            const bool isPage = path == "/" || path.empty();
            const bool isPost = request.method == "POST";
            if (!handler && !isPage && !folder.empty() && (request.method == "GET" || request.method == "HEAD"))
            {
                // A folder's address typed without its final slash ("/admin/relatorios") is the folder's.
                response.Redirect(folder, 301);
            }
            else if (!handler && !isPage)
            {
                answerError(response, "Página não encontrada.", 404);
            }
            else if (isPost)
            {
                auto session = lockSession(request);
                // A login page's click whose session is gone logs in all the same: the login and password posted are
                // all a login needs, and its attempts are limited per login and per address as any others. The form's
                // token, another session's, is not asked for: the browser shows that the post comes from the portal's
                // own page instead.
                const bool newLogin =
                    !session.app && !handler && (session = loginWithoutSession(request, response)).app;
                if (!session.app)
                    answerEndedSession(request, response);
                else if (newLogin || checkToken(*session.app, request, response))
                {
                    TIWRequestScope scope(*session.app, &request, &response);
                    // An event of another page than the held one finds that page unrendered, runs nothing and leads
                    // to it.
                    const bool held = holdOnPage(*fController, *session.app);
                    if (handler && held)
                        redirectToPage(request, response);
                    else if (handler)
                        serveHandler(*session.app, false, handler, request, response);
                    else
                        serveEvent(*session.app, request, response, newLogin);
                    finishRequest(session.app);
                }
            }
            else if (request.method == "HEAD")
            {
                // Whether the address answers, without opening a session or running a handler.
                response.status = 200;
                response.contentType = "text/html; charset=utf-8";
                response.SetHeader("Cache-Control", "no-store");
            }
            else if (request.method != "GET")
            {
                answerError(response, "Método não permitido.", 405);
            }
            else
            {
                auto session = lockSession(request);
                bool isNew = false;
                if (!session.app)
                {
                    session = newSession(request, response);
                    if (!session.app)
                    {
                        Log("sessão recusada: limite de sessões abertas atingido (" + request.peerAddress + ")");
                        answerError(response,
                                    "O portal atingiu o limite de sessões abertas. Tente novamente em "
                                    "alguns minutos.",
                                    503);
                        AddSecurityHeaders(response);
                        return;
                    }
                    isNew = true;
                }
                TIWRequestScope scope(*session.app, &request, &response);
                if (handler && !isNew && holdOnPage(*fController, *session.app))
                    redirectToPage(request, response);
                else if (handler)
                    serveHandler(*session.app, isNew, handler, request, response);
                else
                {
                    try
                    {
                        if (isNew)
                            startSession(*session.app, request);
                        else if (!holdOnPage(*fController, *session.app))
                            followHistory(*session.app, request);
                        // The browser came back from an event of its session that had ended (answerEndedSession).
                        if (const auto it = request.query.find("sessao"); isNew && it != request.query.end() &&
                                                                          it->second == "encerrada" &&
                                                                          request.Cookie(kSessionCookie))
                            session.app->ShowMessage(fController->EndedSessionMessage);
                        servePage(*session.app, request, response);
                    }
                    catch (const std::exception& e)
                    {
                        answerFailure(request, response, &e, "erro na sessão " + session.app->AppID());
                    }
                }
                finishRequest(session.app);
            }
        }
    }
    catch (const std::exception& e)
    {
        answerFailure(request, response, &e, "erro ao atender " + path);
    }
    catch (...)
    {
        answerFailure(request, response, nullptr, "erro ao atender " + path);
    }
    AddSecurityHeaders(response);
}

// A browser that brought a session cookie had a session that ended: the controller hears of the restart too.
void TIWServer::startSession(TIWApplication& app, const TIWRequest& request)
{
    fController->OnNewSession(app);
    if (request.Cookie(kSessionCookie))
        fController->OnSessionRestarted(app);
}

// Every page's address carries its number among the pages the session showed ("/?pagina=7"), so the browser keeps one
// entry of its history per page. Its Back or Forward to another page of the session opens that page again; to a page
// from before the session's history began (the login page once logged in) it keeps the page shown and the page script
// goes forward again, so that Back never leaves an open session for its login or the site before it. An address of
// no page the history knows shows the page the session is on.
void TIWServer::followHistory(TIWApplication& app, const TIWRequest& request)
{
    const auto it = request.query.find("pagina");
    uint64_t numero = 0;
    if (it == request.query.end() ||
        std::from_chars(it->second.data(), it->second.data() + it->second.size(), numero).ec != std::errc{})
        return;
    size_t indice = 0;
    switch (app.LugarNoHistorico(numero, indice))
    {
    case TIWApplication::TLugarNoHistorico::AntesDoInicio:
        app.AddToInitProc("qx.avancar();");
        return;
    case TIWApplication::TLugarNoHistorico::Outra:
        break;
    default:
        return;
    }
    const std::string classe = app.ClasseNoHistorico(indice);
    try
    {
        app.ReabrirDoHistorico(indice, [&] { fController->ReopenPage(app, classe); });
    }
    catch (const std::exception& e)
    {
        // A page the session may no longer open (refused, or failing as it is made): the session stays on the page
        // it shows, which is what the browser gets.
        Log("página " + classe + " do histórico não reaberta na sessão " + app.AppID() + ": " + e.what());
    }
}

void TIWServer::serveHandler(TIWApplication& app, bool isNew, const TIWContentHandler& handler,
                             const TIWRequest& request, TIWResponse& response)
{
    bool handled = false;
    try
    {
        if (isNew)
            startSession(app, request);
        handled = handler(app, request, response);
        if (!handled)
            answerError(response, "Página não encontrada.", 404);
        else if (response.body.empty() && response.Header("Location").empty())
            redirectToPage(request, response);
    }
    catch (const std::exception& e)
    {
        answerFailure(request, response, &e, "erro na sessão " + app.AppID());
    }
    // An address nobody handles keeps no session of its own.
    if (isNew && !handled)
    {
        app.Terminate();
        std::erase_if(response.cookies, [](const TIWCookie& c) { return c.name == kSessionCookie; });
    }
}

bool TIWServer::checkToken(TIWApplication& app, const TIWRequest& request, TIWResponse& response)
{
    auto token = request.values.Value("qx_csrf");
    if (token && EqualConstantTime(*token, app.CSRFToken()))
        return true;
    Log("evento recusado na sessão " + app.AppID() + ": formulário sem o código da sessão (" + request.peerAddress +
        ")");
    answerError(response, "Requisição recusada: o formulário não pertence a esta sessão.", 403);
    return false;
}

void TIWServer::finishRequest(const std::shared_ptr<TIWApplication>& app)
{
    app->FreeReleasedForms();
    if (TIWAppForm* form = app->ActiveForm(); form && !form->Released() && !app->Terminated())
    {
        try
        {
            form->RequestFinished();
        }
        catch (const std::exception& e)
        {
            Log("erro ao concluir o pedido na sessão " + app->AppID() + ": " + e.what());
        }
    }
    app->Touch();
    if (app->EndRequested())
        app->Terminate();
    if (app->Terminated())
    {
        TIWCookie expired = SessionCookie("");
        expired.expires = std::chrono::system_clock::time_point{};
        app->SetCookie(expired);
        closeSession(app);
    }
}

void TIWServer::servePage(TIWApplication& app, const TIWRequest&, TIWResponse& response)
{
    TIWAppForm* form = app.ActiveForm();
    if (!form || form->Released())
    {
        const TIWFormClass* formClass = mainFormClass();
        // A portal without pages yet is a state of the installation, not a failure of this visit: it is said to the
        // browser and not logged.
        if (!formClass)
        {
            answerError(response, "Nenhuma página inicial foi registrada.");
            return;
        }
        app.CreateForm(*formClass)->Show();
    }
    answerPage(app, response);
}

void TIWServer::answerPage(TIWApplication& app, TIWResponse& response)
{
    TIWAppForm* form = app.ActiveForm();
    if (!form)
        throw EBaseException("Nenhuma página ativa nesta sessão.");
    response.status = 200;
    response.contentType = "text/html; charset=utf-8";
    response.SetHeader("Cache-Control", "no-store");
    // Into a buffer of the worker's, which the listener takes back once the answer is sent (see fromResponse).
    std::string html = TomarBufferTexto();
    form->RenderPage(html);
    response.body = std::move(html);
}

void TIWServer::answerError(TIWResponse& response, const std::string& message, int status)
{
    response.status = status;
    response.contentType = "text/html; charset=utf-8";
    response.SetHeader("Cache-Control", "no-store");
    response.body = errorPage(message);
}

std::string TIWServer::UserErrorMessage(const std::exception& e, const std::string& context)
{
    if (!EBaseException::mensagemDoSistema(e))
        return incident(context, errorDetail(e));
    Log(context + ": " + errorDetail(e));
    return e.what();
}

void TIWServer::answerFailure(const TIWRequest& request, TIWResponse& response, const std::exception* e,
                              const std::string& context)
{
    const bool unavailable = e && dynamic_cast<const EIndisponivel*>(e);
    if (unavailable)
        Log(context + " (portal indisponível): " + errorDetail(*e));
    const std::string message = unavailable ? fController->UnavailableMessage
                                : e         ? UserErrorMessage(*e, context)
                                            : incident(context, "exceção desconhecida");
    if (request.values.Value("qx_async") == "1")
    {
        // The page's timer reads only a successful answer, so the alert travels in one.
        response.status = 200;
        response.contentType = "application/json";
        response.SetHeader("Cache-Control", "no-store");
        response.body = "{\"script\":" + JavaScriptString(MessageScript(message, "Erro")) + "}";
        return;
    }
    // A failure the system did not mean is a server error; the page script swaps in only successful answers, so an
    // htmx request gets its message as one.
    const bool meant = e && EBaseException::mensagemDoSistema(*e) && !unavailable;
    answerError(response, message, meant || request.IsHtmx() ? 200 : unavailable ? 503 : 500);
}

void TIWServer::serveEvent(TIWApplication& app, const TIWRequest& request, TIWResponse& response, bool newPage)
{
    const TIWRequestValues& values = request.values;
    const bool async = values.Value("qx_async") == "1";
    try
    {
        TIWAppForm* form = app.ActiveForm();
        if (!form || form->Released())
        {
            redirectToPage(request, response);
            return;
        }
        if (!newPage && paginaDeixada(app, values))
        {
            // Another tab of the session has opened another page since this one was sent: the event would run on a
            // page the user does not see. He is told, and gets the page the session is on.
            app.ShowMessage(
                "Esta página estava desatualizada, pois o portal foi usado em outra aba ou janela. A página "
                "atual foi carregada; repita a ação, se ainda for necessária.");
            if (async)
            {
                response.contentType = "application/json";
                response.SetHeader("Cache-Control", "no-store");
                response.body = "{\"redirect\":\"/\"}";
            }
            else
                redirectToPage(request, response);
            return;
        }
        bool tooLarge = false;
        for (const auto& [name, file] : values.files)
            tooLarge = tooLarge || file.size > fOptions.maxUpload;
        const uint64_t shows = app.ShowCount();
        if (tooLarge)
        {
            app.ShowMessage("O arquivo enviado excede o tamanho máximo permitido de " +
                            std::to_string(fOptions.maxUpload / (1024 * 1024)) + " MB.");
        }
        else if (refuseEvent(app, *form))
        {
        }
        else
        {
            // The names the page wrote, in order and each once, and their controls in the same order: sorted
            // vectors, searched by halves, where every event built a set and a map node by node.
            std::vector<std::string> rendered = form->RenderedControls();
            if (!std::is_sorted(rendered.begin(), rendered.end()))
                std::sort(rendered.begin(), rendered.end());
            rendered.erase(std::unique(rendered.begin(), rendered.end()), rendered.end());
            std::vector<std::pair<std::string_view, TIWControl*>> controls;
            controls.reserve(rendered.size());
            for (const std::string& name : rendered)
                if (TIWControl* control = form->ControlByHTMLName(name))
                    controls.emplace_back(name, control);
            // The files posted are the event's: an upload control lets go of its file once the event is over. The
            // event may free controls the page showed (a region drawn anew, with what it holds), so the uploads are
            // found again by name on the page, which lives until the request ends, and not kept by pointer. Without
            // a file posted, no upload takes one.
            std::set<std::string> uploads;
            if (!values.files.empty())
                for (const auto& [name, control] : controls)
                    if (dynamic_cast<TIWFileUpload*>(control))
                        uploads.emplace(name);
            struct ReleaseUploads
            {
                const TIWAppForm& form;
                const std::set<std::string>& names;
                ~ReleaseUploads()
                {
                    if (names.empty())
                        return;
                    for (const std::string& name : names)
                        if (auto* upload = dynamic_cast<TIWFileUpload*>(form.ControlByHTMLName(name)))
                            upload->ReleaseFile();
                }
            } releaseUploads{*form, uploads};
            for (const auto& [name, control] : controls)
                if (TakesInput(*control))
                    control->SetSubmitValue(values);
            bool known = false;
            const std::string eventName = values.Value("qx_event").value_or("");
            TIWEventKind kind = eventKind(eventName, known);
            // A control the page did not show (hidden for lack of a right, say) takes no event, whatever is posted.
            const std::string posted = values.Value("qx_control").value_or("");
            const auto it = std::lower_bound(controls.begin(), controls.end(), std::string_view(posted),
                                             [](const auto& c, std::string_view n) { return c.first < n; });
            TIWControl* target = it != controls.end() && it->first == posted ? it->second : nullptr;
            // An element that a control of the page wrote for a control it freed (a grid's cell link) is answered by
            // that control, when it was written in the page.
            if (!target && std::binary_search(rendered.begin(), rendered.end(), posted))
                for (auto c = controls.begin(); !target && c != controls.end(); ++c)
                    if (auto* escritos = c->second->AsWrittenControls(); escritos && TakesInput(*c->second))
                        target = escritos->WrittenControl(posted);
            // The answer to a question the page asked names the question and the answer ("sim" or "nao").
            const bool answer = eventName == "sim" || eventName == "nao";
            if (answer || (known && target && TakesInput(*target) && target->HandlesEvent(kind)))
            {
                try
                {
                    if (answer)
                        form->Responder(posted, eventName == "sim" ? TIWResposta::Sim : TIWResposta::Nao);
                    else
                        target->DoEvent(kind);
                }
                catch (const EIWAccessDenied& e)
                {
                    // A page the handler tried to open refused this session: the page shown stays, with the reason.
                    Log("página recusada na sessão " + app.AppID() + ": " + e.what());
                    app.ShowMessage(e.what());
                }
            }
        }
        const bool changed = app.ShowCount() != shows || app.ActiveForm() != form || form->Released();
        if (async)
        {
            response.contentType = "application/json";
            response.SetHeader("Cache-Control", "no-store");
            if (changed)
                response.body = "{\"redirect\":\"/\"}";
            else
            {
                std::string script;
                for (const auto& line : app.TakeInitProc())
                    script += line + "\n";
                response.body = "{\"script\":" + JavaScriptString(script) + "}";
            }
        }
        else if (changed)
            redirectToPage(request, response);
        else
            answerPage(app, response);
    }
    catch (const std::exception& e)
    {
        answerFailure(request, response, &e, "erro na sessão " + app.AppID());
    }
}

bool TIWServer::refuseEvent(TIWApplication& app, TIWAppForm& form)
{
    try
    {
        form.CheckAccess();
        return false;
    }
    catch (const EIWAccessDenied& e)
    {
        // Nothing the browser posted is taken: the page stays as the server holds it.
        Log("evento recusado na sessão " + app.AppID() + " em " + form.ClassName() + ": " + e.what());
        app.ShowMessage("Você não tem permissão para acessar essa funcionalidade");
        if (e.LoginGone())
        {
            if (const TIWFormClass* formClass = mainFormClass())
            {
                app.CreateForm(*formClass)->Show();
                form.Release();
            }
        }
        return true;
    }
}

void TIWServer::serveStatic(const TIWRequest& request, const std::string& relative, TIWResponse& response)
{
    bool safe = !relative.empty() && relative.find('\\') == std::string::npos &&
                relative.find('\0') == std::string::npos && relative.front() != '/';
    for (const auto& part : std::filesystem::path(relative))
        safe = safe && part != ".." && part != ".";
    // The page templates are the server's source, with the names of its controls and markers: never the browser's.
    safe = safe && *std::filesystem::path(relative).begin() != "templates";
    // Nor a source map: the readable source of a library the pages load, which no page needs, and megabytes each.
    safe = safe && !std::filesystem::path(relative).filename().string().ends_with(".map");
    std::filesystem::path file = std::filesystem::path(fOptions.filesDir) / relative;
    const bool lido = request.method == "GET" || request.method == "HEAD";
    const std::shared_ptr<const TIWStaticFile> content = safe && lido ? SharedStaticFile(file) : nullptr;
    if (!content)
    {
        answerError(response, "Arquivo não encontrado.", 404);
        return;
    }
    response.contentType = mimeType(file);
    // After five minutes the browser asks again, and a version it holds costs a short answer.
    response.SetHeader("Cache-Control", "public, max-age=300");
    response.SetHeader("ETag", content->etag);
    response.SetHeader("Last-Modified", content->lastModified);
    if (BrowserHoldsVersion(request, *content))
    {
        response.status = 304;
        return;
    }
    response.status = 200;
    response.sharedBody = std::shared_ptr<const std::string>(content, &content->bytes);
    response.sharedLength = content->bytes.size();
}

void TIWServer::serveCachedFile(const TIWRequest& request, TIWResponse& response)
{
    std::string token = request.path.substr(std::string(kCachePrefix).size());
    auto app = findSession(request);
    if (app)
    {
        std::lock_guard appLock(app->Mutex());
        TIWRequestScope scope(*app, nullptr, nullptr);
        if (!fController->HeldPage(*app).empty())
        {
            redirectToPage(request, response);
            return;
        }
    }
    std::optional<CachedFile> file;
    {
        std::lock_guard lock(fCacheMutex);
        auto it = fCachedFiles.find(token);
        // A file is served to the session that produced it, and only once.
        if (it != fCachedFiles.end() && app && it->second.owner == app.get())
        {
            file = it->second;
            fCachedFiles.erase(it);
        }
    }
    std::optional<std::string> content;
    if (file)
    {
        content = readFile(file->path);
        response.session = app->AppID();
    }
    if (!content)
    {
        answerError(response, "Arquivo não encontrado.", 404);
        return;
    }
    if (file->deleteAfter)
    {
        std::error_code ignored;
        std::filesystem::remove(file->path, ignored);
    }
    response.status = 200;
    response.contentType = file->contentType.empty() ? mimeType(file->path) : file->contentType;
    response.SetHeader("Cache-Control", "no-store");
    response.SetHeader("Content-Disposition", contentDisposition(file->attachment, file->fileName));
    response.body = std::move(*content);
}

bool GetExtensionVersion(const TIWServerOptions& options)
{
    if (gServer)
        return true;
    auto controller = TIWServerControllerBase::CreateInstance();
    controller->OnConfig();
    gServer = std::make_unique<TIWServer>(options, std::move(controller));
    return true;
}

void HttpExtensionProc(const TIWRequest& request, TIWResponse& response)
{
    if (!gServer)
    {
        response.status = 503;
        response.body = errorPage("O portal não está em execução.");
        AddSecurityHeaders(response);
        return;
    }
    gServer->Process(request, response);
}

void TerminateExtension()
{
    if (!gServer)
        return;
    gServer->Stop();
    gServer->Controller().OnDestroy();
    gServer.reset();
}
