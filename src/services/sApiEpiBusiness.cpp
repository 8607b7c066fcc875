#include "sApiEpiBusiness.h"

#include "CustomQuery.h"
#include "Formatacao.h"
#include "IntegracaoEPI.h"
#include "Texto.h"
#include "Transacao.h"
#include "uApiCommons.h"
#include "uPoolConexao.h"
#include "uTuvexExceptions.h"
#include "wDebugPortal.h"

#include <algorithm>
#include <optional>
#include <set>

namespace
{
// The members of an item object, in order.
constexpr const char* MEMBROS_ITEM[] = {"id",           "qtdRequisitada", "complementoProduto",
                                        "observacoes",  "codErroMrv",     "descErroMrv",
                                        "idRequisicao", "idEPI",          "codAlmoxarifado"};
constexpr size_t QTD_MEMBROS = std::size(MEMBROS_ITEM);

const std::string MSG_ERRO_ITENS = "Ocorreu um erro na integração de um ou mais itens de EPI.";

// Empty text is stored as NULL, as the suite's other database does.
Variant texto(const std::string& s)
{
    return s.empty() ? Variant::Null() : Variant(s);
}

Variant texto(const std::optional<std::string>& s)
{
    return s ? texto(*s) : Variant::Null();
}

// A JSON member's value as text.
std::string textoJson(const TJson& v)
{
    if (v.is_null())
        return "";
    if (v.is_string())
        return v.get<std::string>();
    return v.dump();
}

bool inteiro(const std::string& s, int64_t& valor)
{
    return TryStrToInt(Trim(s), valor);
}

// The id of an item object; 0 when empty, 0 or not a number.
int idItem(const TApiEpiRequisicaoBusiness::TItemJson& item)
{
    int64_t id = 0;
    return inteiro(item.valor("id"), id) && id > 0 && id <= INT32_MAX ? static_cast<int>(id) : 0;
}

std::string data(TDateTime d)
{
    return FormatDateTime("yyyy-mm-dd", d);
}

// The outcome of an ERP exchange for a request or an item: code "0" and the text null when it went through.
struct TDesfecho
{
    std::string codigo = "0";
    std::optional<std::string> descricao;
};

// The failure of the requisition or of an item, whole: the link's code and text, and the ERP's solution when it gave
// one. It is the first message of its code, the one the answer keeps, so the person reads the reason in it.
std::string mensagemCodigo(const TIntegracaoEPIMorvanta& link)
{
    // A failure the ERP gave no text for (a routine that failed to run, a lost connection) is told by its lines.
    std::string descricao = Trim(link.GetDescricaoErro());
    if (descricao.empty())
        for (const std::string& linha : link.GetErros())
            if (!Trim(linha).empty() && linha.find_first_not_of('-') != std::string::npos)
                descricao += (descricao.empty() ? "" : "\r") + linha;
    std::string texto = MSG_ERRO_ITENS + " (" + std::to_string(link.GetCodigoErro()) + " - " + descricao + ")";
    if (!Trim(link.GetSolucaoErro()).empty())
        texto += "\rSolução: " + link.GetSolucaoErro();
    return texto;
}
} // namespace

TApiEpiRequisicaoBusiness::TApiEpiRequisicaoBusiness(bool p2Plano) : TApiAbstractBusiness(p2Plano) {}

TApiEpiRequisicaoBusiness::~TApiEpiRequisicaoBusiness() = default;

std::string TApiEpiRequisicaoBusiness::TItemJson::valor(const std::string& nome) const
{
    for (const auto& [n, v] : membros)
        if (LowerCase(n) == LowerCase(nome))
            return v;
    return "";
}

void TApiEpiRequisicaoBusiness::lerParametrosComuns()
{
    fIDPessoa = paramAsInteger("idPessoa");
    fIDRequisitante = paramAsInteger("idRequisitante");
    fItens = paramAsString("itens");
    fNome = paramAsString("nome");
    fDataRequisicao = paramAsDateTime("dataRequisicao");
    fObservacoes = paramAsString("observacoes");
    fCodAplicacao = paramAsString("codAplicacao");
    fParametros = lerParametrosEPI();
    fEPIIntegrado = fParametros.epiIntegrado;
    fEstoqueIntegrado = fParametros.estoqueIntegrado;
}

bool TApiEpiRequisicaoBusiness::semItens() const
{
    if (Trim(fItens).empty())
        return true;
    // A list without items would make a request the ERP then refuses to add items to.
    const TJson itens = TJson::parse(fItens, nullptr, false);
    return !itens.is_discarded() && itens.is_array() && itens.empty();
}

