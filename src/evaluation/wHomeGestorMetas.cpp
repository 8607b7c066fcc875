#include "wHomeGestorMetas.h"

#include "CustomQuery.h"
#include "Formatacao.h"
#include "IWComboboxRH.h"
#include "IWDBGridsRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessor.h"
#include "TStrings.h"
#include "Texto.h"
#include "funcoes.h"
#include "uDrawPopUpGrid.h"
#include "uListas.h"
#include "uMetas.h"
#include "wFuncoesWeb.h"
#include "wHomeGestorMetasAfericao.h"
#include "wUserSession.h"

TWebHomeGestorMetas::TWebHomeGestorMetas(TIWApplication& app)
    : TWebModeloHomeGestor(app), dsMetas(std::make_unique<TDataSource>()), tiposStatus(std::make_unique<TStrings>()),
      faixas(std::make_unique<TFaixasIndicadores>())
{
    Title = "Gestão de metas";
    processor->Template = "webHomeGestorMetas.html";
    cmbStatusMeta = Create<TIWComboboxRH>("cmbStatusMeta");
    cmbStatusMeta->Css = "form-control";
    cmbStatusMeta->OnChange = [this](TIWControl*) { cmbStatusMetaChange(); };
    lnkIncluir =
        criarBotao(*this, "lnkIncluir", "Incluir meta", "margin-bottom-10 pull-left btn btn-primary btn-incluir",
                   "fa fa-plus", TIconPosition::ipLeft, [this](TIWControl*) { lnkIncluirClick(); });
    dbgColaboradoresMetas = Create<TIWDBGridRH>("dbgColaboradoresMetas");
    dbgColaboradoresMetas->Css = "table table-striped table-bordered table-hover";
    dbgColaboradoresMetas->DataSource = dsMetas.get();
    dbgColaboradoresMetas->Columns = {
        {"", "", {}},       {"", "Indicador", {}},     {"", "Abrangência", {}},          {"", "Período", {}},
        {"", "Status", {}}, {"valorMeta", "Meta", {}}, {"valorAferido", "Atingido", {}}, {"", "Resultado", {}}};
    dbgColaboradoresMetas->OnRenderCell = [this](TIWGridCell& c, int r, int col) {
        dbgColaboradoresMetasRenderCell(c, r, col);
    };
    dbgColaboradoresMetas->OnHTMLHeadCol = [](int col, TIWHTMLTag& tag) {
        tag.AddStringParam("data-class", "expand");
        if (col == 0)
            tag.AddClass("btn-container visible-xs");
        else if (col == 2 || col >= 4)
            tag.AddClass("hidden-xs");
    };
}

TWebHomeGestorMetas::~TWebHomeGestorMetas()
{
    dsMetas->DataSet = nullptr;
    TWebModelo::freeItemsLista(tiposStatus.get());
}

TGuardaPagina TWebHomeGestorMetas::guarda() const
{
    return {aGestor, "metas_individuais_coletivas", false};
}

void TWebHomeGestorMetas::IWAppFormCreate()
{
    TWebModeloHomeGestor::IWAppFormCreate();
    putStatusMeta(*tiposStatus);
    cmbStatusMeta->NoSelectionText.clear();
    cmbStatusMeta->Items.clear();
    for (int i = 0; i < tiposStatus->Count(); ++i)
        cmbStatusMeta->Items.push_back(tiposStatus->Strings(i));
    cmbStatusMeta->ItemIndex = 0;
    Variant guardado;
    if (TUserSession* s = sessao();
        s && s->tryGetValorParametro(ClassName(), cmbStatusMeta->Name(), guardado) && !guardado.isNullOrEmpty())
    {
        const auto i = static_cast<int>(StrToIntDef(guardado.asString(), -1));
        if (i >= 0 && i < static_cast<int>(cmbStatusMeta->Items.size()))
            cmbStatusMeta->ItemIndex = i;
    }
    cmbStatusMetaChange();
    addCssExtraHeader(this, "gestorEquipeGestaoMetas.css");
}

void TWebHomeGestorMetas::cmbStatusMetaChange()
{
    if (cmbStatusMeta->ItemIndex >= 0)
        setDados();
    if (TUserSession* s = sessao())
        s->addParametro(ClassName(), cmbStatusMeta->Name(), Variant(cmbStatusMeta->ItemIndex));
}

void TWebHomeGestorMetas::setDados()
{
    dsMetas->DataSet = nullptr;
    campos.reset();
    TItemBase* item = tiposStatus->Objects(cmbStatusMeta->ItemIndex);
    if (!item)
    {
        qryMetas.reset();
        return;
    }
    // The list of the status chosen before is opened again: the hundreds of rows of a large list fill the memory of
    // the last ones instead of memory mapped and faulted in anew on every change.
    qryMetas = consultarMetasGestor(idGestor(), item->getCodigo(), std::move(qryMetas));
    // The bands of every indicator listed, read once.
    std::vector<std::string> indicadores;
    for (qryMetas->First(); !qryMetas->Eof(); qryMetas->Next())
        indicadores.push_back(qryMetas->FieldByName("codIndicador").AsString());
    faixas->carregar(indicadores);
    qryMetas->First();
    dsMetas->DataSet = qryMetas.get();
}

