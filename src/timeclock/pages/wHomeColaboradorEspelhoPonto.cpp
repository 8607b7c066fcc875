/*
 * Shows employees their own time-clock mirror for a chosen period and prints it. Creation lists
 * the released periods and selects one; a change of period loads the days, totals and hour bank
 * through the shared panel and then applies the irregularity filter. The period query stays open
 * behind the combo, and its current row supplies the dates and competences, so a period is located
 * before its fields are read. Printing leaves the period's key in the session, from which the next
 * creation of the page restores it.
 */
#include "wHomeColaboradorEspelhoPonto.h"

#include "ADOConnection.h"
#include "CustomQuery.h"
#include "Formatacao.h"
#include "IWComboboxRH.h"
#include "IWDBGridsRH.h"
#include "IWDrawDbListRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessorHTMLRH.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "funcoes.h"
#include "uConsultaEspelhoPonto.h"
#include "uFuncoesExtras.h"
#include "uFuncoesPonto.h"
#include "uListas.h"
#include "uPaginaEspelho.h"
#include "uPoolConexao.h"
#include "uSqlRels.h"
#include "wEmissaoEspelhoPonto.h"
#include "wFuncoesWeb.h"
#include "wUserSession.h"

namespace
{

// Session key under which the print click leaves the chosen period and IWAppFormCreate finds it,
// both times together with ClassName().
constexpr const char* kParametroPeriodo = "idPeriodoEspelho";

} // namespace

// The panel is built in the initializer list because the body copies its control pointers. Those
// members are second names for the panel's controls; only the two date labels are created here.
TWebHomeColaboradorEspelhoPonto::TWebHomeColaboradorEspelhoPonto(TIWApplication& app)
    : TWebModeloHomeColaborador(app), painel(*this, TLayoutEspelho::colaborador)
{
    Title = "Espelho de ponto";
    processor->Template = "webHomeColaboradorEspelhoPonto.html";
    DBLookupComboBoxPeriodo = painel.periodo;
    DBLookupComboBoxPeriodo->OnChange = [this](TIWControl*) { DBLookupComboBoxPeriodoChange(); };
    cmbIrregularidade = painel.irregularidade;
    cmbIrregularidade->OnChange = [this](TIWControl*) { cmbIrregularidadeChange(); };
    lblDataInicio = Create<TIWLabelRH>("lblDataInicio");
    lblDataFim = Create<TIWLabelRH>("lblDataFim");
    dbgEspelhoPonto = painel.grade;
    dbgEspelhoPonto->OnRenderCell = [this](TIWGridCell& cell, int aRow, int aCol) {
        dbgEspelhoPontoRenderCell(cell, aRow, aCol);
    };
    dbgEspelhoPonto->OnHTMLHeadCol = [this](int aCol, TIWHTMLTag& tag) { dbgEspelhoPontoHTMLHeadCol(aCol, tag); };
    lblTotalHorasTrab = painel.totalHorasTrab;
    lblTotalExtras = painel.totalExtras;
    lblTotalFaltas = painel.totalFaltas;
    dblBancoHoras = painel.bancoHoras;
    lnkImprimirEspelho = painel.imprimir;
    lnkImprimirEspelho->OnClick = [this](TIWControl*) { lnkImprimirEspelhoClick(); };
}

TWebHomeColaboradorEspelhoPonto::~TWebHomeColaboradorEspelhoPonto() = default;

