/*
 * Edits one item of a request on a private copy, fReq, with fIndice as its position in the list or
 * -1 for a new item. setItem() loads in a fixed order: the person's data, the EPI items these
 * allow, the warehouses of the chosen item, then the information labels, each step reading what
 * the one before it left. Each combo box has a parallel vector, fItens or fAlmoxarifados, and the
 * combo's index is used directly on the vector, so the two must be filled and cleared together.
 * Saving runs the item through the operation's check, puts it into fReq and opens the detail page
 * on the result.
 */
#include "wHomeGestorRequisicaoEPIItem.h"

#include "CustomQuery.h"
#include "Formatacao.h"
#include "IWApplication.h"
#include "IWComboboxRH.h"
#include "IWEditRH.h"
#include "IWLabelRH.h"
#include "IWLinkRH.h"
#include "IWTemplateProcessor.h"
#include "IntegracaoEPI.h"
#include "Texto.h"
#include "sApiEpiBusiness.h"
#include "wFuncoesWeb.h"
#include "wHomeGestorRequisicaoEPIDetalhe.h"

namespace
{
// Shows at most two decimals and drops trailing zeros, so 12.0 reads as "12".
std::string quantidade(double q)
{
    return FormatFloat("0.##", q);
}
} // namespace

TWebHomeGestorRequisicaoEPIItem::TWebHomeGestorRequisicaoEPIItem(TIWApplication& app) : TWebModeloHomeGestor(app)
{
    Title = "Item da requisição de EPI";
    processor->Template = "webHomeGestorRequisicaoEPIItem.html";
    // Builds both combo boxes alike. With RequireSelection off, an index of -1 is a normal state,
    // which itemEscolhido() and almoxarifadoEscolhido() turn into 0 and an empty string.
    auto combo = [this](const char* nome, std::function<void()> f) {
        auto* c = Create<TIWComboboxRH>(nome);
        c->Css = "form-control";
        c->RequireSelection = false;
        c->NoSelectionText = "-- Selecione --";
        // f is captured by value because the parameter ends with this call while the handler stays
        // on the control.
        c->OnChange = [f](TIWControl*) { f(); };
        return c;
    };
    cmbItem = combo("cmbItem", [this] { cmbItemChange(); });
    cmbAlmoxarifado = combo("cmbAlmoxarifado", [this] { cmbAlmoxarifadoChange(); });
    txtQuantidadeRequisitada = Create<TIWEditRH>("txtQuantidadeRequisitada");
    txtQuantidadeRequisitada->Css = "form-control";
    txtQuantidadeRequisitada->MaxLength = 8;
    mmoComplemento = Create<TIWMemoRH>("mmoComplemento");
    mmoComplemento->Css = "textarea form-control";
    mmoObservacoes = Create<TIWMemoRH>("mmoObservacoes");
    mmoObservacoes->Css = "textarea form-control";
    // Pairs the address of each label member with its control name, so that one loop creates the
    // labels and fills the members.
    for (const auto& [rotulo, nome] :
         std::initializer_list<std::pair<TIWLabelRH**, const char*>>{{&lblGrupo, "lblGrupo"},
                                                                     {&lblUnidade, "lblUnidade"},
                                                                     {&lblModelo, "lblModelo"},
                                                                     {&lblEspecificacao, "lblEspecificacao"},
                                                                     {&lblQuantidadeEPI, "lblQuantidadeEPI"},
                                                                     {&lblQtdAlmoxarifado, "lblQtdAlmoxarifado"}})
        *rotulo = Create<TIWLabelRH>(nome);
    const TBotoesFormularioEPI botoes = botoesFormularioEPI(
        *this, [this](TIWControl*) { lnkSalvarClick(); }, [this](TIWControl*) { lnkVoltarClick(); });
    lnkSalvar = botoes.salvar;
    lnkCancelar = botoes.cancelar;
    lnkVoltar = botoes.voltar;
}

