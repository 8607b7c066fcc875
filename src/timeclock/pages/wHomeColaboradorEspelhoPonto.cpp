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

constexpr const char* kParametroPeriodo = "idPeriodoEspelho";

// Columns 7 to 10 and 15, 16 and the code that keeps each of them.
const char* codigoColuna(int aCol)
{
    switch (aCol)
    {
    case 7:
        return "E3";
    case 8:
        return "S3";
    case 9:
        return "E4";
    case 10:
        return "S4";
    case 15:
        return "BC";
    case 16:
        return "BD";
    default:
        return nullptr;
    }
}

} // namespace

TWebHomeColaboradorEspelhoPonto::TWebHomeColaboradorEspelhoPonto(TIWApplication& app)
    : TWebModeloHomeColaborador(app), dsEspelhoPonto(std::make_unique<TDataSource>()),
      dsBancoHoras(std::make_unique<TDataSource>()), irregularidades(std::make_unique<TStrings>())
{
    Title = "Espelho de ponto";
    processor->Template = "webHomeColaboradorEspelhoPonto.html";
    DBLookupComboBoxPeriodo = Create<TIWComboboxRH>("DBLookupComboBoxPeriodo");
    DBLookupComboBoxPeriodo->Css = "form-control";
    DBLookupComboBoxPeriodo->RequireSelection = false;
    DBLookupComboBoxPeriodo->NoSelectionText = "";
    DBLookupComboBoxPeriodo->OnChange = [this](TIWControl*) { DBLookupComboBoxPeriodoChange(); };
    cmbIrregularidade = Create<TIWComboboxRH>("cmbIrregularidade");
    cmbIrregularidade->Css = "form-control";
    cmbIrregularidade->RequireSelection = false;
    cmbIrregularidade->NoSelectionText = "";
    cmbIrregularidade->OnChange = [this](TIWControl*) { cmbIrregularidadeChange(); };
    lblDataInicio = Create<TIWLabelRH>("lblDataInicio");
    lblDataFim = Create<TIWLabelRH>("lblDataFim");
    dbgEspelhoPonto = Create<TIWDBGridRH>("dbgEspelhoPonto");
    dbgEspelhoPonto->Css = "table table-striped table-bordered table-hover";
    dbgEspelhoPonto->DataSource = dsEspelhoPonto.get();
    dbgEspelhoPonto->Columns = {{"", "", {}},
                                {"dataponto", "Data", {}},
                                {"descIrreg", "Irreg/ obs", {}},
                                {"real_horarioentrada", "1ª Ent", {}},
                                {"real_interventrada", "1ª Saí", {}},
                                {"real_intervsaida", "2ª Ent", {}},
                                {"real_horariosaida", "2ª Saí", {}},
                                {"real_entrada3", "3º Ent", {}},
                                {"real_saida3", "3ª Saí", {}},
                                {"real_entrada4", "4ª Ent", {}},
                                {"real_saida4", "4ª Saí", {}},
                                {"qtdhorastrab", "H. trab", {}},
                                {"qtdhorasextras", "Extras", {}},
                                {"qtdhorasfalta", "Faltas", {}},
                                {"qtdhorasadicnoturno", "Adic. not.", {}},
                                {"bh_qtdCredito", "BH cred", {}},
                                {"bh_qtdDebito", "BH deb", {}}};
    dbgEspelhoPonto->OnRenderCell = [this](TIWGridCell& cell, int aRow, int aCol) {
        dbgEspelhoPontoRenderCell(cell, aRow, aCol);
    };
    dbgEspelhoPonto->OnHTMLHeadCol = [this](int aCol, TIWHTMLTag& tag) { dbgEspelhoPontoHTMLHeadCol(aCol, tag); };
    lblTotalHorasTrab = Create<TIWLabelRH>("lblTotalHorasTrab");
    lblTotalExtras = Create<TIWLabelRH>("lblTotalExtras");
    lblTotalFaltas = Create<TIWLabelRH>("lblTotalFaltas");
    dblBancoHoras = Create<TIWDrawDbListRH>("dblBancoHoras");
    dblBancoHoras->DataSource = dsBancoHoras.get();
    dblBancoHoras->OnDrawRow = [this](TIWHTMLTag& tag, TIWRenderContext& context) {
        dblBancoHorasDrawRow(tag, context);
    };
    lnkImprimirEspelho = Create<TIWLinkRH>("lnkImprimirEspelho");
    lnkImprimirEspelho->Caption = "Imprimir espelho";
    lnkImprimirEspelho->Css = "btn btn-default btn-espelho";
    lnkImprimirEspelho->IconOptions.Css = "fa fa-print";
    lnkImprimirEspelho->IconOptions.Position = TIconPosition::ipLeft;
    lnkImprimirEspelho->OnClick = [this](TIWControl*) { lnkImprimirEspelhoClick(); };
}

