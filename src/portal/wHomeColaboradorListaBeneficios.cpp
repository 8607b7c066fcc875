/*
 * Runs the benefits page, with one grid for the benefits the employee has, one for those the
 * company offers to his profile, and a month picker that leads to the movements page. Each render
 * reopens both lists and the list of months, then refills the picker without losing the choice.
 * The grid callbacks read the current row of tmpBenEmpresa, so that query stays a member between
 * renders. The click handler likewise works on the months left in dados by the last render.
 */
#include "wHomeColaboradorListaBeneficios.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "DataSet.h"
#include "IWApplication.h"
#include "IWComboboxRH.h"
#include "IWDBGridsRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessor.h"
#include "QueryBuilder.h"
#include "TStrings.h"
#include "Texto.h"
#include "funcoes.h"
#include "uBeneficiosColaborador.h"
#include "uDrawPopUpGrid.h"
#include "uListas.h"
#include "wFuncoesWeb.h"
#include "wHomeColaboradorListaMovimentosBeneficios.h"

namespace
{

// colunaRecolhida is the index of the heading that gets data-hide; the other headings get
// data-class. The employee's grid passes 0 and the company's grid passes 1.
TIWDBGridRH* gradeBeneficios(TWebModelo& pagina, const std::string& nome, TDataSource* ds, int colunaRecolhida,
                             std::vector<TIWDBGridColumn> colunas)
{
    auto* g = pagina.Create<TIWDBGridRH>(nome);
    g->Css = "table table-striped table-bordered table-hover";
    g->DataSource = ds;
    g->Columns = std::move(colunas);
    // The index is captured by value because the grid calls this after the function has returned.
    g->OnHTMLHeadCol = [colunaRecolhida](int aCol, TIWHTMLTag& tag) {
        if (aCol == colunaRecolhida)
            tag.AddStringParam("data-hide", "expand");
        else
            tag.AddStringParam("data-class", "expand");
    };
    return g;
}

} // namespace

TwebHomeColaboradorListaBeneficios::TwebHomeColaboradorListaBeneficios(TIWApplication& app)
    : TWebModeloHomeColaborador(app), dsBenColaborador(std::make_unique<TDataSource>()),
      dsBenEmpresa(std::make_unique<TDataSource>())
{
    Title = "Benefícios";
    processor->Template = "webHomeColaboradorListaBeneficios.html";
    // Each date has a short title for phones and a long one for wider screens.
    dbgBenColaborador = gradeBeneficios(*this, "dbgBenColaborador", dsBenColaborador.get(), 0,
                                        {{"codbeneficio", "Código", ""},
                                         {"nome", "Nome", ""},
                                         {"datainicio", "Data ini", ""},
                                         {"datainicio", "Data inicial", ""},
                                         {"datafim", "Data fin.", ""},
                                         {"datafim", "Data final", ""},
                                         {"matriculaexterna", "Matrícula externa", ""}});
    // The handler chooses CSS classes by column index, so adding or moving a column above means
    // changing its switch too.
    dbgBenColaborador->OnRenderCell = [this](TIWGridCell& cell, int aRow, int aCol) {
        dbgBenColaboradorRenderCell(cell, aRow, aCol);
    };
    dbgBenEmpresa = gradeBeneficios(*this, "dbgBenEmpresa", dsBenEmpresa.get(), 1,
                                    {{"codigo", "Código", ""},
                                     {"nome", "Nome", ""},
                                     {"descTipo", "Tipo", ""},
                                     {"datainiciovigencia", "Data ini.", ""},
                                     {"datainiciovigencia", "Data inicial", ""},
                                     {"datafimvigencia", "Data fin.", ""},
                                     {"datafimvigencia", "Data final", ""},
                                     {"descTitular", "Titular", ""},
                                     {"descDependente", "Dependente", ""}});
    dbgBenEmpresa->OnRenderCell = [this](TIWGridCell& cell, int aRow, int aCol) {
        dbgBenEmpresaRenderCell(cell, aRow, aCol);
    };
    cmbCompetenciaColab = Create<TIWComboboxRH>("cmbCompetenciaColab");
    cmbCompetenciaColab->Css = "form-control";
    cmbCompetenciaColab->NoSelectionText.clear();
    // The change only records the month; the page keeps it across its renders.
    cmbCompetenciaColab->OnChange = [](TIWControl*) {};
    lnkVerMovimentacao = Create<TIWLinkRH>("lnkVerMovimentacao");
    lnkVerMovimentacao->Caption = "Ver movimentação";
    lnkVerMovimentacao->Css = "btn btn-primary";
    lnkVerMovimentacao->OnClick = [this](TIWControl*) { lnkVerMovimentacaoClick(); };
}

TwebHomeColaboradorListaBeneficios::~TwebHomeColaboradorListaBeneficios()
{
    dsBenColaborador->DataSet = nullptr;
    dsBenEmpresa->DataSet = nullptr;
    // The list is created in IWAppFormCreate, so it is null if the page is destroyed before that
    // step. Its items are freed while the list still exists.
    if (tiposBeneficio)
        freeListItems(tiposBeneficio.get());
}

