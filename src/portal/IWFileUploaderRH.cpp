/*
 * Renders an upload control as a hidden file input plus a script that creates a QxUploader.
 * RenderHTML first builds that script with default classes and templates, then edits it as text:
 * replaceSubmit hooks the end of an upload when AutoPost is set, and replaceParameters puts in the
 * page's own classes and templates. The submit handler is reached through a hidden auxiliary link,
 * which the script clicks and which calls back into this control. The text edits depend on the
 * exact spelling of the script built in RenderHTML, so both must change together.
 */
#include "IWFileUploaderRH.h"

#include "IWLinkRH.h"
#include "IWRenderContext.h"
#include "Texto.h"

#include <array>

namespace
{

const std::array<const char*, 5> kMacros{"dragText", "uploadButtonText", "cancelButtonText", "failUploadText",
                                         "classUploadButton"};

// Lines are joined with nothing between them, so a tag split over two lines needs its own space:
// "<a" followed by "href" becomes "<ahref".
std::string semQuebras(const std::vector<std::string>& linhas)
{
    std::string texto;
    for (const auto& l : linhas)
        texto += l;
    return StringReplace(StringReplace(texto, "\r", "", true), "\n", "", true);
}

std::string juntar(const std::vector<std::string>& linhas)
{
    std::string texto;
    for (const auto& l : linhas)
        texto += l + "\n";
    return texto;
}

} // namespace

TIWFileUploaderRH::TIWFileUploaderRH(TIWComponent* owner, std::string name) : TIWFileUpload(owner, std::move(name)) {}

void TIWFileUploaderRH::setOnSubmit(TNotifyEvent handler)
{
    fOnSubmit = std::move(handler);
    // The link is made once, at the first non-empty handler, and takes Hint as it stands then; a
    // later change of Hint does not reach it.
    if (!fLinkAux && fOnSubmit)
    {
        TIWComponent* dono = Owner() ? Owner() : this;
        fLinkAux = dono->Create<TIWLinkRH>(HTMLName() + "LnkAux");
        // The uploader writes the link itself, hidden; it is placed nowhere else.
        fLinkAux->SetParent(nullptr);
        fLinkAux->Hint = Hint;
    }
    // The handler is read from fOnSubmit at click time, so replacing it takes effect at once and
    // clearing it makes the click do nothing. It receives the uploader, not the link, as sender.
    if (fLinkAux)
        fLinkAux->OnClick = [this](TIWControl*) {
            if (fOnSubmit)
                fOnSubmit(this);
        };
}

// Replaces the value after the first "name:" in the script, matching case, so "template" does not
// hit "fileTemplate". The value runs to the next comma or closing brace outside a known macro; if
// the name or that end is not found, the script comes back unchanged. With "{list: 'a', x: 1}",
// name "list" and content "b", the value starts at 1 + 4 + 2 = 7 and ends at the comma at 10, so
// only 'a' is replaced. Content holding a comma would cut short a second replacement of the same
// parameter.
std::string TIWFileUploaderRH::changeParameter(const std::string& script, const std::string& name,
                                               const std::string& content)
{
    const size_t pos = script.find(name + ":");
    if (pos == std::string::npos)
        return script;
    // The 2 skips the colon and exactly one space.
    const size_t inicio = pos + name.size() + 2;
    if (inicio > script.size())
        return script;
    size_t fim = std::string::npos;
    for (size_t i = inicio; i < script.size(); ++i)
    {
        if (script[i] == '{')
        {
            // A template macro is part of the value, not its end.
            bool macro = false;
            for (const char* m : kMacros)
            {
                const std::string escrito = std::string("{") + m + "}";
                if (SameText(std::string_view(script).substr(i, escrito.size()), escrito))
                {
                    // Stops on the macro's closing brace; the loop's own increment then steps past
                    // it.
                    i += escrito.size() - 1;
                    macro = true;
                    break;
                }
            }
            if (macro)
                continue;
        }
        if (script[i] == ',' || script[i] == '}')
        {
            fim = i;
            break;
        }
    }
    if (fim == std::string::npos)
        return script;
    return script.substr(0, inicio) + JavaScriptString(content) + script.substr(fim);
}

// Without a class set, the name comes from the control: "UPFOTO" with "-list" gives "upfoto-list".
// A class that is set is lowercased and the suffix is not used.
std::string TIWFileUploaderRH::classe(const std::string& valor, const std::string& sufixo) const
{
    return valor.empty() ? LowerCase(HTMLName()) + sufixo : LowerCase(valor);
}