TIntegracaoEPIMorvanta& TApiEpiRequisicaoBusiness::link()
{
    if (!fLink)
        fLink = std::make_unique<TIntegracaoEPIMorvanta>(fIDPessoa, "");
    return *fLink;
}

void TApiEpiRequisicaoBusiness::lerConsultasItens(const std::vector<TItemJson>& itens)
{
    fEpis.clear();
    fDepositos.clear();
    fSaldos.clear();
    // Each EPI item and warehouse once, or the stock would add up once per repetition.
    std::set<int64_t> idsLidos;
    std::set<std::string> codigosLidos;
    for (const TItemJson& item : itens)
    {
        int64_t id = 0;
        if (inteiro(item.valor("idEPI"), id) && id >= INT32_MIN && id <= INT32_MAX)
            idsLidos.insert(id);
        if (!Trim(item.valor("codAlmoxarifado")).empty())
            codigosLidos.insert(item.valor("codAlmoxarifado"));
    }
    if (idsLidos.empty() && codigosLidos.empty())
        return;
    const TJson ids(idsLidos), codigos(codigosLidos);
    TExADOQuery epis, almoxarifados, saldos;
    epis.setSQL("select e.id, e.codProduto, e.unidade from epi_itens e "
                "where e.id in (select value::int from jsonb_array_elements_text(:ids::jsonb))");
    epis.ParamByName("ids").setValue(Variant(ids.dump()));
    // The default depot stands in for a warehouse without one of its own.
    almoxarifados.setSQL("select c.value codigo, coalesce(nullif(trim(a.int_codAlmoxarifado), ''), "
                         "(select codDepositoPadrao from smt_parametros order by 1 limit 1)) deposito "
                         "from jsonb_array_elements_text(:codigos::jsonb) c "
                         "join smt_almoxarifados a on a.codigo = c.value");
    almoxarifados.ParamByName("codigos").setValue(Variant(codigos.dump()));
    saldos.setSQL("select s.idEPI, c.value codigo, coalesce(sum(s.quantidade), 0) quantidade "
                  "from jsonb_array_elements_text(:codigos::jsonb) c "
                  "join epi_itens_saldos s on s.codAlmoxarifado = c.value "
                  "where s.idEPI in (select value::int from jsonb_array_elements_text(:ids::jsonb)) "
                  "group by s.idEPI, c.value");
    saldos.ParamByName("codigos").setValue(Variant(codigos.dump()));
    saldos.ParamByName("ids").setValue(Variant(ids.dump()));
    {
        TConexaoLease conexao = wPoolConexao().obter(false);
        std::vector<TADOQuery*> consultas{&epis, &almoxarifados};
        if (!fEstoqueIntegrado)
            consultas.push_back(&saldos);
        for (TADOQuery* q : consultas)
            q->setConnection(&*conexao);
        TADOQuery::abrirJuntas(*conexao, consultas);
    }
    for (epis.First(); !epis.Eof(); epis.Next())
        fEpis[static_cast<int>(epis.FieldByName("id").AsInteger())] = {epis.FieldByName("codProduto").AsString(),
                                                                       epis.FieldByName("unidade").AsString()};
    for (almoxarifados.First(); !almoxarifados.Eof(); almoxarifados.Next())
        fDepositos[almoxarifados.FieldByName("codigo").AsString()] = almoxarifados.FieldByName("deposito").AsString();
    if (saldos.Active())
        for (saldos.First(); !saldos.Eof(); saldos.Next())
            fSaldos[{static_cast<int>(saldos.FieldByName("idEPI").AsInteger()),
                     saldos.FieldByName("codigo").AsString()}] =
                static_cast<int>(saldos.FieldByName("quantidade").AsInteger());
}

int TApiEpiRequisicaoBusiness::estoque(int idEPI, const std::string& almoxarifado)
{
    if (!fEstoqueIntegrado)
    {
        const auto s = fSaldos.find({idEPI, almoxarifado});
        return s == fSaldos.end() ? 0 : s->second;
    }
    TIntegracaoEPIMorvanta& erp = link();
    const auto epi = fEpis.find(idEPI);
    const auto deposito = fDepositos.find(almoxarifado);
    erp.SetCodigoProduto(Trim(epi == fEpis.end() ? std::string() : epi->second.codProduto));
    erp.SetDeposito(Trim(deposito == fDepositos.end() ? std::string() : deposito->second));
    std::unique_ptr<TDataSet> depositos = erp.GetAlmoxarifadosMorvanta(false);
    if (!erp.GetErros().empty())
        addError(codigosItens().erroErp, "Ocorreram erros na integração com o sistema Morvanta: " + erp.textoErros());
    if (!depositos || depositos->IsEmpty())
        return 0;
    depositos->First();
    return static_cast<int>(depositos->FieldByName("quantidade").AsInteger());
}

