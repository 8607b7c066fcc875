#include "ADOConnection.h"

#include "ObservadorProcesso.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <libpq-fe.h>
#include <optional>
#include <random>
#include <string_view>

// ---- TPgResult ------------------------------------------------------------------------------------------------------

TPgResult::TPgResult(pg_result* r) : fRes(r) {}
TPgResult::TPgResult(TPgResult&& o) noexcept : fRes(o.fRes), fForma(std::move(o.fForma))
{
    o.fRes = nullptr;
}
TPgResult& TPgResult::operator=(TPgResult&& o) noexcept
{
    if (this != &o)
    {
        PQclear(fRes);
        fRes = o.fRes;
        o.fRes = nullptr;
        fForma = std::move(o.fForma);
    }
    return *this;
}
TPgResult::~TPgResult()
{
    PQclear(fRes);
}
int TPgResult::linhas() const
{
    return fRes ? PQntuples(fRes) : 0;
}
int TPgResult::colunas() const
{
    return fRes ? PQnfields(fRes) : 0;
}
const char* TPgResult::nomeColuna(int c) const
{
    return PQfname(fRes, c);
}
TPgOid TPgResult::tipoColuna(int c) const
{
    return PQftype(fRes, c);
}
int TPgResult::modColuna(int c) const
{
    return PQfmod(fRes, c);
}
TPgOid TPgResult::tabelaColuna(int c) const
{
    return PQftable(fRes, c);
}
bool TPgResult::nulo(int l, int c) const
{
    return PQgetisnull(fRes, l, c);
}
const char* TPgResult::valor(int l, int c) const
{
    return PQgetvalue(fRes, l, c);
}
int TPgResult::tamanho(int l, int c) const
{
    return PQgetlength(fRes, l, c);
}
int64_t TPgResult::afetadas() const
{
    const char* t = fRes ? PQcmdTuples(fRes) : "";
    return *t ? std::stoll(t) : 0;
}

namespace
{
bool contemPalavra(const std::string& texto, std::string_view palavra)
{
    const auto it = std::search(texto.begin(), texto.end(), palavra.begin(), palavra.end(),
                                [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    return it != texto.end();
}

// A text that may change tables, drop the session's prepared statements or move it to another schema: prepared
// statements read tables as they were when prepared, so they are forgotten first.
bool mudaEsquema(const std::string& sql)
{
    for (const std::string_view palavra : {"alter ", "create ", "drop ", "deallocate", "discard", "search_path"})
        if (contemPalavra(sql, palavra))
            return true;
    return false;
}

// "cached plan must not change result type", or a prepared statement the server no longer has.
bool planoInvalido(const pg_result* r)
{
    const char* estado = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    return estado && (std::string_view(estado) == "0A000" || std::string_view(estado) == "26000");
}
} // namespace

namespace
{

struct TComandosSessao
{
    std::mutex mutex;
    std::atomic<uint64_t> versao{0};
    std::vector<std::string> comandos;
};

TComandosSessao& comandosSessao()
{
    static TComandosSessao c;
    return c;
}

} // namespace

void setComandosSessao(std::vector<std::string> comandos)
{
    auto& c = comandosSessao();
    std::lock_guard trava(c.mutex);
    c.comandos = std::move(comandos);
    c.versao.fetch_add(1);
}

// ---- TADOConnection -------------------------------------------------------------------------------------------------

TADOConnection::TADOConnection() : fId(getNovoId()), fDataAltStatus(Now()) {}

TADOConnection::~TADOConnection()
{
    Close();
}

bool TADOConnection::Connected() const
{
    return fConn && PQstatus(fConn) == CONNECTION_OK;
}

void TADOConnection::Open()
{
    Close();
    const char* chaves[] = {
        "host",    "port", "dbname", "user", "password", "application_name", "client_encoding", "connect_timeout",
        "sslmode", nullptr};
    auto ouNulo = [](const std::string& s) { return s.empty() ? nullptr : s.c_str(); };
    const char* valores[] = {ouNulo(fParametros.servidor),
                             ouNulo(fParametros.porta),
                             ouNulo(fParametros.database),
                             ouNulo(fParametros.usuario),
                             ouNulo(fParametros.senha),
                             "Quorinax",
                             "UTF8",
                             "10",
                             ouNulo(fParametros.sslmode),
                             nullptr};
    fConn = PQconnectdbParams(chaves, valores, 0);
    fNivel = 0;
    fPreparadas.clear();
    fQtdPreparadas = 0;
    fProximaPreparada = 0;
    fVersaoComandos = comandosSessao().versao.load(); // held back until the session settings are in place
    if (PQstatus(fConn) != CONNECTION_OK)
    {
        std::string msg = fConn ? PQerrorMessage(fConn) : "sem memória";
        while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' '))
            msg.pop_back();
        Close();
        throw EDatabaseError(msg, "08001");
    }
    // Server notices ("table does not exist, skipping") are not errors and the portal never showed them.
    PQsetNoticeProcessor(
        fConn, [](void*, const char*) {}, nullptr);
    aplicarSessao();
}

