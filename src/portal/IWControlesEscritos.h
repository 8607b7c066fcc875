#pragma once
// What a grid or a list keeps of the links it writes for one render (a grid's cell links, a list's row links): the
// click of each link written (its hint, its confirmation, its handler), which a link of the grid's or list's own
// answers, so that a page of many rows keeps no control per row between requests.
#include "IWComponent.h"
#include "IWLinkRH.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class TIWRenderContext;

// The id of a link or span written for one cell or row of one render: the prefix (kPrefixoLinkCelula or
// kPrefixoRotuloCelula, upper-cased as the page writes the names of controls) and a number of the process, so that it
// is never another control's.
inline constexpr const char* kPrefixoLinkCelula = "lnkGrid";
inline constexpr const char* kPrefixoRotuloCelula = "lblCelula";
std::string nomeHtmlCelula(const char* prefixo);

// The class attribute's value as AddClass writes it: the names separated by one blank.
std::string classeNormalizada(const std::string& css);

// A link of one cell or row, written as the portal's link with these properties is; its click reaches OnClick with a
// sender whose Hint is this Hint.
struct TIWGridLink
{
    std::string Hint = {};
    std::string Caption = {};
    std::string Css = {};
    std::string Confirmation = {};
    TNotifyEvent OnClick = {};
    bool Enabled = true;
    // An icon beside the caption, or alone.
    TIconOptions Icon = {};
    // Attributes written after the link's own (a title, an aria-label), each name and value.
    std::vector<std::pair<std::string, std::string>> Attributes = {};
};

class TControlesEscritos
{
public:
    explicit TControlesEscritos(TIWControl& dono) : fDono(dono) {}

    // At the start of a render: the clicks of the render before are answered no more.
    void comecar() { fLinks.clear(); }
    // Appends the link's markup to out, its class left out when it is the owner's own (cssDono), under the id given
    // (a row's own name) or a new cell name; the id counts as written and the click, when it takes one, is kept.
    void escreverLink(std::string& out, TIWRenderContext& context, TIWGridLink link, const std::string& cssDono,
                      std::string nome = {});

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
    TIWLinkRH* fRemetente = nullptr;
};