TWebHomeGestorRequisicaoEPIItem::~TWebHomeGestorRequisicaoEPIItem() = default;

TGuardaPagina TWebHomeGestorRequisicaoEPIItem::guarda() const
{
    return {aGestor, "requisicao_epi", true};
}

void TWebHomeGestorRequisicaoEPIItem::IWAppFormCreate()
{
    addCssExtraHeader(this, "gestorEquipeRequisicaoEPI.css");
    TWebModeloHomeGestor::IWAppFormCreate();
}

// Must be called before the page is shown: it fills the combo boxes and sets the locks that
// lnkSalvarClick() later obeys. The request is copied, so nothing done here touches the caller's
// object.
void TWebHomeGestorRequisicaoEPIItem::setItem(const TRequisicaoEPIEmEdicao& requisicao, int indice)
{
    fReq = requisicao;
    // An index outside the list counts as a new item: with three items, 0 to 2 are kept and 3
    // becomes -1.
    fIndice = indice >= 0 && indice < static_cast<int>(fReq.itens.size()) ? indice : -1;
    {
        TExADOQuery p;
        p.setSQL("select codCargo, codDepartamento, codHierarquia from pessoas where id = :id");
        p.ParamByName("id").setValue(Variant(fReq.idPessoa));
        p.Open();
        // For a person not found the three codes stay empty, and the queries below then run with
        // empty values.
        if (!p.IsEmpty())
        {
            fCargoPessoa = p.FieldByName("codCargo").AsString();
            fDepartamentoPessoa = p.FieldByName("codDepartamento").AsString();
            fHierarquiaPessoa = p.FieldByName("codHierarquia").AsString();
        }
    }
    carregarItensEPI();
    if (fIndice < 0)
    {
        // A new item starts with quantity 1 and nothing selected. It returns before the locks,
        // which concern items already stored.
        txtQuantidadeRequisitada->Text = "1";
        return;
    }
    const TItemRequisicaoEPI& item = fReq.itens[static_cast<size_t>(fIndice)];
    txtQuantidadeRequisitada->Text = std::to_string(item.qtdRequisitada);
    mmoComplemento->Text = item.complementoProduto;
    mmoObservacoes->Text = item.observacoes;
    // If the item's EPI is no longer among those offered, nothing matches and the index stays at
    // the -1 left by carregarItensEPI().
    for (size_t i = 0; i < fItens.size(); ++i)
        if (fItens[i].first == item.idEPI)
            cmbItem->ItemIndex = static_cast<int>(i);
    // An item still marked novo escapes both locks. For the others, an attended request blocks
    // everything, and that test comes first, so it wins when the request is also in the ERP.
    if (!item.novo)
    {
        if (fReq.atendida)
        {
            UserMessage("Esta requisição já foi atendida ou parcialmente atendida. Por este motivo, não será possível "
                        "alterar as informações.",
                        "Erro");
            fBloqueado = true;
        }
        else if (!fReq.codRequisicaoMrv.empty())
        {
            UserMessage("Esta requisição já foi integrada ao sistema Morvanta. Por este motivo, apenas a quantidade "
                        "requisitada poderá ser alterada.",
                        "Erro");
            fSoQuantidade = true;
        }
    }
    for (TIWControl* c : std::initializer_list<TIWControl*>{cmbItem, cmbAlmoxarifado, mmoComplemento, mmoObservacoes})
        c->Enabled = !fBloqueado && !fSoQuantidade;
    txtQuantidadeRequisitada->Enabled = !fBloqueado;
    // Called with false so that a sole warehouse is not chosen in place of the saved one. The list
    // has to be loaded before the loop below can find the item's code in it.
    CarregarAlmoxarifados(false);
    for (size_t i = 0; i < fAlmoxarifados.size(); ++i)
        if (fAlmoxarifados[i].first == item.codAlmoxarifado)
            cmbAlmoxarifado->ItemIndex = static_cast<int>(i);
    PutInformacoesEPI();
}