void TADOConnection::aplicarSessao()
{
    std::string caminho = "public, oracle";
    if (!fParametros.esquema.empty())
        caminho = QuotedIdent(fParametros.esquema) + ", " + caminho;
    // The one quoting helper for literals doubles quotes and leaves backslashes alone, which is safe only while
    // backslashes are ordinary characters in strings: whatever the server or the role defaults to, they are.
    Execute("SET search_path TO " + caminho +
            "; SET TimeZone TO 'America/Sao_Paulo'; SET application_name TO 'Quorinax'; SET DateStyle TO ISO"
            "; SET standard_conforming_strings TO on");
    if (!fParametros.esquema.empty())
    {
        // PostgreSQL accepts a search path naming a missing schema; the portal must not run on a schema that is not
        // there, so the schema's existence is checked as making it current would.
        const char* v[] = {fParametros.esquema.c_str()};
        if (executar("select 1 from pg_namespace where nspname = $1", 1, v).linhas() == 0)
            throw EEsquemaInvalido("O schema \"" + fParametros.esquema + "\" não existe.", "3F000");
    }
    // A new backend has none of the session statements' effects (temporary tables die with their session).
    fVersaoComandos = 0;
    aplicarComandosSessao();
}

void TADOConnection::aplicarComandosSessao()
{
    auto& c = comandosSessao();
    const uint64_t versao = c.versao.load();
    if (versao == fVersaoComandos || fNivel > 0)
        return;
    std::vector<std::string> comandos;
    {
        std::lock_guard trava(c.mutex);
        comandos = c.comandos;
    }
    fVersaoComandos = versao;
    for (const std::string& sql : comandos)
        Execute(sql);
}

void TADOConnection::Close()
{
    if (fConn)
    {
        PQfinish(fConn);
        fConn = nullptr;
    }
    fNivel = 0;
    esquecerPreparadas();
}

void TADOConnection::checarInatividade()
{
    if (!Connected() && fNivel == 0)
        Open();
}

void TADOConnection::falha(pg_result* r, const std::string& sql)
{
    std::string estado, coluna, msg;
    if (r)
    {
        if (const char* s = PQresultErrorField(r, PG_DIAG_SQLSTATE))
            estado = s;
        if (const char* c = PQresultErrorField(r, PG_DIAG_COLUMN_NAME))
            coluna = c;
        if (const char* m = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY))
            msg = m;
    }
    if (msg.empty())
        msg = fConn ? PQerrorMessage(fConn) : "sem conexão com o banco de dados";
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' '))
        msg.pop_back();
    PQclear(r);
    if (estado.empty() && (!fConn || PQstatus(fConn) == CONNECTION_BAD))
        estado = "08006";
    (void)sql;
    throw EDatabaseError(msg, estado, coluna);
}

namespace
{
TObservadorInstrucoesProcesso& observadorProcesso()
{
    static TObservadorInstrucoesProcesso observador;
    return observador;
}

// Hands a statement to the connection's observer and to the process's, before it runs.
void observarInstrucao(const TADOConnection::TObservadorInstrucao& daConexao, const std::string& sql, int n,
                       const char* const* valores, bool comAnterior)
{
    if (daConexao)
        daConexao(sql, n, valores);
    if (const auto& observador = observadorProcesso())
        observador(sql, n, valores, comAnterior);
}
} // namespace

void setObservadorInstrucoesProcesso(TObservadorInstrucoesProcesso observador)
{
    observadorProcesso() = std::move(observador);
}

void TADOConnection::observar(const std::string& sql, int n, const char* const* valores) const
{
    observarInstrucao(fObservador, sql, n, valores, false);
}

