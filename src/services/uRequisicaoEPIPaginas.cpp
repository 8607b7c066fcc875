/*
 * Loads an EPI request for editing, draws the grids, buttons and badges of its pages, and runs the
 * operations that save it. lerRequisicaoEPI checks the manager's rights and fills a
 * TRequisicaoEPIEmEdicao, either from the database or with the defaults of a new request. While it
 * is edited, its items live only in that object, and itensJson turns them into the text an
 * operation reads. executarOperacaoEPI then runs the operation, and mostrarRetorno shows what the
 * operation answered together with the failure text, if there was one.
 */
#include "uRequisicaoEPIPaginas.h"

#include "ApiBusinessAbstract.h"
#include "ApiUtil.h"
#include "CustomQuery.h"
#include "DataDigitada.h"
#include "Formatacao.h"
#include "IWAppForm.h"
#include "IWApplication.h"
#include "IWDBGridsRH.h"
#include "IWHTMLTag.h"
#include "IWLinkRH.h"
#include "IWServer.h"
#include "LarguraTexto.h"
#include "Texto.h"
#include "sApiEpiUtilities.h"
#include "uEstruturaAbstract.h"
#include "uTuvexExceptions.h"
#include "wFuncoesWeb.h"
#include "wModelo.h"
#include "wModeloHomeGestor.h"

#include <algorithm>

// Ids and quantities go as text, and an empty list gives "[]".
std::string TRequisicaoEPIEmEdicao::itensJson() const
{
    TJson lista = TJson::array();
    for (const auto& i : itens)
    {
        TJson o = TJson::object();
        // A temporary id must not leave the page: it may equal the id of an item stored under
        // another request, so a new item goes with an empty one.
        o["id"] = i.novo ? std::string() : std::to_string(i.id);
        o["qtdRequisitada"] = std::to_string(i.qtdRequisitada);
        o["complementoProduto"] = i.complementoProduto;
        o["observacoes"] = i.observacoes;
        o["codErroMrv"] = i.codErroMrv;
        o["descErroMrv"] = i.descErroMrv;
        // The same for every item; 0, a request not stored yet, goes as an empty text.
        o["idRequisicao"] = idRequisicao ? std::to_string(idRequisicao) : std::string();
        o["idEPI"] = std::to_string(i.idEPI);
        o["codAlmoxarifado"] = i.codAlmoxarifado;
        lista.push_back(std::move(o));
    }
    return lista.dump();
}

// Counts stored and temporary ids alike, so the result is unique within this list only. With
// stored items 12 and 15 the next new item gets 16 and the one after it 17; an empty list starts
// at 1.
int TRequisicaoEPIEmEdicao::proximoIdTemporario() const
{
    int maior = 0;
    for (const auto& i : itens)
        maior = std::max(maior, i.id);
    return maior + 1;
}

void lerChavesEPI(bool& epiIntegrado, bool& estoqueIntegrado)
{
    epiIntegrado = IsEPIIntegradoMrv();
    estoqueIntegrado = EstoqueIntegradoMorvanta();
}

std::string badgeIntegracao(const std::string& icone, const std::string& texto)
{
    const std::string dica = "<h6><b>" + HTMLEncode(texto) + "</b></h6>";
    TIWHTMLTag a("a");
    a.AddStringParam("class", "badge inbox-badge bg-color-white user-badge user-badge-aposentado");
    a.AddStringParam("rel", "tooltip");
    a.AddStringParam("data-placement", "right");
    a.AddStringParam("data-html", "true");
    a.AddStringParam("data-container", "body");
    a.AddStringParam("data-original-title", dica);
    a.AddStringParam("role", "img");
    // Takes the plain text, because only the tooltip's content is read as HTML.
    a.AddStringParam("aria-label", texto);
    a.AddTag("span").AddStringParam("style", "padding-top:4px;").AddStringParam("class", "fa " + icone);
    return a.Render();
}

TIWGridLink linkAbrirLinha(const std::string& id, const std::string& nome, std::function<void(TIWControl*)> click)
{
    return {.Hint = id, .Caption = nome, .OnClick = std::move(click)};
}