// Builds a hidden list item with the parts whose suffix does not occur in FileTemplate; the
// template itself is only searched, not copied. A template mentioning "-upload-file" and
// "-upload-size" leaves the other five to be written. The search is for the suffix, so a part
// present only under its UploaderCss class is still added. When all seven occur, the result is
// empty.
std::string TIWFileUploaderRH::partesPadraoArquivo() const
{
    const std::string modelo = juntar(Templates.FileTemplate);
    const auto& c = UploaderCss;
    const std::array<std::pair<std::string, std::string>, 7> partes{{
        {"-progress-bar", c.ProgressBar},
        {"-upload-spinner", c.Spinner},
        {"-upload-finished", c.Finished},
        {"-upload-file", c.NameFile},
        {"-upload-size", c.SizeFile},
        {"-upload-failed-text", c.FailMsg},
        {"-upload-cancel", c.CancelMsg},
    }};
    std::string html;
    for (const auto& [sufixo, valor] : partes)
    {
        if (modelo.find(sufixo) != std::string::npos)
            continue;
        const std::string cls = classe(valor, sufixo);
        html += sufixo == "-upload-cancel" ? "<a class=\"" + cls + "\" href=\"#\"></a>"
                                           : "<span class=\"" + cls + "\"></span>";
    }
    return html.empty() ? html : "<li style=\"display:none;\">" + html + "</li>";
}

std::string TIWFileUploaderRH::replaceParameters(std::string script) const
{
    const auto& c = UploaderCss;
    const std::array<std::pair<const char*, const std::string*>, 17> mapa{{
        {"button", &c.Button.NormalCss},
        {"buttonHover", &c.Button.HoverCss},
        {"buttonFocus", &c.Button.FocusCss},
        {"drop", &c.Drop.NormalCSS},
        {"dropActive", &c.Drop.EnabledCSS},
        {"dropDisabled", &c.Drop.DisabledCSS},
        {"list", &c.List},
        {"spinner", &c.Spinner},
        {"finished", &c.Finished},
        {"progressBar", &c.ProgressBar},
        {"file", &c.NameFile},
        {"size", &c.SizeFile},
        {"cancel", &c.CancelMsg},
        {"success", &c.SuccessMsg},
        {"successIcon", &c.SuccessIcon},
        {"fail", &c.FailMsg},
        {"failIcon", &c.FailIcon},
    }};
    // Classes left empty keep the defaults already in the script.
    for (const auto& [nome, valor] : mapa)
        if (!valor->empty())
            script = changeParameter(script, nome, LowerCase(*valor));

    // A page's general template gets a hidden drop area and file list appended, with ids made from
    // the control's name, so it need not contain them itself.
    const std::string bloco = "<div style=\"display:none;\"><div id=\"" + HTMLName() + "_drop_area\" class=\"" +
                              classe(c.Drop.NormalCSS, "-drop-area") + "\"></div>" + "<ul id=\"" + HTMLName() +
                              "_list\" class=\"" + classe(c.List, "-list") + "\"></ul>" + "</div>";
    if (!Templates.GeneralTemplate.empty())
    {
        const std::string geral = StringReplace(semQuebras(Templates.GeneralTemplate), "{classUploadButton}",
                                                classe(c.Button.NormalCss, "-button"), true);
        script = changeParameter(script, "template", geral + bloco);
    }
    // With AutoPost the hidden item takes the place of the file template, and FileTemplate only
    // decides which parts it holds.
    if (AutoPost)
        script = changeParameter(script, "fileTemplate", partesPadraoArquivo());
    else if (!Templates.FileTemplate.empty())
        script = changeParameter(script, "fileTemplate", semQuebras(Templates.FileTemplate));
    return script;
}

// Makes the create function return the uploader, so that the start-up code can set its onComplete.
// For a control X, "var X=new QxUploader(" becomes "return new QxUploader(", and "createX();"
// becomes "var X_obj = createX();" followed by the assignment to X_obj._options.onComplete. The
// submit script runs 100 ms after completion; an empty one leaves a function that does nothing.
void TIWFileUploaderRH::replaceSubmit(TIWHelperContext& helper, const std::string& submitScript) const
{
    helper.setJavaScript(StringReplace(helper.getJavaScript(), "var " + HTMLName() + "=", "return ", true));
    const std::string chamada = "create" + HTMLName() + "();";
    const std::string envio =
        "function(){" + (submitScript.empty() ? std::string() : "setTimeout( function(){" + submitScript + "}, 100);") +
        "};";
    helper.setInitProcScript(StringReplace(
        helper.getInitProcScript(), chamada,
        "var " + HTMLName() + "_obj = " + chamada + " " + HTMLName() + "_obj._options.onComplete = " + envio, true));
}

