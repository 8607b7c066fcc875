#pragma once
// The single-choice control of the theme: the framework's radio group with each option drawn as a label holding the
// input, the theme's empty button element and the caption, so that the style sheet draws the buttons.
#include "IWControls.h"

class TIWRadioGroupRH : public TIWRadioGroup
{
public:
    using TIWRadioGroup::TIWRadioGroup;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;
};