TPgResult TADOConnection::executar(const std::string& sql, int n, const char* const* valores, const TPgOid* tipos,
                                   bool planoGenerico)
{
    checarInatividade();
    aplicarComandosSessao();
    observar(sql, n, valores);
    const TPreparada* preparadaAqui = preparada(sql, n, tipos, planoGenerico);
    const std::string* nome = preparadaAqui ? &preparadaAqui->nome : nullptr;
    std::shared_ptr<TFormaGuardada> forma = preparadaAqui ? preparadaAqui->forma : nullptr;
    // The server's choice between a plan for the values and one for all values is a setting read at each run; it is
    // set and reset around the statement in one pipeline, whose one transaction takes the setting back should the
    // statement fail. Inside the caller's transaction the statement runs with the session's choice.
    pg_result* r = nullptr;
    if (nome && planoGenerico && podeExecutarJuntas())
    {
        TRespostasJuntas respostas = enviarJuntas({{&sql, n, valores, tipos, true}}, {*nome});
        // A failure around the statement (its transaction) is the caller's when the statement itself went well.
        TPgResult& propria = respostas.resultados[0];
        const bool propriaFalhou = propria.get() && PQresultStatus(propria.get()) == PGRES_FATAL_ERROR;
        TPgResult& resposta = respostas.falhaEmVolta.get() && !propriaFalhou ? respostas.falhaEmVolta : propria;
        r = resposta.soltar();
        if (!r)
            falha(nullptr, sql);
    }
    else
        r = nome ? PQexecPrepared(fConn, nome->c_str(), n, valores, nullptr, nullptr, 0)
                 : PQexecParams(fConn, sql.c_str(), n, tipos, valores, nullptr, nullptr, 0);
    auto st = PQresultStatus(r);
    if (nome && st == PGRES_FATAL_ERROR && planoInvalido(r))
    {
        // Another session changed a table the statement reads. The prepared statements go; outside a transaction
        // the statement runs again as a plain one (inside one, the transaction is already lost).
        esquecerPreparadas();
        forma = nullptr;
        if (fNivel == 0 && PQtransactionStatus(fConn) == PQTRANS_IDLE)
        {
            PQclear(r);
            r = PQexecParams(fConn, sql.c_str(), n, tipos, valores, nullptr, nullptr, 0);
            st = PQresultStatus(r);
        }
    }
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK && st != PGRES_EMPTY_QUERY)
        falha(r, sql);
    TPgResult resultado(r);
    resultado.setFormaGuardada(std::move(forma));
    return resultado;
}

bool TADOConnection::podeExecutarJuntas() const
{
    return fConn && fNivel == 0 && PQtransactionStatus(fConn) == PQTRANS_IDLE;
}

std::vector<TPgResult> TADOConnection::executarJuntas(const std::vector<TInstrucaoJunta>& instrucoes)
{
    checarInatividade();
    aplicarComandosSessao();
    // The names are copied: a statement that may change tables makes the session forget what it prepared.
    std::vector<std::optional<std::string>> nomes;
    std::vector<std::shared_ptr<TFormaGuardada>> formas;
    for (const TInstrucaoJunta& i : instrucoes)
    {
        observarInstrucao(fObservador, *i.sql, i.n, i.valores, !nomes.empty());
        const TPreparada* p = preparada(*i.sql, i.n, i.tipos, i.planoGenerico);
        nomes.push_back(p ? std::optional<std::string>(p->nome) : std::nullopt);
        formas.push_back(p ? p->forma : nullptr);
    }
    TRespostasJuntas respostas = enviarJuntas(instrucoes, nomes);
    // A plan setting around them failed: no answer is trusted, each query runs alone.
    if (respostas.falhaEmVolta.get())
        return std::vector<TPgResult>(instrucoes.size());
    for (size_t k = 0; k < respostas.resultados.size(); ++k)
        respostas.resultados[k].setFormaGuardada(std::move(formas[k]));
    return std::move(respostas.resultados);
}

