#include "IWDBImageRH.h"

#include "IWAppForm.h"
#include "IWApplication.h"
#include "IWRenderContext.h"

#include <filesystem>
#include <fstream>

std::string tipoImagem(std::string_view bytes)
{
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xFF\xD8\xFF")
        return "image/jpeg";
    if (bytes.size() >= 8 && bytes.substr(0, 8) == "\x89PNG\r\n\x1A\n")
        return "image/png";
    if (bytes.size() >= 6 && (bytes.substr(0, 6) == "GIF87a" || bytes.substr(0, 6) == "GIF89a"))
        return "image/gif";
    return {};
}

namespace
{

// The picture as a one-time file of the session; empty when it cannot be written.
std::string enderecoImagem(TIWApplication& app, const std::string& bytes, const std::string& tipo)
{
    const std::string extensao = tipo == "image/jpeg" ? ".jpg" : tipo == "image/png" ? ".png" : ".gif";
    const std::filesystem::path arquivo = std::filesystem::path(app.CacheDir()) / ("img" + RandomHex(12) + extensao);
    std::ofstream out(arquivo, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        return {};
    out.close();
    return app.CacheFile(arquivo.string(), tipo, "imagem" + extensao);
}

} // namespace

const TNotifyEvent* TIWDBImageRH::EventHandler(TIWEventKind kind) const
{
    return kind == TIWEventKind::Click ? &OnClick : nullptr;
}

std::unique_ptr<TIWHTMLTag> TIWDBImageRH::RenderHTML(TIWRenderContext& context)
{
    TField* campo = DataSource ? DataSource->campo(DataField) : nullptr;
    std::string src;
    if (campo && !campo->IsNull())
    {
        const std::string bytes = campo->AsString();
        if (const std::string tipo = tipoImagem(bytes); !tipo.empty())
            src = enderecoImagem(context.Form().Application(), bytes, tipo);
    }
    if (src.empty())
        src = BlankImageURL;
    if (src.empty())
        return NewTag("span");

    auto img = NewTag("img");
    img->AddStringParam("src", src);
    img->AddStringParam("alt", AltText);
    if (!Container)
        return img;
    auto container = std::make_unique<TIWHTMLTag>(Container->TagName());
    for (const auto& a : Container->Params())
    {
        if (a.value)
            container->AddStringParam(a.name, *a.value);
        else
            container->AddBoolParam(a.name);
    }
    // The theme styles the wrapper; from the next render on the picture carries the wrapper's classes too.
    if (auto classe = Container->Param("class"); classe && !classe->empty())
        Css = *classe;
    container->AddTag(std::move(img));
    return container;
}
