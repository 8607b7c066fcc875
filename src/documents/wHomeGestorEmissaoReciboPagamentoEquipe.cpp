#include "wHomeGestorEmissaoReciboPagamentoEquipe.h"

#include "ApiUtil.h"
#include "CustomQuery.h"
#include "Formatacao.h"
#include "IWApplication.h"
#include "IWComboboxRH.h"
#include "IWDBComboboxGroupRH.h"
#include "IWDBGridsRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessor.h"
#include "QueryBuilder.h"
#include "Texto.h"
#include "funcoes.h"
#include "uDrawPopUpGrid.h"
#include "uProcesso.h"
#include "wAcessoWeb.h"
#include "wFuncoesWeb.h"
#include "wUserSession.h"

#include <algorithm>

namespace
{

constexpr const char* kCssGrade = "table table-striped table-bordered table-hover";
constexpr const char* kCampoPeriodo = "cmbPeriodos";

std::string descricaoProcesso(TDataSet& ds)
{
    return getDescricaoProcesso(ds.FieldByName("processo").AsString(), ds.FieldByName("tipoFolha").AsString(),
                                ds.FieldByName("complemento").AsString(),
                                ds.FieldByName("calcAdt13Fol").AsString() == "1");
}

} // namespace

TWebHomeGestorEmissaoReciboPagamentoEquipe::TWebHomeGestorEmissaoReciboPagamentoEquipe(TIWApplication& app)
    : TWebModeloHomeGestor(app), dsReciboPagamento(std::make_unique<TDataSource>()),
      escolha(*this, TDocumentoEquipe::reciboPagamento)
{
    Title = "Recibos de pagamento da equipe";
    processor->Template = "webHomeGestorEmissaoReciboPagamentoEquipe.html";
    cmbEquipes = escolha.cmbEquipes;
    cmbEquipes->OnChange = [this](TIWControl*) { cmbEquipesChange(); };
    lblEquipe = escolha.lblEquipe;
    cmbColaboradores = escolha.cmbColaboradores;
    cmbColaboradores->OnChange = [this](TIWControl*) { cmbColaboradoresChange(); };
    cmbPeriodos = escolha.cmbPeriodos;
    cmbPeriodos->OnChange = [this](TIWControl*) { cmbPeriodosChange(); };
    gridReciboPagamento = Create<TIWDBGridRH>("gridReciboPagamento");
    gridReciboPagamento->Css = kCssGrade;
    gridReciboPagamento->DataSource = dsReciboPagamento.get();
    gridReciboPagamento->Columns = {{"", "", ""},
                                    {"", "Grupo de pagamento", ""},
                                    {"", "Grupo de pagamento", ""},
                                    {"", "Processo", ""},
                                    {"", "Tipo recibo", ""},
                                    {"datainicio", "Data inicial", ""},
                                    {"datainicio", "Início", ""},
                                    {"datafim", "Data final", ""},
                                    {"datafim", "Fim", ""}};
    gridReciboPagamento->OnRenderCell = [this](TIWGridCell& c, int r, int col) { renderCell(c, r, col); };
    gridReciboPagamento->OnHTMLHeadCol = [](int aCol, TIWHTMLTag& tag) {
        tag.AddStringParam("data-class", "expand");
        static const char* const classes[] = {"btn-container visible-xs",
                                              "hidden-xs",
                                              "visible-xs",
                                              "hidden-xs",
                                              "hidden-xs",
                                              "hidden-xs",
                                              "visible-xs",
                                              "hidden-xs",
                                              "visible-xs"};
        if (aCol >= 0 && aCol < static_cast<int>(std::size(classes)))
            tag.AddClass(classes[aCol]);
    };
}

TWebHomeGestorEmissaoReciboPagamentoEquipe::~TWebHomeGestorEmissaoReciboPagamentoEquipe()
{
    dsReciboPagamento->DataSet = nullptr;
}

