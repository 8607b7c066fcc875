#include "IWTemplateProcessor.h"

#include "IWAppForm.h"
#include "IWRenderContext.h"
#include "IWTemplateFill.h"
#include "Texto.h"

#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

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

namespace
{

// An included file is written in place of its line's directive; its own includes are followed this deep, so that a
// file that includes itself ends.
constexpr int kProfundidadeInclusao = 8;
constexpr std::string_view kInclusao = "{%include ";

std::optional<std::string> carregar(std::string_view name, int profundidade)
{
    if (!isPlainFileName(name))
        return std::nullopt;
    std::string directory;
    {
        std::lock_guard lock(gStoreMutex);
        if (auto it = gCache.find(name); it != gCache.end())
            return it->second;
        directory = gDirectory;
    }
    std::optional<std::string> text;
    std::ifstream in(directory + "/" + std::string(name), std::ios::binary);
    if (in)
    {
        std::ostringstream buffer;
        buffer << in.rdbuf();
        text = buffer.str();
    }
    for (size_t at = text ? text->find(kInclusao) : std::string::npos; at != std::string::npos;
         at = text->find(kInclusao, at))
    {
        const size_t close = text->find("%}", at);
        if (close == std::string::npos)
            break;
        const std::string included = text->substr(at + kInclusao.size(), close - at - kInclusao.size());
        std::string piece;
        if (profundidade < kProfundidadeInclusao)
            piece = carregar(included, profundidade + 1).value_or(std::string());
        // The piece's last line break is the directive's own.
        if (piece.ends_with('\n'))
            piece.pop_back();
        text->replace(at, close + 2 - at, piece);
        at += piece.size();
    }
    std::lock_guard lock(gStoreMutex);
    gCache.insert_or_assign(std::string(name), text);
    return text;
}

} // namespace

std::optional<std::string> TIWTemplateStore::Load(std::string_view name)
{
    return carregar(name, 0);
}

void TIWTemplateStore::ClearCache()
{
    std::lock_guard lock(gStoreMutex);
    gCache.clear();
}

void FillTemplateInto(std::string& out, std::string_view text,
                      const std::function<bool(std::string_view name, std::string& out)>& write)
{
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
            write(name, out);
        else
            out.append(text.substr(open, close + 2 - open));
        i = close + 2;
    }
    out.append(text.substr(i));
}

std::string FillTemplate(std::string_view text,
                         const std::function<std::optional<std::string>(std::string_view)>& resolve)
{
    std::string out;
    out.reserve(text.size() + 1024);
    FillTemplateInto(out, text, [&resolve](std::string_view name, std::string& destino) {
        auto value = resolve(name);
        if (value)
            destino += *value;
        return value.has_value();
    });
    return out;
}

namespace
{

// One that grew past this is freed when given back, so that a rare huge page does not stay with a worker; pages of a
// few hundred rows stay well under it. A thread keeps as many as its renders nest (a page and its body), and a few
// more for the answers it sends.
constexpr size_t kCapacidadeGuardada = 1024 * 1024;
constexpr size_t kBuffersGuardados = 4;
thread_local std::vector<std::string> tBuffersLivres;

} // namespace

std::string TomarBufferTexto()
{
    if (tBuffersLivres.empty())
        return {};
    std::string texto = std::move(tBuffersLivres.back());
    tBuffersLivres.pop_back();
    texto.clear();
    return texto;
}

void DevolverBufferTexto(std::string&& texto)
{
    if (texto.capacity() > kCapacidadeGuardada || tBuffersLivres.size() >= kBuffersGuardados)
    {
        std::string().swap(texto);
        return;
    }
    texto.clear();
    tBuffersLivres.push_back(std::move(texto));
}

bool TIWTemplateProcessorHTML::RenderContainerInto(TIWControl& container, TIWRenderContext& context, std::string& out)
{
    auto text = TIWTemplateStore::Load(Template);
    if (!text)
        return false;
    FillTemplateInto(out, *text, [&](std::string_view name, std::string& destino) {
        TIWControl* control = nullptr;
        for (TIWControl* child : container.Children())
            if (SameText(child->Name(), name))
                control = child;
        // A page's template may also place controls that have no parent of their own.
        if (!control && &container == &context.Form())
            if (TIWComponent* componente = context.Form().ComponentByName(name))
                control = componente->AsControl();
        if (!control)
            return false;
        if (auto tag = RenderControl(*control, context))
            tag->Render(destino);
        return true;
    });
    return true;
}

std::optional<std::string> TIWTemplateProcessorHTML::RenderContainer(TIWControl& container, TIWRenderContext& context)
{
    // Every control is written straight into one buffer of the thread, and the container's text leaves it in one
    // copy of its own size.
    TIWBufferTexto buffer;
    if (!RenderContainerInto(container, context, buffer.texto()))
        return std::nullopt;
    return std::string(buffer.texto());
}

std::unique_ptr<TIWHTMLTag> TIWTemplateProcessorHTML::RenderControl(TIWControl& control, TIWRenderContext& context)
{
    return control.RenderTag(context);
}