// Gives the id of the chosen EPI item, or 0 when nothing is selected; callers treat 0 as no item.
int TWebHomeGestorRequisicaoEPIItem::itemEscolhido() const
{
    const int i = cmbItem->ItemIndex;
    return i >= 0 && i < static_cast<int>(fItens.size()) ? fItens[static_cast<size_t>(i)].first : 0;
}

std::string TWebHomeGestorRequisicaoEPIItem::almoxarifadoEscolhido() const
{
    const int i = cmbAlmoxarifado->ItemIndex;
    return i >= 0 && i < static_cast<int>(fAlmoxarifados.size()) ? fAlmoxarifados[static_cast<size_t>(i)].first
                                                                 : std::string();
}

void TWebHomeGestorRequisicaoEPIItem::carregarItensEPI()
{
    // The items of groups meant for the employee's position or department, and of groups meant for nobody.
    TExADOQuery q;
    // A group without any position or department rows is open to everybody. One row in either
    // table closes it: a group listed for position A alone is offered to people of position A,
    // whatever their department, and to no one else.
    q.setSQL("select i.id, i.nome, i.codProduto from epi_itens i where "
             "exists (select 1 from epi_grupos_cargos gc where gc.idGrupo = i.idGrupo and gc.codCargo = :cargo) "
             "or exists (select 1 from epi_grupos_departamentos gd where gd.idGrupo = i.idGrupo "
             "and gd.codDepartamento = :departamento) "
             "or (not exists (select 1 from epi_grupos_cargos gc where gc.idGrupo = i.idGrupo) "
             "and not exists (select 1 from epi_grupos_departamentos gd where gd.idGrupo = i.idGrupo)) "
             "order by i.nome");
    q.ParamByName("cargo").setValue(Variant(fCargoPessoa));
    q.ParamByName("departamento").setValue(Variant(fDepartamentoPessoa));
    q.Open();
    cmbItem->Clear();
    fItens.clear();
    for (q.First(); !q.Eof(); q.Next())
    {
        const std::string produto = Trim(q.FieldByName("codProduto").AsString());
        // With stock from the ERP an item needs a product code, which CarregarAlmoxarifados()
        // sends to ask for the depots. The skip comes before AddItem() so that the combo and
        // fItens keep the same positions.
        if (fReq.estoqueIntegrado && produto.empty())
            continue;
        cmbItem->AddItem(q.FieldByName("nome").AsString());
        fItens.emplace_back(static_cast<int>(q.FieldByName("id").AsInteger()), produto);
    }
    cmbItem->ItemIndex = -1;
}

// The warehouses belong to the item, so they are emptied before anything else is decided; a return
// further down leaves none of the previous item's behind.
void TWebHomeGestorRequisicaoEPIItem::cmbItemChange()
{
    const int id = itemEscolhido();
    cmbAlmoxarifado->Clear();
    fAlmoxarifados.clear();
    if (id <= 0)
        return;
    // Matters when requests are integrated but stock is not: with integrated stock, items without
    // a product code were already left out of the list. The selection is undone before the
    // message.
    if (fReq.epiIntegrado && fItens[static_cast<size_t>(cmbItem->ItemIndex)].second.empty())
    {
        cmbItem->ItemIndex = -1;
        UserMessage("Não é possível selecionar este EPI! O sistema está configurado para realizar a integração com o "
                    "sistema Morvanta, mas o código de integração deste EPI não foi informado.",
                    "Seleção inválida");
        return;
    }
    // A sole warehouse is chosen by itself for a new item only; for a stored one the person has to
    // pick it.
    CarregarAlmoxarifados(fIndice < 0 || fReq.itens[static_cast<size_t>(fIndice)].novo);
    PutInformacoesEPI();
}

void TWebHomeGestorRequisicaoEPIItem::cmbAlmoxarifadoChange()
{
    PutInformacoesEPI();
}