TBotoesFormularioEPI botoesFormularioEPI(TWebModelo& pagina, const TNotifyEvent& salvar, const TNotifyEvent& voltar)
{
    return {.salvar = criarBotao(pagina, "lnkSalvar", "Salvar", "pull-left btn btn-primary", {}, TIconPosition::ipLeft,
                                 salvar),
            .cancelar = criarBotao(pagina, "lnkCancelar", "Cancelar", "pull-left btn btn-default", {},
                                   TIconPosition::ipLeft, voltar),
            .voltar = criarBotao(pagina, "lnkVoltar", "Voltar", "btn btn-default btn-back", "fa fa-reply",
                                 TIconPosition::ipLeft, voltar)};
}

TIWDBGridRH* gradeLinhasEPI(TWebModelo& pagina, const std::string& nome, TDataSource* dados,
                            const std::string& tituloNome, const std::vector<TIWDBGridColumn>& colunas,
                            std::function<void(TIWGridCell& celula, int linha, int coluna)> desenhar)
{
    auto* grade = pagina.Create<TIWDBGridRH>(nome);
    grade->Css = "table table-striped table-bordered table-hover";
    grade->DataSource = dados;
    // The positions matter to `desenhar`, which is given the column number: counting from 0, the
    // badges are 0 and 1, the name is 2, the data columns start at 3 and "Excluir" comes last.
    // With four data columns it is number 7.
    grade->Columns = {{"", "", {}}, {"", "", {}}, {"", tituloNome, {}}};
    grade->Columns.insert(grade->Columns.end(), colunas.begin(), colunas.end());
    grade->Columns.push_back({"", "Excluir", {}});
    grade->OnRenderCell = std::move(desenhar);
    grade->OnHTMLHeadCol = [](int, TIWHTMLTag& tag) { tag.AddStringParam("data-class", "expand"); };
    return grade;
}

TIWGridLink linkExcluirLinha(const std::string& id, std::function<void(TIWControl*)> click)
{
    // The button shows only its icon, so the title and the aria-label are what names it.
    return {.Hint = id,
            .Css = "btn btn-danger",
            .Confirmation = "Confirmar exclusão de registro?",
            .OnClick = std::move(click),
            .Icon = {"fa fa-trash-o", TIconPosition::ipOnly},
            .Attributes = {{"title", "Excluir"}, {"aria-label", "Excluir"}}};
}

// Collects everything into one text, so the person gets a single alert. One error E, one message M
// and a failure F give "E", "M" and "F" on three lines; with none of them no alert appears.
void mostrarRetorno(TApiAbstractBusiness& operacao, const std::string& falha)
{
    TTuvexResult& r = operacao.getReturn();
    std::string linhas;
    for (const auto* lista : {&r.GetErrors(), &r.GetMessages()})
        for (int i = 0; i < lista->Count(); ++i)
            linhas += (linhas.empty() ? "" : "\n") + lista->GetItem(i)->GetDescription();
    if (!falha.empty())
        linhas += (linhas.empty() ? "" : "\n") + falha;
    if (!linhas.empty())
        UserMessage(linhas, "Atenção");
}

// An empty answer does not prove that the request was saved: a run stopped by validation gives one
// too, so the caller must also look at the operation's own return.
std::string executarOperacaoEPI(TApiAbstractBusiness& operacao, bool soItens)
{
    // The validation's exception has to be caught before the general one; in the other order, a
    // plain refusal would be reported as an unexpected failure.
    try
    {
        soItens ? operacao.ExecuteJSONValidation() : operacao.execute();
    }
    catch (const EInvalidRequestException&)
    {
        // Stopped by the validation: the answer's errors say why.
    }
    catch (const std::exception& e)
    {
        return "Não foi possível salvar a requisição. " +
               TIWServer::UserErrorMessage(e, "erro ao salvar a requisição de EPI (" + operacao.GetName() + ")");
    }
    return {};
}

void recusarAcessoEPI()
{
    // A request that does not exist and one of somebody else get this same text, so the answer
    // does not tell which ids are in use.
    throw EIWAccessDenied("Você não tem permissão para acessar essa funcionalidade", false);
}

