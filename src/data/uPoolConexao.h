#pragma once
// The process-wide pool of database connections through which every page, report and service reaches the database.
//
// A connection is used by one thread at a time: `obter` lends it as a lease, and it goes back to the pool when the
// lease ends. A connection bound to a browser session (`obter(true)`) stays that session's across requests until the
// session gives it back (`liberar(conexao, true)`) or disappears; every lease of that session gets the same
// connection. The pool grows on demand up to its limit, waits for a connection to come back when all are busy, and
// cleans up at most every 5 seconds inside a hand-out: bindings of sessions that no longer exist are rolled back and
// freed, and connections idle for three minutes are closed while the pool holds more than its minimum.
//
// The rule that keeps a burst of requests from starving the pool: a request never waits for a pooled connection while
// it holds one. Otherwise every worker can end up holding one connection and waiting for a second that only another
// waiting worker could give back, until all of them fail together. So a thread that already holds a lease for the
// same browser session is lent that same connection again (the leases are counted; the connection goes back when the
// last one ends), and its nested reads and writes share its connection and whatever transaction it has open; a thread
// holding a lease whose session's bound connection is busy elsewhere gets an error at once instead of a wait. Code
// that needs work of another thread or of a connection outside the pool while it holds a lease must not wait for
// either to get a pooled connection in turn: it finishes with its lease first.
#include "ADOQuery.h"
#include "DateTime.h"
#include "uConnection.h"
#include "uIndisponivel.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The pool's failures: none of them leaves the portal able to serve the request.
class EPoolConexao : public EBaseException, public EIndisponivel
{
public:
    using EBaseException::EBaseException;
};

// The process's start-up lock: held for the pool's start and configuration and while the pool is replaced; re-entrant
// for the thread that holds it, so the start-up steps run under it may ask for connections. Hand-outs never take it,
// nor does asking for the pool once it exists: a lease waits and connects under the pool's own lock, released while
// it waits or connects.
std::recursive_mutex& wCriticalSection();

// The session key as debug lines name it: a short digest, never the key itself (the key is the session's cookie, a
// credential).
std::string rotuloSessao(const std::string& chave);

class TPoolConexao;
// The process's pool.
TPoolConexao& wPoolConexao();

class TPoolConexao
{
public:
    // With `inicializacao` a new pool becomes the process's (the server controller does this once); without, the
    // current one is answered (created, and started when the connection file exists, on first use). Replacing a pool
    // while one of its leases is out, or a thread waits for one, raises EPoolConexao: the lease would return to a pool
    // that no longer exists.
    static TPoolConexao& getInstancia(bool inicializacao = false);

    explicit TPoolConexao(bool inicializacao);
    ~TPoolConexao();
    TPoolConexao(const TPoolConexao&) = delete;
    TPoolConexao& operator=(const TPoolConexao&) = delete;

    void iniciarPool();
    // Started: the start-up steps have run and the pool holds its minimum.
    bool iniciado() const { return fRotinasFeitas && quantidade() >= fMinConexoes; }
    // Opens connections one after another until the pool holds `total` (never past its limit), so that a burst of
    // requests right after a start finds them open instead of opening them during its requests. Holds no lease and
    // not the start-up lock meanwhile, and leaves the start-up steps to the first start; answers how many it opened.
    // Connections past the minimum that stay idle are closed as any others.
    int aquecer(int total);
    bool conectado() const { return quantidade() >= 1; }
    // Applies the settings of the portal_configuracao row on which `config` stands; they can only raise the limits.
    void configurarPool(TDataSet* config);
    bool configurado() const { return fConfigurado; }

    TConexaoLease obter(bool isolar);
    void liberar(TADOConnection* conexao, bool isolada);
    // Opens a connection that is not the pool's with the settings of the pool's first connection.
    void gerarConexao(TADOConnection& conexao);
    // The same for work that belongs to no browser session (a background thread, the stop, a command's helper): a
    // pool that has not started is started, as a first request would start it, and a pool that closed all of its own
    // while idle opens one again to copy. False when the database cannot be reached.
    bool conectarAvulsa(TADOConnection& conexao);
    // The database server's current time (whole seconds unless `completo`).
    TDateTime getDataHora(bool completo);
    // The server's time as read at most a minute ago, the time since then taken from this machine's steady clock:
    // for what only shows the date, without a round trip on every page.
    TDateTime getDataHoraLida();
    std::string getEsquema() const;
    // Host and port of the pool's connections.
    std::pair<std::string, std::string> getServidor() const;