bool TApiEpiRequisicaoBusiness::ValidarItensRequisicao()
{
    const TCodigosItens& cod = codigosItens();
    JSONArray.clear();
    std::set<std::pair<int64_t, std::string>> vistos;
    const TJson itens = TJson::parse(fItens, nullptr, false);
    if (itens.is_discarded() || !itens.is_array())
    {
        addError(cod.formato, "Itens de EPI no formato JSON inválido. Consulte documentação da API.");
        return !hasErrors();
    }
    std::vector<TItemJson> lidos;
    for (const TJson& elemento : itens)
    {
        TItemJson item;
        if (elemento.is_object() && elemento.size() == QTD_MEMBROS)
            for (auto it = elemento.begin(); it != elemento.end(); ++it)
                item.membros.emplace_back(it.key(), textoJson(it.value()));
        lidos.push_back(std::move(item));
    }
    lerConsultasItens(lidos);
    for (TItemJson& item : lidos)
    {
        if (item.membros.empty())
        {
            addError(cod.formato, "Itens de EPI no formato JSON inválido. Consulte documentação da API.");
            continue;
        }
        JSONArray.push_back(item);
        int64_t idEPI = 0, quantidade = 0;
        std::string almoxarifado;
        for (size_t pos = 0; pos < item.membros.size(); ++pos)
        {
            const auto& [nome, valor] = item.membros[pos];
            if (LowerCase(nome) != LowerCase(MEMBROS_ITEM[pos]))
            {
                addError(cod.formato, "Itens de EPI no formato JSON inválido. Consulte documentação da API.");
                break;
            }
            if (pos == 1 && (!inteiro(valor, quantidade) || quantidade < 1))
            {
                quantidade = 0;
                addError(cod.quantidade, "Quantidade requisitada deve ser maior que zero.");
            }
            else if (pos == 7)
            {
                const auto epi = fEpis.end();
                if (!inteiro(valor, idEPI) || idEPI > INT32_MAX || idEPI < INT32_MIN)
                {
                    idEPI = 0;
                    addError(cod.epiNaoInformado, "Item de EPI não informado.");
                }
                else if (const auto e = fEpis.find(static_cast<int>(idEPI)); e == epi)
                    addError(cod.epiInvalido, "Item de EPI inválido.");
                else if (fEPIIntegrado && Trim(e->second.codProduto).empty())
                    addError(cod.epiSemCodigo, "Código de integração (Morvanta) do item de EPI não informado.");
            }
            else if (pos == 8)
            {
                const auto deposito = fDepositos.find(valor);
                if (Trim(valor).empty())
                    addError(cod.almoxNaoInformado, "Almoxarifado não informado.");
                else if (deposito == fDepositos.end())
                    addError(cod.almoxInvalido, "Almoxarifado inválido.");
                else if (fEPIIntegrado && Trim(deposito->second).empty())
                    addError(cod.almoxSemCodigo, "Código de integração (Morvanta) do almoxarifado não informado.");
                else
                    almoxarifado = valor;
            }
            if (idEPI > 0 && !almoxarifado.empty())
            {
                if (!vistos.insert({idEPI, almoxarifado}).second)
                    addError(cod.repetido,
                             "Item de EPI repetido para mesmo almoxarifado. Verifique os itens da requisição.");
                if (quantidade > 0 && estoque(static_cast<int>(idEPI), almoxarifado) < quantidade)
                    addError(cod.estoque, "Quantidade em estoque insuficiente. Verifique os itens da requisição.");
            }
        }
    }
    return !hasErrors();
}

void TApiEpiRequisicaoBusiness::vincularCabecalho(TADOQuery& q) const
{
    q.ParamByName("nome").setValue(Variant(Trim(fNome)));
    q.ParamByName("data").setValue(Variant(data(fDataRequisicao)));
    q.ParamByName("observacoes").setValue(texto(fObservacoes));
    q.ParamByName("idPessoa").setValue(Variant(fIDPessoa));
    q.ParamByName("idRequisitante").setValue(Variant(fIDRequisitante));
    q.ParamByName("codAplicacao").setValue(texto(fCodAplicacao));
}

