#pragma once
// What a grid or a list keeps of the controls it writes for one render and frees right after (a grid's cell links, a
// list's row links and pictures): the click of each link written (its hint, its confirmation, its handler), which a
// link of the grid's or list's own answers, so that a page of many rows keeps no control per row between requests.
// A picture's file goes to the session, which removes it once the browser has fetched it.
#include "IWComponent.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TIWLinkRH;
class TIWRenderContext;

class TControlesEscritos
{
public:
    explicit TControlesEscritos(TIWControl& dono) : fDono(dono) {}

    // At the start of a render: the clicks of the render before are answered no more.
    void comecar() { fLinks.clear(); }
    // The control's element; the control is freed by liberar, and its click, when it takes one, is kept.
    std::unique_ptr<TIWHTMLTag> escrever(TIWRenderContext& context, TIWControl& controle);
    // Keeps the click of a link written without a control, as escrever keeps a link control's.
    void link(std::string htmlName, std::string hint, std::string confirmacao, TNotifyEvent click)
    {
        fLinks[std::move(htmlName)] = {std::move(hint), std::move(confirmacao), std::move(click)};
    }
    // Frees the controls written, through the page's recycled items where the page put them.
    void liberar();

    // The link that answers the click of the element of that HTML name (null for a name not written, or while the
    // owner takes no events).
    TIWControl* controle(std::string_view htmlName);
    void paraCada(const std::function<void(const std::string& htmlName, const TIWControl& control)>& cada) const;

private:
    struct TLinkEscrito
    {
        std::string hint, confirmacao;
        TNotifyEvent click;
    };

    TIWControl& fDono;
    std::unordered_map<std::string, TLinkEscrito> fLinks;
    std::vector<TIWComponent*> fControles;
    TIWLinkRH* fRemetente = nullptr;
};
