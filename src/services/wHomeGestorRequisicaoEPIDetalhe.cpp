/*
 * Shows and edits one equipment request through an in-memory copy, fReq, which feeds both the
 * header fields and the item grid. setRequisicao() puts the copy into the controls, lerCampos()
 * takes the typed header back, and montarItens() rebuilds the grid's dataset from fReq.itens on
 * each render. Links in the grid carry the item's id in their Hint, and the click handlers look
 * that id up in fReq.itens. Opening an item hands the request to the item page, which comes back
 * through mostrar(). Saving sends header and items in one operation, so a removed or changed item
 * reaches the database only then.
 */
#include "wHomeGestorRequisicaoEPIDetalhe.h"

#include "CustomQuery.h"
#include "DataDigitada.h"
#include "Formatacao.h"
#include "IWApplication.h"
#include "IWDBGridsRH.h"
#include "IWEditRH.h"
#include "IWHTMLTag.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessor.h"
#include "Texto.h"
#include "sApiEpiBusiness.h"
#include "uDrawPopUpGrid.h"
#include "wFuncoesWeb.h"
#include "wHomeGestorRequisicaoEPIItem.h"

#include <algorithm>
#include <map>

namespace
{
// "code - name" of a person.
std::string codigoNome(int id)
{
    TExADOQuery q;
    q.setSQL("select codigo, nome from pessoas where id = :id");
    q.ParamByName("id").setValue(Variant(id));
    q.Open();
    // An unknown id gives an empty string, so the label stays blank. The code is trimmed and the
    // name is not: a stored code of "12  " shows as "12 - " and the name.
    return q.IsEmpty() ? "" : Trim(q.FieldByName("codigo").AsString()) + " - " + q.FieldByName("nome").AsString();
}
} // namespace

// The data source is made in the initializer list because the grid receives its raw pointer
// further down. The page keeps ownership of it.
TwebHomeGestorRequisicaoEPIDetalhe::TwebHomeGestorRequisicaoEPIDetalhe(TIWApplication& app)
    : TWebModeloHomeGestor(app), dsTmpItensRequisicao(std::make_unique<TDataSource>())
{
    Title = "Requisição de EPI";
    processor->Template = "webHomeGestorRequisicaoEPIDetalhe.html";
    lblNomeColaborador = Create<TIWLabelRH>("lblNomeColaborador");
    lblNomeRequisitante = Create<TIWLabelRH>("lblNomeRequisitante");
    txtNomeRequisicao = Create<TIWEditRH>("txtNomeRequisicao");
    txtNomeRequisicao->Css = "form-control";
    txtNomeRequisicao->MaxLength = 80;
    txtDataRequisicao = Create<TIWEditRH>("txtDataRequisicao");
    txtDataRequisicao->Css = "form-control datepicker mask-data";
    txtCodAplicacao = Create<TIWEditRH>("txtCodAplicacao");
    txtCodAplicacao->Css = "form-control";
    txtCodAplicacao->MaxLength = 6;
    mmoObservacoes = Create<TIWMemoRH>("mmoObservacoes");
    mmoObservacoes->Css = "textarea form-control";
    lnkIncluir = criarBotao(*this, "lnkIncluir", "Incluir", "margin-bottom-10 pull-left btn btn-primary btn-incluir",
                            "fa fa-plus btn-icon", TIconPosition::ipLeft, [this](TIWControl*) { lnkIncluirClick(); });
    // Two handlers go in and three links come back; the page keeps all three pointers.
    const TBotoesFormularioEPI botoes = botoesFormularioEPI(
        *this, [this](TIWControl*) { lnkSalvarClick(); }, [this](TIWControl*) { lnkVoltarClick(); });
    lnkSalvar = botoes.salvar;
    lnkCancelar = botoes.cancelar;
    lnkVoltar = botoes.voltar;
    dbgItensEPI = gradeLinhasEPI(*this, "dbgItensEPI", dsTmpItensRequisicao.get(), "EPI",
                                 {{"descAlmoxarifado", "Almoxarifado", {}},
                                  {"descUnidade", "UN", {}},
                                  {"qtdRequisitada", "Qtd. requisitada", {}}},
                                 [this](TIWGridCell& c, int r, int col) { dbgItensEPIRenderCell(c, r, col); });
}

TwebHomeGestorRequisicaoEPIDetalhe::~TwebHomeGestorRequisicaoEPIDetalhe()
{
    // tmpItensRequisicao is declared after dsTmpItensRequisicao and so is destroyed before it.
    // Detaching here keeps the source from holding a pointer to a dataset that is already gone.
    dsTmpItensRequisicao->DataSet = nullptr;
}