void TApiEpiRequisicaoBusiness::prepararRequisicaoErp()
{
    TIntegracaoEPIMorvanta& erp = link();
    const TParametrosEPI& p = fParametros;
    erp.SetAplicacao(!Trim(fCodAplicacao).empty() ? fCodAplicacao : p.codAplicacao);
    erp.SetRequisitante(p.codRequisitantePadrao);
    erp.SetDataRequisicao(fDataRequisicao);
    erp.SetObsRequisicao(fObservacoes);
    erp.SetNDO(p.codNDO);
    if (!Trim(p.codAtributo1).empty() && !Trim(p.campoAtributo1).empty())
    {
        erp.SetAtributo1(p.codAtributo1);
        erp.SetCampoAtributo1(p.campoAtributo1);
    }
    if (!Trim(p.codAtributo2).empty() && !Trim(p.campoAtributo2).empty())
    {
        erp.SetAtributo2(p.codAtributo2);
        erp.SetCampoAtributo2(p.campoAtributo2);
    }
}

std::vector<TApiEpiRequisicaoBusiness::TItemErp> TApiEpiRequisicaoBusiness::lerItensErp(TADOConnection& conexao,
                                                                                        int idRequisicao)
{
    TExADOQuery q(&conexao);
    q.setSQL("select i.id, i.qtdRequisitada, i.complementoProduto, i.observacoes, "
             "coalesce(nullif(trim(a.int_codAlmoxarifado), ''), "
             "(select codDepositoPadrao from smt_parametros order by 1 limit 1)) deposito, "
             "e.codProduto, e.unidade from smt_epi_requisicoes_itens i "
             "left join smt_almoxarifados a on a.codigo = i.codAlmoxarifado left join epi_itens e on e.id = i.idEPI "
             "where i.idRequisicao = :id order by i.id");
    q.ParamByName("id").setValue(Variant(idRequisicao));
    q.Open();
    std::vector<TItemErp> itens;
    for (q.First(); !q.Eof(); q.Next())
        itens.push_back({static_cast<int>(q.FieldByName("id").AsInteger()),
                         static_cast<int>(q.FieldByName("qtdRequisitada").AsInteger()),
                         q.FieldByName("complementoProduto").AsString(), q.FieldByName("observacoes").AsString(),
                         q.FieldByName("deposito").AsString(), q.FieldByName("codProduto").AsString(),
                         q.FieldByName("unidade").AsString()});
    return itens;
}

void TApiEpiRequisicaoBusiness::enviarAoErp(TADOConnection& conexao, int idRequisicao,
                                            const std::vector<TItemErp>& itens)
{
    const char* cod = codigoMensagemErp();
    TIntegracaoEPIMorvanta& erp = link();
    TDesfecho requisicao;
    std::optional<std::string> codigoMrv;
    TJson desfechoItens = TJson::array();
    try
    {
        auto uso = erp.reservar();
        if (erp.IncluirRequisicao())
            codigoMrv = erp.GetCodigoRequisicao();
        else
        {
            addMessage(cod, mensagemCodigo(erp));
            requisicao = {std::to_string(erp.GetCodigoErro()), erp.GetDescricaoErro()};
        }
        bool falhou = false;
        if (codigoMrv)
        {
            for (size_t i = 0; i < itens.size(); ++i)
            {
                const TItemErp& item = itens[i];
                erp.SetFinalProcessamento(i + 1 == itens.size());
                erp.SetQtdRequisitada(item.quantidade);
                erp.SetDeposito(item.deposito);
                erp.SetCodigoProduto(item.produto);
                erp.SetComplementoItem(item.complemento);
                erp.SetObsItem(item.observacoes);
                erp.SetUnidadeMedida(item.unidade);
                TJson d = {{"id", item.id}, {"codigo", "0"}, {"descricao", nullptr}};
                if (!erp.IncluirItemRequisicao())
                {
                    addMessage(cod, mensagemCodigo(erp));
                    d["codigo"] = std::to_string(erp.GetCodigoErro());
                    if (!erp.GetDescricaoErro().empty())
                        d["descricao"] = erp.GetDescricaoErro();
                    falhou = true;
                }
                desfechoItens.push_back(std::move(d));
            }
        }
        if (falhou)
        {
            if (erp.ExcluirRequisicao())
            {
                addMessage(cod, MSG_ERRO_ITENS);
                codigoMrv.reset();
                requisicao = {"-1", std::string("Erro na integração de um ou mais itens de EPI")};
            }
            else
            {
                addMessage(cod, "Ocorreu um erro na integração da requisição. Os itens não foram integrados e a "
                                "requisição não foi excluída do Morvanta.");
                requisicao = {std::to_string(erp.GetCodigoErro()), erp.GetDescricaoErro()};
            }
        }
        if (!erp.GetErros().empty())
            addMessage(cod, "Erros ocorridos na integração da requisição: " + erp.textoErros());

        TExADOQuery q(&conexao);
        q.setSQL("update smt_epi_requisicoes set codRequisicaoMrv = :codigo, codErroMrv = :erro, "
                 "descErroMrv = :descricao where id = :id");
        q.ParamByName("codigo").setValue(texto(codigoMrv));
        q.ParamByName("erro").setValue(Variant(requisicao.codigo));
        q.ParamByName("descricao").setValue(texto(requisicao.descricao));
        q.ParamByName("id").setValue(Variant(idRequisicao));
        q.ExecSQL();
        if (!desfechoItens.empty())
        {
            q.setSQL("update smt_epi_requisicoes_itens i set codErroMrv = d.codigo, descErroMrv = d.descricao "
                     "from jsonb_to_recordset(:desfechos::jsonb) as d(id int, codigo varchar, descricao text) "
                     "where i.id = d.id");
            q.ParamByName("desfechos").setValue(Variant(desfechoItens.dump()));
            q.ExecSQL();
        }
    }
    catch (const std::exception& e)
    {
        // The portal's writes are undone by the caller's transaction: a requisition the ERP kept would be an orphan.
        if (codigoMrv && !erp.ExcluirRequisicao())
            getDebug().log(dpConexao, "Integração EPI Morvanta: a requisição " + *codigoMrv +
                                          " ficou no Morvanta sem a requisição do portal");
        throw;
    }
}

