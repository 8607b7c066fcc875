/*
 * Drives one wizard step through a fixed cycle: a button click or the step list has the page copy
 * its input, check it and post it, and the user moves on through menu only when salvou is set.
 * Creation runs load before the mandatory fields are matched with the page's controls, and the map
 * built then feeds validarCamposObrigatorios. The salvou flag lasts between requests, so a step
 * posted earlier can be left again without a new edit. A derived page points erro at a control to
 * have the next render focus it.
 */
#include "wModeloCadastro.h"

#include "CustomQuery.h"
#include "IWControls.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWServer.h"
#include "IWTHTMLListRH.h"
#include "QueryBuilder.h"
#include "TStrings.h"
#include "Texto.h"
#include "uCamposObrigatorios.h"
#include "uMenu.h"
#include "wFuncoesWeb.h"
#include "wUserSession.h"

namespace
{

// The page's controls, depth first in ownership order, as the mandatory fields are looked up.
void controles(const TIWComponent& dono, std::vector<TIWControl*>& saida)
{
    for (const auto& c : dono.Components())
    {
        if (auto* controle = dynamic_cast<TIWControl*>(c.get()))
            saida.push_back(controle);
        // Components that are not controls are searched too, so an input owned by one of them is
        // still found.
        controles(*c, saida);
    }
}

// Null counts as not editing, so a caller may pass the data source's data set unchecked.
bool editando(const TDataSet* ds)
{
    return ds && (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert);
}

} // namespace

TWebModeloCadastro::TWebModeloCadastro(TIWApplication& app) : TWebModeloLogado(app)
{
    const auto proximo = [this](const char* nome) {
        return criarBotao(*this, nome, "Próximo", "btn btn-sm btn-primary btn-next", "fa fa-arrow-right",
                          TIconPosition::ipRight, [this](TIWControl*) { executarContinuarVoltar(tProximo); });
    };
    const auto voltar = [this](const char* nome) {
        return criarBotao(*this, nome, "Voltar", "btn btn-sm btn-default btn-prev", "fa fa-arrow-left",
                          TIconPosition::ipLeft, [this](TIWControl*) { executarContinuarVoltar(tVoltar); });
    };
    lnkContinuar = proximo("lnkContinuar");
    lnkVoltar = voltar("lnkVoltar");
    lnkVoltar2 = voltar("lnkVoltar2");
    lnkContinuar2 = proximo("lnkContinuar2");
    // The second button shows its caption only on wider screens.
    lnkContinuar2->OnHTMLTag = [this](TIWControl*, TIWHTMLTag& tag) {
        // The content is dropped because caption and icon are rebuilt inside one span. The caption
        // is read when the tag is made, so a later change to "Concluir" shows here too.
        tag.ClearContents();
        auto& externo = tag.AddTag("span");
        externo.AddTag("span").AddStringParam("class", "hidden-xs").AddText(lnkContinuar2->Caption);
        externo.AddTag("i").AddStringParam("class", "fa fa-arrow-right");
        tag.AddStringParam("class", "btn btn-sm btn-primary btn-next");
    };
    listWizard = Create<TTIWHTMLListRH>("listWizard");
    listWizard->Css = "steps";
}

TWebModeloCadastro::~TWebModeloCadastro() = default;

void TWebModeloCadastro::IWAppFormCreate()
{
    TWebModeloLogado::IWAppFormCreate();
    // An override of load may still name the routine or set hints, as both are read after it.
    load();
    if (!fRotinaCamposObrigatorios.empty())
        carregarCamposObrigatorios();
    addCssExtraHeader(this, "cadastro.css");
}

void TWebModeloCadastro::Show()
{
    TWebModeloLogado::Show();
    setup();
}

// A listed column is tied to the page by Hint: a control whose Hint differs from the column name
// is passed over.
void TWebModeloCadastro::carregarCamposObrigatorios()
{
    fCamposObrigatorios.clear();
    TQueryBuilder builder("camposobrigatorios");
    builder.setFields("campo");
    builder.addWhere("rotina = :P0");
    builder.setParameter(0, Variant(fRotinaCamposObrigatorios), TFieldType::ftString);
    const std::unique_ptr<TExADOQuery> q = builder.CreateQuery(true);
    std::vector<TIWControl*> todos;
    controles(*this, todos);
    for (q->First(); !q->Eof(); q->Next())
    {
        const std::string campo = Trim(q->FieldByName("campo").AsString());
        bool rotulo = false, entrada = false;
        for (TIWControl* c : todos)
        {
            if (!SameText(c->Hint, campo))
                continue;
            if (dynamic_cast<TIWLabelRH*>(c))
            {
                // One listed column marks one label; a second label with the same Hint keeps its
                // style.
                if (!rotulo)
                    c->Css += " obrigatorio";
                rotulo = true;
            }
            else if (!entrada)
            {
                fCamposObrigatorios.emplace(c->TabOrder, campo);
                entrada = true;
            }
        }
    }
}