// Returns the same values as the item page, so moving between the two pages keeps the same
// conditions. The member that goes with them is fReq.idPessoa, through membroGuardado().
TGuardaPagina TwebHomeGestorRequisicaoEPIDetalhe::guarda() const
{
    return {aGestor, "requisicao_epi", true};
}

void TwebHomeGestorRequisicaoEPIDetalhe::IWAppFormCreate()
{
    addCssExtraHeader(this, "gestorEquipeRequisicaoEPI.css");
    TWebModeloHomeGestor::IWAppFormCreate();
}

// Takes its own copy of the request, so later edits on this page leave the caller's object alone.
// The requester shown is the manager of the current session, taken from idGestor() and not from
// the request.
void TwebHomeGestorRequisicaoEPIDetalhe::setRequisicao(const TRequisicaoEPIEmEdicao& requisicao)
{
    fReq = requisicao;
    lblNomeColaborador->Caption = codigoNome(fReq.idPessoa);
    lblNomeRequisitante->Caption = codigoNome(idGestor());
    txtNomeRequisicao->Text = fReq.nome;
    txtDataRequisicao->Text = fReq.dataRequisicao;
    txtCodAplicacao->Text = fReq.codAplicacao;
    mmoObservacoes->Text = fReq.observacoes;
    // The date of a request in the ERP or attended stays as it is.
    txtDataRequisicao->Enabled = !fReq.atendida && fReq.codRequisicaoMrv.empty();
    montarItens();
}

// The request has to be set before Show(), because the labels, the grid and membroGuardado() all
// read fReq.
void TwebHomeGestorRequisicaoEPIDetalhe::mostrar(const TRequisicaoEPIEmEdicao& requisicao)
{
    auto* detalhe =
        static_cast<TwebHomeGestorRequisicaoEPIDetalhe*>(CreateWebForm("TwebHomeGestorRequisicaoEPIDetalhe"));
    detalhe->setClasseRetorno(TIWFormRegistry::Find("TWebHomeGestorRequisicaoEPI"));
    detalhe->setRequisicao(requisicao);
    detalhe->Show();
}

// Rebuilding here makes the grid follow whatever a click handler has just done to fReq.itens. That
// is why LinkGridExcluir() can change the list and leave the grid alone.
void TwebHomeGestorRequisicaoEPIDetalhe::IWAppFormRender()
{
    TWebModeloHomeGestor::IWAppFormRender();
    montarItens();
}

// Brings fReq up to date with the screen. It has to run before fReq is handed to another page or
// saved, or the text typed since setRequisicao() would be lost.
void TwebHomeGestorRequisicaoEPIDetalhe::lerCampos()
{
    fReq.nome = txtNomeRequisicao->Text;
    // A disabled date field is not read back, so the request keeps the date it came with.
    if (txtDataRequisicao->Enabled)
        fReq.dataRequisicao = Trim(txtDataRequisicao->Text);
    fReq.codAplicacao = txtCodAplicacao->Text;
    fReq.observacoes = mmoObservacoes->Text;
}

// Builds the grid's rows from fReq.itens, which holds ids and codes, by looking up names, units
// and warehouse descriptions. Both lookup tables are read once into maps, so the number of queries
// stays at two however many items there are.
void TwebHomeGestorRequisicaoEPIDetalhe::montarItens()
{
    // The source lets go of the old dataset first, because the move further down destroys it.
    dsTmpItensRequisicao->DataSet = nullptr;
    std::map<int, std::pair<std::string, std::string>> epis; // id: name, unit
    std::map<std::string, std::string> almoxarifados;
    {
        TExADOQuery q;
        q.setSQL("select id, nome, unidade from epi_itens");
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            epis[static_cast<int>(q.FieldByName("id").AsInteger())] = {q.FieldByName("nome").AsString(),
                                                                       q.FieldByName("unidade").AsString()};
        TExADOQuery a;
        a.setSQL("select codigo, descricao from smt_almoxarifados");
        a.Open();
        for (a.First(); !a.Eof(); a.Next())
            almoxarifados[a.FieldByName("codigo").AsString()] = a.FieldByName("descricao").AsString();
    }
    auto ds = std::make_unique<TDataSet>();
    ds->addFieldDef("id", TFieldType::ftInteger);
    ds->addFieldDef("nomeEPI", TFieldType::ftString, 150);
    ds->addFieldDef("descAlmoxarifado", TFieldType::ftString, 40);
    ds->addFieldDef("descUnidade", TFieldType::ftString, 3);
    ds->addFieldDef("qtdRequisitada", TFieldType::ftInteger);
    ds->addFieldDef("codErroMrv", TFieldType::ftString, 15);
    ds->addFieldDef("descErroMrv", TFieldType::ftMemo);
    ds->CreateDataSet();
    for (const auto& i : fReq.itens)
    {
        ds->Append();
        ds->FieldByName("id").setAsInteger(i.id);
        const auto e = epis.find(i.idEPI);
        // An item whose EPI id is no longer in epi_itens still gets a row, under "Não localizado"
        // and without a unit, so it can be seen and removed.
        ds->FieldByName("nomeEPI").setAsString(e == epis.end() ? "Não localizado" : e->second.first);
        ds->FieldByName("descUnidade").setAsString(e == epis.end() ? "" : e->second.second);
        const auto a = almoxarifados.find(i.codAlmoxarifado);
        // A code missing from smt_almoxarifados leaves the description empty; the pop-up turns
        // that into "Não localizado".
        ds->FieldByName("descAlmoxarifado").setAsString(a == almoxarifados.end() ? "" : a->second);
        ds->FieldByName("qtdRequisitada").setAsInteger(i.qtdRequisitada);
        ds->FieldByName("codErroMrv").setAsString(i.codErroMrv);
        ds->FieldByName("descErroMrv").setAsString(i.descErroMrv);
        ds->Post();
    }
    ds->First();
    // Ownership moves to the member before the source is pointed at it, so the pointer stays valid
    // after the local variable ends.
    tmpItensRequisicao = std::move(ds);
    dsTmpItensRequisicao->DataSet = tmpItensRequisicao.get();
}

