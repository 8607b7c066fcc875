#pragma once
// The portal's list box: ten lines, the theme's scroll classes, and a script that scrolls the list so that its
// selected option stands at the top (run when the page is ready or, inside a modal dialog, once the dialog shows).
#include "IWComboboxRH.h"

class TIWListboxRH : public TIWComboboxRH
{
public:
    using TIWComboboxRH::TIWComboboxRH;

    std::string getAlignSelectedFunction() const;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;
};