bool TWebModeloCadastro::validarCamposObrigatorios(const std::string& tabela, std::string& descErro, TDataSet* dataSet,
                                                   const std::string& campos_ignorados)
{
    // With neither a data set passed nor one bound to the page there is nothing to check, and the
    // step passes.
    TDataSet* ds = dataSet ? dataSet : DataSource1.DataSet;
    if (!ds)
        return true;
    // The map walks by tab order whatever order the query gave: inputs at 7 and 3 are checked as
    // 3, then 7, so the error reported is the first one in that order.
    for (const auto& [ordem, campo] : fCamposObrigatorios)
    {
        TStrings erros;
        putValidarCamposObrigatorios(erros, fRotinaCamposObrigatorios, *ds, tabela, campo, campos_ignorados);
        if (erros.Count() > 0)
        {
            descErro = erros.Strings(0);
            return false;
        }
    }
    return true;
}

void TWebModeloCadastro::salvar()
{
    // Outside edit and insert this returns with salvou untouched: a step posted before still
    // counts as saved, one never posted does not.
    TDataSet* ds = DataSource1.DataSet;
    if (!editando(ds))
        return;
    try
    {
        gravar(*ds);
        salvou = true;
        // Reached only when gravar did not raise, so a failed step is not added to the session's
        // wizard items.
        if (TUserSession* s = sessao())
            s->addItemWizard(ClassName());
    }
    catch (const EBaseException& e)
    {
        // The user stays logged in and on the step: the edit that failed is dropped and what was typed stays in the
        // controls to be corrected and sent again.
        salvou = false;
        ds->Cancel();
        UserMessage("Erro no cadastro: as informações deste passo não foram gravadas.\n\rErro ocorrido: " +
                        TIWServer::UserErrorMessage(e, "cadastro em " + ClassName()),
                    "Erro no cadastro", 16);
    }
}

void TWebModeloCadastro::executarContinuarVoltar(TProximoVoltar opcao)
{
    // Going back takes the same path as going forward, so input that fails validar keeps the user
    // here for "Voltar" as well.
    getup();
    if (!validar())
        return;
    salvar();
    if (!salvou || !menu)
        return;
    if (opcao == tProximo)
        menu->executarProximo(ClassName());
    else
        menu->executarVoltar(ClassName());
}

bool TWebModeloCadastro::validarEstado()
{
    bool resultado = true;
    const TDataSet* ds = DataSource1.DataSet;
    // A data set that is just browsing has nothing to post, so the result then rests on salvou
    // from an earlier post.
    if (!ds || ds->State() != TDataSetState::dsBrowse)
    {
        getup();
        resultado = validar();
        if (resultado)
            salvar();
    }
    // A step never posted on this page cannot be left by the step list.
    return salvou && resultado;
}

void TWebModeloCadastro::IWAppFormRender()
{
    TWebModeloLogado::IWAppFormRender();
    // An override of setMenu can put menu in place, so isLast is asked after it.
    setMenu();
    if (menu && menu->isLast(ClassName()))
        lnkContinuar->Caption = lnkContinuar2->Caption = "Concluir";
    if (erro)
    {
        // Edits get the focus, and so do combos that have items; erro is cleared either way, so
        // the focus is moved for one render.
        const auto* combo = dynamic_cast<const TIWComboBox*>(erro);
        if (dynamic_cast<const TIWEdit*>(erro) || (combo && !combo->Items.empty()))
            AddToInitProc("$(\"#" + erro->HTMLName() + "\").focus();");
        erro = nullptr;
    }
    AddToInitProc("fieldsetControl('wizard_list');");
}

void TWebModeloCadastro::processarWizardDiv()
{
    listWizard->limpar();
    if (!menu)
        return;
    const auto& itens = menu->getItensMenu();
    // Entry 0 of the menu is left out: with three entries, steps 1 and 2 are listed.
    for (size_t i = 1; i < itens.size(); ++i)
    {
        const TItemMenu& item = *itens[i];
        if (!item.getLink())
            continue;
        // The step gets its own link with the menu link's handler; the suffix keeps the names
        // apart, as in "lnkDados" and "lnkDadoswizard". The anchor below is written by hand and so
        // must carry this link's HTML name as its id.
        TIWLinkRH* link = menu->criarLink(item.getLink()->Name() + "wizard", listWizard, item.getLink()->OnClick);
        const std::string id = HTMLEncode(link->HTMLName());
        const std::string icone =
            "<i class=\"fa fa-lg fa-fw " + HTMLEncode(item.getIcone()) + "\" aria-hidden=\"true\"></i>";
        // Every step shows its caption; the current one is marked for screen readers as well as by its colour.
        const std::string html = "<a href=\"javascript:void(0);\" id=\"" + id + "\"" +
                                 (item.active ? " aria-current=\"step\"" : "") + ">" + icone +
                                 "<span class=\"passo-titulo\">" + HTMLEncode(item.getTitulo()) + "</span></a>";
        listWizard->addParent(html, item.active)->linkedControl = link;
    }
}
