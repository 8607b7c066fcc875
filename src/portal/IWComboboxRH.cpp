/*
 * Keeps a list of owned objects beside the base's Items, matched by index, and hands the rendered
 * item options to the page's hook.
 */
#include "IWComboboxRH.h"

int TIWComboboxRH::AddItem(std::string texto, std::unique_ptr<TItemBase> objeto)
{
    Items.push_back(std::move(texto));
    // Pads with nulls for texts pushed straight into Items and drops leftover objects: after 3
    // such texts the new object lands at index 3.
    fObjetos.resize(Items.size() - 1);
    fObjetos.push_back(std::move(objeto));
    return static_cast<int>(Items.size()) - 1;
}

TItemBase* TIWComboboxRH::Objects(int index) const
{
    if (index < 0 || index >= static_cast<int>(fObjetos.size()) || index >= static_cast<int>(Items.size()))
        return nullptr;
    return fObjetos[static_cast<size_t>(index)].get();
}

void TIWComboboxRH::Clear()
{
    fObjetos.clear();
    Items.clear();
    ItemIndex = -1;
}

std::unique_ptr<TIWHTMLTag> TIWComboboxRH::RenderHTML(TIWRenderContext& context)
{
    auto tag = TIWComboBox::RenderHTML(context);
    tag->RemoveParam("size");
    if (OnRenderItem)
    {
        // The no-selection entry, when written, comes before the items' options.
        auto& options = tag->Contents();
        // Counted from the end: 6 nodes for 5 items give 1, so node 1 is item 0.
        const size_t primeiro = options.size() - Items.size();
        for (size_t k = primeiro; k < options.size(); ++k)
            if (auto* option = std::get_if<std::unique_ptr<TIWHTMLTag>>(&options[k]))
                OnRenderItem(static_cast<int>(k - primeiro), **option);
    }
    return tag;
}
