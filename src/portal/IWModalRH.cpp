#include "IWModalRH.h"

#include "IWLinkRH.h"
#include "IWListboxRH.h"
#include "IWRenderContext.h"
#include "IWTemplateProcessor.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "Texto.h"

TIWBootstrapModalRH::TIWBootstrapModalRH(TIWComponent* owner, std::string name) : TIWRegion(owner, std::move(name))
{
    fIdCloseLink = "BTN" + HTMLName() + "CLOSE";
    // The dialog writes the close and footer anchors itself; the links only carry their clicks.
    fCloseLink = Create<TIWLinkRH>(fIdCloseLink);
    fCloseLink->SetParent(nullptr);
    fCloseLink->OnClick = [this](TIWControl*) { HideModal(); };
}

TIWBootstrapModalRH::~TIWBootstrapModalRH() = default;

TModalButton* TIWBootstrapModalRH::addButton(const std::string& title, const std::string& css, TNotifyEvent click,
                                             bool enabled)
{
    auto button = std::make_unique<TModalButton>();
    button->title = title;
    button->css = css.empty() ? "pull-left btn btn-primary" : css;
    button->enabled = enabled;
    button->id = "BTN" + HTMLName() + std::to_string(fButtons.size());
    auto* link = dynamic_cast<TIWLinkRH*>(FindComponent(button->id));
    if (!link)
    {
        link = Create<TIWLinkRH>(button->id);
        link->SetParent(nullptr);
    }
    link->Enabled = enabled;
    if (click)
        link->OnClick = std::move(click);
    else
        link->OnClick = [this](TIWControl*) { HideModal(); };
    button->link = link;
    fButtons.push_back(std::move(button));
    return fButtons.back().get();
}

void TIWBootstrapModalRH::renumerarBotoes()
{
    // The ids follow the positions; each button keeps its own handler on the link of its new id.
    std::vector<TNotifyEvent> cliques;
    for (auto& b : fButtons)
        cliques.push_back(b->link ? b->link->OnClick : TNotifyEvent{});
    for (size_t i = 0; i < fButtons.size(); ++i)
    {
        auto& b = fButtons[i];
        b->id = "BTN" + HTMLName() + std::to_string(i);
        auto* link = dynamic_cast<TIWLinkRH*>(FindComponent(b->id));
        if (!link)
        {
            link = Create<TIWLinkRH>(b->id);
            link->SetParent(nullptr);
        }
        link->OnClick = cliques[i];
        link->Enabled = b->enabled;
        b->link = link;
    }
    for (size_t i = fButtons.size();; ++i)
    {
        auto* sobra = FindComponent("BTN" + HTMLName() + std::to_string(i));
        if (!sobra)
            break;
        FreeComponent(sobra);
    }
}

void TIWBootstrapModalRH::removeButton(const std::string& title)
{
    for (size_t i = 0; i < fButtons.size(); ++i)
        if (fButtons[i]->title == title)
        {
            removeButton(static_cast<int>(i));
            return;
        }
}

void TIWBootstrapModalRH::removeButton(int index)
{
    if (index < 0 || index >= static_cast<int>(fButtons.size()))
        return;
    fButtons.erase(fButtons.begin() + index);
    renumerarBotoes();
}

void TIWBootstrapModalRH::clearButtons()
{
    fButtons.clear();
    renumerarBotoes();
}

TModalButton* TIWBootstrapModalRH::getButton(int index)
{
    return index >= 0 && index < static_cast<int>(fButtons.size()) ? fButtons[static_cast<size_t>(index)].get()
                                                                   : nullptr;
}

void TIWBootstrapModalRH::ShowModal()
{
    if (TemplateProcessor)
        fEnabled = true;
    if (OnShowModal)
        OnShowModal(this);
}

void TIWBootstrapModalRH::HideModal()
{
    fEnabled = false;
    if (OnCloseModal)
        OnCloseModal(this);
}

std::string TIWBootstrapModalRH::getEnableFunction() const
{
    std::vector<std::string> linhas = fLoadLines;
    for (TIWControl* filho : Children())
        if (auto* lista = dynamic_cast<TIWListboxRH*>(filho))
            if (std::string alinhar = lista->getAlignSelectedFunction(); !alinhar.empty())
                linhas.push_back(std::move(alinhar));
    const std::string seletor = "$(\"#" + UpperCase(Name()) + "\")";
    if (fEnabled && !linhas.empty())
    {
        std::string script = seletor + ".on(\"shown.bs.modal\", function() {";
        for (const auto& linha : linhas)
            script += linha + "\n";
        return script + "} ).modal(\"show\");";
    }
    return seletor + ".modal(\"" + (fEnabled ? "show" : "hide") + "\");";
}

void TIWBootstrapModalRH::renderComponents(TIWRenderContext& context, TIWHTMLTag& body)
{
    if (auto html = TemplateProcessor->RenderContainer(*this, context))
    {
        body.AddRawHTML(*html);
        return;
    }
    // Without a readable template the controls follow one another, as in any region.
    for (TIWControl* filho : Children())
        if (auto tag = filho->RenderTag(context))
            body.AddTag(std::move(tag));
}

