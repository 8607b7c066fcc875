/*
 * Connects queries to the connection pool and to the schema catalogue. A query without a
 * connection calls doPool when a step needs one; a lent connection serves only until the first
 * successful open. To write changes back, the query works out its target table from its columns,
 * and the SQL functions build a short-lived query for one command.
 */
#include "CustomQuery.h"

#include "Database.h"
#include "uEstruturaAbstract.h"
#include "uPoolConexao.h"

#include <set>

namespace
{
TConexaoLease doPool()
{
    return TPoolConexao::getInstancia().obter(false);
}
} // namespace

TExADOQuery::TExADOQuery()
{
    setFornecedorConexao(doPool);
}

TExADOQuery::TExADOQuery(TADOConnection* conexao) : TADOQuery(conexao)
{
    setFornecedorConexao(doPool);
}

void TExADOQuery::reservarAteAbrir(TADOConnection* conexao, std::shared_ptr<void> reserva)
{
    setConnection(conexao);
    fReserva = std::move(reserva);
}

// The connection is cleared before the reservation is dropped, so the query never points at one
// already handed back. If the open throws, the reservation stays with the query.
void TExADOQuery::abrirDados()
{
    TADOQuery::abrirDados();
    if (fReserva)
    {
        setConnection(nullptr);
        fReserva.reset();
    }
}

void TExADOQuery::resolverTabelaAtualizacao()
{
    // The table all the query's table columns came from, found by the server's table id.
    std::set<TPgOid> tabelas;
    // Computed columns carry table id 0 and do not count.
    for (int i = 0; i < FieldCount(); ++i)
        if (const TPgOid oid = Fields(i).definicao().tabelaOid)
            tabelas.insert(oid);
    // Columns from two joined tables leave two ids, so no target is set; neither is one without a
    // loaded catalogue.
    if (tabelas.size() != 1 || !dbStruct || !dbStruct->fEstrutura)
        return;
    std::string nome;
    {
        TConexaoLease lease = obterConexao();
        const std::string oid = std::to_string(*tabelas.begin());
        const char* v[] = {oid.c_str()};
        const TPgResult r = lease->executar("select relname from pg_class where oid = $1::oid", 1, v);
        if (r.linhas() == 0)
            return;
        nome = r.valor(0, 0);
    }
    const TTabela* tabela = dbStruct->fEstrutura->getTabela(nome);
    if (!tabela)
        return;
    TTabelaAtualizacao alvo;
    alvo.tabela = QuotedIdent(tabela->getNome());
    // The key columns identify the row to be written, so they come from the catalogue even if the
    // query text does not say which they are.
    for (const TCampo* c : tabela->getPrimaryKey(true))
        alvo.chaves.push_back(c->getNome(true));
    if (const TCampo* id = tabela->getIncrementalField())
        alvo.identidade = id->getNome(true);
    setTabelaAtualizacao(alvo);
}

TFieldType varTypeToDataType(TVarType tipo)
{
    switch (tipo)
    {
    case TVarType::varInt64:
        return TFieldType::ftInteger;
    case TVarType::varDouble:
    case TVarType::varCurrency:
        return TFieldType::ftCurrency;
    case TVarType::varDate:
        return TFieldType::ftDateTime;
    case TVarType::varString:
        return TFieldType::ftString;
    default:
        return TFieldType::ftUnknown;
    }
}

void SQL(const std::string& instrucao)
{
    SQL(instrucao, std::vector<Variant>{});
}

void SQL(const std::string& instrucao, const Variant& parametro)
{
    // A null or empty value is not bound at all: the statement runs with its parameter left unset.
    if (parametro.isNullOrEmpty())
        SQL(instrucao);
    else
        SQL(instrucao, std::vector<Variant>{parametro});
}

void SQL(const std::string& instrucao, const std::vector<Variant>& parametros)
{
    TExADOQuery comando;
    comando.setSQL(instrucao);
    // Stops at the shorter list: three parameters and two values bind the first two.
    for (int i = 0; i < comando.Parameters().Count() && i < static_cast<int>(parametros.size()); ++i)
    {
        TParam& p = comando.Parameters()[i];
        p.setValue(parametros[static_cast<size_t>(i)]);
        // Reads the type back from the parameter, so the value must be set first.
        p.setDataType(varTypeToDataType(p.Value().tipo()));
    }
    // The lease of the one statement ends inside ExecSQL, also when the statement fails.
    comando.ExecSQL();
}