TGuardaPagina TWebHomeGestorEmissaoReciboPagamentoEquipe::guarda() const
{
    return {aGestor, "rel_recibo_pagamento_equipe", true};
}

int32_t TWebHomeGestorEmissaoReciboPagamentoEquipe::membroGuardado() const
{
    return cmbColaboradores->ItemIndex > 0
               ? static_cast<int32_t>(StrToIntDef(cmbColaboradores->getItemCodigo(cmbColaboradores->ItemIndex), 0))
               : 0;
}

void TWebHomeGestorEmissaoReciboPagamentoEquipe::IWAppFormCreate()
{
    if (TIWApplication* app = WebApplication(); app && app->ActiveForm())
        ultimoFormAcessado = UpperCase(app->ActiveForm()->ClassName());
    cmbColaboradores->NoSelectionText.clear();
    cmbPeriodos->NoSelectionText.clear();
    TWebModeloHomeGestor::IWAppFormCreate();
    const TWebUser* gestor = usuarioGestor();
    const int32_t lembrado = gestor ? gestor->getIdPessoa() : 0;
    cmbColaboradores->ItemIndex = lembrado > 0 ? cmbColaboradores->getItemIndice(std::to_string(lembrado)) : 0;
    cmbColaboradoresChange();
    addCssExtraHeader(this, "gestorFolhaReciboPagamento.css");
}

void TWebHomeGestorEmissaoReciboPagamentoEquipe::IWAppFormRender()
{
    TWebModeloHomeGestor::IWAppFormRender();
    gridReciboPagamento->Visible = qryReciboPagamento && !qryReciboPagamento->IsEmpty();
    if (!gridReciboPagamento->Visible)
        AddToInitProc("fieldsetControl(\"semInformacao\");");
}

void TWebHomeGestorEmissaoReciboPagamentoEquipe::CarregarColaboradores()
{
    escolha.carregarColaboradores();
}

void TWebHomeGestorEmissaoReciboPagamentoEquipe::cmbEquipesChange()
{
    escolha.escolherEquipe();
    cmbColaboradoresChange();
}

std::string TWebHomeGestorEmissaoReciboPagamentoEquipe::codigoPeriodo() const
{
    return escolha.codigoPeriodo();
}

void TWebHomeGestorEmissaoReciboPagamentoEquipe::cmbColaboradoresChange()
{
    std::string periodo = codigoPeriodo();
    if (ultimoFormAcessado == "WEBMOSTRARPDFGESTOR" || ultimoFormAcessado == "TWEBMOSTRARPDFGESTOR")
    {
        ultimoFormAcessado.clear();
        Variant guardado;
        if (const TUserSession* s = sessao();
            s && s->tryGetValorParametro(ClassName(), kCampoPeriodo, guardado) && !guardado.isNullOrEmpty())
            periodo = guardado.asString();
    }
    escolha.putCompetenciasEquipe(periodo);
    carregarRecibos();
    escolha.lembrarMembro();
}

void TWebHomeGestorEmissaoReciboPagamentoEquipe::cmbPeriodosChange()
{
    carregarRecibos();
}

std::vector<std::string> TWebHomeGestorEmissaoReciboPagamentoEquipe::getIdsSelecionados() const
{
    return escolha.getIdsSelecionados();
}

