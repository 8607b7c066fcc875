#include "IWAppForm.h"

#include "IWApplication.h"
#include "IWControls.h"
#include "IWRenderContext.h"
#include "IWServer.h"
#include "IWTemplateFill.h"
#include "IWTemplateProcessor.h"
#include "IWWrittenControls.h"
#include "Texto.h"

#include <algorithm>
#include <cxxabi.h>
#include <map>
#include <mutex>
#include <typeindex>
#include <typeinfo>

namespace
{

const char* const kFormTag = "<form method=\"POST\" name=\"SubmitForm\"";
const char* const kReadyMarker = "/*fix-end-page*/";
const char* const kScriptsMarker = "<!--fix-scripts-end-->";

// Used when a page names no master template and the controller has none either.
const char* const kBareMaster = "<!DOCTYPE html>\n<html lang=\"pt-br\">\n<head>\n<meta charset=\"utf-8\">\n</head>\n"
                                "<body>\n{%content%}\n</body>\n</html>\n";

std::string demangle(const char* mangled)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

std::mutex gRegistryMutex;
std::map<std::string, TIWFormClass>& registry()
{
    static std::map<std::string, TIWFormClass> classes;
    return classes;
}

// Position right after the opening body tag, or npos.
size_t afterBodyTag(const std::string& html)
{
    size_t pos = 0;
    while ((pos = html.find('<', pos)) != std::string::npos)
    {
        if (html.size() - pos >= 5 && SameText(std::string_view(html).substr(pos, 5), "<body") &&
            (html[pos + 5] == '>' || isspace(static_cast<unsigned char>(html[pos + 5]))))
        {
            size_t close = html.find('>', pos);
            return close == std::string::npos ? std::string::npos : close + 1;
        }
        ++pos;
    }
    return std::string::npos;
}

// The last occurrence, ignoring case; compares in place rather than folding a copy of the whole page.
size_t findIgnoringCase(const std::string& html, std::string_view what)
{
    if (what.empty() || what.size() > html.size())
        return what.empty() ? html.size() : std::string::npos;
    // Only where the first character matches (either case) is the rest compared.
    const auto minuscula = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    const char primeira = minuscula(what[0]);
    for (size_t pos = html.size() - what.size() + 1; pos-- > 0;)
        if (minuscula(html[pos]) == primeira && SameText(std::string_view(html).substr(pos, what.size()), what))
            return pos;
    return std::string::npos;
}

// FNV-1a of the name with "a".."z" folded to upper case: names that SameText takes for one hash alike.
uint32_t hashDoNome(std::string_view nome)
{
    uint32_t hash = 2166136261u;
    for (const char c : nome)
    {
        const auto u = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        hash = (hash ^ u) * 16777619u;
    }
    return hash;
}

// What the pages of one class usually keep alike between renders (their head lines, the names their render wrote):
// a page takes the last copy made for its class when its own text is the same, and a copy of its own, which becomes
// the class's last, when it differs. The copies are never changed, so the pages of many sessions may hold one.
enum class TTextoDaClasse
{
    Cabecalho,
    Nomes
};
std::shared_ptr<const std::string> textoDaClasse(const std::type_info& classe, TTextoDaClasse qual, std::string texto)
{
    static std::mutex mutex;
    static std::map<std::pair<std::type_index, TTextoDaClasse>, std::shared_ptr<const std::string>> ultimos;
    std::lock_guard lock(mutex);
    std::shared_ptr<const std::string>& ultimo = ultimos[{std::type_index(classe), qual}];
    if (!ultimo || *ultimo != texto)
        ultimo = std::make_shared<const std::string>(std::move(texto));
    return ultimo;
}

} // namespace

TIWAppForm::TIWAppForm(TIWApplication& application) : TIWControl(nullptr, std::string()), fApplication(application) {}

TIWAppForm::~TIWAppForm() = default;

std::string TIWAppForm::ClassName() const
{
    // Demangled once per class: the pages ask it on every render, the side menu once per entry.
    static std::mutex mutex;
    static std::map<std::type_index, std::string> nomes;
    const std::type_info& tipo = typeid(*this);
    std::lock_guard lock(mutex);
    auto it = nomes.find(tipo);
    if (it == nomes.end())
        it = nomes.emplace(tipo, demangle(tipo.name())).first;
    return it->second;
}