// One pipeline: the statements, and around those that ask for a generic plan the setting that gives it and the one
// that takes it back, then the sync. Everything up to the sync is one transaction: a failure in it takes the setting
// back with the rest, so the session leaves the pipeline with its own setting and no transaction open. Every answer
// is read.
TADOConnection::TRespostasJuntas TADOConnection::enviarJuntas(const std::vector<TInstrucaoJunta>& instrucoes,
                                                              const std::vector<std::optional<std::string>>& nomes)
{
    if (!PQenterPipelineMode(fConn))
        falha(nullptr, "");
    // What is sent, in order: each statement's index, or -1 for the plan settings around them.
    std::vector<int> enviados;
    bool enviado = true;
    const auto comando = [&](const char* sql) {
        enviado = enviado && PQsendQueryParams(fConn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0);
        enviados.push_back(-1);
    };
    // Statements next to each other that ask for it share one setting.
    bool generico = false;
    for (size_t k = 0; k < instrucoes.size(); ++k)
    {
        const TInstrucaoJunta& i = instrucoes[k];
        const bool esteGenerico = i.planoGenerico && nomes[k];
        if (esteGenerico != generico)
            comando(esteGenerico ? "SET plan_cache_mode = force_generic_plan" : "RESET plan_cache_mode");
        generico = esteGenerico;
        enviado = enviado &&
                  (nomes[k] ? PQsendQueryPrepared(fConn, nomes[k]->c_str(), i.n, i.valores, nullptr, nullptr, 0)
                            : PQsendQueryParams(fConn, i.sql->c_str(), i.n, i.tipos, i.valores, nullptr, nullptr, 0));
        enviados.push_back(static_cast<int>(k));
    }
    if (generico)
        comando("RESET plan_cache_mode");
    enviado = enviado && PQpipelineSync(fConn);
    // Each command answers its results and then nothing; a failure aborts what follows it. A statement's answer is
    // kept (a failed one too); of the commands around them, the first failure.
    TRespostasJuntas respostas;
    respostas.resultados.resize(instrucoes.size());
    for (size_t e = 0; enviado && e < enviados.size(); ++e)
        while (pg_result* r = PQgetResult(fConn))
        {
            const auto st = PQresultStatus(r);
            if (enviados[e] >= 0 && st != PGRES_PIPELINE_ABORTED)
                respostas.resultados[static_cast<size_t>(enviados[e])] = TPgResult(r);
            else if (enviados[e] < 0 && st == PGRES_FATAL_ERROR && !respostas.falhaEmVolta.get())
                respostas.falhaEmVolta = TPgResult(r);
            else
                PQclear(r);
        }
    if (enviado)
        PQclear(PQgetResult(fConn));
    if (!PQexitPipelineMode(fConn))
    {
        // Answers still pending after a failed send: the session can no longer be trusted with a statement.
        Close();
        falha(nullptr, "");
    }
    if (PQtransactionStatus(fConn) == PQTRANS_INERROR || PQtransactionStatus(fConn) == PQTRANS_INTRANS)
        PQclear(PQexec(fConn, "ROLLBACK"));
    if (!enviado)
        falha(nullptr, "");
    return respostas;
}

namespace
{
// A text is prepared on its third run: preparing costs a round trip of its own, which one or two runs never repay.
constexpr int USOS_PARA_PREPARAR = 3;
// Bounds the bookkeeping of a long-lived session that runs many distinct texts.
constexpr size_t MAX_TEXTOS_CONTADOS = 2000;
constexpr size_t MAX_PREPARADAS = 300;
// Bounds what forgotten statements a session leaves on the server.
constexpr uint64_t MAX_NOMES = 3000;
} // namespace

const TADOConnection::TPreparada* TADOConnection::preparada(const std::string& sql, int n, const TPgOid* tipos,
                                                            bool jaNaPrimeira)
{
    // The key (text, a NUL, the parameter types' bytes) is written into a buffer that keeps its room between runs,
    // so that a run of a known text allocates nothing; only a new text's entry copies it.
    thread_local std::string chave;
    chave.assign(sql);
    chave.push_back('\0');
    if (tipos)
        chave.append(reinterpret_cast<const char*>(tipos), static_cast<size_t>(n) * sizeof(TPgOid));
    auto it = fPreparadas.find(chave);
    // A prepared text never changes tables: one that may forgets every prepared statement, its own count with them,
    // whenever it runs, so it never reaches the uses that prepare it. Only the texts not prepared yet are read.
    if (it != fPreparadas.end() && !it->second.nome.empty())
        return &it->second;
    if (mudaEsquema(sql))
    {
        esquecerPreparadas();
        it = fPreparadas.end();
    }
    if (it == fPreparadas.end())
    {
        if (fPreparadas.size() >= MAX_TEXTOS_CONTADOS)
            return nullptr;
        it = fPreparadas.emplace(chave, TPreparada{jaNaPrimeira ? USOS_PARA_PREPARAR - 1 : 0, {}, {}}).first;
    }
    TPreparada& p = it->second;
    if (++p.usos < USOS_PARA_PREPARAR || fQtdPreparadas >= MAX_PREPARADAS || fProximaPreparada >= MAX_NOMES)
        return nullptr;
    const std::string nome = "qx_p" + std::to_string(++fProximaPreparada);
    pg_result* r = PQprepare(fConn, nome.c_str(), sql.c_str(), n, tipos);
    if (PQresultStatus(r) != PGRES_COMMAND_OK)
        falha(r, sql);
    PQclear(r);
    ++fQtdPreparadas;
    p.nome = nome;
    p.forma = std::make_shared<TFormaGuardada>();
    return &p;
}

