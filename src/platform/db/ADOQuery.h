#pragma once
// Statements over a connection: the query (a data set filled by a select, whose changes are written back with
// INSERT/UPDATE ... RETURNING and DELETE through the table's key), and the stored-procedure call.
//
// A query reaches its connection in one of two ways: a connection it was given (the caller holds it for as long as the
// query uses it), or a supplier that lends one for the length of each open, write or command (the pool's lease). The
// query never keeps a lent connection between those steps, so no two threads end up on one connection.
#include "ADOConnection.h"
#include "DataSet.h"
#include "SqlParams.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

// A connection lent for a while; handing it back happens when the lease ends (destroyed or `liberar`).
class TConexaoLease
{
public:
    using TDevolucao = std::function<void(TADOConnection*)>;

    TConexaoLease() = default;
    TConexaoLease(TADOConnection* conexao, TDevolucao devolver) : fConexao(conexao), fDevolver(std::move(devolver)) {}
    TConexaoLease(TConexaoLease&& o) noexcept;
    TConexaoLease& operator=(TConexaoLease&& o) noexcept;
    TConexaoLease(const TConexaoLease&) = delete;
    TConexaoLease& operator=(const TConexaoLease&) = delete;
    ~TConexaoLease() { liberar(); }

    TADOConnection* get() const { return fConexao; }
    TADOConnection* operator->() const { return fConexao; }
    TADOConnection& operator*() const { return *fConexao; }
    explicit operator bool() const { return fConexao != nullptr; }
    void liberar();

private:
    TADOConnection* fConexao = nullptr;
    TDevolucao fDevolver;
};

using TFornecedorConexao = std::function<TConexaoLease()>;

// Where a query's changes go: the table, its key columns and its identity column (filled by the database on insert).
struct TTabelaAtualizacao
{
    std::string tabela;
    std::vector<std::string> chaves;
    std::string identidade;
};

class TADOQuery : public TDataSet
{
public:
    TADOQuery() = default;
    explicit TADOQuery(TADOConnection* conexao) : fConexao(conexao) {}

    void setConnection(TADOConnection* conexao) { fConexao = conexao; }
    TADOConnection* Connection() const { return fConexao; }
    void setFornecedorConexao(TFornecedorConexao f) { fFornecedor = std::move(f); }

    // The statement. Changing it closes the query and finds its ":name" parameters again (values given to names that
    // remain are kept).
    void setSQL(const std::string& sql);
    // Closes the data set after writing what is kept of its deferred updates; the data set is closed also when that
    // write fails, and the failure goes to the caller.
    void Close() override;
    void addSQL(const std::string& linha);
    const std::string& SQL() const { return fSQL; }
    TParams& Parameters() { return fParams; }
    TParam& ParamByName(const std::string& nome) { return fParams.ParamByName(nome); }

    // The statement is planned once for all its values (see TADOConnection::executar); for a costly join by keys that
    // a page runs for one person after another.
    void setPlanoGenerico(bool generico) { fPlanoGenerico = generico; }

    // Opens the queries, all on `conexao`, with their statements sent together in one round trip: for reads that do
    // not depend on each other. Each is then open as by Open; one whose statement could not go with the others (a
    // failure, a transaction under way, another connection) is opened alone, with Open's own handling.
    static void abrirJuntas(TADOConnection& conexao, const std::vector<TADOQuery*>& consultas);

    // Numeric columns as fixed-point money values (on, the default) or doubles.
    void setEnableBCD(bool bcd) { fBCD = bcd; }
    bool EnableBCD() const { return fBCD; }

    void setTabelaAtualizacao(TTabelaAtualizacao t) { fAlvo = std::move(t); }
    const std::optional<TTabelaAtualizacao>& tabelaAtualizacao() const { return fAlvo; }

    // Runs a statement that returns no rows; answers the rows it affected.
    int64_t ExecSQL();
    int64_t RowsAffected() const { return fAfetadas; }

    // Deferred updates, for a data set whose rows are edited many times before anyone reads the table again: a post
    // of an existing row keeps its changes in memory, with the values the table would have answered (whole seconds,
    // padded fixed-width text, empty text as null), and gravarPendentes writes every kept row in one statement. A
    // change the data set cannot predict the table's answer for (numbers with a scale, binary data, a key that is
    // not a plain integer or text) writes what is kept and then itself at once, as without deferral. Inserts and
    // deletes are always written at once. Closing the query (also by changing its statement) and reopening it write
    // what is kept first, so no change is lost by an ordinary close; a caller that wants it gone (a failed run) calls
    // descartarPendentes before. Destroying an open query discards what it kept, as a destructor writes nothing.
    void setAtualizacoesAdiadas(bool adiar) { fAdiar = adiar; }
    bool atualizacoesAdiadas() const { return fAdiar; }
    void gravarPendentes();
    void descartarPendentes();
    size_t linhasPendentes() const { return fPendentes.size(); }

protected:
    void abrirDados() override;
    void gravarRegistro() override;
    void excluirRegistro() override;
    // The connection for one step: the given one, else one from the supplier.
    virtual TConexaoLease obterConexao();
    // Called before the first write when no target was set; a subclass may find it (from the catalogue).
    virtual void resolverTabelaAtualizacao() {}

private:
    TPgResult executarComRetentativa(TADOConnection& c, const std::string& sql, int n, const char* const* valores,
                                     const TPgOid* tipos, bool planoGenerico = false);
    void preencher(const TPgResult& r);
    void verificarValoresRecusados();
    void copiarRetorno(const TPgResult& r);
    TPgOid oidTabela(TADOConnection& c);
    bool adiarAtualizacao(TPgOid oidTabela, bool& outraLinhaGuarda);
    void gravarPendentes(TADOConnection& c);

    // Per stored row with kept changes, the columns changed.
    struct TPendente
    {
        std::vector<int> campos;
        std::string chave;
    };
    std::map<size_t, TPendente> fPendentes;
    std::unordered_set<std::string> fChavesPendentes;
    bool fAdiar = false;

    TADOConnection* fConexao = nullptr;
    TFornecedorConexao fFornecedor;
    std::string fSQL;
    // The statement's parse, shared with every query of the same text; null until a statement is set.
    std::shared_ptr<const TSqlComParametros> fPg;
    const TSqlComParametros& pg() const;
    TParams fParams;
    bool fBCD = true;
    bool fPlanoGenerico = false;
    TPgResult fPronto; // the answer abrirJuntas brought for the next open
    int64_t fAfetadas = 0;
    std::optional<TTabelaAtualizacao> fAlvo;
    std::optional<TPgOid> fOidTabela;
};

// A stored procedure called with CALL; input parameters are sent, output parameters come back from the call's row.
class TADOStoredProc
{
public:
    explicit TADOStoredProc(TADOConnection* conexao = nullptr) : fConexao(conexao) {}
    void setConnection(TADOConnection* conexao) { fConexao = conexao; }
    TADOConnection* Connection() const { return fConexao; }
    void setProcedureName(const std::string& nome) { fNome = nome; }
    const std::string& ProcedureName() const { return fNome; }
    TParams& Parameters() { return fParams; }
    void ExecProc();

private:
    TADOConnection* fConexao = nullptr;
    std::string fNome;
    TParams fParams;
};

// The name of the file that records the first field value a save refused.
inline constexpr const char* ARQUIVO_ERRO_CAMPO = "KV9_Erro_Campo.txt";
