#include "IWTemplateProcessor.h"

#include "IWAppForm.h"
#include "IWRenderContext.h"
#include "Texto.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace
{

std::mutex gStoreMutex;
std::string gDirectory;
std::map<std::string, std::optional<std::string>, std::less<>> gCache;

bool isPlainFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0')
            return false;
    return true;
}

} // namespace

void TIWTemplateStore::SetDirectory(std::string directory)
{
    std::lock_guard lock(gStoreMutex);
    gDirectory = std::move(directory);
    gCache.clear();
}

std::optional<std::string> TIWTemplateStore::Load(std::string_view name)
{
    if (!isPlainFileName(name))
        return std::nullopt;
    std::lock_guard lock(gStoreMutex);
    if (auto it = gCache.find(name); it != gCache.end())
        return it->second;
    std::optional<std::string> text;
    std::ifstream in(gDirectory + "/" + std::string(name), std::ios::binary);
    if (in)
    {
        std::ostringstream buffer;
        buffer << in.rdbuf();
        text = buffer.str();
    }
    gCache.emplace(std::string(name), text);
    return text;
}

void TIWTemplateStore::ClearCache()
{
    std::lock_guard lock(gStoreMutex);
    gCache.clear();
}

std::string FillTemplate(std::string_view text,
                         const std::function<std::optional<std::string>(std::string_view)>& resolve)
{
    std::string out;
    out.reserve(text.size() + 1024);
    size_t i = 0;
    while (i < text.size())
    {
        size_t open = text.find("{%", i);
        if (open == std::string_view::npos)
            break;
        size_t close = text.find("%}", open + 2);
        if (close == std::string_view::npos)
            break;
        std::string_view name = text.substr(open + 2, close - open - 2);
        // Only a name (letters, digits, underscore) makes a placeholder; anything else is ordinary text.
        bool isName = !name.empty();
        for (char c : name)
            isName = isName && (isalnum(static_cast<unsigned char>(c)) || c == '_');
        out.append(text.substr(i, open - i));
        if (isName)
        {
            if (auto value = resolve(name))
                out += *value;
        }
        else
            out.append(text.substr(open, close + 2 - open));
        i = close + 2;
    }
    out.append(text.substr(i));
    return out;
}

std::optional<std::string> TIWTemplateProcessorHTML::RenderContainer(TIWControl& container, TIWRenderContext& context)
{
    auto text = TIWTemplateStore::Load(Template);
    if (!text)
        return std::nullopt;
    return FillTemplate(*text, [&](std::string_view name) -> std::optional<std::string> {
        TIWControl* control = nullptr;
        for (TIWControl* child : container.Children())
            if (SameText(child->Name(), name))
                control = child;
        // A page's template may also place controls that have no parent of their own.
        if (!control && &container == &context.Form())
            control = dynamic_cast<TIWControl*>(context.Form().FindComponent(name));
        if (!control)
            return std::nullopt;
        auto tag = RenderControl(*control, context);
        return tag ? tag->Render() : std::string();
    });
}

std::unique_ptr<TIWHTMLTag> TIWTemplateProcessorHTML::RenderControl(TIWControl& control, TIWRenderContext& context)
{
    return control.RenderTag(context);
}
