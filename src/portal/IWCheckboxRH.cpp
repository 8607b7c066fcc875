/*
 * Turns the markup of the base check box and radio button into one label: the base output is
 * retagged, its input and caption are taken out, the rest is dropped, and the two go back in with
 * the input first. The caption is looked for as a span in the check box and as a label in the
 * radio button.
 */
#include "IWCheckboxRH.h"

namespace
{

// Moves the child out, so that it outlives the clearing of its parent; null when there is none.
std::unique_ptr<TIWHTMLTag> tirarFilho(TIWHTMLTag& tag, std::string_view nome)
{
    TIWHTMLTag* filho = tag.FindChild(nome);
    return filho ? tag.ExtractChild(filho) : nullptr;
}

} // namespace

std::unique_ptr<TIWHTMLTag> TIWCheckboxRH::RenderHTML(TIWRenderContext& context)
{
    auto tag = TIWCheckBox::RenderHTML(context);
    tag->SetTagName("label");
    tag->RemoveParam("class");
    tag->RemoveParam("style");
    tag->AddClass(Css);
    if (!Enabled)
        tag->AddClass("state-disabled");
    auto input = tirarFilho(*tag, "input");
    auto legenda = tirarFilho(*tag, "span");
    tag->ClearContents();
    if (input)
    {
        input->RemoveParam("style");
        input->RemoveParam("class");
        input->AddClass(CheckboxClass);
        tag->AddTag(std::move(input));
    }
    if (HasBorderTag)
        tag->AddTag(CheckboxBorderTag.empty() ? "i" : CheckboxBorderTag);
    if (legenda)
    {
        legenda->RemoveParam("style");
        tag->AddTag(std::move(legenda));
    }
    return tag;
}

std::unique_ptr<TIWHTMLTag> TIWRadioButtonRH::RenderHTML(TIWRenderContext& context)
{
    // An unset CssInput takes Css at the first render and keeps that value afterwards.
    if (CssInput.empty())
        CssInput = Css;
    auto tag = TIWRadioButton::RenderHTML(context);
    tag->SetTagName("label");
    auto input = tirarFilho(*tag, "input");
    auto legenda = tirarFilho(*tag, "label");
    tag->ClearContents();
    if (input)
    {
        input->RemoveParam("style");
        input->RemoveParam("class");
        input->AddClass(CssInput);
        tag->AddTag(std::move(input));
    }
    // The outer label already ties the caption to the input; a label inside a label is not valid markup.
    if (legenda)
    {
        legenda->SetTagName("span");
        legenda->RemoveParam("for");
        tag->AddTag(std::move(legenda));
    }
    return tag;
}
