#include "FormulaBanco.h"

#include "ADOConnection.h"
#include "ADOQuery.h"
#include "QueryBuilder.h"
#include "Transacao.h"

#include <map>
#include <set>

namespace
{
class TConsultaLinhas : public IConsultaFormula
{
public:
    explicit TConsultaLinhas(std::unique_ptr<TADOQuery> query) : fQuery(std::move(query)) {}

    std::optional<std::string> procurar(const std::string& campoChave, const std::string& valor,
                                        const std::string& campoRetorno) override
    {
        TField& chave = fQuery->FieldByName(campoChave);
        TField& retorno = fQuery->FieldByName(campoRetorno);
        for (fQuery->First(); !fQuery->Eof(); fQuery->Next())
            if (!chave.IsNull() && chave.AsString() == valor)
                return retorno.IsNull() ? std::string() : retorno.AsString();
        return std::nullopt;
    }

private:
    std::unique_ptr<TADOQuery> fQuery;
};

// What a session keeps beyond its transactions, so a rollback does not undo it: advisory locks taken at session
// level (PostgreSQL counts each key's holds) and statements prepared by SQL.
struct TTravaSessao
{
    bool dupla = false; // two 32-bit keys instead of one of 64
    std::string chave1, chave2;
    bool compartilhada = false;
    auto operator<=>(const TTravaSessao&) const = default;
};

struct TEstadoSessao
{
    std::map<TTravaSessao, int> travas; // holds at session level of each lock
    std::set<std::string> preparadas;
};

// Calls one of the advisory-lock functions on the lock's own keys and mode (the shared variant for a shared lock).
std::string chamarTrava(TADOConnection& conexao, const std::string& funcao, const TTravaSessao& t)
{
    const std::string sql =
        "select " + funcao + (t.compartilhada ? "_shared" : "") + (t.dupla ? "($1::int4, $2::int4)" : "($1::int8)");
    const char* valores[] = {t.chave1.c_str(), t.chave2.c_str()};
    const TPgResult r = conexao.executar(sql, t.dupla ? 2 : 1, valores);
    return r.nulo(0, 0) ? "" : r.valor(0, 0);
}

// Releases every session-level hold of the lock and answers how many there were. A transaction-level hold of the
// same lock, if any, keeps it this session's meanwhile.
int soltarSessao(TADOConnection& conexao, const TTravaSessao& t)
{
    int n = 0;
    while (chamarTrava(conexao, "pg_advisory_unlock", t) == "t")
        ++n;
    return n;
}

void retomarSessao(TADOConnection& conexao, const TTravaSessao& t, int vezes)
{
    for (int i = 0; i < vezes; ++i)
        chamarTrava(conexao, "pg_advisory_lock", t);
}

TEstadoSessao lerEstadoSessao(TADOConnection& conexao)
{
    // pg_locks shows a 64-bit key split in two oids and a pair of 32-bit keys as two unsigned oids.
    const TPgResult r = conexao.executar(
        "select l.objsubid = 2, case when l.objsubid = 2 then l.classid::int8 << 32 >> 32 "
        "else l.classid::int8 << 32 | l.objid::int8 end, l.objid::int8 << 32 >> 32, l.mode = 'ShareLock', null "
        "from pg_locks l where l.locktype = 'advisory' and l.pid = pg_backend_pid() and l.granted "
        "union all select null, null, null, null, p.name from pg_prepared_statements p where p.from_sql");
    TEstadoSessao estado;
    for (int i = 0; i < r.linhas(); ++i)
        if (r.nulo(i, 0))
            estado.preparadas.insert(r.valor(i, 4));
        else
            estado.travas[{*r.valor(i, 0) == 't', r.valor(i, 1), r.valor(i, 2), *r.valor(i, 3) == 't'}] = 0;
    return estado;
}

// The caller's own session locks, with their counts. Counting takes the holds off and puts them back, so each lock is
// first held by the enclosing transaction as well: no other session can take it in between, and that hold lasts until
// the read ends, so the statement cannot lose the caller a lock either.
TEstadoSessao guardarEstadoSessao(TADOConnection& conexao)
{
    TEstadoSessao estado = lerEstadoSessao(conexao);
    for (auto& [trava, vezes] : estado.travas)
    {
        chamarTrava(conexao, "pg_advisory_xact_lock", trava);
        vezes = soltarSessao(conexao, trava);
        retomarSessao(conexao, trava, vezes);
    }
    return estado;
}

// Leaves the session as `antes` found it: locks the statement took are released, the caller's keep their counts,
// statements it prepared are dropped.
void restaurarEstadoSessao(TADOConnection& conexao, const TEstadoSessao& antes)
{
    const TEstadoSessao depois = lerEstadoSessao(conexao);
    for (const std::string& nome : depois.preparadas)
        if (!antes.preparadas.count(nome))
            conexao.Execute("DEALLOCATE " + QuotedIdent(nome));
    for (const auto& [trava, _] : depois.travas)
    {
        const auto it = antes.travas.find(trava);
        const int manter = it == antes.travas.end() ? 0 : it->second;
        soltarSessao(conexao, trava);
        retomarSessao(conexao, trava, manter);
    }
}

// Runs the statement inside a read-only transaction (a savepoint when the caller has one open) with a time limit,
// then rolls it back: the rows are already in memory, and nothing the statement tried can stay. What a rollback does
// not undo (session locks, prepared statements) is put back as it was before the statement ran.
std::unique_ptr<TADOQuery> lerSomenteLeitura(TADOConnection& conexao, const std::string& sql, int limiteMs)
{
    auto query = std::make_unique<TADOQuery>(&conexao);
    query->setSQL(sql);
    TTransacao leitura(conexao);
    conexao.Execute("set local transaction_read_only = on; set local statement_timeout = " + std::to_string(limiteMs));
    // Being the transaction's first query, this also keeps the statement from switching it back to read-write.
    const TEstadoSessao antes = guardarEstadoSessao(conexao);
    std::exception_ptr falha;
    {
        // A savepoint of its own, so a failed statement leaves the transaction usable for putting the session back.
        TTransacao consulta(conexao);
        try
        {
            query->Open();
        }
        catch (...)
        {
            falha = std::current_exception();
        }
    }
    if (conexao.Connected()) // a lost link ended the session, and everything it held went with it
    {
        try
        {
            restaurarEstadoSessao(conexao, antes);
        }
        catch (...)
        {
            // A lock the statement took must not stay on a connection that others borrow next: ending the session
            // releases everything it holds (the next use reconnects).
            conexao.Close();
            if (!falha)
                throw;
        }
    }
    leitura.reverter();
    if (falha)
        std::rethrow_exception(falha);
    return query;
}
} // namespace