// Creation.

const TApiEpiRequisicaoBusiness::TCodigosItens& TApiEpiIncluirRequisicaoEPIBusiness::codigosItens() const
{
    static const TCodigosItens c{"006", "007", "008", "009", "010", "011", "012", "013", "014", "015", "018"};
    return c;
}

void TApiEpiIncluirRequisicaoEPIBusiness::PrepareBusiness()
{
    lerParametrosComuns();
}

void TApiEpiIncluirRequisicaoEPIBusiness::ExecValidation()
{
    TApiAbstractBusiness::ExecValidation();
    if (fIDPessoa <= 0)
        addError("001", "Colaborador não informado");
    else if (!TApiCommonsUtils::PessoaExiste(fIDPessoa))
        addError("002", "Colaborador informado não é válido");
    if (fIDRequisitante <= 0)
        addError("003", "Requisitante não informado");
    else if (!TApiCommonsUtils::PessoaExiste(fIDRequisitante))
        addError("004", "Requisitante informado não é válido");
    if (semItens())
        addError("005", "Nenhum item da requisição foi informado");
    else
        ValidarItensRequisicao();
    if (Trim(fNome).empty() || Length(Trim(fNome)) > 80)
        addError("016", "Nome da requisição não informado ou inválido (tamanho máximo de 80)");
    if (fDataRequisicao.value() <= 0)
        addError("017", "Data da requisição não informada ou inválida");
}

void TApiEpiIncluirRequisicaoEPIBusiness::ExecMethod()
{
    if (fEPIIntegrado)
        prepararRequisicaoErp();
    TConexaoLease conexao = wPoolConexao().obter(false);
    TTransacao transacao(*conexao);
    TExADOQuery q(&*conexao);
    q.setSQL("insert into smt_epi_requisicoes (nome, dataRequisicao, observacoes, codErroMrv, idPessoa, "
             "idRequisitante, codAplicacao) values (:nome, :data::date, :observacoes, '0', :idPessoa, "
             ":idRequisitante, :codAplicacao) returning id");
    vincularCabecalho(q);
    q.Open();
    const int id = static_cast<int>(q.FieldByName("id").AsInteger());
    // The items in one statement, in their order; their ids come from the sequence in that order.
    TJson linhas = TJson::array();
    for (const TItemJson& item : JSONArray)
        linhas.push_back({{"qtd", Trim(item.valor("qtdRequisitada"))},
                          {"complemento", item.valor("complementoProduto")},
                          {"observacoes", item.valor("observacoes")},
                          {"epi", Trim(item.valor("idEPI"))},
                          {"almoxarifado", item.valor("codAlmoxarifado")}});
    q.setSQL("insert into smt_epi_requisicoes_itens (idRequisicao, codErroMrv, qtdRequisitada, complementoProduto, "
             "observacoes, idEPI, codAlmoxarifado) select :id, '0', (i->>'qtd')::int, nullif(i->>'complemento', ''), "
             "nullif(i->>'observacoes', ''), (i->>'epi')::int, i->>'almoxarifado' "
             "from jsonb_array_elements(:itens::jsonb) with ordinality as t(i, n) order by n returning id");
    q.ParamByName("id").setValue(Variant(id));
    q.ParamByName("itens").setValue(Variant(linhas.dump()));
    q.Open();
    std::vector<int> ids;
    for (q.First(); !q.Eof(); q.Next())
        ids.push_back(static_cast<int>(q.FieldByName("id").AsInteger()));
    std::sort(ids.begin(), ids.end());
    setResult(id);
    if (fEPIIntegrado)
    {
        // What the ERP needs of each item was read by the validation.
        std::vector<TItemErp> itens;
        for (size_t i = 0; i < JSONArray.size() && i < ids.size(); ++i)
        {
            const TItemJson& item = JSONArray[i];
            const auto epi = fEpis.find(static_cast<int>(StrToIntDef(Trim(item.valor("idEPI")), 0)));
            const auto deposito = fDepositos.find(item.valor("codAlmoxarifado"));
            itens.push_back({ids[i], static_cast<int>(StrToIntDef(Trim(item.valor("qtdRequisitada")), 0)),
                             item.valor("complementoProduto"), item.valor("observacoes"),
                             deposito == fDepositos.end() ? std::string() : deposito->second,
                             epi == fEpis.end() ? std::string() : epi->second.codProduto,
                             epi == fEpis.end() ? std::string() : epi->second.unidade});
        }
        enviarAoErp(*conexao, id, itens);
    }
    transacao.confirmar();
}

