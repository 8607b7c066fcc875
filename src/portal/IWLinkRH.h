#pragma once
// The portal's link: its content can be a picture, an icon with or without the caption, or the caption inside an
// element of the page's choice. A disabled link is inert: no address, marked "disabled-link".
#include "IWControls.h"

struct TImageOptions
{
    std::string URL;
    std::string AltText;
    std::string ImageClass;
};

enum class TIconPosition
{
    ipOnly,
    ipLeft,
    ipRight
};

struct TIconOptions
{
    std::string Css;
    TIconPosition Position = TIconPosition::ipOnly;
};

struct TTextOptions
{
    std::string Css;
    std::string Tag;
};

class TIWLinkRH : public TIWLink
{
public:
    using TIWLink::TIWLink;
    TImageOptions ImageOptions;
    TIconOptions IconOptions;
    TTextOptions TextOptions;

    // The icon of a button that criarBotao made, where it follows the page's state (a caption that changes with it,
    // the kind of a row's entry).
    void trocarIcone(const std::string& icone);

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;

private:
    void adicionarTexto(TIWHTMLTag& tag, std::string_view texto) const;
};

// A button of the portal's pages: a link of the owner (a page or a region) with its caption, the button's css and an
// icon beside the caption (at its left unless told otherwise; ipOnly shows the icon alone), and its click when one is
// given. The one way a page makes an icon button: the markup guard test refuses an icon set anywhere else.
TIWLinkRH* criarBotao(TIWComponent& dono, const std::string& nome, const std::string& caption, const std::string& css,
                      const std::string& icone, TIconPosition posicao = TIconPosition::ipLeft, TNotifyEvent click = {});
