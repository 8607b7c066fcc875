#include "IWApplication.h"

#include "IWMessage.h"
#include "IWPrivateFile.h"
#include "IWServer.h"
#include "uExceptions.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <sys/random.h>
#include <typeindex>
#include <utility>

namespace
{

thread_local TIWApplication* tCurrent = nullptr;
std::atomic<uint64_t> gAppCounter{0};

} // namespace

bool EqualConstantTime(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

std::string RandomHex(size_t bytes)
{
    std::string raw(bytes, '\0');
    size_t filled = 0;
    while (filled < bytes)
    {
        ssize_t n = getrandom(raw.data() + filled, bytes - filled, 0);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            throw EBaseException("Não foi possível obter números aleatórios do sistema.");
        }
        filled += static_cast<size_t>(n);
    }
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(bytes * 2);
    for (unsigned char c : raw)
    {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

TIWApplication::TIWApplication(TIWServer& server, std::string sessionId)
    : fServer(server), fAppID(std::to_string(++gAppCounter)), fSessionID(std::move(sessionId)),
      fCSRFToken(RandomHex(16)), fChaveHistorico(RandomHex(8)), fCreated(server.Agora())
{
    Touch();
}

TIWApplication::~TIWApplication()
{
    FreeAllForms();
}

void TIWApplication::RenewSessionID()
{
    std::string newId = RandomHex(16);
    fServer.RenameSession(fSessionID, newId);
    fSessionID = newId;
    {
        std::lock_guard lock(fTokenMutex);
        fCSRFToken = RandomHex(16);
    }
    IniciarHistorico();
    if (fResponse)
        SetCookie(fServer.SessionCookie(fSessionID));
}

bool TIWApplication::FormTokenIs(std::string_view token) const
{
    std::lock_guard lock(fTokenMutex);
    return EqualConstantTime(token, fCSRFToken);
}

void TIWApplication::SetOwner(std::string owner)
{
    std::lock_guard lock(fOwnerMutex);
    fOwner = std::move(owner);
}

std::string TIWApplication::Owner() const
{
    std::lock_guard lock(fOwnerMutex);
    return fOwner;
}

void TIWApplication::SetData(std::unique_ptr<TIWUserSessionBase> data)
{
    fData = std::move(data);
}

namespace
{
// The names the page classes were registered under, by C++ class: the session's history reopens a page by that name.
std::mutex gNomesRegistradosMutex;
std::map<std::type_index, std::string> gNomesRegistrados;

} // namespace

std::string NomeRegistrado(const TIWAppForm& form)
{
    std::lock_guard lock(gNomesRegistradosMutex);
    auto it = gNomesRegistrados.find(typeid(form));
    return it == gNomesRegistrados.end() ? form.ClassName() : it->second;
}

void TIWApplication::SetActiveForm(TIWAppForm* form)
{
    const bool mesma = form == fActiveForm;
    fActiveForm = form;
    ++fShowCount;
    if (!form)
        return;
    // A page shown again keeps its place, under one more number; the oldest numbers go first.
    constexpr size_t kNumerosPorPagina = 32;
    constexpr size_t kPaginasNoHistorico = 50;
    if (fReabrindo && *fReabrindo < fHistorico.size())
        fPosicaoHistorico = *fReabrindo;
    else if (!mesma || fHistorico.empty())
    {
        // A page opened by the user: the pages the browser could go forward to are gone, as they are from its own
        // history.
        if (!fHistorico.empty())
            fHistorico.resize(fPosicaoHistorico + 1);
        fHistorico.push_back({});
        if (fHistorico.size() > kPaginasNoHistorico)
            fHistorico.erase(fHistorico.begin());
        fPosicaoHistorico = fHistorico.size() - 1;
    }
    TPaginaNoHistorico& pagina = fHistorico[fPosicaoHistorico];
    pagina.classe = NomeRegistrado(*form);
    pagina.numeros.push_back(fShowCount);
    if (pagina.numeros.size() > kNumerosPorPagina)
        pagina.numeros.erase(pagina.numeros.begin());
}

TIWApplication::TLugarNoHistorico TIWApplication::LugarNoHistorico(uint64_t numero, size_t& indice) const
{
    // The page shown now is the page shown now, also when a login has just begun the history without showing another.
    if (numero == fShowCount && fActiveForm)
    {
        indice = fPosicaoHistorico;
        return TLugarNoHistorico::Atual;
    }
    uint64_t primeiro = UINT64_MAX;
    for (size_t i = 0; i < fHistorico.size(); ++i)
        for (uint64_t n : fHistorico[i].numeros)
        {
            primeiro = std::min(primeiro, n);
            if (n == numero)
            {
                indice = i;
                return i == fPosicaoHistorico ? TLugarNoHistorico::Atual : TLugarNoHistorico::Outra;
            }
        }
    return numero > 0 && numero < primeiro ? TLugarNoHistorico::AntesDoInicio : TLugarNoHistorico::Desconhecida;
}

void TIWApplication::ReabrirDoHistorico(size_t indice, const std::function<void()>& abrir)
{
    struct Fim
    {
        std::optional<size_t>& reabrindo;
        ~Fim() { reabrindo.reset(); }
    } fim{fReabrindo};
    fReabrindo = indice;
    abrir();
}

void TIWApplication::IniciarHistorico()
{
    fHistorico.clear();
    fPosicaoHistorico = 0;
    fChaveHistorico = RandomHex(8);
}

TIWAppForm* TIWApplication::FindForm(const std::string& className) const
{
    for (const auto& form : fForms)
        if (!form->Released() && form->ClassName() == className)
            return form.get();
    return nullptr;
}

TIWAppForm* TIWApplication::adoptForm(std::unique_ptr<TIWAppForm> form)
{
    TIWAppForm* raw = form.get();
    // A refused page goes before it is adopted: its create handlers never run and the session keeps its page.
    raw->CheckAccess();
    fForms.push_back(std::move(form));
    try
    {
        raw->IWAppFormCreate();
    }
    catch (...)
    {
        // The half-made page goes at once; a page it released stays released.
        if (fActiveForm == raw)
            fActiveForm = nullptr;
        std::erase_if(fForms, [&](const auto& f) { return f.get() == raw; });
        throw;
    }
    return raw;
}

TIWAppForm* TIWApplication::CreateForm(const TIWFormClass& formClass)
{
    TIWAppForm* form = adoptForm(formClass.factory(*this));
    std::lock_guard lock(gNomesRegistradosMutex);
    gNomesRegistrados.try_emplace(typeid(*form), formClass.name);
    return form;
}

void TIWApplication::ReleaseForm(TIWAppForm* form)
{
    if (form)
        form->Release();
}

void TIWApplication::FreeReleasedForms()
{
    // A page's destroy handler may release or create pages; those wait for the next pass.
    std::vector<std::unique_ptr<TIWAppForm>> doomed;
    for (auto it = fForms.begin(); it != fForms.end();)
    {
        if ((*it)->Released())
        {
            doomed.push_back(std::move(*it));
            it = fForms.erase(it);
        }
        else
            ++it;
    }
    for (auto& form : doomed)
    {
        if (fActiveForm == form.get())
            fActiveForm = nullptr;
        form->IWAppFormDestroy();
    }
}

void TIWApplication::FreeAllForms()
{
    fActiveForm = nullptr;
    while (!fForms.empty())
    {
        auto form = std::move(fForms.back());
        fForms.pop_back();
        form->IWAppFormDestroy();
    }
}

std::string MessageScript(std::string_view message, std::string_view title)
{
    return "qx.mensagem(" + JavaScriptString(message) + ", " + JavaScriptString(title) + ");";
}

void TIWApplication::ShowMessage(const std::string& message)
{
    fInitProc.push_back(MessageScript(message, {}));
}

std::vector<std::string> TIWApplication::TakeInitProc()
{
    return std::exchange(fInitProc, {});
}

std::string TIWApplication::BaseURL() const
{
    return fRequest ? fRequest->BaseURL() : std::string();
}

std::string TIWApplication::ConfiguredBaseURL() const
{
    if (!fRequest || fRequest->configuredBaseURL.empty())
        return {};
    return fRequest->BaseURL();
}

bool TIWApplication::IsHTTPS() const
{
    return fRequest && fRequest->https;
}

std::string TIWApplication::PeerAddress() const
{
    return fRequest ? fRequest->peerAddress : std::string();
}

std::optional<std::string> TIWApplication::GetCookieValue(const std::string& name) const
{
    return fRequest ? fRequest->Cookie(name) : std::nullopt;
}

void TIWApplication::SetCookie(TIWCookie cookie)
{
    if (!fResponse)
        return;
    if (IsHTTPS())
        cookie.secure = true;
    std::erase_if(fResponse->cookies,
                  [&](const TIWCookie& c) { return c.name == cookie.name && c.path == cookie.path; });
    fResponse->cookies.push_back(std::move(cookie));
}

std::string TIWApplication::CacheFile(const std::string& path, const std::string& contentType,
                                      const std::string& fileName, bool deleteAfter, bool attachment)
{
    return fServer.AddCachedFile(*this, path, contentType, fileName, deleteAfter, attachment);
}

bool TIWApplication::HandOverCachedFile(const std::string& address)
{
    return fServer.HandOverCachedFile(*this, address);
}

std::string TIWApplication::NewCacheFile(const std::string& extension)
{
    TIWPrivateFile file(CacheDir(), extension);
    file.Keep();
    return file.Path();
}

void TIWApplication::SendFile(const std::string& path, const std::string& fileName, const std::string& contentType,
                              bool deleteAfter)
{
    std::string url = CacheFile(path, contentType, fileName, deleteAfter, true);
    AddToInitProc("qx.download(" + JavaScriptString(url) + ");");
}

const std::string& TIWApplication::ApplicationPath() const
{
    return fServer.Options().applicationPath;
}

const std::string& TIWApplication::CacheDir() const
{
    return fServer.CacheDir();
}

void TIWApplication::Bind(const TIWRequest* request, TIWResponse* response)
{
    if (request && request != fRequest)
        ++fRequestNumber;
    fRequest = request;
    fResponse = response;
}

void TIWApplication::Touch()
{
    fLastAccess.store(fServer.Agora().time_since_epoch().count());
}

std::chrono::steady_clock::time_point TIWApplication::LastAccess() const
{
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(fLastAccess.load()));
}

TIWApplication* WebApplication()
{
    return tCurrent;
}

TIWRequestScope::TIWRequestScope(TIWApplication& application, const TIWRequest* request, TIWResponse* response)
    : fApplication(application), fPrevious(tCurrent)
{
    fApplication.Bind(request, response);
    tCurrent = &fApplication;
    if (response)
        response->session = fApplication.AppID();
}

TIWRequestScope::~TIWRequestScope()
{
    fApplication.Bind(nullptr, nullptr);
    tCurrent = fPrevious;
}

TIWAppForm* CreateWebForm(const TIWFormClass& formClass)
{
    TIWApplication* app = WebApplication();
    if (!app)
        throw EBaseException("Nenhuma sessão ativa para criar a página " + formClass.name + ".");
    return app->CreateForm(formClass);
}

TIWAppForm* CreateWebForm(const std::string& className)
{
    const TIWFormClass* formClass = TIWFormRegistry::Find(className);
    if (!formClass)
        throw EBaseException("Página não registrada: " + className + ".");
    return CreateWebForm(*formClass);
}