void TwebHomeColaboradorListaBeneficios::IWAppFormCreate()
{
    TWebModeloHomeColaborador::IWAppFormCreate();
    // Filled once for the life of the page, then used for every benefit type lookup by
    // textTipoBeneficio.
    tiposBeneficio = std::make_unique<TStrings>();
    putTipoBeneficio(*tiposBeneficio);
    addCssExtraHeader(this, "colaboradorBeneficios.css");
}

// Returns the id stored in the selected item, or 0 when nothing is selected, the item has no
// object or its code is not a number. Callers treat 0 as "no month chosen".
int32_t TwebHomeColaboradorListaBeneficios::competenciaEscolhida() const
{
    const int i = cmbCompetenciaColab->ItemIndex;
    const TItemBase* item = i >= 0 ? cmbCompetenciaColab->Objects(i) : nullptr;
    return item ? StrToIntDef(item->getCodigo(), 0) : 0;
}

void TwebHomeColaboradorListaBeneficios::IWAppFormRender()
{
    TWebModeloHomeColaborador::IWAppFormRender();
    const int32_t id = idColaborador();
    TExADOQuery& pessoa = colaborador();

    // Unlinked first, because the next assignment frees the query that the grid used in the
    // previous render.
    dsBenColaborador->DataSet = nullptr;
    qryBenColaborador = abrirBeneficiosColaborador(id);
    dsBenColaborador->DataSet = qryBenColaborador.get();
    dbgBenColaborador->Visible = !qryBenColaborador->IsEmpty();
    // The notice is hidden by script only when there are rows, so with an empty list it is left as
    // the template has it.
    if (dbgBenColaborador->Visible)
        AddReadyLine("$(\"#semInformacaoColab\").hide();");

    TPerfilBeneficio perfil;
    perfil.id = id;
    perfil.codHierarquia = textoCampo(pessoa, "codHierarquia");
    perfil.codDepartamento = textoCampo(pessoa, "codDepartamento");
    perfil.tipoPessoa = textoCampo(pessoa, "tipoPessoa");
    dsBenEmpresa->DataSet = nullptr;
    tmpBenEmpresa = abrirBeneficiosOferecidos(perfil, getDataHoraServidor());
    // Runs before the emptiness test, so the grid's visibility follows the list as the formulas
    // leave it.
    aplicarFormulasConcessao(*tmpBenEmpresa, id);
    dbgBenEmpresa->Visible = !tmpBenEmpresa->IsEmpty();
    if (dbgBenEmpresa->Visible)
        AddReadyLine("$(\"#semInformacaoEmpresa\").hide();");
    // The query is a new object at each render, so its text handlers have to be attached again
    // each time, before the grid's source receives it.
    tmpBenEmpresa->FieldByName("descTipo").OnGetText = [this](TField& f, std::string& t, bool) {
        textTipoBeneficio(f, t);
    };
    // Dropping the first four characters turns "descTitular" into "Titular", and the handler then
    // reads "benTitular"; "descDependente" leads to "benDependente" in the same way. The closure
    // holds its own copy of the name, since it runs long after this loop.
    for (const char* campo : {"descTitular", "descDependente"})
        tmpBenEmpresa->FieldByName(campo).OnGetText = [coluna = std::string(campo).substr(4)](TField& f, std::string& t,
                                                                                              bool) {
            textSimNao(f, t, "ben" + coluna);
        };
    dsBenEmpresa->DataSet = tmpBenEmpresa.get();

    // A year or month that is empty or not a number is passed as 0.
    dados = abrirCompetenciasDesde(static_cast<int>(StrToIntDef(textoCampo(pessoa, "anopessoa"), 0)),
                                   static_cast<int>(StrToIntDef(textoCampo(pessoa, "mespessoa"), 0)));
    // Needs the months just opened, and leaves their cursor at the end; the click handler
    // therefore locates its row again.
    LoadComboBox();

    TQueryBuilder config("portal_configuracao", "pc");
    config.setFields("pc.exibirBeneficiosEmpresa");
    const std::unique_ptr<TExADOQuery> q = config.CreateQuery(true);
    // Only "1", with blanks around it ignored, keeps the company tab; any other value hides it.
    if (Trim(textoCampo(*q, "exibirBeneficiosEmpresa")) != "1")
        AddReadyLine("$(\"#abaBenEmpresa\").hide();");
}

void TwebHomeColaboradorListaBeneficios::LoadComboBox()
{
    // The month the employee chose survives the render; the latest is the first choice otherwise.
    const int32_t escolhida = competenciaEscolhida();
    // Clearing removes the items that competenciaEscolhida reads, so the choice has to be taken
    // before this line.
    cmbCompetenciaColab->Clear();
    TStrings meses;
    putMeses(meses);
    // Stays 0, the first item, when nothing was chosen or the chosen month is no longer in the
    // list.
    int selecionado = 0;
    for (dados->First(); !dados->Eof(); dados->Next())
    {
        const std::string idCompetencia = dados->FieldByName("id").AsString();
        const std::string mes = dados->FieldByName("mes").AsString();
        // The visible text is the month's description, a slash and the year, while the item
        // carries the row's id, which competenciaEscolhida reads back later.
        const int i =
            cmbCompetenciaColab->AddItem(getDescricao(mes, &meses) + "/" + dados->FieldByName("ano").AsString(),
                                         std::make_unique<TItem>(idCompetencia, mes));
        if (escolhida != 0 && StrToIntDef(idCompetencia, 0) == escolhida)
            selecionado = i;
    }
    // The month names are looked up on every pass of the loop, so their items can be freed only
    // after it.
    freeListItems(&meses);
    // With no months the index is -1, which competenciaEscolhida reports as 0 and the click
    // handler ignores.
    cmbCompetenciaColab->ItemIndex = dados->IsEmpty() ? -1 : selecionado;
}