std::unique_ptr<TIWHTMLTag> TIWBootstrapModalRH::RenderHTML(TIWRenderContext& context)
{
    if (!TemplateProcessor)
        return TIWRegion::RenderHTML(context);
    TemplateProcessor->MasterTemplate.clear();
    auto region = NewTag("div");
    region->AddClass("modal fade");
    region->AddStringParam("tabindex", "-1");
    region->AddStringParam("role", "dialog");
    // A closed dialog is out of the page's flow (display: none) and so hidden from screen readers too; marking it
    // aria-hidden would keep it hidden once shown, since Bootstrap 3 never lifts the mark.
    const std::string idTitulo = UpperCase(Name()) + "TITULO";
    if (OnDrawCaption || !Caption.empty())
        region->AddStringParam("aria-labelledby", idTitulo);
    region->AddStringParam("data-backdrop", "static");
    region->AddStringParam("data-keyboard", "false");

    auto& dialog = region->AddTag("div");
    dialog.AddStringParam("class", "modal-dialog");
    auto& content = dialog.AddTag("div");
    content.AddStringParam("class", "modal-content");
    auto& header = content.AddTag("div");
    header.AddStringParam("class", "modal-header info-header");

    auto& fechar = header.AddTag("a");
    fechar.AddStringParam("href", "javascript:void(0);");
    fechar.AddStringParam("id", fIdCloseLink);
    fechar.AddStringParam("class", "close");
    fechar.AddStringParam("data-dismiss", "modal");
    fechar.AddStringParam("aria-label", "Fechar");
    fechar.AddStringParam("onclick", fIdCloseLink + "_onclick();");
    auto& vezes = fechar.AddTag("span");
    vezes.AddStringParam("aria-hidden", "true");
    vezes.AddRawHTML("&times;");
    context.MarkRendered(fCloseLink->HTMLName());

    if (OnDrawCaption || !Caption.empty())
    {
        auto& h2 = header.AddTag("h2");
        h2.AddStringParam("class", "modal-title");
        h2.AddStringParam("id", idTitulo);
        if (!IconClass.empty())
        {
            auto& span = h2.AddTag("span");
            span.AddStringParam("class", "widget-icon widget-icon-avisos");
            span.AddTag("i").AddStringParam("class", "fa " + IconClass);
        }
        if (OnDrawCaption)
            OnDrawCaption(h2);
        else
            h2.AddText(Caption);
    }

    if (!Warnings.MsgText.empty())
    {
        const bool alerta = Warnings.MsgType == TTypeMessage::tmAlert;
        auto& row = content.AddTag("div");
        row.AddStringParam("class", "margin-top-10 no-space-underneath row");
        auto& col = row.AddTag("div");
        col.AddStringParam("style", "padding:0px 20px 0px 20px;");
        col.AddStringParam("class", "no-space-underneath col-xs-12 col-sm-12 col-md-12 col-lg-12");
        auto& alert = col.AddTag("div");
        alert.AddStringParam("class", std::string("alert alert-block ") + (alerta ? "alert-warning" : "alert-info"));
        alert.AddTag("i").AddStringParam(
            "class", std::string("fa ") + (alerta ? "fa-exclamation alert-icon-custom" : "fa-info info-icon-custom"));
        alert.AddTag("p").AddRawHTML(Warnings.MsgText);
    }

    auto& body = content.AddTag("article");
    body.AddStringParam("class", "modal-body " + ModalBodyCss);
    renderComponents(context, body);

    if (!fButtons.empty())
    {
        auto& footer = content.AddTag("div");
        footer.AddStringParam("class", "modal-footer");
        for (const auto& b : fButtons)
        {
            auto& a = footer.AddTag("a");
            a.AddStringParam("href", "javascript:void(0);");
            a.AddStringParam("id", b->id);
            a.AddStringParam("class", b->css);
            a.AddStringParam("data-dismiss", "modal");
            a.AddStringParam("onclick", UpperCase(b->id) + "_onclick();");
            if (!b->enabled)
                a.AddStringParam("disabled", "true");
            a.AddText(b->title);
            if (b->link)
                context.MarkRendered(b->link->HTMLName());
        }
    }
    if (OnRenderContainer)
        OnRenderContainer(content, context);
    return region;
}

TIWBootstrapModalRH* criarModal(TIWComponent& dono, const std::string& nome, const TModeloModal& modelo)
{
    auto* modal = dono.Create<TIWBootstrapModalRH>(nome);
    auto* processador = modal->Create<TIWTemplateProcessorHTMLRH>("Processor" + nome);
    processador->Template = modelo.modelo;
    modal->TemplateProcessor = processador;
    modal->Caption = modelo.titulo;
    modal->IconClass = modelo.icone;
    if (modelo.informacao)
        modal->Warnings.MsgType = TTypeMessage::tmInfo;
    modal->Warnings.MsgText = modelo.aviso;
    if (modelo.fechar)
        modal->addButton("Fechar", "pull-left btn btn-default");
    return modal;
}
