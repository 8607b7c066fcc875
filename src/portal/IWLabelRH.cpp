#include "IWLabelRH.h"

std::unique_ptr<TIWHTMLTag> TIWLabelRH::RenderHTML(TIWRenderContext& context)
{
    auto tag = TIWLabel::RenderHTML(context);
    if (OnHTMLTagAsync && tag)
        OnHTMLTagAsync(this, *tag);
    return tag;
}

std::unique_ptr<TIWHTMLTag> TIWDBLabelRH::RenderHTML(TIWRenderContext& context)
{
    TField* campo = DataSource ? DataSource->campo(DataField) : nullptr;
    Caption = campo ? campo->DisplayText() : std::string();
    RawText = false;
    return TIWLabel::RenderHTML(context);
}