TWebHomeColaboradorEspelhoPonto::~TWebHomeColaboradorEspelhoPonto()
{
    dsEspelhoPonto->DataSet = nullptr;
    dsBancoHoras->DataSet = nullptr;
    freeListItems(irregularidades.get());
}

void TWebHomeColaboradorEspelhoPonto::IWAppFormCreate()
{
    TWebModeloHomeColaborador::IWAppFormCreate();
    lblTotalHorasTrab->Caption = lblTotalExtras->Caption = lblTotalFaltas->Caption = "00:00";

    // Released competences of any registration of the employee's CPF (his own id when the CPF is blank, so that a
    // blank CPF never reaches other people's punch groups).
    TQueryBuilder builder("pt_periodos", "pe");
    montarPeriodosEspelho(builder);
    builder.addWhere("(gp.idPessoa = :P0 or gp.idPessoa in (select o.id from pessoas o where o.cpf = :P1 and "
                     "trim(o.cpf) <> '')) and pe.liberadoPortal = '1'");
    builder.setParameter(0, Variant(int64_t{idColaborador()}), TFieldType::ftInteger);
    builder.setParameter(1, Variant(textoCampo(colaborador(), "cpf")), TFieldType::ftString);
    qryPeriodo = builder.CreateQuery(true);
    DBLookupComboBoxPeriodo->Clear();
    chavesPeriodo.clear();
    for (qryPeriodo->First(); !qryPeriodo->Eof(); qryPeriodo->Next())
    {
        chavesPeriodo.push_back(static_cast<int>(StrToIntDef(qryPeriodo->FieldByName("id").AsString(), 0)));
        DBLookupComboBoxPeriodo->AddItem(nomeMes(static_cast<int>(qryPeriodo->FieldByName("mes").AsInteger())) + "/" +
                                         qryPeriodo->FieldByName("ano").AsString());
    }

    putIrregularidades(*irregularidades);
    cmbIrregularidade->Clear();
    for (int i = 0; i < irregularidades->Count(); ++i)
        cmbIrregularidade->AddItem(irregularidades->Strings(i));
    cmbIrregularidade->ItemIndex = 0;
    lblDataInicio->Caption.clear();
    lblDataFim->Caption.clear();

    // Back from the viewer: the competence printed last; otherwise the newest.
    Variant guardado;
    TUserSession* s = sessao();
    if (s && s->tryGetValorParametro(ClassName(), kParametroPeriodo, guardado))
    {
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
    const auto i = std::find(chavesPeriodo.begin(), chavesPeriodo.end(), valor);
    if (i == chavesPeriodo.end())
        return;
    DBLookupComboBoxPeriodo->ItemIndex = static_cast<int>(i - chavesPeriodo.begin());
    DBLookupComboBoxPeriodoChange();
}

int TWebHomeColaboradorEspelhoPonto::chavePeriodo() const
{
    const int i = DBLookupComboBoxPeriodo->ItemIndex;
    return i >= 0 && i < static_cast<int>(chavesPeriodo.size()) ? chavesPeriodo[static_cast<size_t>(i)] : 0;
}

TDataSet* TWebHomeColaboradorEspelhoPonto::espelho() const
{
    return espelhoPagina.dias();
}

bool TWebHomeColaboradorEspelhoPonto::localizarPeriodo(int chave)
{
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
    TDateTime inicio, fim;
    int competenciaFolha = 0;
    if (chave >= 1 && localizarPeriodo(chave))
    {
        inicio = qryPeriodo->FieldByName("dataInicio").AsDateTime();
        fim = qryPeriodo->FieldByName("dataFim").AsDateTime();
        competenciaFolha = static_cast<int>(qryPeriodo->FieldByName("idCompetenciaFolha").AsInteger());
    }
    dsEspelhoPonto->DataSet = nullptr;
    dsBancoHoras->DataSet = nullptr;
    carregarEspelhoPagina(espelhoPagina, tmpBancoHoras, eu, inicio, fim, competenciaFolha);
    lblTotalFaltas->Caption = textoTotalHoras(espelhoPagina.totais.faltas);
    lblTotalExtras->Caption = textoTotalHoras(espelhoPagina.totais.extras);
    lblTotalHorasTrab->Caption = textoTotalHoras(espelhoPagina.totais.trabalhadas);
    dsEspelhoPonto->DataSet = espelhoPagina.dias();
    dsBancoHoras->DataSet = tmpBancoHoras.Active() ? &tmpBancoHoras : nullptr;
}

void TWebHomeColaboradorEspelhoPonto::cmbIrregularidadeChange()
{
    TDataSet* ds = espelho();
    if (!ds || ds->IsEmpty())
        return;
    const int i = cmbIrregularidade->ItemIndex;
    const TItemBase* item = i > 0 && i < irregularidades->Count() ? irregularidades->Objects(i) : nullptr;
    filtrarIrregularidade(*ds, item ? static_cast<int>(StrToIntDef(item->getCodigo(), 0)) : 0);
}

bool TWebHomeColaboradorEspelhoPonto::temColuna(const std::string& codigo) const
{
    return espelhoPagina.colunas.find(codigo) != std::string::npos;
}

void TWebHomeColaboradorEspelhoPonto::dbgEspelhoPontoHTMLHeadCol(int aCol, TIWHTMLTag& tag)
{
    tag.AddStringParam("data-class", "expand");
    if (aCol == 0)
        tag.AddClass("btn-container visible-xs");
    else if (aCol == 1)
        tag.AddClass("data-field");
    else if (aCol >= 3 && aCol <= 10)
        tag.AddClass("hora");
    if (const char* codigo = codigoColuna(aCol); codigo && !temColuna(codigo))
        tag.AddClass("hidden");
}

void TWebHomeColaboradorEspelhoPonto::dbgEspelhoPontoRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    if (aCol == 2 || (aCol >= 11 && aCol <= 14))
        cell.Css = "hidden-xs";
    else if (aCol == 15 || aCol == 16)
        cell.Css = temColuna(codigoColuna(aCol)) ? "hidden-xs" : "hidden";
    if (aRow == 0)
        return;
    TDataSet* ds = espelho();
    if (aCol == 0)
    {
        cell.Css = "visible-xs btn-container";
        if (ds && !ds->IsEmpty())
        {
            cell.Control = criarRotuloHtml(
                *this, popupDiaEspelho(*ds, ds->FieldByName("descIrreg").AsString(), temColuna("BC"), temColuna("BD")));
        }
    }
    else if (aCol >= 7 && aCol <= 10 && !temColuna(codigoColuna(aCol)))
        cell.Css = "hidden";
}