void TwebHomeGestorRequisicaoEPIDetalhe::dbgItensEPIRenderCell(TIWGridCell& cell, int aRow, int aCol)
{
    // One class per column, indexed directly by aCol: the grid must not have more than these seven
    // columns, and a new column needs an entry here. Column 0 is for small screens, where columns
    // 3 and 5 are hidden.
    static const char* const classes[] = {"visible-xs", "",          "field-descricao", "hidden-xs",
                                          "",           "hidden-xs", "btn-container"};
    cell.Css = classes[aCol];
    TDataSet* ds = dsTmpItensRequisicao->DataSet;
    // Row 0 is the title row. It takes the column's class, so titles and cells hide together, but
    // no content.
    if (aRow == 0 || !ds || ds->IsEmpty())
        return;
    const std::string id = ds->FieldByName("id").AsString();
    switch (aCol)
    {
    case 0: {
        cell.Css += " btn-container";
        TDrawPopUpGrid popup(true);
        const std::string almox = ds->FieldByName("descAlmoxarifado").AsString();
        popup.addInfo("Almoxarifado", almox.empty() ? "Não localizado" : almox);
        popup.addInfo("Qtd. requisitada", ds->FieldByName("qtdRequisitada").AsString());
        cell.Markup = popup.getHTML(false);
        break;
    }
    case 1: {
        cell.Css = "icon-container btn-container";
        const std::string erro = Trim(ds->FieldByName("codErroMrv").AsString());
        std::string icone = "fa-thumbs-o-down", texto = "Integração não configurada.";
        // Code "0" alone is not enough for the thumbs-up: the request must also have its ERP code.
        // With integration on, "0" and an ERP code give "Item integrado.", "0" without one gives
        // "Item não integrado.", and another code adds the stored error description.
        if (fReq.epiIntegrado && erro == "0")
        {
            const bool integrado = !fReq.codRequisicaoMrv.empty();
            icone = integrado ? "fa-thumbs-o-up" : "fa-thumbs-o-down";
            texto = integrado ? "Item integrado." : "Item não integrado.";
        }
        else if (fReq.epiIntegrado)
            texto = "Item não integrado: " + ds->FieldByName("descErroMrv").AsString();
        cell.Markup = badgeIntegracao(icone, texto);
        break;
    }
    case 2:
        // Id 0 gets no link, since 0 is also what the click handlers read from a missing or
        // unreadable Hint.
        if (id != "0")
        {
            cell.Link =
                linkAbrirLinha(id, ds->FieldByName("nomeEPI").AsString(), [this](TIWControl* s) { LinkGridEditar(s); });
        }
        break;
    case 6:
        if (id != "0")
        {
            cell.Link = linkExcluirLinha(id, [this](TIWControl* s) { LinkGridExcluir(s); });
        }
        break;
    default:
        break;
    }
}

// indice is a position in fReq.itens, or -1 for a new item. The header is read first so that what
// was typed travels with the request to the item page and back.
void TwebHomeGestorRequisicaoEPIDetalhe::abrirItem(int indice)
{
    lerCampos();
    auto* pagina = static_cast<TWebHomeGestorRequisicaoEPIItem*>(CreateWebForm("TWebHomeGestorRequisicaoEPIItem"));
    pagina->setClasseRetorno(TIWFormRegistry::Find("TWebHomeGestorRequisicaoEPI"));
    pagina->setItem(fReq, indice);
    pagina->Show();
}

