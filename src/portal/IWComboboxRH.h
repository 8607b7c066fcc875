#pragma once
// The portal's drop-down list: no size attribute, an item hook for pages, and items that may carry an object (a code
// and a name) owned by the combo.
#include "IWControls.h"
#include "uFuncoesExtras.h"

#include <functional>
#include <memory>

class TIWComboboxRH : public TIWComboBox
{
public:
    using TIWComboBox::TIWComboBox;
    // Runs on every option written for an item, with the item's index.
    std::function<void(int index, TIWHTMLTag& tag)> OnRenderItem;

    int AddItem(std::string texto, std::unique_ptr<TItemBase> objeto = nullptr);
    TItemBase* Objects(int index) const;
    // Frees the items' objects and empties the list.
    virtual void Clear();

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;

private:
    std::vector<std::unique_ptr<TItemBase>> fObjetos;
};
