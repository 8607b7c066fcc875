#include "wHomeGestorRequisicaoEPI.h"

#include "CustomQuery.h"
#include "Formatacao.h"
#include "IWComboboxRH.h"
#include "IWDBComboboxGroupRH.h"
#include "IWDBGridsRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessor.h"
#include "Texto.h"
#include "sApiEpiBusiness.h"
#include "uDrawPopUpGrid.h"
#include "uRequisicaoEPIPaginas.h"
#include "uTuvexExceptions.h"
#include "wFuncoesWeb.h"
#include "wHomeGestorRequisicaoEPIDetalhe.h"

TWebHomeGestorRequisicaoEPI::TWebHomeGestorRequisicaoEPI(TIWApplication& app)
    : TWebModeloHomeGestor(app), dsRequisicoes(std::make_unique<TDataSource>())
{
    Title = "Requisição de EPI";
    processor->Template = "webHomeGestorRequisicaoEPI.html";
    lnkIncluir = criarBotao(*this, "lnkIncluir", "Incluir", "margin-bottom-10 pull-left btn btn-primary btn-incluir",
                            "fa fa-plus btn-icon", TIconPosition::ipLeft, [this](TIWControl*) { lnkIncluirClick(); });
    cmbEquipes = Create<TIWComboboxRH>("cmbEquipes");
    cmbEquipes->Css = "form-control";
    cmbEquipes->RequireSelection = false;
    cmbEquipes->NoSelectionText = "-- TODAS --";
    cmbEquipes->OnChange = [this](TIWControl*) { cmbEquipesChange(); };
    cmbPessoas = Create<TIWDBComboboxGroupRH>("cmbPessoas");
    cmbPessoas->Css = "form-control";
    cmbPessoas->RequireSelection = true;
    cmbPessoas->OnChange = [this](TIWControl*) { cmbPessoasChange(); };
    dbgRequisicoes = gradeLinhasEPI(
        *this, "dbgRequisicoes", dsRequisicoes.get(), "Nome",
        {{"dataRequisicao", "Data", {}}, {"nomePessoa", "Colaborador", {}}, {"qtdItens", "Qtd. EPIs", {}}},
        [this](TIWGridCell& c, int r, int col) { dbgRequisicoesRenderCell(c, r, col); });
}

TWebHomeGestorRequisicaoEPI::~TWebHomeGestorRequisicaoEPI()
{
    dsRequisicoes->DataSet = nullptr;
}

TGuardaPagina TWebHomeGestorRequisicaoEPI::guarda() const
{
    return {aGestor, "requisicao_epi", false};
}

void TWebHomeGestorRequisicaoEPI::IWAppFormCreate()
{
    addCssExtraHeader(this, "gestorEquipeRequisicaoEPI.css");
    lerChavesEPI(fEPIIntegrado, fEstoqueIntegrado);
    cmbPessoas->NoSelectionText.clear();
    TWebModeloHomeGestor::IWAppFormCreate();
    CarregarColaboradores();
    const TWebUser* gestor = usuarioGestor();
    const int32_t lembrado = gestor ? gestor->getIdPessoa() : 0;
    const int i = lembrado > 0 ? cmbPessoas->getItemIndice(std::to_string(lembrado)) : -1;
    cmbPessoas->ItemIndex = i >= 0 ? i : 0;
    cmbPessoasChange();
}

void TWebHomeGestorRequisicaoEPI::CarregarColaboradores()
{
    const int32_t equipe = preencherFiltroEquipes(*cmbEquipes, idsEquipes);
    putPessoasEquipe(cmbPessoas, true, false, {}, {}, equipe);
    cmbPessoas->ItemIndex = 0;
}

void TWebHomeGestorRequisicaoEPI::cmbEquipesChange()
{
    escolherEquipe(*cmbEquipes, idsEquipes);
    CarregarColaboradores();
    cmbPessoasChange();
}

void TWebHomeGestorRequisicaoEPI::cmbPessoasChange()
{
    if (cmbPessoas->ItemIndex >= 0)
    {
        const auto id = static_cast<int32_t>(StrToIntDef(cmbPessoas->getItemCodigo(0), 0));
        // Only "Todos" (0) or one of his members is taken.
        fIDPessoa = id > 0 && membroDoGestor(id) ? id : 0;
        if (TWebUser* gestor = usuarioGestor())
            gestor->setIdPessoa(fIDPessoa);
    }
    CarregarRequisicoes();
}

