#pragma once
// A page: a server-side object of one session holding its controls. The session's application owns its pages;
// creating a page runs its create handlers (IWAppFormCreate, each subclass calling its parent's first), rendering
// runs its render handlers (IWAppFormRender) and then writes the page into its master template.
#include "IWComponent.h"
#include "uExceptions.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TIWApplication;
class TIWTemplateProcessorHTML;

// Raised by a page's access check: the page is not created, or its event runs no handler. LoginGone says the session
// no longer holds the login the page needs, so the browser is taken back to the start.
class EIWAccessDenied : public EBaseException
{
public:
    EIWAccessDenied(const std::string& message, bool loginGone) : EBaseException(message), fLoginGone(loginGone) {}
    bool LoginGone() const { return fLoginGone; }

private:
    bool fLoginGone;
};

// A question the server puts to the user in the portal's titled dialog, with its two answers. A page asks it with
// TIWAppForm::Perguntar; a model below the page that needs the user's word returns one (say as
// std::optional<TIWPergunta>) and leaves the asking to its page:
//
//     void TPaginaX::excluirClick()
//     {
//         Perguntar({"Confirma a exclusão do registro?"}, [this](TIWResposta r) {
//             if (r == TIWResposta::Sim)
//                 excluir();
//         });
//     }
//
//     if (std::optional<TIWPergunta> p = fCadastro.perguntaDataRetorno(); p)
//         Perguntar(*p, [this](TIWResposta r) { fCadastro.aceitarDataRetorno(r == TIWResposta::Sim); });
struct TIWPergunta
{
    std::string texto;
    std::string titulo = "Confirmação";
    std::string sim = "Sim";
    std::string nao = "Não";
};

enum class TIWResposta
{
    Sim,
    Nao
};
using TIWAoResponder = std::function<void(TIWResposta)>;

struct TIWScriptLink
{
    std::string source;
    std::string type;
    std::string code;
};

class TIWAppForm : public TIWControl
{
public:
    explicit TIWAppForm(TIWApplication& application);
    ~TIWAppForm() override;

    bool IsContainer() const override { return true; }
    // The page's class name, as page classes are registered and looked up.
    std::string ClassName() const;
    TIWApplication& Application() const { return fApplication; }

    std::string Title;
    // Lines written into the page's head (meta tags, style sheets...), in order; a render takes them into a text the
    // page keeps for its later renders (and empties the list), so lines added after a render follow those before.
    std::vector<std::string> ExtraHeader;
    TIWTemplateProcessorHTML* TemplateProcessor = nullptr;
    // Hidden controls are left out of the page unless this is set; then they are written with "display: none".
    bool RenderInvisibleControls = false;
    // The control whose click logs in, on a login page. Its click posted by a browser whose session has ended (pushed
    // out while nobody had used it, or expired) still logs in: the server opens a new session on a new page of this
    // class and runs the click with the values posted (see TIWServer::Process).
    TIWControl* LoginControl = nullptr;

    // Makes this page the one the session shows.
    virtual void Show();
    // Frees the page once the current request is over.
    void Release();
    bool Released() const { return fReleased; }

    // Script lines run when the browser's document is ready; emptied at the start of every render.
    void AddReadyLine(std::string line) { fReadyLines.push_back(std::move(line)); }
    const std::vector<std::string>& ReadyLines() const { return fReadyLines; }
    // Script tags written where the template marks the end of its scripts.
    void AddScriptLink(std::string source, std::string type = {}, std::string code = {});
    const std::vector<TIWScriptLink>& ScriptLinks() const { return fScriptLinks; }
    // A script line run once the page sent next has loaded.
    void AddToInitProc(std::string line);

    // Asks the question on the page sent next. The user's answer comes back as an event of this page (posted with the
    // page's values, as a click is) and runs aoResponder once; Esc answers "nao". A question whose page the browser
    // no longer shows is forgotten, and its late answer runs nothing.
    void Perguntar(TIWPergunta pergunta, TIWAoResponder aoResponder);
    // Framework use: the answer the browser posted for the question of that id. False when the page has no such
    // question waiting (answered already, forgotten, or never asked).
    bool Responder(std::string_view pergunta, TIWResposta resposta);

    // Who may see the page, asked by the framework when the page is created (before its create handlers, so a refused
    // page never touches the session) and again before every event's handler; raises EIWAccessDenied to refuse.
    virtual void CheckAccess() {}

