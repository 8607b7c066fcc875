#pragma once
// The portal's layout manager. A control whose render fails leaves its place empty and the others are still written
// (the failure goes to the log). With RenderCSS off, the framework's generated class (the HTML name followed by
// "CSS") is dropped and a hidden control is written with "display: none".
#include "IWTemplateProcessor.h"

class TIWTemplateProcessorHTMLRH : public TIWTemplateProcessorHTML
{
public:
    using TIWTemplateProcessorHTML::TIWTemplateProcessorHTML;
    bool RenderCSS = true;

protected:
    std::unique_ptr<TIWHTMLTag> RenderControl(TIWControl& control, TIWRenderContext& context) override;
};