void TWebHomeGestorRequisicaoEPI::CarregarRequisicoes()
{
    dsRequisicoes->DataSet = nullptr;
    auto q = std::make_unique<TExADOQuery>();
    q->setSQL("select r.id, r.nome, r.dataRequisicao, r.codRequisicaoMrv, r.descErroMrv, r.codErroMrv, "
              "c.id idPessoa, c.nome nomePessoa, s.id idRequisitante, s.nome nomeRequisitante, "
              "coalesce(q.qtdItens, 0) qtdItens from smt_epi_requisicoes r "
              "left join pessoas c on c.id = r.idPessoa left join pessoas s on s.id = r.idRequisitante "
              "left join (select idRequisicao, count(*) as qtdItens from smt_epi_requisicoes_itens "
              "group by idRequisicao) q on q.idRequisicao = r.id "
              "where r.idRequisitante = :gestor and (:pessoa = 0 or r.idPessoa = :pessoa) "
              "order by r.dataRequisicao, c.nome, q.qtdItens");
    q->ParamByName("gestor").setValue(Variant(idGestor()));
    q->ParamByName("pessoa").setValue(Variant(fIDPessoa));
    q->Open();
    q->FieldByName("dataRequisicao").DisplayFormat = "dd/mm/yyyy";
    qryRequisicoes = std::move(q);
    dsRequisicoes->DataSet = qryRequisicoes.get();
}

void TWebHomeGestorRequisicaoEPI::dbgRequisicoesRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    static const char* const classes[] = {"visible-xs", "",          "field-descricao", "hidden-xs",
                                          "hidden-xs",  "hidden-xs", "btn-container"};
    cell.Css = classes[aCol];
    TDataSet* ds = dsRequisicoes->DataSet;
    if (aRow == 0 || !ds || ds->IsEmpty())
        return;
    const std::string id = ds->FieldByName("id").AsString();
    switch (aCol)
    {
    case 0: {
        cell.Css += " btn-container";
        TDrawPopUpGrid popup(true);
        popup.addInfo("Colaborador", ds->FieldByName("nomePessoa").AsString());
        popup.addInfo("Data requisição", ds->FieldByName("dataRequisicao").DisplayText());
        popup.addInfo("Qtd. itens", ds->FieldByName("qtdItens").AsString());
        cell.Markup = popup.getHTML(false);
        break;
    }
    case 1: {
        cell.Css = "icon-container btn-container";
        const std::string erro = Trim(ds->FieldByName("codErroMrv").AsString());
        const bool integrada = !ds->FieldByName("codRequisicaoMrv").IsNull();
        std::string icone = "fa-thumbs-o-down", texto = "Integração não configurada.";
        if (fEPIIntegrado && erro == "0")
        {
            icone = integrada ? "fa-thumbs-o-up" : "fa-thumbs-o-down";
            texto = integrada ? "Requisição integrada." : "Requisição não integrada.";
        }
        else if (fEPIIntegrado)
            texto = "Requisição não integrada: " + ds->FieldByName("descErroMrv").AsString();
        cell.Markup = badgeIntegracao(icone, texto);
        break;
    }
    case 2:
        if (id != "0")
        {
            cell.Link =
                linkAbrirLinha(id, ds->FieldByName("nome").AsString(), [this](TIWControl* s) { LinkGridEditar(s); });
        }
        break;
    case 6:
        if (id != "0")
        {
            cell.Link = linkExcluirLinha(id, [this](TIWControl* s) { LinkGridExcluir(s); });
            cell.Link->Enabled = ds->FieldByName("idRequisitante").AsInteger() == idGestor();
        }
        break;
    default:
        break;
    }
}

void TWebHomeGestorRequisicaoEPI::LinkGridEditar(TIWControl* sender)
{
    TDataSet* ds = dsRequisicoes->DataSet;
    if (!sender || !ds || !ds->Locate("id", Variant(StrToIntDef(sender->Hint, 0))))
        recusarAcessoEPI();
    TwebHomeGestorRequisicaoEPIDetalhe::mostrar(
        lerRequisicaoEPI(*this, static_cast<int>(ds->FieldByName("idPessoa").AsInteger()),
                         static_cast<int>(ds->FieldByName("id").AsInteger())));
}

void TWebHomeGestorRequisicaoEPI::lnkIncluirClick()
{
    if (cmbPessoas->ItemIndex <= 0 || fIDPessoa <= 0)
    {
        UserMessage("Colaborador não informado!", "Atenção");
        return;
    }
    TwebHomeGestorRequisicaoEPIDetalhe::mostrar(lerRequisicaoEPI(*this, fIDPessoa, 0));
}

void TWebHomeGestorRequisicaoEPI::LinkGridExcluir(TIWControl* sender)
{
    TDataSet* ds = dsRequisicoes->DataSet;
    // Only a request of the list, which holds his own only; the operation reads it again.
    if (!sender || !ds || !ds->Locate("id", Variant(StrToIntDef(sender->Hint, 0))) ||
        ds->FieldByName("idRequisitante").AsInteger() != idGestor())
        recusarAcessoEPI();
    TApiEpiExcluirRequisicaoEPIBusiness operacao;
    operacao.clearParameters();
    operacao.addParameter("id", Variant(ds->FieldByName("id").AsInteger()));
    try
    {
        operacao.execute();
    }
    catch (const std::exception&)
    {
        if (!operacao.getStatus())
            mostrarRetorno(operacao);
    }
    CarregarRequisicoes();
}