    // Handlers of the life cycle; overrides call the parent's handler first.
    virtual void IWAppFormCreate() {}
    virtual void IWAppFormRender() {}
    virtual void IWAppFormDestroy() {}
    // Once a request of the session is over with this page shown (its answer made, whether a render or an event
    // without one): the page may let go of what it makes again at its next event or render.
    virtual void RequestFinished() {}

    // The whole page as sent to the browser.
    std::string RenderPage();
    // The same written into html (what it held is replaced; its capacity is kept): the server writes its answers into
    // a buffer of the worker's.
    void RenderPage(std::string& html);
    // The HTML names of the controls written by the last render, in order: only those take values posted by the
    // browser and only their events run.
    std::vector<std::string> RenderedControls() const;

    // What FindComponent and FindControlByHTMLName answer, from an index of the page's components by name that is
    // kept until a component is created on the page or freed from it: a render's template places, its event map and
    // an event's controls are found without walking the page each time.
    TIWComponent* ComponentByName(std::string_view name) const;
    TIWControl* ControlByHTMLName(std::string_view htmlName) const;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;
    void ComponentsChanged() override { fIndiceValido = false; }

private:
    // Appends the page's body (its template with its controls, or its controls one after the other) to out.
    void renderBody(TIWRenderContext& context, std::string& out);
    void appendEventMap(const TIWRenderContext& context, std::string& out) const;
    // Every component of the page, in the order FindComponent walks them, each beside a hash of its name with
    // "a".."z" folded (as SameText compares names), then sorted by that hash, the walk's order kept between equal
    // hashes: a lookup compares whole numbers down to its hash, and names only among the few entries there. Valid
    // until a component is created or freed.
    struct TEntradaIndice
    {
        uint32_t hash;
        TIWComponent* componente;
    };
    // The first entry of the index whose hash is at or after that one.
    std::vector<TEntradaIndice>::const_iterator indexFrom(uint32_t hash) const;

    TIWApplication& fApplication;
    bool fReleased = false;
    std::vector<std::string> fReadyLines;
    std::vector<TIWScriptLink> fScriptLinks;
    std::vector<std::string> fInitProc;
    // The questions waiting for their answer, by id, with the render that wrote each (0: not written yet).
    struct TPerguntaPendente
    {
        TIWAoResponder aoResponder;
        uint64_t render = 0;
    };
    std::map<std::string, TPerguntaPendente, std::less<>> fPerguntas;
    uint64_t fPerguntasFeitas = 0;
    uint64_t fRenders = 0;
    // The head lines of the renders so far, and the names of RenderedControls each followed by a line break: texts
    // shared with the other pages of the class while they are the same.
    std::shared_ptr<const std::string> fHead;
    std::shared_ptr<const std::string> fRendered;
    mutable std::vector<TEntradaIndice> fIndice;
    mutable bool fIndiceValido = false;
};

// Where the framework writes into a master template, as offsets into the template's own text (npos when it has no
// such place): the page's head lines before "</head>", the page's form from the opening body tag to "</body>", the
// ready lines into the document-ready function that follows "/*fix-end-page*/" (a block of the framework's own goes
// before the form when the template has none) and the script tags before "<!--fix-scripts-end-->" (none when the
// template lacks it).
enum class TIWMasterSlot
{
    HeadEnd,
    BodyStart,
    ReadyLines,
    Scripts,
    BodyEnd
};
struct TIWMasterSlots
{
    size_t headEnd = std::string::npos;
    size_t bodyStart = std::string::npos;
    size_t readyLines = std::string::npos;
    size_t scripts = std::string::npos;
    size_t bodyEnd = std::string::npos;
};
TIWMasterSlots FindMasterSlots(std::string_view master);
// The script tags of a page's links, in order.
std::string ScriptTags(const std::vector<TIWScriptLink>& scripts);

// Page classes by name: the session's main page, "Voltar" and the pages opened by name are created through these.
struct TIWFormClass
{
    std::string name;
    std::function<std::unique_ptr<TIWAppForm>(TIWApplication&)> factory;
};

class TIWFormRegistry
{
public:
    static void Register(const std::string& name, std::function<std::unique_ptr<TIWAppForm>(TIWApplication&)> factory);
    static const TIWFormClass* Find(const std::string& name);
    // The names of the registered page classes, as they were registered.
    static std::vector<std::string> Names();
    template <class T> static const TIWFormClass* Register(const std::string& name)
    {
        Register(name, [](TIWApplication& app) { return std::make_unique<T>(app); });
        return Find(name);
    }
};
