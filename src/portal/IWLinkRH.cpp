#include "IWLinkRH.h"

#include "Texto.h"

void TIWLinkRH::adicionarTexto(TIWHTMLTag& tag, std::string_view texto) const
{
    if (RawText)
        tag.AddRawHTML(texto);
    else
        tag.AddText(texto);
}

std::unique_ptr<TIWHTMLTag> TIWLinkRH::RenderHTML(TIWRenderContext& context)
{
    auto tag = TIWLink::RenderHTML(context);
    auto elementoTexto = [&]() {
        auto texto = std::make_unique<TIWHTMLTag>(TextOptions.Tag);
        if (!TextOptions.Css.empty())
            texto->AddClass(TextOptions.Css);
        adicionarTexto(*texto, Caption);
        return texto;
    };
    if (!ImageOptions.URL.empty())
    {
        tag->ClearContents();
        auto& img = tag->AddTag("img");
        if (!ImageOptions.ImageClass.empty())
            img.AddStringParam("class", ImageOptions.ImageClass);
        img.AddStringParam("src", ImageOptions.URL);
        if (!ImageOptions.AltText.empty())
            img.AddStringParam("alt", ImageOptions.AltText);
    }
    else if (!IconOptions.Css.empty())
    {
        tag->ClearContents();
        const TIconPosition pos = IconOptions.Position;
        auto texto = [&]() {
            if (!TextOptions.Tag.empty())
                tag->AddTag(elementoTexto());
            else if (pos == TIconPosition::ipRight)
                adicionarTexto(*tag, Trim(Caption) + " ");
            else
                adicionarTexto(*tag, " " + Trim(Caption));
        };
        if (pos == TIconPosition::ipRight)
            texto();
        tag->AddTag("i").AddStringParam("class", IconOptions.Css);
        if (pos == TIconPosition::ipLeft)
            texto();
    }
    else if (!TextOptions.Tag.empty())
    {
        tag->ClearContents();
        tag->AddTag(elementoTexto());
    }
    if (!Enabled)
    {
        tag->RemoveParam("href");
        tag->AddClass("disabled-link");
        tag->AddStringParam("disabled", "true");
    }
    return tag;
}

void TIWLinkRH::trocarIcone(const std::string& icone)
{
    IconOptions.Css = icone;
}

TIWLinkRH* criarBotao(TIWComponent& dono, const std::string& nome, const std::string& caption, const std::string& css,
                      const std::string& icone, TIconPosition posicao, TNotifyEvent click)
{
    auto* link = dono.Create<TIWLinkRH>(nome);
    link->Caption = caption;
    link->Css = css;
    link->IconOptions.Css = icone;
    link->IconOptions.Position = posicao;
    if (click)
        link->OnClick = std::move(click);
    return link;
}
