#pragma once
// Templates: HTML files under the templates folder in which "{%name%}" stands for the control of that name (names
// compared ignoring case). A page's master template holds "{%content%}" where the page's own template (or, without
// one, its controls one after the other) goes. A placeholder for a control that the page does not have, or that is
// hidden, writes nothing.
#include "IWComponent.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class TIWTemplateStore
{
public:
    // The folder the template names are relative to; templates are read once and kept.
    static void SetDirectory(std::string directory);
    // The template's text, or nothing when the name is not a plain file name under the folder or cannot be read.
    // "{%include name.html%}" stands for the text of that file of the folder (without its last line break, which the
    // directive's line has), so that pages share a piece of markup; a file that cannot be read writes nothing.
    static std::optional<std::string> Load(std::string_view name);
    static void ClearCache();
};

// Replaces each "{%name%}" of a template with what the resolver gives for it (nothing when it gives nothing). The
// template text alone is scanned: what a resolver returns is never searched for placeholders again.
std::string FillTemplate(std::string_view text,
                         const std::function<std::optional<std::string>(std::string_view)>& resolve);

// The layout manager of a page or region.
class TIWTemplateProcessorHTML : public TIWComponent
{
public:
    using TIWComponent::TIWComponent;

    // The page's (or region's) own template file name.
    std::string Template;
    // For a page: its master template; empty takes the server controller's.
    std::string MasterTemplate;
    // Runs on the whole page text once the framework has finished it.
    std::function<void(std::string& html)> OnAfterProcess;

    // The container's template with its controls written in; nothing when there is no template or it cannot be read.
    std::optional<std::string> RenderContainer(TIWControl& container, TIWRenderContext& context);
    // The same appended to out; false (out untouched) when there is no template or it cannot be read.
    bool RenderContainerInto(TIWControl& container, TIWRenderContext& context, std::string& out);

protected:
    // Writes one control of the template; a subclass may adjust the element.
    virtual std::unique_ptr<TIWHTMLTag> RenderControl(TIWControl& control, TIWRenderContext& context);
};