void TWebHomeGestorEmissaoReciboPagamentoEquipe::carregarRecibos()
{
    TQueryBuilder b("fp_calculado", "c");
    b.setFields("co.mes, co.ano, fp.datainicio, fp.datafim, fp.processo, c.idprocesso, fp.idGrupoPagamento, "
                "g.nome as nomeGrupoPagto, g.tipoFolha, fp.calcAdt13Fol, fp.complemento, p.tipoPessoa");
    b.addLeftJoin("fp_processos", "fp", "fp.id = c.idprocesso");
    b.addLeftJoin("equipes_v", "v", "v.id = c.idpessoa");
    b.addLeftJoin("pessoas", "p", "p.id = c.idpessoa");
    b.addLeftJoin("fp_grupos_pagamento", "g", "g.id = fp.idGrupoPagamento");
    b.addLeftJoin("competencias", "co", "co.id = fp.idcompetencia");
    b.addWhere("fp.calculado = '1' and fp.liberadoPortal = '1' and v.idgestor = :P0");
    b.setParameter(0, Variant(int64_t{idGestor()}), TFieldType::ftInteger);
    const std::string membro = escolha.membroEscolhido();
    if (!membro.empty())
    {
        b.addWhere("and c.idpessoa = :P1");
        b.setParameter(1, Variant(StrToIntDef(membro, 0)), TFieldType::ftInteger);
    }
    else
    {
        b.addWhere("and c.idpessoa <> :P1");
        b.setParameter(1, Variant(int64_t{idGestor()}), TFieldType::ftInteger);
    }
    b.addWhere("and fp.idcompetencia = :P2");
    b.setParameter(2, Variant(StrToIntDef(codigoPeriodo(), 0)), TFieldType::ftInteger);
    b.addWhere("and ((c.evento = 'TLIQ' or c.evento = 'DESC' or c.evento = 'PROV') and c.valor > 0)");
    b.setGroupBy("fp.idGrupoPagamento, g.nome, c.idprocesso, co.mes, co.ano, fp.datainicio, fp.datafim, fp.processo, "
                 "g.tipoFolha, fp.calcAdt13Fol, fp.complemento, p.tipoPessoa");
    b.setOrderBy("g.nome, co.ano desc, co.mes desc, p.tipoPessoa");
    dsReciboPagamento->DataSet = nullptr;
    qryReciboPagamento = b.CreateQuery(true);
    for (const char* campo : {"datainicio", "datafim"})
        qryReciboPagamento->FieldByName(campo).DisplayFormat = "dd/mm/yyyy";
    dsReciboPagamento->DataSet = qryReciboPagamento.get();
}

void TWebHomeGestorEmissaoReciboPagamentoEquipe::renderCell(TIWGridCell& cell, int aRow, int aCol)
{
    static const char* const classes[] = {"visible-xs btn-container",
                                          "hidden-xs",
                                          "visible-xs",
                                          "hidden-xs",
                                          "hidden-xs",
                                          "hidden-xs",
                                          "visible-xs",
                                          "hidden-xs",
                                          "visible-xs"};
    if (aRow == 0 || !qryReciboPagamento || aCol < 0 || aCol >= static_cast<int>(std::size(classes)))
        return;
    cell.Css = classes[aCol];
    TDataSet& ds = *qryReciboPagamento;
    const std::string tipo = Trim(ds.FieldByName("tipoPessoa").AsString());
    switch (aCol)
    {
    case 0: {
        TDrawPopUpGrid popup(true);
        popup.addInfo("Processo", descricaoProcesso(ds));
        popup.addInfo("Tipo recibo", getNomeTipoPessoa(tipo));
        cell.Markup = popup.getHTML(false);
        break;
    }
    case 1:
    case 2: {
        // The row's keys stay on the server, in the link; the browser only names the link.
        cell.Link = TIWGridLink{.Hint = tipo + ds.FieldByName("idprocesso").AsString() + "&" +
                                        ds.FieldByName("idGrupoPagamento").AsString(),
                                .Caption = ds.FieldByName("nomeGrupoPagto").AsString(),
                                .OnClick = [this](TIWControl* s) { ImprimirClick(s); }};
        break;
    }
    case 3:
        cell.Text = descricaoProcesso(ds);
        break;
    case 4:
        cell.Text = getNomeTipoPessoa(tipo);
        break;
    default:
        break;
    }
}