namespace
{
// The application code of a new request: the employee's value of the pessoas column that smt_parametros names.
std::string aplicacaoDaPessoa(int idPessoa)
{
    // Works in two steps: the first query gives the name of a column, the second reads that column
    // for the employee. The code stays empty when no column is configured, when pessoas has no
    // such column or when the employee is not found.
    TExADOQuery p;
    p.setSQL("select campoAplicacao from smt_parametros limit 1");
    p.Open();
    const std::string coluna = p.IsEmpty() ? "" : LowerCase(Trim(p.FieldByName("campoAplicacao").AsString()));
    // A column name cannot be bound as a parameter, so it enters the SQL text below only after the
    // database structure confirms it as a field of pessoas.
    const TTabela* pessoas = dbStruct && dbStruct->fEstrutura ? dbStruct->fEstrutura->getTabela("pessoas") : nullptr;
    if (coluna.empty() || !pessoas || !pessoas->getCampo(coluna))
        return "";
    TExADOQuery q;
    q.setSQL("select " + coluna + " as valor from pessoas where id = :id");
    q.ParamByName("id").setValue(Variant(idPessoa));
    q.Open();
    return q.IsEmpty() ? "" : AjustarLargura(q.FieldByName("valor").AsString(), 6);
}
} // namespace

TRequisicaoEPIEmEdicao lerRequisicaoEPI(TWebModeloHomeGestor& pagina, int idPessoa, int idRequisicao)
{
    // Comes before any query of the request, and holds for a new request as well as for a stored
    // one.
    if (!pagina.membroDoGestor(idPessoa))
        recusarAcessoEPI();
    TRequisicaoEPIEmEdicao r;
    r.idPessoa = idPessoa;
    r.idRequisicao = idRequisicao;
    lerChavesEPI(r.epiIntegrado, r.estoqueIntegrado);
    if (idRequisicao > 0)
    {
        TExADOQuery q;
        q.setSQL("select nome, dataRequisicao, codAplicacao, observacoes, codRequisicaoMrv, idPessoa, idRequisitante "
                 "from smt_epi_requisicoes where id = :id");
        // The id comes from the caller, so the row's owner and member are read along with it and
        // compared before any of its data is copied.
        q.ParamByName("id").setValue(Variant(idRequisicao));
        q.Open();
        // Only a request he made, for the member it names.
        if (q.IsEmpty() || q.FieldByName("idRequisitante").AsInteger() != pagina.idGestor() ||
            q.FieldByName("idPessoa").AsInteger() != idPessoa)
            recusarAcessoEPI();
        r.nome = q.FieldByName("nome").AsString();
        r.dataRequisicao = DateToStr(q.FieldByName("dataRequisicao").AsDateTime());
        r.codAplicacao = q.FieldByName("codAplicacao").AsString();
        r.observacoes = q.FieldByName("observacoes").AsString();
        r.codRequisicaoMrv = q.FieldByName("codRequisicaoMrv").AsString();
        // Derived from the stock movements of the request and not from its own row; a new request
        // keeps false.
        r.atendida = ExisteMovimentacaoRequisicao(idRequisicao);
        TExADOQuery i;
        // Ordered by id, so the items come in the same order each time the request is opened.
        i.setSQL("select id, qtdRequisitada, complementoProduto, observacoes, codErroMrv, descErroMrv, idEPI, "
                 "codAlmoxarifado from smt_epi_requisicoes_itens where idRequisicao = :id order by id");
        i.ParamByName("id").setValue(Variant(idRequisicao));
        i.Open();
        // The values are matched to the members of TItemRequisicaoEPI by position, so a member
        // added or moved there must be added or moved here too; the order of the select does not
        // matter, since fields are read by name. `novo` is false because these items have a stored
        // id.
        for (i.First(); !i.Eof(); i.Next())
            r.itens.push_back({static_cast<int>(i.FieldByName("id").AsInteger()), false,
                               static_cast<int>(i.FieldByName("qtdRequisitada").AsInteger()),
                               i.FieldByName("complementoProduto").AsString(), i.FieldByName("observacoes").AsString(),
                               i.FieldByName("codErroMrv").AsString(), i.FieldByName("descErroMrv").AsString(),
                               static_cast<int>(i.FieldByName("idEPI").AsInteger()),
                               i.FieldByName("codAlmoxarifado").AsString()});
    }
    else
    {
        // The date is taken from the server's clock and kept as text, in the same form as that of
        // a stored request. The other texts and the item list stay empty, so the first item added
        // gets the temporary id 1.
        r.dataRequisicao = DateToStr(getDataHoraServidor());
        r.codAplicacao = aplicacaoDaPessoa(idPessoa);
    }
    return r;
}