const TWebHomeGestorMetas::TCamposLista& TWebHomeGestorMetas::camposLista()
{
    if (!campos)
    {
        TDataSet& q = *qryMetas;
        campos = TCamposLista{.status = &q.FieldByName("status"),
                              .tipoAbrangencia = &q.FieldByName("tipoAbrangencia"),
                              .codIndicador = &q.FieldByName("codIndicador"),
                              .valorAferido = &q.FieldByName("valorAferido"),
                              .valorMeta = &q.FieldByName("valorMeta"),
                              .id = &q.FieldByName("ID"),
                              .nome = &q.FieldByName("nome"),
                              .dataInicial = &q.FieldByName("dataInicial"),
                              .dataFinal = &q.FieldByName("dataFinal"),
                              .nomeCargo = &q.FieldByName("nomeCargo"),
                              .nomeDepartamento = &q.FieldByName("nomeDepartamento"),
                              .nomeHierarquia = &q.FieldByName("nomeHierarquia"),
                              .nomeEquipe = &q.FieldByName("nomeEquipe"),
                              .nomeColaborador = &q.FieldByName("nomeColaborador")};
    }
    return *campos;
}

std::string TWebHomeGestorMetas::descAbrangencia()
{
    const TCamposLista& c = camposLista();
    const std::string tipo = Copy(c.tipoAbrangencia->AsString(), 1, 1);
    TField* campo = tipo == "C"   ? c.nomeCargo
                    : tipo == "D" ? c.nomeDepartamento
                    : tipo == "E" ? c.nomeHierarquia
                    : tipo == "G" ? c.nomeEquipe
                    : tipo == "I" ? c.nomeColaborador
                                  : nullptr;
    return campo ? Trim(campo->AsString()) : std::string();
}

std::string TWebHomeGestorMetas::descAtingido()
{
    const TCamposLista& c = camposLista();
    const std::string indicador = c.codIndicador->AsString();
    if (indicador.empty() || c.valorAferido->IsNull() || c.valorMeta->IsNull())
        return {};
    return Trim(faixas->resultado(indicador, c.valorMeta->AsCurrency(), c.valorAferido->AsCurrency()));
}

void TWebHomeGestorMetas::dbgColaboradoresMetasRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    static const char* const classes[] = {
        "visible-xs btn-container", "", "hidden-xs", "", "hidden-xs", "hidden-xs", "hidden-xs", "hidden-xs"};
    cell.Css = classes[aCol];
    if (aRow == 0)
        linhaMeta.linha = -1;
    if (aRow == 0 || !qryMetas || qryMetas->IsEmpty())
        return;
    const TCamposLista& c = camposLista();
    if (linhaMeta.linha != aRow)
    {
        linhaMeta.status = Trim(getDescricao(c.status->AsString(), tiposStatus.get()));
        linhaMeta.abrangencia = descAbrangencia();
        linhaMeta.atingido = descAtingido();
        linhaMeta.linha = aRow;
    }
    const std::string& status = linhaMeta.status;
    switch (aCol)
    {
    case 0: {
        TDrawPopUpGrid popup(true);
        popup.addInfo("Abrangência", linhaMeta.abrangencia);
        popup.addInfo("Status", status);
        popup.addInfo("Meta", CurrToStr(c.valorMeta->AsCurrency()));
        popup.addInfo("Atingido", linhaMeta.atingido);
        cell.Markup = popup.getHTML(false);
        break;
    }
    case 1: {
        std::string id = c.id->AsString();
        if (id != "0")
            cell.Link = TIWGridLink{.Hint = std::move(id),
                                    .Caption = c.nome->AsString(),
                                    .OnClick = [this](TIWControl* s) { linkMetaClick(s); }};
        break;
    }
    case 2:
        cell.Text = linhaMeta.abrangencia;
        break;
    case 3:
        if (!c.dataInicial->IsNull() || !c.dataFinal->IsNull())
            cell.Text = FormatDateTime("dd/mm/yyyy", c.dataInicial->AsDateTime()) + " à " +
                        FormatDateTime("dd/mm/yyyy", c.dataFinal->AsDateTime());
        break;
    case 4:
        cell.Text = status;
        break;
    case 7:
        cell.Text = linhaMeta.atingido;
        break;
    default:
        break;
    }
}

void TWebHomeGestorMetas::linkMetaClick(TIWControl* sender)
{
    const auto id = static_cast<int32_t>(StrToIntDef(sender ? sender->Hint : std::string(), 0));
    // Only a goal the list may show him.
    if (!metaDoGestor(idGestor(), id))
    {
        UserMessage("Meta não localizada.", "Atenção");
        return;
    }
    auto* pagina = static_cast<TWebHomeGestorMetasAfericao*>(CreateWebForm("TWebHomeGestorMetasAfericao"));
    pagina->setClasseRetorno(TIWFormRegistry::Find("TWebHomeGestorMetas"));
    pagina->setIDMeta(id);
    pagina->Show();
}

void TWebHomeGestorMetas::lnkIncluirClick()
{
    auto* pagina = CreateWebForm("TWebHomeGestorMetasAfericao");
    static_cast<TWebModeloLogado*>(pagina)->setClasseRetorno(TIWFormRegistry::Find("TWebHomeGestorMetas"));
    pagina->Show();
}
