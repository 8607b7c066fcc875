#include "IWRadioGroupRH.h"

std::unique_ptr<TIWHTMLTag> TIWRadioGroupRH::RenderHTML(TIWRenderContext& context)
{
    auto tag = TIWRadioGroup::RenderHTML(context);
    // The group's own markup is taken apart: inputs and captions are kept, in order, without inline styles; text
    // between them and any other element go.
    std::vector<std::unique_ptr<TIWHTMLTag>> inputs, captions;
    for (TIWHTMLTag::Node& node : tag->Contents())
    {
        auto* filho = std::get_if<std::unique_ptr<TIWHTMLTag>>(&node);
        if (!filho || !*filho)
            continue;
        (*filho)->RemoveParam("style");
        if ((*filho)->TagName() == "input")
            inputs.push_back(std::move(*filho));
        else if ((*filho)->TagName() == "span")
            captions.push_back(std::move(*filho));
    }
    tag->ClearContents();
    tag->RemoveParam("style");
    for (size_t i = 0; i < inputs.size() && i < captions.size(); ++i)
    {
        auto& label = tag->AddTag("label");
        label.AddClass(Enabled ? "radio" : "radio state-disabled");
        label.AddTag(std::move(inputs[i]));
        label.AddTag("i");
        label.AddTag(std::move(captions[i]));
    }
    return tag;
}
