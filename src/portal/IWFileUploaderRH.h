#pragma once
// The portal's file uploader: a file field driven by our uploader script (files/js/qxUploader.js), whose button and
// file-list templates and css classes the page chooses. The script is written as a function "create" + HTML name
// building the uploader from an options object ("template", "fileTemplate", "classes" and the class parameters),
// called once the page has loaded; the render then puts the page's classes and templates into that text. With
// AutoPost, choosing a file posts a click of the hidden link "<NAME>LnkAux" 100 ms later and OnSubmit runs with the
// file in hand.
#include "IWControls.h"
#include "IWHelperContext.h"

#include <string>
#include <vector>

class TIWLinkRH;

struct TButtonClasses
{
    std::string NormalCss, HoverCss, FocusCss;
};

struct TDropClasses
{
    std::string NormalCSS, EnabledCSS, DisabledCSS;
};

struct TUploaderClasses
{
    TButtonClasses Button;
    TDropClasses Drop;
    std::string List, Spinner, Finished, ProgressBar, NameFile, SizeFile, CancelMsg, SuccessMsg, SuccessIcon, FailMsg,
        FailIcon;
};

struct TUploaderTemplates
{
    std::vector<std::string> GeneralTemplate;
    std::vector<std::string> FileTemplate;
};

class TIWFileUploaderRH : public TIWFileUpload
{
public:
    TIWFileUploaderRH(TIWComponent* owner, std::string name);

    TUploaderClasses UploaderCss;
    TUploaderTemplates Templates;
    bool AutoPost = false;
    // The uploader's own texts, put in place of the template macros.
    std::string DragText = "Arraste o arquivo para cá";
    std::string UploadButtonText = "Enviar arquivo";
    std::string CancelButtonText = "Cancelar";
    std::string FailUploadText = "Falha no envio";
    // When set, the uploader's button asks this question (the portal's "Sim"/"Não" dialog) before the file chooser
    // opens; "Não" leaves everything as it is.
    std::string ConfirmationText;

    const TNotifyEvent& OnSubmit() const { return fOnSubmit; }
    void setOnSubmit(TNotifyEvent handler);
    TIWLinkRH* linkAux() const { return fLinkAux; }

    // The script texts' rewriting, as the render applies it.
    static std::string changeParameter(const std::string& script, const std::string& name, const std::string& content);
    std::string replaceParameters(std::string script) const;
    void replaceSubmit(TIWHelperContext& helper, const std::string& submitScript) const;

protected:
    std::unique_ptr<TIWHTMLTag> RenderHTML(TIWRenderContext& context) override;

private:
    std::string classe(const std::string& valor, const std::string& sufixo) const;
    std::string partesPadraoArquivo() const;

    TNotifyEvent fOnSubmit;
    TIWLinkRH* fLinkAux = nullptr;
};