// Change.

const TApiEpiRequisicaoBusiness::TCodigosItens& TApiEpiAlterarRequisicaoEPIBusiness::codigosItens() const
{
    static const TCodigosItens c{"008", "009", "010", "011", "012", "013", "014", "015", "016", "017", "023"};
    return c;
}

void TApiEpiAlterarRequisicaoEPIBusiness::PrepareBusiness()
{
    fID = paramAsInteger("id");
    lerParametrosComuns();
}

void TApiEpiAlterarRequisicaoEPIBusiness::ExecValidation()
{
    TApiAbstractBusiness::ExecValidation();
    const bool existe = fID >= 1 && RequisicaoExiste(fID);
    if (fID < 1)
        addError("001", "ID do registro não informado");
    else if (!existe)
        addError("002", "ID informado não é uma requisição de EPI válida");
    if (fIDPessoa < 1)
        addError("003", "Colaborador não informado");
    else if (!TApiCommonsUtils::PessoaExiste(fIDPessoa))
        addError("004", "Colaborador informado não é válido");
    if (fIDRequisitante < 1)
        addError("005", "Requisitante não informado");
    else if (!TApiCommonsUtils::PessoaExiste(fIDRequisitante))
        addError("006", "Requisitante informado não é válido");
    if (semItens())
        addError("007", "Nenhum item da requisição foi informado");
    else
        ValidarItensRequisicao();
    if (Trim(fNome).empty() || Length(Trim(fNome)) > 80)
        addError("018", "Nome da requisição não informado ou inválido (tamanho máximo de 80)");
    if (fDataRequisicao.value() <= 0)
        addError("019", "Data da requisição não informada ou inválida");
    const TJson itens = TJson::parse(fItens, nullptr, false);
    if (!existe || Trim(fItens).empty() || itens.is_discarded() || !itens.is_array())
        return;

    // What the request's state allows (sent to the ERP, attended).
    const bool atendida = ExisteMovimentacaoRequisicao(fID);
    const bool integrada = RequisicaoIntegrada(fID);
    auto regra = [&](const char* textoAtendida, const char* textoIntegrada) {
        if (atendida)
            addError("020", textoAtendida);
        else if (integrada)
            addError("021", textoIntegrada);
    };
    const char* inserirAtendida =
        "Não é possível inserir novos itens pois a requisição está atendida ou parcialmente atendida";
    const char* inserirIntegrada =
        "Não é possível inserir novos itens pois a requisição está integrada com o sistema Morvanta";
    const int armazenados = GetQuantidadeItensRequisicao(fID);
    const int informados = static_cast<int>(itens.size());
    if (informados < armazenados)
        regra("Não é possível excluir itens pois a requisição está atendida ou parcialmente atendida",
              "Não é possível excluir itens pois a requisição está integrada com o sistema Morvanta");
    else if (informados > armazenados)
        regra(inserirAtendida, inserirIntegrada);
    else
    {
        // The request's own items; an id that names none of them stands for a new item.
        std::set<int> proprios;
        TExADOQuery q;
        q.setSQL("select id from smt_epi_requisicoes_itens where idRequisicao = :id");
        q.ParamByName("id").setValue(Variant(fID));
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            proprios.insert(static_cast<int>(q.FieldByName("id").AsInteger()));
        for (const TItemJson& item : JSONArray)
        {
            int id = 0;
            for (const auto& [nome, valor] : item.membros)
            {
                if (LowerCase(nome) == "id")
                {
                    id = idItem(item);
                    if (id == 0 || !proprios.count(id))
                    {
                        regra(inserirAtendida, inserirIntegrada);
                        break;
                    }
                }
                else if (LowerCase(nome) == "qtdrequisitada")
                {
                    int64_t quantidade = 0;
                    if (atendida)
                        addError("020", "Não é possível alterar a requisição pois a mesma está atendida ou "
                                        "parcialmente atendida");
                    else if (integrada && inteiro(valor, quantidade) &&
                             quantidade < GetQuantidadeQuantidadeRequisitada(id))
                        addError("022", "Não é possível diminuir a quantidade requisitada pois a requisição está "
                                        "integrada com o sistema Morvanta");
                }
            }
        }
    }
}

