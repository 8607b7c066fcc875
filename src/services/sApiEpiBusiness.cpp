#include "sApiEpiBusiness.h"

#include "CustomQuery.h"
#include "Formatacao.h"
#include "IntegracaoEPI.h"
#include "Texto.h"
#include "Transacao.h"
#include "sApiEpiUtilities.h"
#include "uApiCommons.h"
#include "uPoolConexao.h"
#include "uTuvexExceptions.h"

#include <algorithm>
#include <optional>
#include <set>

namespace
{
using TValores = std::vector<std::optional<std::string>>;

// The members of an item object, in order.
constexpr const char* MEMBROS_ITEM[] = {"id",           "qtdRequisitada", "complementoProduto",
                                        "observacoes",  "codErroMrv",     "descErroMrv",
                                        "idRequisicao", "idEPI",          "codAlmoxarifado"};
constexpr size_t QTD_MEMBROS = std::size(MEMBROS_ITEM);

const std::string MSG_ERRO_ITENS = "Ocorreu um erro na integração de um ou mais itens de EPI.";

// Runs the statement on the connection with the values bound by position ($1...); an empty optional is NULL.
TPgResult executar(TADOConnection& c, const std::string& sql, const TValores& valores)
{
    std::vector<const char*> p;
    for (const auto& v : valores)
        p.push_back(v ? v->c_str() : nullptr);
    return c.executar(sql, static_cast<int>(p.size()), p.data());
}

// Reads on a pooled connection, handed back at once.
TPgResult consultar(const std::string& sql, const TValores& valores)
{
    TConexaoLease conexao = wPoolConexao().obter(false);
    return executar(*conexao, sql, valores);
}

// Empty text is stored as NULL, as the suite's other database does.
std::optional<std::string> texto(const std::string& s)
{
    if (s.empty())
        return std::nullopt;
    return s;
}

std::string campo(const TPgResult& r, int linha, int coluna)
{
    return r.nulo(linha, coluna) ? "" : r.valor(linha, coluna);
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

size_t caracteres(const std::string& s)
{
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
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

// The columns of smt_parametros the ERP exchange needs.
struct TParametrosErp
{
    std::string codAplicacao, codRequisitantePadrao, codNDO, codAtributo1, campoAtributo1, codAtributo2, campoAtributo2;
};

TParametrosErp lerParametrosErp()
{
    TParametrosErp p;
    TPgResult r = consultar("select codAplicacao, codRequisitantePadrao, codNDO, codAtributo1, campoAtributo1, "
                            "codAtributo2, campoAtributo2 from smt_parametros limit 1",
                            {});
    if (r.linhas() == 0)
        return p;
    std::string* destinos[] = {&p.codAplicacao,   &p.codRequisitantePadrao, &p.codNDO,        &p.codAtributo1,
                               &p.campoAtributo1, &p.codAtributo2,          &p.campoAtributo2};
    for (int c = 0; c < 7; ++c)
        *destinos[c] = campo(r, 0, c);
    return p;
}

// A stored item as the ERP needs it: its depot (the warehouse's, or the default depot), product and unit.
struct TItemErp
{
    int id = 0;
    int quantidade = 0;
    std::string complemento, observacoes, deposito, produto, unidade;
};

std::vector<TItemErp> lerItensErp(int idRequisicao)
{
    TPgResult r = consultar(
        "select i.id, i.qtdRequisitada, i.complementoProduto, i.observacoes, "
        "coalesce(nullif(trim(a.int_codAlmoxarifado), ''), (select codDepositoPadrao from smt_parametros limit 1)), "
        "e.codProduto, e.unidade from smt_epi_requisicoes_itens i "
        "left join smt_almoxarifados a on a.codigo = i.codAlmoxarifado left join epi_itens e on e.id = i.idEPI "
        "where i.idRequisicao = $1 order by i.id",
        {std::to_string(idRequisicao)});
    std::vector<TItemErp> itens;
    for (int l = 0; l < r.linhas(); ++l)
        itens.push_back({static_cast<int>(StrToIntDef(campo(r, l, 0), 0)),
                         static_cast<int>(StrToIntDef(campo(r, l, 1), 0)), campo(r, l, 2), campo(r, l, 3),
                         campo(r, l, 4), campo(r, l, 5), campo(r, l, 6)});
    return itens;
}

// The outcome of an ERP exchange for a request or an item: code "0" and the text null when it went through.
struct TDesfecho
{
    std::string codigo = "0";
    std::optional<std::string> descricao;
};

std::string mensagemCodigo(const TIntegracaoEPIMorvanta& link)
{
    return MSG_ERRO_ITENS + " (" + std::to_string(link.GetCodigoErro()) + " - " + link.GetDescricaoErro();
}
} // namespace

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
    fEPIIntegrado = IsEPIIntegradoMrv();
    fEstoqueIntegrado = EstoqueIntegradoMorvanta();
}

int TApiEpiRequisicaoBusiness::estoque(int idEPI, const std::string& almoxarifado)
{
    if (!fEstoqueIntegrado)
    {
        TPgResult r = consultar("select coalesce(sum(quantidade), 0) quantidade from epi_itens_saldos "
                                "where idEPI = $1 and codAlmoxarifado = $2",
                                {std::to_string(idEPI), almoxarifado});
        return static_cast<int>(StrToIntDef(campo(r, 0, 0), 0));
    }
    TIntegracaoEPIMorvanta link(fIDPessoa, "");
    link.SetCodigoProduto(Trim(GetCodigoEPIMorvanta(idEPI)));
    link.SetDeposito(Trim(GetCodigoAlmoxarifadoMorvanta(almoxarifado)));
    std::unique_ptr<TDataSet> depositos = link.GetAlmoxarifadosMorvanta(false);
    if (!link.GetErros().empty())
        addError(codigosItens().erroErp, "Ocorreram erros na integração com o sistema Morvanta: " + link.textoErros());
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
    for (const TJson& elemento : itens)
    {
        if (!elemento.is_object() || elemento.size() != QTD_MEMBROS)
        {
            addError(cod.formato, "Itens de EPI no formato JSON inválido. Consulte documentação da API.");
            continue;
        }
        TItemJson item;
        for (auto it = elemento.begin(); it != elemento.end(); ++it)
            item.membros.emplace_back(it.key(), textoJson(it.value()));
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
                if (!inteiro(valor, idEPI) || idEPI > INT32_MAX || idEPI < INT32_MIN)
                {
                    idEPI = 0;
                    addError(cod.epiNaoInformado, "Item de EPI não informado.");
                }
                else if (!IsItemEPIExists(static_cast<int>(idEPI)))
                    addError(cod.epiInvalido, "Item de EPI inválido.");
                else if (fEPIIntegrado && Trim(GetCodigoEPIMorvanta(static_cast<int>(idEPI))).empty())
                    addError(cod.epiSemCodigo, "Código de integração (Morvanta) do item de EPI não informado.");
            }
            else if (pos == 8)
            {
                if (Trim(valor).empty())
                    addError(cod.almoxNaoInformado, "Almoxarifado não informado.");
                else if (!AlmoxarifadoExiste(valor))
                    addError(cod.almoxInvalido, "Almoxarifado inválido.");
                else if (fEPIIntegrado && Trim(GetCodigoAlmoxarifadoMorvanta(valor)).empty())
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

void TApiEpiRequisicaoBusiness::enviarAoErp(int idRequisicao)
{
    const char* cod = codigoMensagemErp();
    // Everything the exchange needs from the portal is read before the ERP connection is taken.
    const TParametrosErp p = lerParametrosErp();
    const std::vector<TItemErp> itens = lerItensErp(idRequisicao);
    TIntegracaoEPIMorvanta link(fIDPessoa, "");
    link.SetAplicacao(!Trim(fCodAplicacao).empty() ? fCodAplicacao : p.codAplicacao);
    link.SetRequisitante(p.codRequisitantePadrao);
    link.SetDataRequisicao(fDataRequisicao);
    link.SetObsRequisicao(fObservacoes);
    link.SetNDO(p.codNDO);
    if (!Trim(p.codAtributo1).empty() && !Trim(p.campoAtributo1).empty())
    {
        link.SetAtributo1(p.codAtributo1);
        link.SetCampoAtributo1(p.campoAtributo1);
    }
    if (!Trim(p.codAtributo2).empty() && !Trim(p.campoAtributo2).empty())
    {
        link.SetAtributo2(p.codAtributo2);
        link.SetCampoAtributo2(p.campoAtributo2);
    }

    TDesfecho requisicao;
    std::optional<std::string> codigoMrv;
    std::vector<std::pair<int, TDesfecho>> desfechoItens;
    {
        auto uso = link.reservar();
        if (link.IncluirRequisicao())
            codigoMrv = link.GetCodigoRequisicao();
        else
        {
            addMessage(cod, mensagemCodigo(link));
            requisicao = {std::to_string(link.GetCodigoErro()), texto(link.GetDescricaoErro())};
        }
        bool falhou = false;
        if (codigoMrv)
        {
            for (size_t i = 0; i < itens.size(); ++i)
            {
                const TItemErp& item = itens[i];
                link.SetFinalProcessamento(i + 1 == itens.size());
                link.SetQtdRequisitada(item.quantidade);
                link.SetDeposito(item.deposito);
                link.SetCodigoProduto(item.produto);
                link.SetComplementoItem(item.complemento);
                link.SetObsItem(item.observacoes);
                link.SetUnidadeMedida(item.unidade);
                TDesfecho d;
                if (!link.IncluirItemRequisicao())
                {
                    addMessage(cod, mensagemCodigo(link));
                    d = {std::to_string(link.GetCodigoErro()), texto(link.GetDescricaoErro())};
                    falhou = true;
                }
                desfechoItens.emplace_back(item.id, d);
            }
        }
        if (falhou)
        {
            if (link.ExcluirRequisicao())
            {
                addMessage(cod, MSG_ERRO_ITENS);
                codigoMrv.reset();
                requisicao = {"-1", std::string("Erro na integração de um ou mais itens de EPI")};
            }
            else
            {
                addMessage(cod, "Ocorreu um erro na integração da requisição. Os itens não foram integrados e a "
                                "requisição não foi excluída do Morvanta.");
                requisicao = {std::to_string(link.GetCodigoErro()), texto(link.GetDescricaoErro())};
            }
        }
    }
    if (!link.GetErros().empty())
        addMessage(cod, "Erros ocorridos na integração da requisição: " + link.textoErros());

    TConexaoLease conexao = wPoolConexao().obter(false);
    TTransacao transacao(*conexao);
    executar(*conexao,
             "update smt_epi_requisicoes set codRequisicaoMrv = $1, codErroMrv = $2, descErroMrv = $3 where id = $4",
             {codigoMrv, requisicao.codigo, requisicao.descricao, std::to_string(idRequisicao)});
    for (const auto& [id, d] : desfechoItens)
        executar(*conexao, "update smt_epi_requisicoes_itens set codErroMrv = $1, descErroMrv = $2 where id = $3",
                 {d.codigo, d.descricao, std::to_string(id)});
    transacao.confirmar();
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
    if (Trim(fItens).empty())
        addError("005", "Nenhum item da requisição foi informado");
    else
        ValidarItensRequisicao();
    if (Trim(fNome).empty() || caracteres(Trim(fNome)) > 80)
        addError("016", "Nome da requisição não informado ou inválido (tamanho máximo de 80)");
    if (fDataRequisicao.value() <= 0)
        addError("017", "Data da requisição não informada ou inválida");
}

void TApiEpiIncluirRequisicaoEPIBusiness::ExecMethod()
{
    int id = 0;
    {
        TConexaoLease conexao = wPoolConexao().obter(false);
        TTransacao transacao(*conexao);
        TPgResult r = executar(*conexao,
                               "insert into smt_epi_requisicoes (nome, dataRequisicao, observacoes, codErroMrv, "
                               "idPessoa, idRequisitante, codAplicacao) values ($1, $2::date, $3, '0', $4, $5, $6) "
                               "returning id",
                               {Trim(fNome), data(fDataRequisicao), texto(fObservacoes), std::to_string(fIDPessoa),
                                std::to_string(fIDRequisitante), texto(fCodAplicacao)});
        id = static_cast<int>(StrToInt(r.valor(0, 0)));
        for (const TItemJson& item : JSONArray)
            executar(*conexao,
                     "insert into smt_epi_requisicoes_itens (idRequisicao, codErroMrv, qtdRequisitada, "
                     "complementoProduto, observacoes, idEPI, codAlmoxarifado) values ($1, '0', $2, $3, $4, $5, $6)",
                     {std::to_string(id), Trim(item.valor("qtdRequisitada")), texto(item.valor("complementoProduto")),
                      texto(item.valor("observacoes")), Trim(item.valor("idEPI")), item.valor("codAlmoxarifado")});
        transacao.confirmar();
    }
    setResult(id);
    if (fEPIIntegrado)
        enviarAoErp(id);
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
    if (Trim(fItens).empty())
        addError("007", "Nenhum item da requisição foi informado");
    else
        ValidarItensRequisicao();
    if (Trim(fNome).empty() || caracteres(Trim(fNome)) > 80)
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
        TPgResult r =
            consultar("select id from smt_epi_requisicoes_itens where idRequisicao = $1", {std::to_string(fID)});
        for (int l = 0; l < r.linhas(); ++l)
            proprios.insert(static_cast<int>(StrToIntDef(campo(r, l, 0), 0)));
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
    std::vector<std::pair<int, int>> anteriores; // the stored items before the change: id and quantity
    {
        TConexaoLease conexao = wPoolConexao().obter(false);
        TTransacao transacao(*conexao);
        executar(
            *conexao,
            "update smt_epi_requisicoes set nome = $1, dataRequisicao = $2::date, observacoes = $3, idPessoa = $4, "
            "idRequisitante = $5, codAplicacao = $6 where id = $7",
            {Trim(fNome), data(fDataRequisicao), texto(fObservacoes), std::to_string(fIDPessoa),
             std::to_string(fIDRequisitante), texto(fCodAplicacao), std::to_string(fID)});
        TPgResult r = executar(*conexao,
                               "select id, qtdRequisitada from smt_epi_requisicoes_itens where idRequisicao = $1 "
                               "order by id for update",
                               {std::to_string(fID)});
        std::set<int> mantidos;
        for (int l = 0; l < r.linhas(); ++l)
        {
            const int id = static_cast<int>(StrToIntDef(campo(r, l, 0), 0));
            anteriores.emplace_back(id, static_cast<int>(StrToIntDef(campo(r, l, 1), 0)));
            const bool informado = std::any_of(JSONArray.begin(), JSONArray.end(),
                                               [&](const TItemJson& item) { return idItem(item) == id; });
            if (informado)
                mantidos.insert(id);
            else
                executar(*conexao, "delete from smt_epi_requisicoes_itens where id = $1", {std::to_string(id)});
        }
        for (const TItemJson& item : JSONArray)
        {
            const int id = idItem(item);
            const TValores valores{Trim(item.valor("qtdRequisitada")), texto(item.valor("complementoProduto")),
                                   texto(item.valor("observacoes")),   Trim(item.valor("idEPI")),
                                   item.valor("codAlmoxarifado"),      std::to_string(fID)};
            if (mantidos.count(id))
            {
                TValores v = valores;
                v.push_back(std::to_string(id));
                executar(*conexao,
                         "update smt_epi_requisicoes_itens set qtdRequisitada = $1, complementoProduto = $2, "
                         "observacoes = $3, idEPI = $4, codAlmoxarifado = $5 where idRequisicao = $6 and id = $7",
                         v);
            }
            else
                executar(*conexao,
                         "insert into smt_epi_requisicoes_itens (qtdRequisitada, complementoProduto, observacoes, "
                         "idEPI, codAlmoxarifado, idRequisicao, codErroMrv) values ($1, $2, $3, $4, $5, $6, '0')",
                         valores);
        }
        transacao.confirmar();
    }
    setResult(fID);
    if (!fEPIIntegrado || ExisteMovimentacaoRequisicao(fID))
        return;
    TPgResult r = consultar("select codRequisicaoMrv from smt_epi_requisicoes where id = $1", {std::to_string(fID)});
    if (r.linhas() == 0 || r.nulo(0, 0))
    {
        enviarAoErp(fID);
        return;
    }
    // Sent already: only raised quantities go to the ERP.
    const std::vector<TItemErp> atuais = lerItensErp(fID);
    TIntegracaoEPIMorvanta link(fIDPessoa, campo(r, 0, 0));
    std::vector<std::pair<int, int>> desfazer;
    {
        auto uso = link.reservar();
        for (const auto& [id, antes] : anteriores)
        {
            const auto atual =
                std::find_if(atuais.begin(), atuais.end(), [id = id](const TItemErp& i) { return i.id == id; });
            if (atual == atuais.end() || atual->quantidade <= antes)
                continue;
            link.SetDeposito(atual->deposito);
            link.SetCodigoProduto(atual->produto);
            link.SetQtdRequisitada(atual->quantidade);
            if (!link.AlterarItemRequisicao())
                desfazer.emplace_back(id, antes);
            if (!link.GetErros().empty())
                addMessage("023", "Erros ocorridos na integração da requisição: " + link.textoErros());
        }
    }
    if (desfazer.empty())
        return;
    TConexaoLease conexao = wPoolConexao().obter(false);
    TTransacao transacao(*conexao);
    for (const auto& [id, antes] : desfazer)
        executar(*conexao, "update smt_epi_requisicoes_itens set qtdRequisitada = $1 where id = $2",
                 {std::to_string(antes), std::to_string(id)});
    transacao.confirmar();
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
    TPgResult r =
        consultar("select idPessoa, codRequisicaoMrv from smt_epi_requisicoes where id = $1", {std::to_string(fID)});
    const int idPessoa = r.linhas() ? static_cast<int>(StrToIntDef(campo(r, 0, 0), 0)) : 0;
    const std::string codigoMrv = r.linhas() ? campo(r, 0, 1) : "";
    // The link reads the person before any lease is taken.
    std::unique_ptr<TIntegracaoEPIMorvanta> link;
    if (fEPIIntegrado)
        link = std::make_unique<TIntegracaoEPIMorvanta>(idPessoa, codigoMrv);
    TConexaoLease conexao = wPoolConexao().obter(false);
    TTransacao transacao(*conexao);
    try
    {
        executar(*conexao, "delete from smt_epi_requisicoes where id = $1", {std::to_string(fID)});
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