std::unique_ptr<IConsultaFormula> TFormulaContextoBanco::abrirTabela(const std::string& tabela)
{
    TQueryBuilder builder(tabela, "", true);
    return std::make_unique<TConsultaLinhas>(lerSomenteLeitura(fConexao, builder.getInstruction(), fLimiteMs));
}

std::unique_ptr<IConsultaFormula> TFormulaContextoBanco::abrirConsulta(const std::string& sql)
{
    return std::make_unique<TConsultaLinhas>(lerSomenteLeitura(fConexao, sql, fLimiteMs));
}

namespace
{
// The evaluators read the catalogue's tables through the query builder, asking for the user's data-access
// restriction as every read of theirs does; the query is prepared on the connection, parameters still to bind.
std::unique_ptr<TADOQuery> consultaRestrita(TADOConnection& conexao, const std::string& tabela,
                                            const std::string& alias, const std::string& campos,
                                            const std::string& condicao = "", const std::string& ordem = "")
{
    TQueryBuilder builder(tabela, alias, true);
    builder.setFields(campos);
    if (!condicao.empty())
        builder.addWhere(condicao);
    if (!ordem.empty())
        builder.setOrderBy(ordem);
    auto query = std::make_unique<TADOQuery>(&conexao);
    query->setSQL(builder.getInstruction());
    return query;
}

std::unique_ptr<TDataSet> abrirRestrita(TADOConnection& conexao, const std::string& tabela, const std::string& campos,
                                        const std::string& ordem)
{
    auto query = consultaRestrita(conexao, tabela, "", campos, "", ordem);
    query->Open();
    return query;
}

TFormulaArmazenada formulaDaLinha(TDataSet& query)
{
    return {query.FieldByName("codigo").AsString(), query.FieldByName("tipoRetorno").AsString(),
            query.FieldByName("formula").AsString(), query.FieldByName("finalidade").AsString()};
}
} // namespace

std::vector<TFormulaArmazenada> TFormulaContextoBanco::carregarFormulas(const std::vector<std::string>& tiposRetorno,
                                                                        const std::string& finalidade)
{
    std::vector<TFormulaArmazenada> formulas;
    if (tiposRetorno.empty())
        return formulas;
    std::string lista;
    for (size_t i = 0; i < tiposRetorno.size(); ++i)
        lista += (i ? ", :tipo" : ":tipo") + std::to_string(i);
    auto query = consultaRestrita(
        fConexao, "formulas", "", "codigo, tipoRetorno, formula, finalidade",
        "tipoRetorno in (" + lista + ")" + (finalidade.empty() ? "" : " and finalidade = :finalidade"), "codigo");
    for (size_t i = 0; i < tiposRetorno.size(); ++i)
        query->ParamByName("tipo" + std::to_string(i)).setValue(tiposRetorno[i]);
    if (!finalidade.empty())
        query->ParamByName("finalidade").setValue(finalidade);
    query->Open();
    for (query->First(); !query->Eof(); query->Next())
        formulas.push_back(formulaDaLinha(*query));
    return formulas;
}