// Forgets the session's prepared statements. They are not dropped on the server: a DEALLOCATE of a name the session
// no longer has would fail, and inside the caller's transaction that failure would cost the caller the transaction.
// Names are never reused within a session, so what is left behind only waits for the session's end.
void TADOConnection::esquecerPreparadas()
{
    fPreparadas.clear();
    fQtdPreparadas = 0;
}
int64_t TADOConnection::Execute(const std::string& sql)
{
    checarInatividade();
    aplicarComandosSessao();
    if (mudaEsquema(sql))
        esquecerPreparadas();
    // The simple protocol lets a command text hold several statements; libpq keeps only the last result.
    pg_result* r = PQexec(fConn, sql.c_str());
    const auto st = PQresultStatus(r);
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK && st != PGRES_EMPTY_QUERY)
        falha(r, sql);
    return TPgResult(r).afetadas();
}

int TADOConnection::BeginTrans()
{
    if (fNivel == 0)
        Execute("BEGIN");
    else
        Execute("SAVEPOINT qx_nivel_" + std::to_string(fNivel));
    return ++fNivel;
}

void TADOConnection::CommitTrans()
{
    if (fNivel == 0)
        return;
    --fNivel;
    if (fNivel == 0)
        Execute("COMMIT");
    else
        Execute("RELEASE SAVEPOINT qx_nivel_" + std::to_string(fNivel));
}

void TADOConnection::RollbackTrans()
{
    if (fNivel == 0)
        return;
    --fNivel;
    if (!Connected())
        return; // the server already ended the session and with it the transaction
    if (fNivel == 0)
        Execute("ROLLBACK");
    else
        Execute("ROLLBACK TO SAVEPOINT qx_nivel_" + std::to_string(fNivel) + "; RELEASE SAVEPOINT qx_nivel_" +
                std::to_string(fNivel));
}

bool TADOConnection::InTransaction() const
{
    if (fNivel > 0)
        return true;
    if (!fConn)
        return false;
    const auto ts = PQtransactionStatus(fConn);
    return ts == PQTRANS_INTRANS || ts == PQTRANS_INERROR || ts == PQTRANS_ACTIVE;
}

int TADOConnection::backendPid() const
{
    return fConn ? PQbackendPID(fConn) : 0;
}

bool TADOConnection::linkPerdido(const EDatabaseError& e) const
{
    const std::string& s = e.sqlState();
    return s.rfind("08", 0) == 0 || s == "57P01" || s == "57P02" || s == "57P03" || !fConn ||
           PQstatus(fConn) == CONNECTION_BAD;
}

std::string TADOConnection::getNovoId()
{
    // A random (version 4) UUID in upper case without braces: 8-4-4-4-12 hexadecimal digits.
    thread_local std::mt19937_64 gerador = [] {
        std::random_device rd;
        std::seed_seq semente{rd(), rd(), rd(), rd()};
        return std::mt19937_64(semente);
    }();
    std::array<unsigned char, 16> b;
    for (size_t i = 0; i < b.size(); i += 8)
    {
        const uint64_t v = gerador();
        for (size_t j = 0; j < 8; ++j)
            b[i + j] = static_cast<unsigned char>(v >> (8 * j));
    }
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    char s[37];
    std::snprintf(s, sizeof s, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0], b[1], b[2],
                  b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return s;
}

void TADOConnection::setId(const std::string& id)
{
    fId = id.find_first_not_of(' ') == std::string::npos ? getNovoId() : id;
}

bool TADOConnection::setStatus(TStatusObjeto status, const std::string& sessao)
{
    std::lock_guard trava(fMutexStatus);
    if (status == TStatusObjeto::soOcupado && fStatus == TStatusObjeto::soOcupado)
        return false;
    fStatus = status;
    fDataAltStatus = Now();
    fSessao = status == TStatusObjeto::soOcupado ? sessao : std::string();
    return true;
}

TStatusObjeto TADOConnection::getStatus() const
{
    std::lock_guard trava(fMutexStatus);
    return fStatus;
}

TDateTime TADOConnection::getDataAltStatus() const
{
    std::lock_guard trava(fMutexStatus);
    return fDataAltStatus;
}

std::string TADOConnection::getSessao() const
{
    std::lock_guard trava(fMutexStatus);
    return fSessao;
}

std::string QuotedIdent(const std::string& nome)
{
    std::string r = "\"";
    for (char c : nome)
    {
        if (c == '"')
            r += '"';
        r += c;
    }
    return r + "\"";
}