void TWebHomeColaboradorEspelhoPonto::dblBancoHorasDrawRow(TIWHTMLTag& tag, TIWRenderContext& context)
{
    (void)context;
    desenharLinhaBancoHoras(tag, tmpBancoHoras);
}

void TWebHomeColaboradorEspelhoPonto::lnkImprimirEspelhoClick()
{
    const int chave = chavePeriodo();
    const int32_t eu = idColaborador();
    if (eu <= 0 || !localizarPeriodo(chave))
        return;
    if (TUserSession* s = sessao())
        s->addParametro(ClassName(), kParametroPeriodo, Variant(int64_t{chave}));
    TEmissaoEspelho emissao(*this);
    emissao.setPeriodo(qryPeriodo->FieldByName("dataInicio").AsDateTime(),
                       qryPeriodo->FieldByName("dataFim").AsDateTime());
    emissao.setIdCompetenciaFolha(static_cast<int>(qryPeriodo->FieldByName("idCompetenciaFolha").AsInteger()));
    emissao.setFormRetorno(this);
    emissao.imprimirEspelho(static_cast<int>(qryPeriodo->FieldByName("idCompetencia").AsInteger()), eu, false);
}

void TWebHomeColaboradorEspelhoPonto::IWAppFormRender()
{
    TWebModeloHomeColaborador::IWAppFormRender();
    TDataSet* ds = espelho();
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
    if (dsBancoHoras->DataSet && !dsBancoHoras->DataSet->IsEmpty())
    {
        dblBancoHoras->Visible = true;
        AddToInitProc("fieldsetControl( 'infoDicaBancoHoras' );");
    }
    else
    {
        dblBancoHoras->Visible = false;
        AddToInitProc("fieldsetControl('semInformacao');");
    }
}