TDateTime TFormulaContextoBanco::dataHoraServidor()
{
    TADOQuery query(&fConexao);
    query.setSQL("select localtimestamp(0) as agora");
    query.Open();
    return query.FieldByName("agora").AsDateTime();
}

std::optional<TFormulaArmazenada> TFormulaContextoBanco::carregarFormula(const std::string& codigo)
{
    auto query =
        consultaRestrita(fConexao, "formulas", "", "codigo, tipoRetorno, formula, finalidade", "codigo = :codigo");
    query->ParamByName("codigo").setValue(codigo);
    query->Open();
    if (query->IsEmpty())
        return std::nullopt;
    return formulaDaLinha(*query);
}

std::optional<Currency> TFormulaContextoBanco::salarioMinimo(int ano, int mes)
{
    auto query = consultaRestrita(fConexao, "fp_salario_minimo", "", "salarioMinimo",
                                  "ano < :ano or (ano = :ano2 and mes <= :mes)", "ano desc, mes desc");
    query->ParamByName("ano").setValue(Variant(int64_t{ano}));
    query->ParamByName("ano2").setValue(Variant(int64_t{ano}));
    query->ParamByName("mes").setValue(Variant(int64_t{mes}));
    query->Open();
    if (query->IsEmpty())
        return std::nullopt;
    return query->FieldByName("salarioMinimo").AsCurrency();
}

std::unique_ptr<TDataSet> TFormulaContextoBanco::sindicatos()
{
    return abrirRestrita(fConexao, "sindicatos", "*", "id");
}

std::unique_ptr<TDataSet> TFormulaContextoBanco::gruposPagamento()
{
    return abrirRestrita(fConexao, "fp_grupos_pagamento", "*", "id");
}

std::unique_ptr<TDataSet> TFormulaContextoBanco::eventosGruposPagamento()
{
    return abrirRestrita(fConexao, "fp_grupos_pagamento_eventos", "chave, evento, idGrupoPagamento",
                         "idGrupoPagamento");
}

std::unique_ptr<TDataSet> TFormulaContextoBanco::eventosFixos()
{
    return abrirRestrita(fConexao, "fp_eventos_fixos", "idPessoa, evento, valor", "idPessoa, evento");
}

Currency TFormulaContextoBanco::valorFicha(const TFiltroValorFicha& filtro)
{
    if (filtro.eventos.empty())
        return Currency();
    std::string lista;
    for (size_t i = 0; i < filtro.eventos.size(); ++i)
        lista += (i ? ", :e" : ":e") + std::to_string(i);
    TQueryBuilder builder("fp_calculado", "c", true);
    builder.setFields("sum(c.valor) as valor");
    builder.addLeftJoin("fp_processos", "p", "p.id = c.idprocesso");
    builder.addLeftJoin("competencias", "k", "k.id = p.idCompetencia");
    builder.addWhere("c.idPessoa = :pessoa"
                     " and (k.ano > :anoIni or (k.ano = :anoIni2 and k.mes >= :mesIni))"
                     " and (k.ano < :anoFim or (k.ano = :anoFim2 and k.mes <= :mesFim))"
                     " and c.evento in (" +
                     lista + ")" + (filtro.processoExcluido ? " and c.idProcesso <> :processo" : ""));
    TADOQuery query(&fConexao);
    query.setSQL(builder.getInstruction());
    query.ParamByName("pessoa").setValue(Variant(filtro.idPessoa));
    query.ParamByName("anoIni").setValue(Variant(int64_t{filtro.anoInicial}));
    query.ParamByName("anoIni2").setValue(Variant(int64_t{filtro.anoInicial}));
    query.ParamByName("mesIni").setValue(Variant(int64_t{filtro.mesInicial}));
    query.ParamByName("anoFim").setValue(Variant(int64_t{filtro.anoFinal}));
    query.ParamByName("anoFim2").setValue(Variant(int64_t{filtro.anoFinal}));
    query.ParamByName("mesFim").setValue(Variant(int64_t{filtro.mesFinal}));
    for (size_t i = 0; i < filtro.eventos.size(); ++i)
        query.ParamByName("e" + std::to_string(i)).setValue(filtro.eventos[i]);
    if (filtro.processoExcluido)
        query.ParamByName("processo").setValue(Variant(*filtro.processoExcluido));
    query.Open();
    return query.FieldByName("valor").IsNull() ? Currency() : query.FieldByName("valor").AsCurrency();
}