void TApiEpiAlterarRequisicaoEPIBusiness::ExecMethod()
{
    // The ERP link is made, with what it reads of the portal, before the connection is taken.
    std::string codigoMrv;
    if (fEPIIntegrado)
    {
        TExADOQuery q;
        q.setSQL("select codRequisicaoMrv from smt_epi_requisicoes where id = :id");
        q.ParamByName("id").setValue(Variant(fID));
        q.Open();
        codigoMrv = q.IsEmpty() ? "" : Trim(q.FieldByName("codRequisicaoMrv").AsString());
        if (codigoMrv.empty())
            prepararRequisicaoErp();
        else
            link().SetCodigoRequisicao(codigoMrv);
    }
    TConexaoLease conexao = wPoolConexao().obter(false);
    TTransacao transacao(*conexao);
    TExADOQuery q(&*conexao);
    q.setSQL("update smt_epi_requisicoes set nome = :nome, dataRequisicao = :data::date, observacoes = :observacoes, "
             "idPessoa = :idPessoa, idRequisitante = :idRequisitante, codAplicacao = :codAplicacao where id = :id");
    vincularCabecalho(q);
    q.ParamByName("id").setValue(Variant(fID));
    q.ExecSQL();
    std::vector<std::pair<int, int>> anteriores; // the stored items before the change: id and quantity
    q.setSQL(
        "select id, qtdRequisitada from smt_epi_requisicoes_itens where idRequisicao = :id order by id for update");
    q.ParamByName("id").setValue(Variant(fID));
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        anteriores.emplace_back(static_cast<int>(q.FieldByName("id").AsInteger()),
                                static_cast<int>(q.FieldByName("qtdRequisitada").AsInteger()));
    // The items the list no longer names go; the others are written as listed, a new one added.
    std::set<int> mantidos;
    for (const auto& [id, antes] : anteriores)
    {
        const bool informado = std::any_of(JSONArray.begin(), JSONArray.end(),
                                           [id = id](const TItemJson& item) { return idItem(item) == id; });
        if (informado)
            mantidos.insert(id);
        else
        {
            q.setSQL("delete from smt_epi_requisicoes_itens where id = :id");
            q.ParamByName("id").setValue(Variant(id));
            q.ExecSQL();
        }
    }
    for (const TItemJson& item : JSONArray)
    {
        const int id = idItem(item);
        if (mantidos.count(id))
        {
            q.setSQL("update smt_epi_requisicoes_itens set qtdRequisitada = :qtd::int, complementoProduto = "
                     ":complemento, observacoes = :observacoes, idEPI = :epi::int, codAlmoxarifado = :almoxarifado "
                     "where idRequisicao = :requisicao and id = :id");
            q.ParamByName("id").setValue(Variant(id));
        }
        else
            q.setSQL("insert into smt_epi_requisicoes_itens (qtdRequisitada, complementoProduto, observacoes, idEPI, "
                     "codAlmoxarifado, idRequisicao, codErroMrv) values (:qtd::int, :complemento, :observacoes, "
                     ":epi::int, :almoxarifado, :requisicao, '0')");
        q.ParamByName("qtd").setValue(Variant(Trim(item.valor("qtdRequisitada"))));
        q.ParamByName("complemento").setValue(texto(item.valor("complementoProduto")));
        q.ParamByName("observacoes").setValue(texto(item.valor("observacoes")));
        q.ParamByName("epi").setValue(Variant(Trim(item.valor("idEPI"))));
        q.ParamByName("almoxarifado").setValue(Variant(item.valor("codAlmoxarifado")));
        q.ParamByName("requisicao").setValue(Variant(fID));
        q.ExecSQL();
    }
    setResult(fID);
    if (fEPIIntegrado && !ExisteMovimentacaoRequisicao(fID))
    {
        if (codigoMrv.empty())
            enviarAoErp(*conexao, fID, lerItensErp(*conexao, fID));
        else
            alterarNoErp(*conexao, anteriores);
    }
    transacao.confirmar();
}

