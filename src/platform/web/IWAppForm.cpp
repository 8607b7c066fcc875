#include "IWAppForm.h"

#include "IWApplication.h"
#include "IWRenderContext.h"
#include "IWServer.h"
#include "IWTemplateProcessor.h"
#include "Texto.h"

#include <cxxabi.h>
#include <map>
#include <mutex>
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
    if (what.size() > html.size())
        return std::string::npos;
    for (size_t pos = html.size() - what.size() + 1; pos-- > 0;)
        if (SameText(std::string_view(html).substr(pos, what.size()), what))
            return pos;
    return std::string::npos;
}

} // namespace

TIWAppForm::TIWAppForm(TIWApplication& application) : TIWControl(nullptr, std::string()), fApplication(application) {}

TIWAppForm::~TIWAppForm() = default;

std::string TIWAppForm::ClassName() const
{
    return demangle(typeid(*this).name());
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

std::unique_ptr<TIWHTMLTag> TIWAppForm::RenderHTML(TIWRenderContext& context)
{
    auto fragment = std::make_unique<TIWHTMLTag>("");
    fragment->AddRawHTML(renderBody(context));
    return fragment;
}

std::string TIWAppForm::renderBody(TIWRenderContext& context)
{
    if (TemplateProcessor)
        if (auto html = TemplateProcessor->RenderContainer(*this, context))
            return *html;
    std::string body;
    for (TIWControl* child : Children())
        if (auto tag = child->RenderTag(context))
            body += tag->Render() + "\n";
    return body;
}

std::string TIWAppForm::eventMap(const TIWRenderContext& context) const
{
    // Only the controls written in this page: a hidden one names no event to the browser.
    std::string map = "{";
    for (const auto& [name, control] : FindControlsByHTMLName(context.Rendered()))
    {
        std::string events;
        if (control->HandlesEvent(TIWEventKind::Click))
            events += "\"click\":true,";
        if (control->HandlesEvent(TIWEventKind::Change))
            events += "\"change\":true,";
        if (events.empty())
            continue;
        if (std::string confirm = control->Confirmation(); !confirm.empty())
            events += "\"confirm\":" + JavaScriptString(confirm) + ",";
        events.pop_back();
        if (map.size() > 1)
            map += ',';
        map += JavaScriptString(name) + ":{" + events + "}";
    }
    return map + "}";
}

std::string TIWAppForm::RenderPage()
{
    fReadyLines.clear();
    IWAppFormRender();

    TIWRenderContext context(*this);
    const std::string body = renderBody(context);

    std::string masterName = TemplateProcessor ? TemplateProcessor->MasterTemplate : std::string();
    if (masterName.empty())
        masterName = fApplication.Server().MasterTemplate();
    std::optional<std::string> master = masterName.empty() ? std::nullopt : TIWTemplateStore::Load(masterName);
    std::string html = FillTemplate(master ? *master : std::string(kBareMaster),
                                    [&](std::string_view name) -> std::optional<std::string> {
                                        if (SameText(name, "content"))
                                            return body;
                                        auto* control = dynamic_cast<TIWControl*>(FindComponent(name));
                                        if (!control)
                                            return std::nullopt;
                                        auto tag = control->RenderTag(context);
                                        return tag ? tag->Render() : std::string();
                                    });

    // The head: the title and the page's own lines.
    std::string head;
    if (!Title.empty())
        head += "<title>" + HTMLEncode(Title) + "</title>\n";
    for (const auto& line : ExtraHeader)
        head += line + "\n";
    if (size_t pos = findIgnoringCase(html, "</head>"); pos != std::string::npos)
        html.insert(pos, head);

    // The form that carries every event of the page, around the whole body.
    std::string formOpen = std::string(kFormTag) + " id=\"SubmitForm\" action=\"" +
                           HTMLEncode(fApplication.BaseURL() + "/") +
                           "\" enctype=\"multipart/form-data\" autocomplete=\"off\" onsubmit=\"return false;\">\n"
                           "<input type=\"hidden\" name=\"qx_csrf\" value=\"" +
                           HTMLEncode(fApplication.CSRFToken()) +
                           "\">\n<input type=\"hidden\" name=\"qx_control\" value=\"\">\n"
                           "<input type=\"hidden\" name=\"qx_event\" value=\"\">\n";
    std::vector<std::string> startup = context.StartupLines();
    for (auto& line : fInitProc)
        startup.push_back(std::move(line));
    fInitProc.clear();
    for (auto& line : fApplication.TakeInitProc())
        startup.push_back(std::move(line));
    std::string formClose = "<script type=\"text/javascript\">qx.page(" + eventMap(context) + ", function () {\n";
    for (const auto& line : startup)
        formClose += line + "\n";
    formClose += "});</script>\n</form>\n";

    size_t bodyOpen = afterBodyTag(html);
    size_t bodyClose = findIgnoringCase(html, "</body>");
    if (bodyOpen == std::string::npos || bodyClose == std::string::npos || bodyClose < bodyOpen)
        html = "<!DOCTYPE html>\n<html lang=\"pt-br\">\n<body>\n" + formOpen + html + formClose + "</body>\n</html>\n";
    else
    {
        html.insert(bodyClose, formClose);
        html.insert(bodyOpen, "\n" + formOpen);
    }

    InjetarLinhasEScripts(html, fReadyLines, fScriptLinks);
    if (TemplateProcessor && TemplateProcessor->OnAfterProcess)
        TemplateProcessor->OnAfterProcess(html);

    fRendered.assign(context.Rendered().begin(), context.Rendered().end());
    return html;
}

void InjetarLinhasEScripts(std::string& html, const std::vector<std::string>& readyLines,
                           const std::vector<TIWScriptLink>& scripts)
{
    if (html.empty())
        return;
    if (!readyLines.empty())
    {
        size_t marker = html.find(kReadyMarker);
        if (marker == std::string::npos)
        {
            if (size_t form = html.find(kFormTag); form != std::string::npos)
                html.insert(form, "<script type=\"text/javascript\">\r   /*fix-end-page*/$(document).ready(function () "
                                  "{\r   });\r</script>\r");
            marker = html.find(kReadyMarker);
        }
        if (marker != std::string::npos)
        {
            size_t brace = html.find('}', marker);
            if (brace != std::string::npos)
            {
                for (const auto& line : readyLines)
                {
                    html.insert(brace, line + "\r");
                    brace += line.size() + 1;
                }
            }
        }
    }
    if (!scripts.empty())
    {
        size_t marker = html.find(kScriptsMarker);
        if (marker != std::string::npos)
        {
            for (const auto& script : scripts)
            {
                std::string tag = "\r<script src=\"" + HTMLEncode(script.source) + "\"";
                if (!Trim(script.type).empty())
                    tag += " type=\"" + HTMLEncode(script.type) + "\"";
                tag += ">";
                if (!Trim(script.code).empty())
                    tag += "\r" + script.code + "\r";
                tag += "</script>";
                html.insert(marker, tag);
                marker += tag.size();
            }
        }
    }
}

void TIWFormRegistry::Register(const std::string& name,
                               std::function<std::unique_ptr<TIWAppForm>(TIWApplication&)> factory)
{
    std::lock_guard lock(gRegistryMutex);
    registry()[UpperCase(name)] = TIWFormClass{name, std::move(factory)};
}

const TIWFormClass* TIWFormRegistry::Find(const std::string& name)
{
    std::lock_guard lock(gRegistryMutex);
    auto it = registry().find(UpperCase(name));
    return it == registry().end() ? nullptr : &it->second;
}