void TwebHomeColaboradorListaBeneficios::lnkVerMovimentacaoClick()
{
    const int32_t idCompetencia = competenciaEscolhida();
    // Does nothing before the first render, without a choice, or when the id is not among the
    // months. Locate also moves dados to the matching row, from which the year and month are read
    // next.
    if (!dados || idCompetencia == 0 || !dados->Locate("id", Variant(int64_t{idCompetencia})))
        return;
    const std::string ano = dados->FieldByName("ano").AsString();
    const std::string mes = dados->FieldByName("mes").AsString();
    const std::unique_ptr<TExADOQuery> movimentos = abrirMovimentosBeneficios(
        idColaborador(), static_cast<int>(StrToIntDef(ano, 0)), static_cast<int>(StrToIntDef(mes, 0)));
    // Checked before the other page is created, so a month without movements costs only a message
    // and the employee stays here.
    if (movimentos->IsEmpty())
    {
        WebApplication()->ShowMessage("Não houve movimentação nesta competência");
        return;
    }
    // The cast is not checked at run time: the registered name and the class in the cast must be
    // changed together.
    auto* pagina = static_cast<TWebHomeColaboradorListaMovimentoBeneficios*>(
        CreateWebForm("TWebHomeColaboradorListaMovimentoBeneficios"));
    // Month, year and return class are set before Show, so the movements page has them by the time
    // it is displayed.
    pagina->mes = mes;
    pagina->ano = ano;
    pagina->setClasseRetorno(TIWFormRegistry::Find("TwebHomeColaboradorListaBeneficios"));
    pagina->Show();
}

// The field serves only to reach its data set; the text comes from the tipoBeneficio code of the
// current row, and is empty when there are no rows.
void TwebHomeColaboradorListaBeneficios::textTipoBeneficio(TField& sender, std::string& text)
{
    TDataSet& ds = sender.DataSet();
    text =
        ds.IsEmpty() ? std::string() : getDescricao(ds.FieldByName("tipoBeneficio").AsString(), tiposBeneficio.get());
}

// Only "1" reads as "Sim"; a blank or any other value reads as "Não". Without rows the text is
// empty, not "Não".
void TwebHomeColaboradorListaBeneficios::textSimNao(TField& sender, std::string& text, const std::string& coluna)
{
    TDataSet& ds = sender.DataSet();
    text = ds.IsEmpty() ? std::string() : (Trim(ds.FieldByName(coluna).AsString()) == "1" ? "Sim" : "Não");
}

// The name, column 1, shows at every width. Columns 2 and 4 are the short-titled dates for phones,
// and the rest appear on wider screens. The row is ignored, so headings and cells are hidden
// together.
void TwebHomeColaboradorListaBeneficios::dbgBenColaboradorRenderCell(TIWGridCell& cell, int, int aCol)
{
    switch (aCol)
    {
    case 1:
        break;
    case 2:
    case 4:
        cell.Css = "visible-xs";
        break;
    default:
        cell.Css = "hidden-xs";
        break;
    }
}

void TwebHomeColaboradorListaBeneficios::dbgBenEmpresaRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    switch (aCol)
    {
    case 0:
        cell.Css = "visible-xs";
        // Row 0 is the heading and gets no popup. The other rows read the current record of
        // tmpBenEmpresa, so the grid must be on the row it is drawing.
        if (aRow > 0 && !tmpBenEmpresa->IsEmpty())
        {
            cell.Css += " btn-container";
            TDataSet& ds = *tmpBenEmpresa;
            std::string tipo, titular, dependente;
            // Uses the same helpers as the grid's text handlers, so the popup and the columns
            // hidden on phones give the same wording.
            textTipoBeneficio(ds.FieldByName("descTipo"), tipo);
            textSimNao(ds.FieldByName("descTitular"), titular, "benTitular");
            textSimNao(ds.FieldByName("descDependente"), dependente, "benDependente");
            TDrawPopUpGrid popup(true);
            popup.addInfo("Tipo", tipo);
            popup.addInfo("Nome", ds.FieldByName("nome").AsString());
            popup.addInfo("Titular", titular);
            popup.addInfo("Dependente", dependente);
            cell.Markup = popup.getHTML(true);
        }
        break;
    case 1:
        break;
    case 4:
    case 6:
        cell.Css = "visible-xs";
        break;
    default:
        cell.Css = "hidden-xs";
        break;
    }
}