std::unique_ptr<TIWHTMLTag> TIWFileUploaderRH::RenderHTML(TIWRenderContext& context)
{
    // The framework's part: the container with the file field, the create function and its start-up call.
    auto container = NewTag("div");
    container->AddClass("qx-uploader");
    auto input = TIWFileUpload::RenderHTML(context);
    input->RemoveParam("class");
    input->AddStringParam("id", HTMLName() + "_INPUT");
    input->AddStringParam("style", "display:none;");
    container->AddTag(std::move(input));

    const std::string nome = HTMLName();
    TIWHelperContext helper;
    // Each class and template value must keep one space after its colon and hold no comma or
    // closing brace outside the macros, or changeParameter would cut it in the wrong place.
    helper.setJavaScript(
        "function create" + nome + "(){var " + nome + "=new QxUploader({element: document.getElementById(\"" + nome +
        "\"), input: \"" + nome + "_INPUT\"" +
        (ConfirmationText.empty() ? std::string() : ", confirm: " + JavaScriptString(ConfirmationText)) +
        ", texts: {dragText: " + JavaScriptString(DragText) + ", uploadButtonText: " +
        JavaScriptString(UploadButtonText) + ", cancelButtonText: " + JavaScriptString(CancelButtonText) +
        ", failUploadText: " + JavaScriptString(FailUploadText) +
        "}, classes: {button: 'qx-upload-button', buttonHover: 'qx-upload-button-hover', buttonFocus: "
        "'qx-upload-button-focus', drop: 'qx-upload-drop-area', dropActive: 'qx-upload-drop-area-active', "
        "dropDisabled: 'qx-upload-drop-area-disabled', list: 'qx-upload-list', spinner: 'qx-upload-spinner', "
        "finished: 'qx-upload-finished', progressBar: 'qx-progress-bar', file: 'qx-upload-file', size: "
        "'qx-upload-size', cancel: 'qx-upload-cancel', success: 'qx-upload-success', successIcon: "
        "'qx-upload-success-icon', fail: 'qx-upload-fail', failIcon: 'qx-upload-fail-icon'}, template: '<div "
        "class=\"qx-uploader-box\"><div class=\"qx-upload-drop-area\"><span>{dragText}</span></div><div "
        "class=\"qx-upload-button btn btn-default\">{uploadButtonText}</div><ul class=\"qx-upload-list\"></ul></div>'"
        ", fileTemplate: '<li><span class=\"qx-upload-file\"></span> <span class=\"qx-upload-size\"></span> <a "
        "class=\"qx-upload-cancel\" href=\"#\">{cancelButtonText}</a> <span "
        "class=\"qx-upload-failed-text\">{failUploadText}</span></li>'});}");
    helper.setInitProcScript("create" + nome + "();");

    if (AutoPost)
    {
        std::string envio;
        if (fLinkAux)
            envio = "qx.click(" + JavaScriptString(fLinkAux->HTMLName()) + ");";
        replaceSubmit(helper, envio);
    }
    // Comes after replaceSubmit, whose text replacement therefore never touches the page's
    // templates.
    helper.setJavaScript(replaceParameters(helper.getJavaScript()));

    // The hidden link is written with the uploader, so that its click is one the page wrote.
    if (fLinkAux)
    {
        auto& oculto = container->AddTag("span");
        oculto.AddStringParam("style", "display:none;");
        // The wrapping span does the hiding; the link itself is made visible so that it is
        // rendered and the script has something to click.
        fLinkAux->Visible = true;
        if (auto link = fLinkAux->RenderTag(context))
            oculto.AddTag(std::move(link));
    }
    container->AddTag("script").AddStringParam("src", "/files/js/qxUploader.js");
    auto& script = container->AddTag("script");
    script.AddStringParam("type", "text/javascript");
    script.AddRawHTML(helper.getJavaScript());
    context.AddStartupLine(helper.getInitProcScript());
    return container;
}