void TwebHomeGestorRequisicaoEPIDetalhe::LinkGridEditar(TIWControl* sender)
{
    // The id comes back from the link's Hint and must belong to an item of this request. The
    // position is worked out afresh at each click, so it stays right after removals.
    const int id = static_cast<int>(StrToIntDef(sender ? sender->Hint : std::string(), 0));
    const auto it = std::find_if(fReq.itens.begin(), fReq.itens.end(), [id](const auto& i) { return i.id == id; });
    if (it == fReq.itens.end())
        recusarAcessoEPI();
    abrirItem(static_cast<int>(it - fReq.itens.begin()));
}

void TwebHomeGestorRequisicaoEPIDetalhe::lnkIncluirClick()
{
    if (fReq.atendida)
    {
        UserMessage("Não é possível incluir novos itens pois a requisição já foi atendida ou parcialmente atendida.",
                    "Erro");
        return;
    }
    // The ERP code blocks new items only while integration is on. With it off, a request that
    // carries such a code still accepts them.
    if (fReq.epiIntegrado && !fReq.codRequisicaoMrv.empty())
    {
        UserMessage("Não é possível incluir itens pois a requisição está integrada com o sistema Morvanta!", "Erro");
        return;
    }
    abrirItem(-1);
}

// Removes the item from the page's list, under the same two conditions as lnkIncluirClick(). The
// stored request changes when it is saved.
void TwebHomeGestorRequisicaoEPIDetalhe::LinkGridExcluir(TIWControl* sender)
{
    if (fReq.atendida)
    {
        UserMessage("Não é possível excluir o item pois a requisição já foi atendida ou parcialmente atendida.",
                    "Exclusão inválida");
        return;
    }
    if (fReq.epiIntegrado && !fReq.codRequisicaoMrv.empty())
    {
        UserMessage("Não é possível excluir o item de EPI pois a requisição está integrada com o sistema Morvanta!",
                    "Exclusão inválida");
        return;
    }
    lerCampos();
    const int id = static_cast<int>(StrToIntDef(sender ? sender->Hint : std::string(), 0));
    // An id that matches no item, such as the 0 of an unreadable Hint, removes nothing.
    std::erase_if(fReq.itens, [id](const auto& i) { return i.id == id; });
}

void TwebHomeGestorRequisicaoEPIDetalhe::lnkSalvarClick()
{
    lerCampos();
    // Id 0 marks a request not yet stored. It decides the ownership check, the operation used and
    // whether an id is sent.
    const bool nova = fReq.idRequisicao == 0;
    if (!nova)
    {
        // Saved only by its requester, for the member it names.
        TExADOQuery q;
        q.setSQL("select idRequisitante, idPessoa from smt_epi_requisicoes where id = :id");
        q.ParamByName("id").setValue(Variant(fReq.idRequisicao));
        q.Open();
        // The comparison uses the stored row, not the values held by the page. A request that no
        // longer exists is refused in the same way.
        if (q.IsEmpty() || q.FieldByName("idRequisitante").AsInteger() != idGestor() ||
            q.FieldByName("idPessoa").AsInteger() != fReq.idPessoa)
            recusarAcessoEPI();
    }
    std::unique_ptr<TApiEpiRequisicaoBusiness> operacao;
    if (nova)
        operacao = std::make_unique<TApiEpiIncluirRequisicaoEPIBusiness>();
    else
        operacao = std::make_unique<TApiEpiAlterarRequisicaoEPIBusiness>();
    operacao->clearParameters();
    if (!nova)
        operacao->addParameter("id", Variant(fReq.idRequisicao));
    const TDataDigitada data = lerDataDigitada(fReq.dataRequisicao);
    operacao->addParameter("idPessoa", Variant(fReq.idPessoa));
    operacao->addParameter("itens", Variant(fReq.itensJson()));
    operacao->addParameter("idRequisitante", Variant(idGestor()));
    operacao->addParameter("nome", Variant(fReq.nome));
    operacao->addParameter("codAplicacao", Variant(fReq.codAplicacao));
    // The date goes in year-month-day order: 5 March 2024 becomes "2024-03-05". An invalid date is
    // sent as an empty string.
    operacao->addParameter("dataRequisicao",
                           Variant(data.valida() ? FormatDateTime("yyyy-mm-dd", data.data) : std::string()));
    operacao->addParameter("observacoes", Variant(fReq.observacoes));
    const std::string falha = executarOperacaoEPI(*operacao, false);
    mostrarRetorno(*operacao, falha);
    // The page is left only on success. After a failure it stays open with fReq and the fields as
    // they were, so the manager can correct and save again.
    if (operacao->getStatus())
        lnkVoltarClick();
}

// Opens a newly created list page. Edits not yet saved are dropped with this page's fReq.
void TwebHomeGestorRequisicaoEPIDetalhe::lnkVoltarClick()
{
    CreateWebForm("TWebHomeGestorRequisicaoEPI")->Show();
}