// Fills the warehouse combo and fAlmoxarifados for the chosen item, from the ERP or from the local
// balances. fItens is indexed with the combo's position, which itemEscolhido() has just shown to
// be in range.
void TWebHomeGestorRequisicaoEPIItem::CarregarAlmoxarifados(bool escolherUnico)
{
    cmbAlmoxarifado->Clear();
    fAlmoxarifados.clear();
    const int id = itemEscolhido();
    if (id <= 0)
        return;
    if (fReq.estoqueIntegrado)
    {
        TIntegracaoEPIMorvanta link(fReq.idPessoa, "");
        link.SetCodigoProduto(fItens[static_cast<size_t>(cmbItem->ItemIndex)].second);
        // The result may be empty, in which case no depot is listed and the errors below tell why.
        if (auto lista = link.GetAlmoxarifadosMorvanta(true))
            for (lista->First(); !lista->Eof(); lista->Next())
            {
                cmbAlmoxarifado->AddItem(lista->FieldByName("descricao").AsString());
                fAlmoxarifados.emplace_back(Trim(lista->FieldByName("codigoKV9").AsString()),
                                            lista->FieldByName("quantidade").AsFloat());
            }
        // Without the list the person is told why: the link's failure, whole.
        if (!link.GetErros().empty())
            UserMessage(link.textoErros(), "Atenção");
    }
    else
    {
        TExADOQuery q;
        // The join starts from the balances, so a warehouse appears only if it has a balance row
        // for this item, even one of zero. Warehouses without a hierarchy serve everybody, the
        // others only people of the same one.
        q.setSQL("select a.codigo, a.descricao, e.quantidade from epi_itens_saldos e "
                 "join smt_almoxarifados a on e.codAlmoxarifado = a.codigo where e.idEPI = :id "
                 "and (a.codHierarquia = :hierarquia or a.codHierarquia is null) order by a.descricao");
        q.ParamByName("id").setValue(Variant(id));
        q.ParamByName("hierarquia").setValue(Variant(fHierarquiaPessoa));
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
        {
            cmbAlmoxarifado->AddItem(q.FieldByName("descricao").AsString());
            fAlmoxarifados.emplace_back(q.FieldByName("codigo").AsString(), q.FieldByName("quantidade").AsFloat());
        }
    }
    // With one warehouse and escolherUnico true the index is 0; with two, or with false, it is -1
    // and the choice is left open.
    cmbAlmoxarifado->ItemIndex = escolherUnico && fAlmoxarifados.size() == 1 ? 0 : -1;
    cmbAlmoxarifado->Enabled = !fBloqueado && !fSoQuantidade;
}

// Needs fAlmoxarifados already loaded for the chosen item, since both stock figures may come from
// it. The labels are cleared first, so no item means blank labels.
void TWebHomeGestorRequisicaoEPIItem::PutInformacoesEPI()
{
    const int id = itemEscolhido();
    for (TIWLabelRH* l : {lblGrupo, lblUnidade, lblModelo, lblEspecificacao, lblQuantidadeEPI, lblQtdAlmoxarifado})
        l->Caption.clear();
    if (id <= 0)
        return;
    TExADOQuery q;
    q.setSQL("select i.unidade, i.especificacao, i.modelo, g.nome nomeGrupo, "
             "coalesce((select sum(quantidade) from epi_itens_saldos where idEPI = i.id), 0) qtd "
             "from epi_itens i left join epi_grupos g on g.id = i.idGrupo where i.id = :id");
    q.ParamByName("id").setValue(Variant(id));
    q.Open();
    if (q.IsEmpty())
        return;
    lblGrupo->Caption = q.FieldByName("nomeGrupo").AsString();
    lblUnidade->Caption = q.FieldByName("unidade").AsString();
    lblModelo->Caption = q.FieldByName("modelo").AsString();
    lblEspecificacao->Caption = q.FieldByName("especificacao").AsString();
    // The local total covers every warehouse with a balance, including those the combo leaves out
    // because of the hierarchy.
    double total = q.FieldByName("qtd").AsFloat();
    // With integrated stock the total is the sum of the listed depots instead: 10 and 2.5 show as
    // 12.5.
    if (fReq.estoqueIntegrado)
    {
        total = 0;
        for (const auto& a : fAlmoxarifados)
            total += a.second;
    }
    lblQuantidadeEPI->Caption = quantidade(total);
    const int a = cmbAlmoxarifado->ItemIndex;
    if (a >= 0 && a < static_cast<int>(fAlmoxarifados.size()))
        lblQtdAlmoxarifado->Caption = quantidade(fAlmoxarifados[static_cast<size_t>(a)].second);
}