void TWebHomeColaboradorEspelhoPonto::IWAppFormCreate()
{
    TWebModeloHomeColaborador::IWAppFormCreate();
    painel.zerarTotais();

    // Released competences of any registration of the employee's CPF (his own id when the CPF is blank, so that a
    // blank CPF never reaches other people's punch groups).
    TQueryBuilder builder("pt_periodos", "pe");
    // The condition below uses the aliases pe and gp: the first is given to the builder above, so
    // the second has to come from montarPeriodosEspelho.
    montarPeriodosEspelho(builder);
    builder.addWhere("(gp.idPessoa = :P0 or gp.idPessoa in (select o.id from pessoas o where o.cpf = :P1 and "
                     "trim(o.cpf) <> '')) and pe.liberadoPortal = '1'");
    builder.setParameter(0, Variant(int64_t{idColaborador()}), TFieldType::ftInteger);
    builder.setParameter(1, Variant(textoCampo(colaborador(), "cpf")), TFieldType::ftString);
    qryPeriodo = builder.CreateQuery(true);
    DBLookupComboBoxPeriodo->Clear();
    // chavesPeriodo runs parallel to the combo: entry i holds the period id of item i. Both are
    // emptied and filled together, or a choice would load another period.
    chavesPeriodo.clear();
    for (qryPeriodo->First(); !qryPeriodo->Eof(); qryPeriodo->Next())
    {
        // An id that isn't a number is stored as 0 rather than skipped, which keeps the positions
        // aligned; chavePeriodo's callers treat 0 as no period.
        chavesPeriodo.push_back(static_cast<int>(StrToIntDef(qryPeriodo->FieldByName("id").AsString(), 0)));
        DBLookupComboBoxPeriodo->AddItem(nomeMes(static_cast<int>(qryPeriodo->FieldByName("mes").AsInteger())) + "/" +
                                         qryPeriodo->FieldByName("ano").AsString());
    }

    // Has to come before the selection of a period below, which already filters the days by this
    // combo's choice.
    painel.carregarIrregularidades();
    lblDataInicio->Caption.clear();
    lblDataFim->Caption.clear();

    // Back from the viewer: the competence printed last; otherwise the newest.
    Variant guardado;
    TUserSession* s = sessao();
    if (s && s->tryGetValorParametro(ClassName(), kParametroPeriodo, guardado))
    {
        // The stored period serves once; a later visit without a print in between starts at the
        // newest again.
        s->removeParametro(ClassName(), kParametroPeriodo);
        SetIdPeriodo(static_cast<int>(StrToIntDef(guardado.asString(), 0)));
    }
    else if (!chavesPeriodo.empty() && chavesPeriodo.front() > 0)
        SetIdPeriodo(chavesPeriodo.front());
    addCssExtraHeader(this, "colaboradorPonto.css");
}

void TWebHomeColaboradorEspelhoPonto::SetIdPeriodo(int valor)
{
    fIdPeriodo = valor;
    if (valor <= 0)
        return;
    // A period that is no longer in the list leaves the combo and the grid as they are.
    const auto i = std::find(chavesPeriodo.begin(), chavesPeriodo.end(), valor);
    if (i == chavesPeriodo.end())
        return;
    DBLookupComboBoxPeriodo->ItemIndex = static_cast<int>(i - chavesPeriodo.begin());
    // Calls the change handler itself, so that the days are loaded along with the selection.
    DBLookupComboBoxPeriodoChange();
}

int TWebHomeColaboradorEspelhoPonto::chavePeriodo() const
{
    // No selection (a negative index) or an index past the list gives 0, which no caller takes for
    // a period.
    const int i = DBLookupComboBoxPeriodo->ItemIndex;
    return i >= 0 && i < static_cast<int>(chavesPeriodo.size()) ? chavesPeriodo[static_cast<size_t>(i)] : 0;
}

TDataSet* TWebHomeColaboradorEspelhoPonto::espelho() const
{
    return painel.dias();
}

bool TWebHomeColaboradorEspelhoPonto::localizarPeriodo(int chave)
{
    // On success this also moves the query to the period's row, and the callers read its fields
    // straight afterwards. A key below 1, or a query not built yet, gives false.
    return chave > 0 && qryPeriodo && qryPeriodo->Locate("id", Variant(std::to_string(chave)));
}

void TWebHomeColaboradorEspelhoPonto::DBLookupComboBoxPeriodoChange()
{
    const int chave = chavePeriodo();
    if (chave <= 0)
    {
        filtrarEspelho(0);
        return;
    }
    // The days are loaded first and the irregularity already chosen is applied to them afterwards,
    // so the combo and the grid agree after a change of period.
    filtrarEspelho(chave);
    cmbIrregularidadeChange();
    if (localizarPeriodo(chave))
    {
        lblDataInicio->Caption = FormatDateTime("dd/mm/yyyy", qryPeriodo->FieldByName("dataInicio").AsDateTime());
        lblDataFim->Caption = FormatDateTime("dd/mm/yyyy", qryPeriodo->FieldByName("dataFim").AsDateTime());
    }
}

void TWebHomeColaboradorEspelhoPonto::filtrarEspelho(int chave)
{
    const int32_t eu = idColaborador();
    // Without a located period the dates stay at their defaults, a null range for which the panel
    // shows no days. The load below runs in that case too, so the days of the previous choice
    // don't remain.
    TDateTime inicio, fim;
    int competenciaFolha = 0;
    if (chave >= 1 && localizarPeriodo(chave))
    {
        inicio = qryPeriodo->FieldByName("dataInicio").AsDateTime();
        fim = qryPeriodo->FieldByName("dataFim").AsDateTime();
        competenciaFolha = static_cast<int>(qryPeriodo->FieldByName("idCompetenciaFolha").AsInteger());
    }
    painel.carregar(eu, inicio, fim, competenciaFolha);
}

