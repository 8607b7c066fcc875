#pragma once
// One connection to PostgreSQL through libpq, standing where the ADO connection stood. Besides running statements it
// carries the bookkeeping every connection of the process has: a pool id fixed at birth, a busy/free status with the
// time of its last change, and the session holding it.
//
// Every (re)connect applies the session settings again (search path with the configured schema first, then public and
// oracle; the portal's time zone, application name and ISO dates), so a connection that the server dropped never
// comes back on the wrong schema.
#include "DateTime.h"
#include "DbTypes.h"
#include "PgValores.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct pg_conn;
struct pg_result;

enum class TStatusObjeto
{
    soLivre,
    soOcupado
};

struct TParametrosConexao
{
    std::string servidor; // host name, address or socket folder; empty uses libpq's default
    std::string porta;
    std::string database;
    std::string usuario;
    std::string senha;
    std::string esquema; // made current (first on the search path); empty: public and oracle only
    std::string sslmode; // libpq's sslmode ("require", "verify-full"...); empty leaves libpq's default
};

// A failed session setting: the schema could not be made current.
class EEsquemaInvalido : public EDatabaseError
{
public:
    using EDatabaseError::EDatabaseError;
};

class TFormaDataSet;

// The shape of the data set made of a prepared statement's answer, kept with the statement so that the next answer's
// data set takes it instead of making its own. It is read and written by whoever fills a data set from an answer,
// which may be after the connection went to another thread.
class TFormaGuardada
{
public:
    std::shared_ptr<const TFormaDataSet> ler() const
    {
        std::lock_guard trava(fTrava);
        return fForma;
    }
    void guardar(std::shared_ptr<const TFormaDataSet> forma)
    {
        std::lock_guard trava(fTrava);
        fForma = std::move(forma);
    }

private:
    mutable std::mutex fTrava;
    std::shared_ptr<const TFormaDataSet> fForma;
};

// The answer of one statement. Owns the libpq result.
class TPgResult
{
public:
    TPgResult() = default;
    explicit TPgResult(pg_result* r);
    TPgResult(TPgResult&&) noexcept;
    TPgResult& operator=(TPgResult&&) noexcept;
    ~TPgResult();

    int linhas() const;
    int colunas() const;
    const char* nomeColuna(int c) const;
    TPgOid tipoColuna(int c) const;
    int modColuna(int c) const;
    TPgOid tabelaColuna(int c) const;
    bool nulo(int l, int c) const;
    const char* valor(int l, int c) const;
    int tamanho(int l, int c) const;
    int64_t afetadas() const;
    pg_result* get() const { return fRes; }
    // Hands the result over to the caller, who clears it.
    pg_result* soltar() { return std::exchange(fRes, nullptr); }
    // Where the data set shape of a prepared statement's answers is kept; null for a statement not prepared.
    TFormaGuardada* formaGuardada() const { return fForma.get(); }
    void setFormaGuardada(std::shared_ptr<TFormaGuardada> forma) { fForma = std::move(forma); }

private:
    pg_result* fRes = nullptr;
    std::shared_ptr<TFormaGuardada> fForma;
};

class TADOConnection
{
public:
    TADOConnection();
    virtual ~TADOConnection();
    TADOConnection(const TADOConnection&) = delete;
    TADOConnection& operator=(const TADOConnection&) = delete;

    void setParametros(TParametrosConexao p) { fParametros = std::move(p); }
    const TParametrosConexao& parametros() const { return fParametros; }

    // Connects and applies the session settings. A refused login or unreachable server raises EDatabaseError with
    // the client library's message; a schema that does not exist raises EEsquemaInvalido (the connection stays open).
    void Open();
    void Close();
    bool Connected() const;
    // Reopens the connection when it is closed or the server dropped it (never inside a transaction, whose work a
    // new session would not have).
    void checarInatividade();

