#include "IWTemplateProcessorHTMLRH.h"

#include "IWServer.h"
#include "Texto.h"

std::unique_ptr<TIWHTMLTag> TIWTemplateProcessorHTMLRH::RenderControl(TIWControl& control, TIWRenderContext& context)
{
    std::unique_ptr<TIWHTMLTag> tag;
    try
    {
        tag = TIWTemplateProcessorHTML::RenderControl(control, context);
    }
    catch (const std::exception& e)
    {
        // One broken control must not take the whole page down; its place stays empty.
        TIWServer::Log("controle " + control.HTMLName() + " não pôde ser escrito: " + e.what());
        return nullptr;
    }
    if (!tag || RenderCSS)
        return tag;
    if (auto classe = tag->Param("class"); classe && SameText(*classe, control.HTMLName() + "CSS"))
        tag->RemoveParam("class");
    if (!control.Visible)
    {
        const std::string estilo = tag->Param("style").value_or("");
        if (estilo.find("display: none") == std::string::npos)
            tag->AddStringParam("style", estilo + " display: none");
    }
    return tag;
}