void TWebHomeGestorEmissaoReciboPagamentoEquipe::ImprimirClick(TIWControl* sender)
{
    if (!sender || !qryReciboPagamento || qryReciboPagamento->IsEmpty())
        return;
    const std::string& referencia = sender->Hint;
    const size_t e = referencia.find('&');
    if (referencia.size() < 2 || e == std::string::npos || e < 1)
        return;
    const std::string tipo = referencia.substr(0, 1);
    const int64_t idProcesso = StrToIntDef(referencia.substr(1, e - 1), 0);
    const int64_t idGrupo = StrToIntDef(referencia.substr(e + 1), 0);
    TDataSet& ds = *qryReciboPagamento;
    bool achou = false;
    for (ds.First(); !ds.Eof(); ds.Next())
        if (ds.FieldByName("idProcesso").AsInteger() == idProcesso &&
            ds.FieldByName("idGrupoPagamento").AsInteger() == idGrupo &&
            Trim(ds.FieldByName("tipoPessoa").AsString()) == tipo)
        {
            achou = true;
            break;
        }
    if (!achou)
        return;
    if (TUserSession* s = sessao())
        s->addParametro(ClassName(), kCampoPeriodo, Variant(codigoPeriodo()));
    if (configurarRelatorioPadrao(tipo))
        ImprimirRecibo(static_cast<int>(idProcesso), ds, tipo);
}

bool TWebHomeGestorEmissaoReciboPagamentoEquipe::configurarRelatorioPadrao(const std::string& tipoPessoa)
{
    return fImpressao.configurarRelatorioPadrao(tipoPessoa, true);
}

std::vector<int>
TWebHomeGestorEmissaoReciboPagamentoEquipe::membrosConfirmados(const std::vector<std::string>& ids) const
{
    std::vector<int> numeros;
    for (const std::string& id : ids)
        if (int64_t n = 0; TryStrToInt(id, n) && n > 0)
            numeros.push_back(static_cast<int>(n));
    if (numeros.empty() || numeros.size() != ids.size())
        return {};
    TQueryBuilder b("equipes_v");
    b.setFields("count(distinct id) quantidade");
    b.addWhere("idGestor = :P0 and id = any(cast(:P1 as int[])) and id <> idGestor and inativo <> '1' and "
               "tipoPessoa <> 'C'");
    b.setParameter(0, Variant(int64_t{idGestor()}), TFieldType::ftInteger);
    b.setParameter(1, Variant(arrayIds(ids)), TFieldType::ftString);
    std::sort(numeros.begin(), numeros.end());
    numeros.erase(std::unique(numeros.begin(), numeros.end()), numeros.end());
    const auto q = b.CreateQuery(true);
    return q->FieldByName("quantidade").AsInteger() == static_cast<int64_t>(numeros.size()) ? numeros
                                                                                            : std::vector<int>{};
}

void TWebHomeGestorEmissaoReciboPagamentoEquipe::ImprimirRecibo(int idProcesso, TDataSet& dataSet,
                                                                const std::string& tipoPessoa)
{
    TPedidoReciboPagamento pedido;
    pedido.gestor = true;
    pedido.idProcesso = idProcesso;
    pedido.processo = Trim(dataSet.FieldByName("processo").AsString());
    pedido.tipoPessoa = tipoPessoa;
    pedido.mes = static_cast<int>(dataSet.FieldByName("mes").AsInteger());
    pedido.ano = static_cast<int>(dataSet.FieldByName("ano").AsInteger());
    pedido.duasCopias = fImpressao.duasCopiasGestor();
    // The members the page listed for him, each still one of his team members now, and a process still released.
    const TUserSession* s = sessao();
    if (!guarda().pontosAcesso.abertoPor(s ? s->getAcessosGestor() : nullptr))
    {
        UserMessage("Você não tem permissão para acessar essa funcionalidade", "Atenção");
        return;
    }
    pedido.idsPessoas = membrosConfirmados(getIdsSelecionados());
    if (pedido.idsPessoas.empty() || !processoLiberadoPortal(idProcesso))
    {
        UserMessage("Não foram encontrados dados com estes parâmetros", "Erro");
        return;
    }
    fImpressao.imprimir(pedido, *this);
}