    // The start-up steps of the higher layers: the classification of the database and the one-time rebuild of the
    // run-time structures (which calls configurarPool).
    void setRotinasInicio(std::function<void()> checarTipoBanco, std::function<void()> montarEstrutura);
    // The clock of idle times and cleanups; tests move it.
    void setRelogio(std::function<TDateTime()> relogio);

    // Tells pools apart for the life of the process: no two pools, even at one address, share it.
    uint64_t geracao() const { return fGeracao; }
    int quantidade() const;
    int isoladas() const;
    int livres() const;
    int minimo() const { return fMinConexoes; }
    int limite() const { return fMaxConexoes; }
    int tentativas() const { return fNumTentativas; }
    int espera() const { return fTempoEspera; }
    bool conexaoPool(const std::string& id) const;
    bool conexaoIsolada(const std::string& id) const;

private:
    struct TEntrada;
    using PEntrada = std::shared_ptr<TEntrada>;

    // Opens a connection and adds it to the pool; `reivindicada`: already lent to the calling thread. Called without
    // fTravaListas.
    PEntrada criarNovaConexao(bool reivindicada = false);
    // Claims a free connection for the browser session `chave`, opening one or waiting when none is free.
    PEntrada getConexaoDisponivel(const std::string& chave);
    bool reivindicar(const PEntrada& e);
    // Under fTravaListas: the calling thread becomes the holder of the entry's leases.
    void tomar(TEntrada& e);
    // Under fTravaListas: the connection the calling thread holds a lease on for that session, if any.
    PEntrada emprestadaA(const std::string& chave) const;
    void devolver(TEntrada& e);
    void marcarLivre(TEntrada& e);
    // Rolls back what is open on the connection; answers the failure (the session is then dropped), empty when none.
    std::string reverterTransacao(TEntrada& e);
    // Frees a connection that is neither bound to a session nor lent, rolling back what it left open.
    bool soltarSemDono(const PEntrada& e);
    PEntrada entradaDe(const TADOConnection* c) const;
    bool vinculada(const TEntrada& e) const;
    std::string getDatabase();
    std::string getUserID() const;
    void checarConexoesPool();
    // Under fTravaListas: whether the interval since the last cleanup has passed; if so, the next one starts now.
    bool limpezaDevida();
    void log(std::string_view conteudo) const;
    // Lines are built only when the connection category is on.
    bool depurando() const;

    std::atomic<int> fNumTentativas{5};
    std::atomic<int> fMinConexoes{5};
    std::atomic<int> fMaxConexoes{50};
    std::atomic<int> fTempoEspera{1};
    const uint64_t fGeracao;
    std::string fDatabase;
    std::string fEsquema;
    TDateTime fTempoChecagem;
    std::string fProvider, fBaseDados, fServidor, fPorta, fUsuario, fSenha;
    bool fConfigurado = false;
    std::atomic<bool> fRotinasFeitas{false};
    std::function<void()> fChecarTipoBanco, fMontarEstrutura;
    std::function<TDateTime()> fRelogio;
    // The last reading of the server's clock and when, by this machine's steady clock, it was taken.
    std::mutex fTravaHoraLida;
    std::optional<std::pair<TDateTime, std::chrono::steady_clock::time_point>> fHoraLida;

    // The pool's own lock: the pool list, the session bindings, the connections being opened, the clock and the
    // connection settings copied from the first connection.
    mutable std::mutex fTravaListas;
    std::condition_variable fDevolvida; // a lease of a session's bound connection ended
    // A connection became free, or room to open one appeared. One free connection serves one waiter: waking them all
    // would only send the rest back to sleep.
    std::condition_variable fLivre;
    std::vector<PEntrada> fListaConexoes;
    std::map<std::string, PEntrada> fConexoesUsuario;
    int fAbrindo = 0; // connections being opened outside the lock, counted against the limit
    // Leases out plus hand-outs under way: the pool must outlive them.
    std::atomic<int> fEmprestimos{0};
};
