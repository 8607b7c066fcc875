#include "IWDBImageRH.h"

#include "IWAppForm.h"
#include "IWApplication.h"
#include "IWRenderContext.h"
#include "uExceptions.h"
#include "wUserSession.h"

#include <openssl/evp.h>

namespace
{

// The SHA-256 of the bytes (empty should the library fail: the picture is then written again).
std::string digesto(const std::string& bytes)
{
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), d, &tamanho, EVP_sha256(), nullptr))
        return {};
    return std::string(reinterpret_cast<const char*>(d), tamanho);
}

const char* extensaoDe(const std::string& tipo)
{
    return tipo == "image/jpeg" ? ".jpg" : tipo == "image/png" ? ".png" : tipo == "image/bmp" ? ".bmp" : ".gif";
}

// The session's written pictures, when the session is the portal's.
TFotosEscritas* fotosDaSessao(TIWApplication& app)
{
    auto* sessao = dynamic_cast<TUserSession*>(app.Data());
    return sessao ? &sessao->fotosEscritas : nullptr;
}

} // namespace

std::shared_ptr<TIWPrivateFile> TFotosEscritas::achar(const std::string& digesto) const
{
    for (const TFoto& f : fFotos)
        if (f.digesto == digesto)
            return f.arquivo;
    return nullptr;
}

void TFotosEscritas::guardar(TIWApplication& app, const std::string& digesto, std::shared_ptr<TIWPrivateFile> arquivo)
{
    fFotos.push_back({digesto, std::move(arquivo), {}});
    if (fFotos.size() <= kMaximo)
        return;
    // The oldest leaves. Held by no control, its file becomes the session's until its last address is served, as a
    // control's does when it goes; a control still holding it hands it over itself when it goes.
    TFoto& velha = fFotos.front();
    if (velha.arquivo.use_count() == 1 && !velha.endereco.empty() && app.HandOverCachedFile(velha.endereco))
        velha.arquivo->Keep();
    fFotos.erase(fFotos.begin());
}

void TFotosEscritas::enderecoDado(const TIWPrivateFile& arquivo, const std::string& endereco)
{
    for (TFoto& f : fFotos)
        if (f.arquivo.get() == &arquivo)
            f.endereco = endereco;
}

bool TFotosEscritas::guarda(const TIWPrivateFile& arquivo) const
{
    for (const TFoto& f : fFotos)
        if (f.arquivo.get() == &arquivo)
            return true;
    return false;
}

std::string tipoImagem(std::string_view bytes)
{
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xFF\xD8\xFF")
        return "image/jpeg";
    if (bytes.size() >= 8 && bytes.substr(0, 8) == "\x89PNG\r\n\x1A\n")
        return "image/png";
    if (bytes.size() >= 6 && (bytes.substr(0, 6) == "GIF87a" || bytes.substr(0, 6) == "GIF89a"))
        return "image/gif";
    // A Windows bitmap: the stored photos of candidates and people.
    if (bytes.size() >= 26 && bytes.substr(0, 2) == "BM")
        return "image/bmp";
    return {};
}

std::string TIWDBImageRH::endereco(TIWApplication& app, const std::string& bytes, const std::string& tipo)
{
    const std::string extensao = extensaoDe(tipo);
    const std::string novo = digesto(bytes);
    if (!fArquivo || novo.empty() || novo != fDigesto)
    {
        fArquivo.reset();
        fDigesto.clear();
        TFotosEscritas* fotos = novo.empty() ? nullptr : fotosDaSessao(app);
        if (fotos)
            fArquivo = fotos->achar(novo);
        if (!fArquivo)
        {
            try
            {
                auto arquivo = std::make_shared<TIWPrivateFile>(app.CacheDir(), extensao);
                arquivo->Write(bytes.data(), bytes.size());
                arquivo->Close();
                fArquivo = std::move(arquivo);
            }
            catch (const EBaseException&)
            {
                // Without the file the page shows the blank picture.
                return {};
            }
            if (fotos)
                fotos->guardar(app, novo, fArquivo);
        }
        fDigesto = novo;
    }
    fTipo = tipo;
    return enderecoNovo(app);
}

std::string TIWDBImageRH::enderecoNovo(TIWApplication& app)
{
    // The file stays for the renders to come: only the address is spent when served.
    fEndereco = app.CacheFile(fArquivo->Path(), fTipo, std::string("imagem") + extensaoDe(fTipo), false);
    if (TFotosEscritas* fotos = fotosDaSessao(app))
        fotos->enderecoDado(*fArquivo, fEndereco);
    return fEndereco;
}

void TIWDBImageRH::entregarArquivo(TIWApplication& app)
{
    // A file the session keeps stays for the pages to come; the session hands it over when it leaves it.
    TFotosEscritas* fotos = fotosDaSessao(app);
    if (fArquivo && !(fotos && fotos->guarda(*fArquivo)) && fArquivo.use_count() == 1 &&
        app.HandOverCachedFile(fEndereco))
        fArquivo->Keep();
    fArquivo.reset();
    fDigesto.clear();
    fEndereco.clear();
    fDadosFixosEscritos = nullptr;
}

const TNotifyEvent* TIWDBImageRH::EventHandler(TIWEventKind kind) const
{
    return kind == TIWEventKind::Click ? &OnClick : nullptr;
}

std::unique_ptr<TIWHTMLTag> TIWDBImageRH::RenderHTML(TIWRenderContext& context)
{
    TField* campo = DataSource ? DataSource->campo(DataField) : nullptr;
    std::string src;
    if (DadosFixos && DataSource && fArquivo && fDadosFixosEscritos == DataSource->DataSet)
        // The same rows as when the picture was written: neither its bytes are copied nor their digest worked out.
        src = enderecoNovo(context.Form().Application());
    else
    {
        fDadosFixosEscritos = nullptr;
        if (campo && !campo->IsNull())
        {
            const std::string bytes = campo->AsString();
            if (const std::string tipo = tipoImagem(bytes); !tipo.empty())
                src = endereco(context.Form().Application(), bytes, tipo);
        }
        if (DadosFixos && !src.empty())
            fDadosFixosEscritos = DataSource->DataSet;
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