    // Runs one statement and answers its result. `valores` are bound to $1..$n; a NULL pointer is SQL NULL.
    // `planoGenerico` is for a statement that is costly to plan and whose best plan does not depend on its values (a
    // join of many tables by keys): it is prepared at its first run and planned once for all values, instead of the
    // server planning it again for its values at each of its first runs on the session.
    TPgResult executar(const std::string& sql, int n = 0, const char* const* valores = nullptr,
                       const TPgOid* tipos = nullptr, bool planoGenerico = false);
    // Statements sent to the server together, in one round trip, and answered in order: for reads that do not depend
    // on each other. Only outside a transaction (the caller falls back to `executar` one by one otherwise); a result
    // may be a failure, and a failure skips the statements after it, whose results are then empty (null) — the caller
    // runs those again one by one, which gives each failure its usual handling.
    struct TInstrucaoJunta
    {
        const std::string* sql;
        int n;
        const char* const* valores;
        const TPgOid* tipos;
        bool planoGenerico;
    };
    bool podeExecutarJuntas() const;
    std::vector<TPgResult> executarJuntas(const std::vector<TInstrucaoJunta>& instrucoes);
    // Sees each statement `executar` runs, with its values, before it runs (the benches replay them alone on libpq).
    using TObservadorInstrucao = std::function<void(const std::string& sql, int n, const char* const* valores)>;
    void setObservador(TObservadorInstrucao observador) { fObservador = std::move(observador); }
    // Runs a command text (several statements allowed, no parameters) and answers the rows affected by the last.
    int64_t Execute(const std::string& sql);

    // Nested levels become savepoints, so an inner rollback undoes only its own work.
    int BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const;
    int nivelTransacao() const { return fNivel; }

    int backendPid() const;
    // True for an error that says the link to the server was lost (SQLSTATE class 08, the server ending the backend,
    // or a connection the client library marks bad).
    bool linkPerdido(const EDatabaseError& e) const;

    // Pool bookkeeping of every connection.
    static std::string getNovoId();
    void setId(const std::string& id);
    const std::string& getId() const { return fId; }
    bool setStatus(TStatusObjeto status, const std::string& sessao);
    TStatusObjeto getStatus() const;
    TDateTime getDataAltStatus() const;
    std::string getSessao() const;

private:
    void aplicarSessao();
    void aplicarComandosSessao();
    [[noreturn]] void falha(pg_result* r, const std::string& sql);
    // Statements run many times on this session (a day-by-day calculation writes the same row shape once per day)
    // are prepared on the server, which then neither parses nor, once it settles on a generic plan, plans them again.
    struct TPreparada
    {
        int usos = 0;
        std::string nome;
        std::shared_ptr<TFormaGuardada> forma; // made with the name
    };
    // The server-side prepared statement for the text and parameter types, once the text has come often enough to
    // be worth preparing; null otherwise.
    const TPreparada* preparada(const std::string& sql, int n, const TPgOid* tipos, bool jaNaPrimeira);
    void esquecerPreparadas();
    // Hands the statement to this connection's observer and to the process's, before it runs.
    void observar(const std::string& sql, int n, const char* const* valores) const;
    struct TRespostasJuntas
    {
        std::vector<TPgResult> resultados; // per statement; null when a failure before it skipped it
        TPgResult falhaEmVolta;            // the first failure of the plan settings around them
    };
    TRespostasJuntas enviarJuntas(const std::vector<TInstrucaoJunta>& instrucoes,
                                  const std::vector<std::optional<std::string>>& nomes);

    pg_conn* fConn = nullptr;
    TObservadorInstrucao fObservador;
    TParametrosConexao fParametros;
    int fNivel = 0;
    uint64_t fVersaoComandos = 0; // the list of session statements this connection has run (0: none yet)
    std::unordered_map<std::string, TPreparada> fPreparadas;
    size_t fQtdPreparadas = 0;
    uint64_t fProximaPreparada = 0; // names are never reused within a session
    std::string fId;
    mutable std::mutex fMutexStatus;
    TStatusObjeto fStatus = TStatusObjeto::soLivre;
    TDateTime fDataAltStatus;
    std::string fSessao;
};

// Statements every connection runs after its session settings, at every (re)connect: the catalogue's
// per-connection temporary tables. Setting a new list makes connections already open run it before their next
// statement outside a transaction.
void setComandosSessao(std::vector<std::string> comandos);

// Quotes an identifier for SQL text ("a""b"); for the few places that must name a schema or table.
std::string QuotedIdent(const std::string& nome);
