#pragma once
// Check boxes and radio buttons in the theme's markup: a label holding the input and the caption, so that the whole
// label is clickable and the theme can draw its own box (the empty border element after the input).
#include "IWControls.h"

class TIWCheckboxRH : public TIWCheckBox
{
public:
    using TIWCheckBox::TIWCheckBox;
    std::string CheckboxClass;
    std::string CheckboxBorderTag;
    bool HasBorderTag = false;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;
};

class TIWRadioButtonRH : public TIWRadioButton
{
public:
    using TIWRadioButton::TIWRadioButton;
    std::string CssInput;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;
};
