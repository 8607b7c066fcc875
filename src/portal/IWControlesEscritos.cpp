#include "IWControlesEscritos.h"

#include "IWApplication.h"
#include "IWDBImageRH.h"
#include "IWLinkRH.h"
#include "wModelo.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

std::unique_ptr<TIWHTMLTag> TControlesEscritos::escrever(TIWRenderContext& context, TIWControl& controle)
{
    auto tag = controle.RenderTag(context);
    if (auto* link = dynamic_cast<TIWLink*>(&controle);
        tag && link && TakesInput(*link) && link->HandlesEvent(TIWEventKind::Click))
        fLinks[link->HTMLName()] = {link->Hint, link->Confirmation(), link->OnClick};
    if (std::find(fControles.begin(), fControles.end(), &controle) == fControles.end())
        fControles.push_back(&controle);
    return tag;
}

// Those the page put among its recycled items go through it, so that it never frees them a second time; the others
// are freed by their owner directly.
void TControlesEscritos::liberar()
{
    if (fControles.empty())
        return;
    const std::vector<TIWComponent*> escritos = std::exchange(fControles, {});
    TIWAppForm* pagina = fDono.OwnerForm();
    for (TIWComponent* c : escritos)
        if (auto* imagem = dynamic_cast<TIWDBImageRH*>(c); imagem && pagina)
            imagem->entregarArquivo(pagina->Application());
    if (auto* modelo = dynamic_cast<TWebModelo*>(pagina))
        modelo->FreeRecycledItems(escritos);
    // Only addresses are compared: what is still among its owner's components is alive.
    const std::unordered_set<const TIWComponent*> pedidos(escritos.begin(), escritos.end());
    for (TIWComponent* dono : {static_cast<TIWComponent*>(pagina), static_cast<TIWComponent*>(&fDono)})
    {
        if (!dono)
            continue;
        std::vector<TIWComponent*> restantes;
        for (const auto& c : dono->Components())
            if (pedidos.count(c.get()) > 0)
                restantes.push_back(c.get());
        for (auto it = restantes.rbegin(); it != restantes.rend(); ++it)
            dono->FreeComponent(*it);
    }
}

TIWControl* TControlesEscritos::controle(std::string_view htmlName)
{
    const auto it = fLinks.find(std::string(htmlName));
    if (it == fLinks.end() || !TakesInput(fDono))
        return nullptr;
    if (!fRemetente)
        fRemetente = fDono.Create<TIWLinkRH>(fDono.Name() + "_celula");
    fRemetente->Hint = it->second.hint;
    fRemetente->ShowHint = false;
    fRemetente->ConfirmationText = it->second.confirmacao;
    fRemetente->OnClick = it->second.click;
    return fRemetente;
}

void TControlesEscritos::paraCada(
    const std::function<void(const std::string& htmlName, const TIWControl& control)>& cada) const
{
    // A link of its own for the listing: the one that answers clicks may be running its handler now (a handler that
    // renders the page to print it, say).
    TIWLinkRH link(nullptr, {});
    for (const auto& [nome, escrito] : fLinks)
    {
        link.ConfirmationText = escrito.confirmacao;
        link.OnClick = escrito.click;
        cada(nome, link);
    }
}