void TIWAppForm::Show()
{
    fApplication.SetActiveForm(this);
}

void TIWAppForm::Release()
{
    fReleased = true;
}

void TIWAppForm::AddScriptLink(std::string source, std::string type, std::string code)
{
    fScriptLinks.push_back({std::move(source), std::move(type), std::move(code)});
}

void TIWAppForm::AddToInitProc(std::string line)
{
    fInitProc.push_back(std::move(line));
}

void TIWAppForm::Perguntar(TIWPergunta pergunta, TIWAoResponder aoResponder)
{
    std::string id = "QX_PERGUNTA_" + std::to_string(++fPerguntasFeitas);
    AddToInitProc("qx.perguntar(" + JavaScriptString(id) + ", " + JavaScriptString(pergunta.texto) + ", " +
                  JavaScriptString(pergunta.titulo) + ", " + JavaScriptString(pergunta.sim) + ", " +
                  JavaScriptString(pergunta.nao) + ");");
    fPerguntas[std::move(id)] = TPerguntaPendente{std::move(aoResponder)};
}

bool TIWAppForm::Responder(std::string_view pergunta, TIWResposta resposta)
{
    auto it = fPerguntas.find(pergunta);
    // A question not yet written was never shown: nobody can have answered it.
    if (it == fPerguntas.end() || it->second.render == 0)
        return false;
    // Taken out before it runs: the handler may ask again, and the same answer posted twice runs it once.
    TIWAoResponder aoResponder = std::move(it->second.aoResponder);
    fPerguntas.erase(it);
    if (aoResponder)
        aoResponder(resposta);
    return true;
}

std::unique_ptr<TIWHTMLTag> TIWAppForm::RenderHTML(TIWRenderContext& context)
{
    auto fragment = std::make_unique<TIWHTMLTag>("");
    TIWBufferTexto body;
    renderBody(context, body.texto());
    fragment->AddRawHTML(body.texto());
    return fragment;
}

void TIWAppForm::renderBody(TIWRenderContext& context, std::string& out)
{
    if (TemplateProcessor && TemplateProcessor->RenderContainerInto(*this, context, out))
        return;
    for (TIWControl* child : Children())
        if (auto tag = child->RenderTag(context))
        {
            tag->Render(out);
            out += '\n';
        }
}

void TIWAppForm::appendEventMap(const TIWRenderContext& context, std::string& out) const
{
    // Only the controls written in this page: a hidden one names no event to the browser.
    out += '{';
    bool first = true;
    const auto add = [&out, &first](const std::string& name, const TIWControl& control) {
        if (!TakesInput(control))
            return;
        const bool click = control.HandlesEvent(TIWEventKind::Click);
        const bool change = control.HandlesEvent(TIWEventKind::Change);
        const bool keypress = control.HandlesEvent(TIWEventKind::KeyPress);
        if (!click && !change && !keypress)
            return;
        if (!first)
            out += ',';
        first = false;
        AppendJavaScriptString(out, name);
        out += ":{";
        const size_t events = out.size();
        if (click)
            out += "\"click\":true,";
        if (change)
            out += "\"change\":true,";
        if (keypress)
            out += "\"keypress\":true,";
        if (std::string confirm = control.Confirmation(); !confirm.empty())
        {
            out += "\"confirm\":";
            AppendJavaScriptString(out, confirm);
            out += ',';
        }
        if (out.size() > events)
            out.pop_back();
        out += '}';
    };
    // In the order of their names, as the browser has always received them.
    for (const std::string& name : context.Rendered())
    {
        TIWControl* control = ControlByHTMLName(name);
        if (!control)
            continue;
        add(name, *control);
        // The elements it wrote for controls it freed (a grid's cell links).
        if (!TakesInput(*control))
            continue;
        if (auto* escritos = control->AsWrittenControls())
            escritos->ForEachWrittenControl(add);
    }
    out += '}';
}

std::vector<TIWAppForm::TEntradaIndice>::const_iterator TIWAppForm::indexFrom(uint32_t hash) const
{
    if (!fIndiceValido)
    {
        fIndice.clear();
        const auto walk = [this](const auto& self, const TIWComponent& owner) -> void {
            for (const auto& c : owner.Components())
            {
                fIndice.push_back({hashDoNome(c->Name()), c.get()});
                self(self, *c);
            }
        };
        walk(walk, *this);
        std::stable_sort(fIndice.begin(), fIndice.end(),
                         [](const TEntradaIndice& a, const TEntradaIndice& b) { return a.hash < b.hash; });
        fIndiceValido = true;
    }
    return std::lower_bound(fIndice.begin(), fIndice.end(), hash,
                            [](const TEntradaIndice& e, uint32_t h) { return e.hash < h; });
}