void TWebHomeColaboradorEspelhoPonto::cmbIrregularidadeChange()
{
    painel.filtrarDias();
}

void TWebHomeColaboradorEspelhoPonto::dbgEspelhoPontoHTMLHeadCol(int aCol, TIWHTMLTag& tag)
{
    tag.AddStringParam("data-class", "expand");
    // Columns are told apart by position, here and in dbgEspelhoPontoRenderCell, so a column added
    // to or moved in the panel's grid means changing the numbers in both.
    if (aCol == 0)
        tag.AddClass("btn-container visible-xs");
    else if (aCol == 1)
        tag.AddClass("data-field");
    else if (aCol >= 3 && aCol <= 10)
        tag.AddClass("hora");
    // codigoColuna gives null for columns that are always shown. The test comes first because
    // temColuna takes a std::string, which can't be built from a null pointer.
    if (const char* codigo = painel.codigoColuna(aCol); codigo && !painel.temColuna(codigo))
        tag.AddClass("hidden");
}

void TWebHomeColaboradorEspelhoPonto::dbgEspelhoPontoRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    // These classes are set before the heading row is left out, so they apply to it as well.
    // Columns 15 and 16 are the optional bank columns: their code goes to temColuna unchecked, so
    // both must be columns that have one.
    if (aCol == 2)
        cell.Css = "hidden-xs descricao-dia";
    else if (aCol >= 11 && aCol <= 14)
        cell.Css = "hidden-xs";
    else if (aCol == 15 || aCol == 16)
        cell.Css = painel.temColuna(painel.codigoColuna(aCol)) ? "hidden-xs" : "hidden";
    // Row 0 is the heading. What follows is for day rows; the heading's own classes for the pop-up
    // and hour columns come from dbgEspelhoPontoHTMLHeadCol.
    if (aRow == 0)
        return;
    TDataSet* ds = espelho();
    if (aCol == 0)
    {
        cell.Css = "visible-xs btn-container";
        // Without days the cell keeps its class but gets no pop-up, as there is no row to read the
        // text from.
        if (ds && !ds->IsEmpty())
        {
            cell.Markup = popupDiaEspelho(*ds, ds->FieldByName("descIrreg").AsString(), painel.temColuna("BC"),
                                          painel.temColuna("BD"));
        }
    }
    else if (aCol >= 7 && aCol <= 10 && !painel.temColuna(painel.codigoColuna(aCol)))
        cell.Css = "hidden";
}

void TWebHomeColaboradorEspelhoPonto::lnkImprimirEspelhoClick()
{
    const int chave = chavePeriodo();
    const int32_t eu = idColaborador();
    // Besides checking the choice, this puts the query on the period's row, from which the dates
    // and both competences are read below.
    if (eu <= 0 || !localizarPeriodo(chave))
        return;
    // Stored before the print, so that it is there when the viewer leads back and the page is
    // created again.
    if (TUserSession* s = sessao())
        s->addParametro(ClassName(), kParametroPeriodo, Variant(int64_t{chave}));
    TEmissaoEspelho emissao(*this);
    // The period and the payroll competence must be set before imprimirEspelho, which passes them
    // on to its query.
    emissao.setPeriodo(qryPeriodo->FieldByName("dataInicio").AsDateTime(),
                       qryPeriodo->FieldByName("dataFim").AsDateTime());
    emissao.setIdCompetenciaFolha(static_cast<int>(qryPeriodo->FieldByName("idCompetenciaFolha").AsInteger()));
    emissao.setFormRetorno(this);
    // The print wants the clock competence, a different column from the period id that the combo's
    // keys hold. The final false asks for this one person's mirror and not a team's.
    emissao.imprimirEspelho(static_cast<int>(qryPeriodo->FieldByName("idCompetencia").AsInteger()), eu, false);
}

void TWebHomeColaboradorEspelhoPonto::IWAppFormRender()
{
    TWebModeloHomeColaborador::IWAppFormRender();
    TDataSet* ds = espelho();
    // Checked at each render, so the print link follows the period currently loaded; the other
    // branch has to show it again after a render that hid it.
    if (!ds || ds->IsEmpty())
    {
        lnkImprimirEspelho->Visible = false;
        UserMessage("Nenhuma informação localizada para as informações selecionadas!", "Informação");
    }
    else
    {
        lnkImprimirEspelho->Visible = true;
        AddToInitProc("fieldsetControl('periodo');");
    }
    // Stands outside both branches: the hour-bank summary, or the "semInformacao" region in its
    // place, is settled even when the range has no days.
    painel.mostrarBancoHoras(*this, "semInformacao");
}