void TApiEpiAlterarRequisicaoEPIBusiness::alterarNoErp(TADOConnection& conexao,
                                                       const std::vector<std::pair<int, int>>& anteriores)
{
    // Sent already: only raised quantities go to the ERP; one it refuses keeps its former quantity.
    const std::vector<TItemErp> atuais = lerItensErp(conexao, fID);
    TIntegracaoEPIMorvanta& erp = link();
    TExADOQuery q(&conexao);
    q.setSQL("update smt_epi_requisicoes_itens set qtdRequisitada = :qtd where id = :id");
    auto uso = erp.reservar();
    for (const auto& [id, antes] : anteriores)
    {
        const auto atual =
            std::find_if(atuais.begin(), atuais.end(), [id = id](const TItemErp& i) { return i.id == id; });
        if (atual == atuais.end() || atual->quantidade <= antes)
            continue;
        erp.SetDeposito(atual->deposito);
        erp.SetCodigoProduto(atual->produto);
        erp.SetQtdRequisitada(atual->quantidade);
        if (!erp.AlterarItemRequisicao())
        {
            q.ParamByName("qtd").setValue(Variant(antes));
            q.ParamByName("id").setValue(Variant(id));
            q.ExecSQL();
        }
        if (!erp.GetErros().empty())
            addMessage("023", "Erros ocorridos na integração da requisição: " + erp.textoErros());
    }
}

// Deletion.

void TApiEpiExcluirRequisicaoEPIBusiness::PrepareBusiness()
{
    fID = paramAsInteger("id");
    fEPIIntegrado = IsEPIIntegradoMrv();
}

void TApiEpiExcluirRequisicaoEPIBusiness::ExecValidation()
{
    TApiAbstractBusiness::ExecValidation();
    if (fID <= 0)
        addError("001", "ID do registro não informado");
    else if (!RequisicaoExiste(fID))
        addError("002", "ID do registro não corresponde a uma requisição de EPI do KV9");
    else if (ExisteMovimentacaoRequisicao(fID))
        addError("003", "Não é possível excluir a requisição pois existem itens de EPIs já entregues");
}

void TApiEpiExcluirRequisicaoEPIBusiness::ExecMethod()
{
    const char* semExclusao = "O registro não pode ser excluído, pois possui dependências.";
    TExADOQuery r;
    r.setSQL("select idPessoa, codRequisicaoMrv from smt_epi_requisicoes where id = :id");
    r.ParamByName("id").setValue(Variant(fID));
    r.Open();
    const int idPessoa = r.IsEmpty() ? 0 : static_cast<int>(r.FieldByName("idPessoa").AsInteger());
    const std::string codigoMrv = r.IsEmpty() ? "" : r.FieldByName("codRequisicaoMrv").AsString();
    // The link reads the person before any lease is taken.
    std::unique_ptr<TIntegracaoEPIMorvanta> link;
    if (fEPIIntegrado)
        link = std::make_unique<TIntegracaoEPIMorvanta>(idPessoa, codigoMrv);
    TConexaoLease conexao = wPoolConexao().obter(false);
    TTransacao transacao(*conexao);
    try
    {
        TExADOQuery q(&*conexao);
        q.setSQL("delete from smt_epi_requisicoes where id = :id");
        q.ParamByName("id").setValue(Variant(fID));
        q.ExecSQL();
    }
    catch (const std::exception& e)
    {
        addError("004", semExclusao);
        throw EGeneralException(semExclusao, e);
    }
    if (link)
    {
        bool excluida = false;
        try
        {
            excluida = link->ExcluirRequisicao();
            if (!link->GetErros().empty())
                addMessage("005", "Erros ocorridos na integração da requisição: " + link->textoErros());
        }
        catch (const std::exception& e)
        {
            addMessage("005", std::string("Erro na integração da requisição: ") +
                                  (EBaseException::mensagemDoSistema(e) ? e.what() : "falha de comunicação"));
        }
        // A requisition the ERP still holds keeps its request: deleting it here would leave the requisition orphaned.
        if (!excluida && !Trim(codigoMrv).empty())
        {
            addError("005", "Não foi possível excluir a requisição no sistema Morvanta.");
            throw EGeneralException("Não foi possível excluir a requisição no sistema Morvanta.");
        }
    }
    transacao.confirmar();
}