TIWComponent* TIWAppForm::ComponentByName(std::string_view name) const
{
    const uint32_t hash = hashDoNome(name);
    for (auto it = indexFrom(hash); it != fIndice.end() && it->hash == hash; ++it)
        if (SameText(it->componente->Name(), name))
            return it->componente;
    return nullptr;
}

TIWControl* TIWAppForm::ControlByHTMLName(std::string_view htmlName) const
{
    // An HTML name is a name in upper case: one with a lower-case letter names no control.
    if (std::any_of(htmlName.begin(), htmlName.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        return nullptr;
    const uint32_t hash = hashDoNome(htmlName);
    for (auto it = indexFrom(hash); it != fIndice.end() && it->hash == hash; ++it)
        if (SameText(it->componente->Name(), htmlName))
            if (TIWControl* control = it->componente->AsControl())
                return control;
    return nullptr;
}

std::string TIWAppForm::RenderPage()
{
    std::string html;
    RenderPage(html);
    return html;
}

void TIWAppForm::RenderPage(std::string& html)
{
    fReadyLines.clear();
    IWAppFormRender();

    TIWRenderContext context(*this);
    // The body, by far the largest part of a page, is written into a buffer of the thread's, and from there once into
    // the page's text.
    TIWBufferTexto corpo;
    const std::string& body = corpo.texto();
    renderBody(context, corpo.texto());

    std::string masterName = TemplateProcessor ? TemplateProcessor->MasterTemplate : std::string();
    if (masterName.empty())
        masterName = fApplication.Server().MasterTemplate();
    static const std::string bareMaster(kBareMaster);
    const std::optional<std::string> master = masterName.empty() ? std::nullopt : TIWTemplateStore::Load(masterName);
    const std::string& masterText = master ? *master : bareMaster;

    // Every place the framework writes to is found in the master template's own text, before any control or data
    // is written into it: text from data that looks like a marker or a tag is never taken for one. A worker renders
    // the same master over and over, so it keeps the places of the last text it searched, and searches only another.
    thread_local std::string lastMaster;
    thread_local TIWMasterSlots lastSlots;
    thread_local bool searched = false;
    if (!searched || lastMaster != masterText)
    {
        lastSlots = FindMasterSlots(masterText);
        lastMaster = masterText;
        searched = true;
    }
    const TIWMasterSlots slots = lastSlots;
    // The body, by far the largest part, is not copied into the pieces: each place it goes is noted and it is
    // written once, into the page's text.
    std::vector<std::string> pieces;
    std::vector<std::pair<size_t, size_t>> bodyAt; // piece, offset in the piece
    auto write = [&](std::string_view name, std::string& out) {
        if (SameText(name, "content"))
        {
            bodyAt.emplace_back(pieces.size(), out.size());
            return true;
        }
        TIWComponent* componente = ComponentByName(name);
        auto* control = componente ? componente->AsControl() : nullptr;
        if (!control)
            return false;
        if (auto tag = control->RenderTag(context))
            tag->Render(out);
        return true;
    };
    std::vector<std::pair<size_t, TIWMasterSlot>> cuts;
    for (auto [slot, pos] :
         {std::pair{TIWMasterSlot::HeadEnd, slots.headEnd}, std::pair{TIWMasterSlot::BodyStart, slots.bodyStart},
          std::pair{TIWMasterSlot::ReadyLines, slots.readyLines}, std::pair{TIWMasterSlot::Scripts, slots.scripts},
          std::pair{TIWMasterSlot::BodyEnd, slots.bodyEnd}})
        if (pos != std::string::npos)
            cuts.emplace_back(pos, slot);
    std::stable_sort(cuts.begin(), cuts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The pieces between the places are filled in order (controls record that they were written as they are), and
    // what the framework writes is put in between once all of them are.
    size_t from = 0;
    const auto fill = [&](std::string_view text) {
        std::string piece;
        FillTemplateInto(piece, text, write);
        pieces.push_back(std::move(piece));
    };
    for (const auto& [pos, slot] : cuts)
    {
        fill(std::string_view(masterText).substr(from, pos - from));
        from = pos;
    }
    fill(std::string_view(masterText).substr(from));

    std::string head;
    if (!Title.empty())
        head += "<title>" + HTMLEncode(Title) + "</title>\n";
    if (fHead)
        (head += *fHead) += '\n';
    for (const auto& line : ExtraHeader)
        head += line + "\n";
    // Kept for the renders to come as one text of the same lines, which the pages of the class share while theirs
    // are the same; lines added later follow them at the next render.
    if (!ExtraHeader.empty())
    {
        std::string lines = fHead ? *fHead + '\n' : std::string();
        for (const auto& line : ExtraHeader)
            (lines += line) += '\n';
        lines.pop_back();
        fHead = textoDaClasse(typeid(*this), TTextoDaClasse::Cabecalho, std::move(lines));
        ExtraHeader.clear();
        ExtraHeader.shrink_to_fit();
    }

    // The form that carries every event of the page, around the whole body. It posts to the portal's root on the
    // page's own origin: an address built from the request's Host header would send the form wherever that header
    // pointed. The pages check what is typed and say why in Portuguese; the browser's own checks (an e-mail box,
    // say) would hold every event of the page back without a word, "Cancelar" included. The page's number among
    // those the session has shown tells an event made on a page the session has since left (in another tab), and
    // goes into the page's address; its key binds what the page script keeps for a reload to this session's login.
    // The login's own key and the page's class bind what the script keeps when the session ends under a page to the
    // same page of the same login, in the session the person logs in to next. A login page names itself, so that its
    // login runs when its session is gone.
    std::string formOpen =
        std::string(kFormTag) +
        " id=\"SubmitForm\" action=\"/\" enctype=\"multipart/form-data\" autocomplete=\"off\" "
        "novalidate onsubmit=\"return false;\">\n"
        "<input type=\"hidden\" name=\"qx_csrf\" value=\"" +
        HTMLEncode(fApplication.CSRFToken()) + "\">\n<input type=\"hidden\" name=\"qx_pagina\" value=\"" +
        std::to_string(fApplication.ShowCount()) + "\" data-chave=\"" + fApplication.ChaveHistorico() +
        "\" data-login=\"" + fApplication.Server().LoginKey(fApplication.Owner()) + "\" data-classe=\"" +
        HTMLEncode(NomeRegistrado(*this)) + "\">\n" +
        (LoginControl
             ? "<input type=\"hidden\" name=\"qx_login\" value=\"" + HTMLEncode(NomeRegistrado(*this)) + "\">\n"
             : std::string()) +
        "<input type=\"hidden\" name=\"qx_control\" value=\"\">\n"
        "<input type=\"hidden\" name=\"qx_event\" value=\"\">\n";
    std::vector<std::string> startup = context.StartupLines();
    for (auto& line : fInitProc)
        startup.push_back(std::move(line));
    fInitProc.clear();
    // The questions among this page's start-up lines are written now. The answer to a question replaces the page, and
    // a second question asked with it is shown and answered over that new page; once the page was sent twice more,
    // no dialog of a question written before is left in the browser, and the question is forgotten.
    ++fRenders;
    std::erase_if(fPerguntas, [this](const auto& p) { return p.second.render != 0 && p.second.render + 1 < fRenders; });
    for (auto& [id, pendente] : fPerguntas)
        if (pendente.render == 0)
            pendente.render = fRenders;
    for (auto& line : fApplication.TakeInitProc())
        startup.push_back(std::move(line));
    std::string formClose = "<script type=\"text/javascript\">qx.page(";
    appendEventMap(context, formClose);
    formClose += ", function () {\n";
    for (const auto& line : startup)
        (formClose += line) += '\n';
    formClose += "});</script>\n</form>\n";

    std::string readyLines;
    for (const auto& line : fReadyLines)
        readyLines += line + "\r";
    // A template without a document-ready block gets the framework's own, before the page's form.
    if (slots.readyLines == std::string::npos && !fReadyLines.empty())
        formOpen = "<script type=\"text/javascript\">\r   /*fix-end-page*/$(document).ready(function () {\r   " +
                   readyLines + "});\r</script>\r" + formOpen;
    const std::string scripts = ScriptTags(fScriptLinks);

    const bool hasBody = slots.bodyStart != std::string::npos && slots.bodyEnd != std::string::npos;
    const auto inserted = [&](TIWMasterSlot slot) -> std::string_view {
        switch (slot)
        {
        case TIWMasterSlot::HeadEnd:
            return head;
        case TIWMasterSlot::BodyStart:
            return formOpen;
        case TIWMasterSlot::ReadyLines:
            return readyLines;
        case TIWMasterSlot::Scripts:
            return scripts;
        case TIWMasterSlot::BodyEnd:
            return formClose;
        }
        return {};
    };
    size_t size = body.size() * bodyAt.size();
    for (size_t i = 0; i < pieces.size(); ++i)
        size += pieces[i].size() + (i > 0 ? inserted(cuts[i - 1].second).size() + 1 : 0);
    html.clear();
    html.reserve(size);
    auto nextBody = bodyAt.begin();
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        if (i > 0)
        {
            if (cuts[i - 1].second == TIWMasterSlot::BodyStart)
                html += '\n';
            html += inserted(cuts[i - 1].second);
        }
        size_t copied = 0;
        for (; nextBody != bodyAt.end() && nextBody->first == i; ++nextBody)
        {
            html.append(pieces[i], copied, nextBody->second - copied);
            html += body;
            copied = nextBody->second;
        }
        html.append(pieces[i], copied);
    }
    if (!hasBody)
        html = "<!DOCTYPE html>\n<html lang=\"pt-br\">\n<body>\n" + formOpen + html + formClose + "</body>\n</html>\n";

    if (TemplateProcessor && TemplateProcessor->OnAfterProcess)
        TemplateProcessor->OnAfterProcess(html);

    std::string rendered;
    for (const std::string& name : context.Rendered())
        (rendered += name) += '\n';
    fRendered = textoDaClasse(typeid(*this), TTextoDaClasse::Nomes, std::move(rendered));
}

std::vector<std::string> TIWAppForm::RenderedControls() const
{
    std::vector<std::string> names;
    if (!fRendered)
        return names;
    const std::string& rendered = *fRendered;
    for (size_t from = 0, end; (end = rendered.find('\n', from)) != std::string::npos; from = end + 1)
        names.emplace_back(rendered, from, end - from);
    return names;
}

TIWMasterSlots FindMasterSlots(std::string_view master)
{
    TIWMasterSlots slots;
    const std::string text(master);
    slots.headEnd = findIgnoringCase(text, "</head>");
    slots.bodyStart = afterBodyTag(text);
    slots.bodyEnd = findIgnoringCase(text, "</body>");
    if (slots.bodyStart == std::string::npos || slots.bodyEnd == std::string::npos || slots.bodyEnd < slots.bodyStart)
        slots.bodyStart = slots.bodyEnd = std::string::npos;
    // The ready lines close the document-ready function that follows the marker.
    if (size_t marker = master.find(kReadyMarker); marker != std::string::npos)
        slots.readyLines = master.find('}', marker);
    slots.scripts = master.find(kScriptsMarker);
    return slots;
}

std::string ScriptTags(const std::vector<TIWScriptLink>& scripts)
{
    std::string tags;
    for (const auto& script : scripts)
    {
        tags += "\r<script src=\"" + HTMLEncode(script.source) + "\"";
        if (!Trim(script.type).empty())
            tags += " type=\"" + HTMLEncode(script.type) + "\"";
        tags += ">";
        if (!Trim(script.code).empty())
            tags += "\r" + script.code + "\r";
        tags += "</script>";
    }
    return tags;
}

void TIWFormRegistry::Register(const std::string& name,
                               std::function<std::unique_ptr<TIWAppForm>(TIWApplication&)> factory)
{
    std::lock_guard lock(gRegistryMutex);
    registry()[UpperCase(name)] = TIWFormClass{name, std::move(factory)};
}

std::vector<std::string> TIWFormRegistry::Names()
{
    std::lock_guard lock(gRegistryMutex);
    std::vector<std::string> nomes;
    for (const auto& [chave, classe] : registry())
        nomes.push_back(classe.name);
    return nomes;
}

const TIWFormClass* TIWFormRegistry::Find(const std::string& name)
{
    std::lock_guard lock(gRegistryMutex);
    auto it = registry().find(UpperCase(name));
    return it == registry().end() ? nullptr : &it->second;
}