void TWebHomeGestorRequisicaoEPIItem::lnkSalvarClick()
{
    if (fBloqueado)
        return;
    TItemRequisicaoEPI item;
    // Starting from the existing item keeps its id and the fields this page does not show.
    if (fIndice >= 0)
        item = fReq.itens[static_cast<size_t>(fIndice)];
    else
    {
        item.novo = true;
        item.id = fReq.proximoIdTemporario();
    }
    // A quantity counts whole pieces: "1,5" or "2.0" is not one, and must not read as zero.
    int64_t quantidade = 0;
    // Parsed as 64 bits so that the upper limit can be tested before the cast; 3000000000 is
    // refused instead of wrapping round.
    if (!TryStrToInt(Trim(txtQuantidadeRequisitada->Text), quantidade) || quantidade < 1 || quantidade > INT32_MAX)
    {
        UserMessage("Quantidade requisitada deve ser um número inteiro maior que zero.", "Atenção");
        return;
    }
    item.qtdRequisitada = static_cast<int>(quantidade);
    // When only the quantity may change, the other values stay as copied. They are not read from
    // the controls, where an EPI or warehouse no longer offered would come out as empty.
    if (!fSoQuantidade)
    {
        item.idEPI = itemEscolhido();
        item.codAlmoxarifado = almoxarifadoEscolhido();
        item.complementoProduto = mmoComplemento->Text;
        item.observacoes = mmoObservacoes->Text;
    }
    // A copy of the request with this item alone, so that itensJson() sends just the one being
    // checked and fReq keeps its whole list.
    TRequisicaoEPIEmEdicao so = fReq;
    so.itens = {item};
    std::unique_ptr<TApiEpiRequisicaoBusiness> operacao;
    if (fReq.idRequisicao > 0)
        operacao = std::make_unique<TApiEpiAlterarRequisicaoEPIBusiness>();
    else
        operacao = std::make_unique<TApiEpiIncluirRequisicaoEPIBusiness>();
    operacao->clearParameters();
    // A new item goes with id 0 here, not with the temporary id that tells it apart in the page's
    // list.
    operacao->addParameter("id", Variant(item.novo ? 0 : item.id));
    operacao->addParameter("idPessoa", Variant(fReq.idPessoa));
    operacao->addParameter("itens", Variant(so.itensJson()));
    const std::string falha = executarOperacaoEPI(*operacao, true);
    mostrarRetorno(*operacao, falha);
    // After a refusal the page stays open, and fReq has not been touched yet.
    if (!operacao->getStatus())
        return;
    if (fIndice >= 0)
        fReq.itens[static_cast<size_t>(fIndice)] = item;
    else
        fReq.itens.push_back(item);
    TwebHomeGestorRequisicaoEPIDetalhe::mostrar(fReq);
}

void TWebHomeGestorRequisicaoEPIItem::lnkVoltarClick()
{
    // The list as the detail page left it: a new item never saved is gone.
    TRequisicaoEPIEmEdicao antes = fReq;
    TwebHomeGestorRequisicaoEPIDetalhe::mostrar(antes);
}
