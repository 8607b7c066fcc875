#include "uPoolConexao.h"

#include "CustomQuery.h"
#include "Formatacao.h"
#include "Texto.h"
#include "uContextoPortal.h"
#include "uIniFile.h"
#include "wDebugPortal.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

struct TPoolConexao::TEntrada
{
    std::unique_ptr<TConnection> definicao;
    TADOConnection* conexao = nullptr;
    // Leases held now, and the thread and browser session holding them: one thread at a time.
    int usos = 0;
    std::thread::id dono;
    std::string chaveDono;
    // The holding thread's number (see tThread), 0 while nobody holds a lease.
    uint64_t numeroDono = 0;
    // The pool's time of the change to free, the start of an idle period: read only while the connection is free.
    TDateTime alteracao;
};

namespace
{

std::mutex gTravaInstancia;
std::unique_ptr<TPoolConexao> gPool;

constexpr double SEGUNDO = 1.0 / SecsPerDay;
constexpr double INTERVALO_LIMPEZA = 5 * SEGUNDO;
constexpr double OCIOSIDADE_MAXIMA = 180 * SEGUNDO;

// The calling thread as the pools know it: a number no other thread of the process ever gets (a thread's id may be
// given again once it ends), and how many pool connections it is the holder of. The count is only ever raised by the
// thread itself when it becomes a connection's holder and lowered by it when it ends its last lease on one, so it is
// never below the connections it holds (a lease that ends on another thread leaves it higher, which only costs a
// search): a thread whose count is 0 holds none, and needs no search for its own lease.
std::atomic<uint64_t> gProximoNumeroThread{1};
struct TThreadPool
{
    uint64_t numero = gProximoNumeroThread.fetch_add(1, std::memory_order_relaxed);
    int conexoes = 0;
};
thread_local TThreadPool tThread;

std::string fmt(const char* modelo, const std::string& a)
{
    std::string r = modelo;
    const size_t p = r.find("%s");
    if (p != std::string::npos)
        r.replace(p, 2, a);
    return r;
}

} // namespace

std::string rotuloSessao(const std::string& chave)
{
    static const uint64_t sal = std::random_device{}() * 0x9E3779B97F4A7C15ull ^ std::random_device{}();
    uint64_t h = 1469598103934665603ull ^ sal;
    for (unsigned char c : chave)
        h = (h ^ c) * 1099511628211ull;
    char b[9];
    std::snprintf(b, sizeof b, "%08x", static_cast<unsigned>(h ^ (h >> 32)));
    return b;
}

std::recursive_mutex& wCriticalSection()
{
    static std::recursive_mutex trava;
    return trava;
}

TPoolConexao& TPoolConexao::getInstancia(bool inicializacao)
{
    // Every statement asks for the pool: once it exists, the answer needs only the pointer's lock. The start-up lock
    // is held meanwhile by a start-up step that may itself wait for a connection, and a thread that waited here for
    // it could be holding the very connection that step waits for.
    if (!inicializacao)
    {
        std::lock_guard trava(gTravaInstancia);
        if (gPool)
            return *gPool;
    }
    std::lock_guard guardaPool(wCriticalSection());
    std::lock_guard trava(gTravaInstancia);
    if (inicializacao && gPool)
        if (const int emUso = gPool->fEmprestimos.load(std::memory_order_acquire); emUso > 0)
            throw EPoolConexao("O pool de conexões não pode ser substituído enquanto houver conexões emprestadas (" +
                               std::to_string(emUso) + " em uso).");
    if (inicializacao || !gPool)
        gPool = std::make_unique<TPoolConexao>(inicializacao);
    return *gPool;
}

TPoolConexao& wPoolConexao()
{
    return TPoolConexao::getInstancia(false);
}

namespace
{
std::atomic<uint64_t> proximaGeracao{1};
}

TPoolConexao::TPoolConexao(bool inicializacao) : fGeracao(proximaGeracao++), fRelogio([] { return Now(); })
{
    fTempoChecagem = fRelogio();
    if (!inicializacao && std::filesystem::exists(CONNECTION_FILE()))
        iniciarPool();
}

TPoolConexao::~TPoolConexao()
{
    std::lock_guard trava(fTravaListas);
    for (const auto& e : fListaConexoes)
    {
        try
        {
            if (e->conexao->InTransaction())
                e->conexao->RollbackTrans();
            e->conexao->Close();
        }
        catch (const std::exception&)
        {
            // a connection the server already dropped has nothing to roll back
        }
    }
}

void TPoolConexao::setRelogio(std::function<TDateTime()> relogio)
{
    std::lock_guard trava(fTravaListas);
    fRelogio = std::move(relogio);
    fTempoChecagem = fRelogio();
}

void TPoolConexao::setRotinasInicio(std::function<void()> checarTipoBanco, std::function<void()> montarEstrutura)
{
    std::lock_guard trava(wCriticalSection());
    fChecarTipoBanco = std::move(checarTipoBanco);
    fMontarEstrutura = std::move(montarEstrutura);
}

int TPoolConexao::quantidade() const
{
    std::lock_guard trava(fTravaListas);
    return static_cast<int>(fListaConexoes.size());
}

int TPoolConexao::isoladas() const
{
    std::lock_guard trava(fTravaListas);
    return static_cast<int>(fConexoesUsuario.size());
}

int TPoolConexao::livres() const
{
    std::lock_guard trava(fTravaListas);
    return static_cast<int>(std::count_if(fListaConexoes.begin(), fListaConexoes.end(), [](const PEntrada& e) {
        return e->conexao->getStatus() == TStatusObjeto::soLivre;
    }));
}

bool TPoolConexao::conexaoPool(const std::string& id) const
{
    std::lock_guard trava(fTravaListas);
    return std::any_of(fListaConexoes.begin(), fListaConexoes.end(),
                       [&](const PEntrada& e) { return e->conexao->getId() == id; });
}

bool TPoolConexao::conexaoIsolada(const std::string& id) const
{
    std::lock_guard trava(fTravaListas);
    return std::any_of(fConexoesUsuario.begin(), fConexoesUsuario.end(),
                       [&](const auto& v) { return v.second->conexao->getId() == id; });
}

std::string TPoolConexao::getEsquema() const
{
    std::lock_guard trava(fTravaListas);
    return fEsquema;
}

std::pair<std::string, std::string> TPoolConexao::getServidor() const
{
    std::lock_guard trava(fTravaListas);
    return {fServidor, fPorta};
}

std::string TPoolConexao::getUserID() const
{
    return contextoPortal().getChaveSessao();
}

bool TPoolConexao::depurando() const
{
    return getDebug().auditando(dpConexao);
}

void TPoolConexao::log(std::string_view conteudo) const
{
    TDebugPortal& debug = getDebug();
    if (!debug.auditando(dpConexao))
        return;
    const std::string chave = getUserID();
    int qtde = 0, isol = 0;
    {
        std::lock_guard trava(fTravaListas);
        qtde = static_cast<int>(fListaConexoes.size());
        isol = static_cast<int>(fConexoesUsuario.size());
    }
    debug.log(dpConexao, "UserID: " + (chave.empty() ? std::string("Sem informação ainda") : rotuloSessao(chave)) +
                             " | " + std::string(conteudo) + " | Pool [qtde.: " + std::to_string(qtde) +
                             "; isoladas: " + std::to_string(isol) + "; mínimo: " + std::to_string(fMinConexoes) +
                             "; limite: " + std::to_string(fMaxConexoes) + "]");
}

std::string TPoolConexao::getDatabase()
{
    std::lock_guard trava(fTravaListas);
    if (Trim(fDatabase).empty() && std::filesystem::exists(CONNECTION_FILE()))
    {
        const auto secoes = TIniFile(CONNECTION_FILE()).ReadSections();
        if (secoes.empty())
            throw EPoolConexao("O arquivo de conexão " + CONNECTION_FILE().string() + " não tem nenhuma seção");
        fDatabase = Trim(secoes.front());
    }
    return fDatabase;
}

TPoolConexao::PEntrada TPoolConexao::criarNovaConexao(bool reivindicada)
{
    struct TTermino
    {
        const TPoolConexao* pool;
        ~TTermino() { pool->log("criarNovaConexao (Término)"); }
    } termino{this};
    log("criarNovaConexao (Início)");
    log("criarNovaConexao - Criando nova instância com TConnection.Create");
    auto definicao = std::make_unique<TConnection>();
    log("criarNovaConexao - Conectando a nova instância de TConnection");
    if (!definicao->connect(getDatabase()))
    {
        log("criarNovaConexao - Nova instância de TConnection não pôde se conectar. Finalizando objeto criado");
        return nullptr;
    }
    log("criarNovaConexao - Nova instância de TConnection conectada com sucesso");
    auto e = std::make_shared<TEntrada>();
    e->conexao = definicao->ObjConexao();
    e->definicao = std::move(definicao);
    log("criarNovaConexao - Esquema da nova conexão = " + e->definicao->getSchema());
    log("criarNovaConexao - ID da nova conexão = " + e->conexao->getId());
    {
        std::lock_guard trava(fTravaListas);
        auto copiar = [](std::string& destino, const std::string& origem) {
            if (Trim(destino).empty())
                destino = origem;
        };
        copiar(fProvider, e->definicao->provider());
        copiar(fBaseDados, e->definicao->basedados());
        copiar(fServidor, e->definicao->server());
        copiar(fPorta, e->definicao->port());
        copiar(fUsuario, e->definicao->getUser());
        copiar(fEsquema, e->definicao->getSchema());
        copiar(fSenha, e->definicao->password());
        e->alteracao = fRelogio();
        if (reivindicada)
            reivindicar(e); // nobody else has seen it yet
        fListaConexoes.push_back(e);
    }
    log("criarNovaConexao - Conexão ID " + e->conexao->getId() + " criada com sucesso");
    return e;
}

void TPoolConexao::iniciarPool()
{
    std::lock_guard guardaPool(wCriticalSection());
    if (!std::filesystem::exists(CONNECTION_FILE()))
        return;
    log("iniciarPool (Início)");
    if (iniciado())
        log("iniciarPool - Pool já foi inicializado");
    else
    {
        try
        {
            log("iniciarPool - Inicializando o pool de conexões");
            log("iniciarPool - Definindo padrão (carregando arquivo ini do Quorinax)");
            // Connections a warm-up opened already count.
            for (int i = 0, n = fMinConexoes - quantidade(); i < n; ++i)
                criarNovaConexao();
            log("iniciarPool - Checando o tipo do banco de dados");
            if (fChecarTipoBanco)
                fChecarTipoBanco();
            log("iniciarPool - Realizando a montagem de estrutura");
            if (fMontarEstrutura)
                fMontarEstrutura();
            fRotinasFeitas = true;
        }
        catch (const std::exception& e)
        {
            log(fmt("iniciarPool [! FALHA !] - %s", e.what()));
            log("iniciarPool (Término)");
            throw EPoolConexao(fmt("Impossível inicializar o pool de conexões do Portal. Detalhes: %s", e.what()), e);
        }
    }
    log("iniciarPool (Término)");
}

int TPoolConexao::aquecer(int total)
{
    if (!std::filesystem::exists(CONNECTION_FILE()))
        return 0;
    // Counted as a hand-out: the pool is not replaced under it.
    struct TEmUso
    {
        std::atomic<int>& n;
        explicit TEmUso(std::atomic<int>& emprestimos) : n(emprestimos) { n.fetch_add(1, std::memory_order_relaxed); }
        ~TEmUso() { n.fetch_sub(1, std::memory_order_release); }
    } emUso(fEmprestimos);
    int abertas = 0;
    for (;;)
    {
        {
            // The slot under the limit is held while the connection opens, as a hand-out holds it.
            std::lock_guard trava(fTravaListas);
            if (static_cast<int>(fListaConexoes.size()) + fAbrindo >= std::min<int>(total, fMaxConexoes))
                break;
            ++fAbrindo;
        }
        PEntrada nova;
        try
        {
            nova = criarNovaConexao();
        }
        catch (const std::exception& e)
        {
            log(fmt("aquecer [! FALHA !] - %s", e.what()));
        }
        std::lock_guard trava(fTravaListas);
        --fAbrindo;
        fLivre.notify_one();
        if (!nova)
            break; // refused: the requests open what they need as before
        ++abertas;
    }
    return abertas;
}

void TPoolConexao::configurarPool(TDataSet* config)
{
    std::lock_guard guardaPool(wCriticalSection());
    if (!std::filesystem::exists(CONNECTION_FILE()) || !config || !config->Active() || config->IsEmpty())
        return;
    log("configurarPool (Início)");
    const std::pair<const char*, std::atomic<int>*> ajustes[] = {{"numMinConexao", &fMinConexoes},
                                                                 {"numMaxConexao", &fMaxConexoes},
                                                                 {"tempoEsperaConexao", &fTempoEspera},
                                                                 {"numTentativasConexao", &fNumTentativas}};
    for (const auto& [coluna, ajuste] : ajustes)
        if (TField* f = config->FindField(coluna))
            *ajuste = std::max<int>(*ajuste, static_cast<int>(f->AsInteger()));
    if (quantidade() < fMinConexoes)
    {
        try
        {
            log("configurarPool - Adicionando as conexões configuradas pelo usuário ao pool");
            for (int i = 0, n = fMinConexoes - quantidade(); i < n; ++i)
                criarNovaConexao();
            log("configurarPool - Conexões adicionadas");
            fConfigurado = true;
            log("configurarPool - Pool foi configurado");
        }
        catch (const std::exception& e)
        {
            log(fmt("iniciarPool [! FALHA !] - %s", e.what()));
            log("configurarPool (Término)");
            throw EPoolConexao(fmt("Impossível inicializar o pool de conexões do Portal. Detalhes: %s", e.what()), e);
        }
    }
    log("configurarPool (Término)");
}

bool TPoolConexao::reivindicar(const PEntrada& e)
{
    // Under fTravaListas: a connection is free when its status says so, nobody holds a lease on it and no
    // transaction is open on it.
    if (e->usos > 0 || e->conexao->getStatus() != TStatusObjeto::soLivre || e->conexao->InTransaction())
        return false;
    e->conexao->setStatus(TStatusObjeto::soOcupado, "");
    e->usos = 1;
    tomar(*e);
    return true;
}

void TPoolConexao::tomar(TEntrada& e)
{
    e.dono = std::this_thread::get_id();
    TThreadPool& eu = tThread;
    if (e.numeroDono != eu.numero)
    {
        e.numeroDono = eu.numero;
        ++eu.conexoes;
    }
}

TPoolConexao::PEntrada TPoolConexao::getConexaoDisponivel(const std::string& chave)
{
    const bool dbg = depurando();
    if (dbg)
        log("getConexaoDisponivel (Início)");
    const int tentativas = fNumTentativas;
    const auto espera = std::chrono::seconds(fTempoEspera.load());
    // The first try's end is read from the clock only once no connection was free at once.
    std::optional<std::chrono::steady_clock::time_point> fimTentativa;
    int tentativa = 1;
    // One new connection per try at most: a server that refused one is asked again only after the try's wait.
    bool abrir = true;
    PEntrada resposta;
    std::unique_lock trava(fTravaListas);
    for (;;)
    {
        // Most entries of a busy pool are lent: those are passed over without a call.
        for (const auto& e : fListaConexoes)
            if (e->usos == 0 && reivindicar(e))
            {
                resposta = e;
                break;
            }
        if (resposta)
            break;
        if (!fimTentativa)
            fimTentativa = std::chrono::steady_clock::now() + espera;
        if (abrir && static_cast<int>(fListaConexoes.size()) + fAbrindo < fMaxConexoes)
        {
            // Connecting takes a round trip or more to the server, so it runs without the lock; the slot it takes
            // under the limit is held meanwhile.
            abrir = false;
            ++fAbrindo;
            trava.unlock();
            PEntrada nova;
            try
            {
                nova = criarNovaConexao(true);
            }
            catch (...)
            {
                trava.lock();
                --fAbrindo;
                fLivre.notify_one();
                throw;
            }
            trava.lock();
            --fAbrindo;
            if (nova)
            {
                resposta = nova;
                break;
            }
            fLivre.notify_one();
            continue; // a connection may have come back while this one failed to open
        }
        if (tentativa >= tentativas)
            break;
        if (fLivre.wait_until(trava, *fimTentativa) == std::cv_status::timeout)
        {
            if (dbg)
            {
                trava.unlock();
                log("getConexaoDisponivel - Tentativa nº " + std::to_string(tentativa) + " sem sucesso");
                trava.lock();
            }
            ++tentativa;
            *fimTentativa += espera;
            abrir = true;
        }
    }
    if (resposta)
        resposta->chaveDono = chave;
    trava.unlock();
    if (!resposta)
    {
        log("getConexaoDisponivel - Nenhuma conexão disponível no momento = " +
            FormatDateTime("yyyymmddhhnnsszzz", Now()));
        throw EPoolConexao("Não existe conexão com o banco de dados disponível");
    }
    if (dbg)
        log("getConexaoDisponivel - Disponibilizada conexão ID " + resposta->conexao->getId() + " na tentativa nº " +
            std::to_string(tentativa));
    if (dbg)
        log("getConexaoDisponivel (Término)");
    return resposta;
}

TConexaoLease TPoolConexao::obter(bool isolar)
{
    const bool dbg = depurando();
    const std::string_view modo = isolar ? "true" : "false";
    if (dbg)
        log("obter( " + std::string(modo) + " ) (Início)");
    fEmprestimos.fetch_add(1, std::memory_order_relaxed);
    PEntrada e;
    try
    {
        const std::string chave = getUserID();
        bool deNovo = false;
        {
            std::unique_lock trava(fTravaListas);
            if (limpezaDevida())
            {
                trava.unlock();
                checarConexoesPool();
                trava.lock();
            }
            if (chave.empty())
                throw EPoolConexao("A requisição não pertence a nenhuma sessão do navegador");
            const PEntrada propria = tThread.conexoes > 0 ? emprestadaA(chave) : nullptr;
            if (const auto it = fConexoesUsuario.find(chave); it != fConexoesUsuario.end())
            {
                e = it->second;
                const auto eu = std::this_thread::get_id();
                const auto liberada = [&] { return e->usos == 0 || (e->dono == eu && e->chaveDono == chave); };
                // The session's connection is lent to one thread at a time too; the framework runs a session's
                // requests one after another, so a wait here is short or a fault, and ends like an exhausted pool.
                // A thread that holds another connection never waits: whoever it waits for may be waiting for that.
                if (propria && !liberada())
                    throw EPoolConexao("A conexão desta sessão está em uso por outra requisição");
                const auto limite = std::chrono::seconds(std::max(1, fTempoEspera * (fNumTentativas - 1)));
                if (!fDevolvida.wait_for(trava, limite, liberada))
                    throw EPoolConexao("Não existe conexão com o banco de dados disponível");
            }
            else if (propria)
            {
                e = propria;
                deNovo = true;
                if (isolar)
                    fConexoesUsuario[chave] = e;
            }
            if (e)
            {
                ++e->usos;
                tomar(*e);
                e->chaveDono = chave;
            }
        }
        if (!e)
        {
            if (dbg)
                log("obter - Usuário não possui conexão. Solicitando conexão disponível");
            e = getConexaoDisponivel(chave);
            if (isolar)
            {
                std::lock_guard trava(fTravaListas);
                fConexoesUsuario[chave] = e;
            }
        }
        else if (dbg && deNovo)
            log("obter - Conexão ID " + e->conexao->getId() + " já emprestada a esta requisição; emprestada de novo");
        if (isolar && dbg)
            log("obter - Conexão ID " + e->conexao->getId() + " isolada para usuário " + rotuloSessao(chave));
        if (dbg)
            log("obter - Conexão ID " + e->conexao->getId() + " disponibilizada");
    }
    catch (const std::exception& ex)
    {
        log(fmt("obter - [! FALHA !] - %s", ex.what()));
        if (dbg)
            log("obter( " + std::string(modo) + " ) (Término)");
        EPoolConexao falha(fmt("Nenhuma conexão disponível neste momento. Detalhes: %s", ex.what()), ex);
        fEmprestimos.fetch_sub(1, std::memory_order_release);
        throw falha;
    }
    if (dbg)
        log("obter( " + std::string(modo) + " ) (Término)");
    // The entry outlives the lease: only free entries leave the list, and the pool is not replaced while a lease is
    // out. A plain pointer keeps the return small enough to need no allocation.
    return TConexaoLease(e->conexao, [this, entrada = e.get()](TADOConnection*) { devolver(*entrada); });
}

TPoolConexao::PEntrada TPoolConexao::emprestadaA(const std::string& chave) const
{
    const auto eu = std::this_thread::get_id();
    for (const auto& e : fListaConexoes)
        if (e->usos > 0 && e->dono == eu && e->chaveDono == chave)
            return e;
    return nullptr;
}

bool TPoolConexao::vinculada(const TEntrada& e) const
{
    return std::any_of(fConexoesUsuario.begin(), fConexoesUsuario.end(),
                       [&](const auto& v) { return v.second.get() == &e; });
}

void TPoolConexao::marcarLivre(TEntrada& e)
{
    e.conexao->setStatus(TStatusObjeto::soLivre, "");
    e.alteracao = fRelogio();
}

TPoolConexao::PEntrada TPoolConexao::entradaDe(const TADOConnection* c) const
{
    for (const auto& e : fListaConexoes)
        if (e->conexao == c)
            return e;
    return nullptr;
}

void TPoolConexao::devolver(TEntrada& e)
{
    // The last thing done with the pool: once no lease is out, it may be replaced.
    struct TFimEmprestimo
    {
        std::atomic<int>& emprestimos;
        ~TFimEmprestimo() { emprestimos.fetch_sub(1, std::memory_order_release); }
    } fim{fEmprestimos};
    const bool dbg = depurando();
    // Until the connection is marked free only this thread uses it, so asking about a transaction needs no lock.
    const bool emTransacao = e.conexao->InTransaction();
    bool livre = false;
    {
        std::lock_guard trava(fTravaListas);
        if (--e.usos > 0)
            return;
        if (TThreadPool& eu = tThread; e.numeroDono == eu.numero)
            --eu.conexoes;
        e.numeroDono = 0;
        e.dono = {};
        e.chaveDono.clear();
        if (vinculada(e))
        {
            fDevolvida.notify_all();
            return;
        }
        if (!emTransacao)
        {
            marcarLivre(e);
            livre = true;
        }
    }
    // Waking a waiter while still holding the lock would only send it to sleep again on the lock.
    if (livre)
        fLivre.notify_one();
    fDevolvida.notify_all();
    if (dbg)
    {
        log("liberar (Início)");
        log("liberar( connID = " + e.conexao->getId() + " ) - liberando conexão do uso");
    }
    // A lease that ends inside a transaction leaves no one who could finish it: it is rolled back, so the connection
    // neither stays busy for ever nor carries the open work to its next user.
    if (emTransacao)
    {
        if (dbg)
            log("liberar( connID = " + e.conexao->getId() + " ) - Revertendo transação pendente");
        reverterTransacao(e);
        {
            std::lock_guard trava(fTravaListas);
            if (e.usos == 0 && !vinculada(e))
                marcarLivre(e);
        }
        fLivre.notify_one();
        fDevolvida.notify_all();
    }
    if (dbg)
    {
        log("liberar( connID = " + e.conexao->getId() + " ) - Conexão ficou disponível");
        log("liberar (Término)");
    }
}

std::string TPoolConexao::reverterTransacao(TEntrada& e)
{
    try
    {
        while (e.conexao->nivelTransacao() > 0)
            e.conexao->RollbackTrans();
        if (e.conexao->InTransaction())
            e.conexao->Execute("ROLLBACK");
        return "";
    }
    catch (const std::exception& ex)
    {
        e.conexao->Close(); // a session that cannot roll back is dropped; the next use reconnects
        return ex.what();
    }
}

bool TPoolConexao::soltarSemDono(const PEntrada& e)
{
    // Busy, unbound and without a lease, nobody can reach the connection meanwhile: no other thread claims it.
    {
        std::lock_guard trava(fTravaListas);
        if (e->usos > 0 || vinculada(*e) || e->conexao->getStatus() == TStatusObjeto::soLivre)
            return false;
    }
    if (e->conexao->InTransaction())
    {
        log("liberar( connID = " + e->conexao->getId() + " ) - Revertendo transação pendente");
        reverterTransacao(*e);
    }
    std::lock_guard trava(fTravaListas);
    if (e->usos > 0 || vinculada(*e))
        return false;
    marcarLivre(*e);
    fLivre.notify_one();
    fDevolvida.notify_all();
    return true;
}

void TPoolConexao::liberar(TADOConnection* conexao, bool isolada)
{
    if (!conexao)
        return;
    PEntrada e;
    {
        std::lock_guard trava(fTravaListas);
        e = entradaDe(conexao);
    }
    if (!e)
    {
        if (!conexao->InTransaction())
            conexao->setStatus(TStatusObjeto::soLivre, "");
        return;
    }
    log("liberar (Início)");
    log("liberar( connID = " + conexao->getId() + " ) - liberando conexão do uso");
    bool livre = false;
    PEntrada desvinculada;
    const std::string chave = isolada ? getUserID() : std::string();
    {
        std::lock_guard trava(fTravaListas);
        if (isolada)
        {
            const auto it = fConexoesUsuario.find(chave);
            if (it != fConexoesUsuario.end())
            {
                desvinculada = it->second;
                fConexoesUsuario.erase(it);
            }
        }
        // While a lease is out, the connection goes back when the lease ends.
        if (!vinculada(*e) && e->usos == 0 && !conexao->InTransaction())
        {
            marcarLivre(*e);
            fLivre.notify_one();
            livre = true;
        }
        fDevolvida.notify_all();
    }
    if (desvinculada)
    {
        log("liberar( connID = " + conexao->getId() + " ) - Isolamento desfeito");
        // The session's connection left between requests: a transaction it kept open has no one left to end it, and
        // without this it would stay busy, holding its locks, for the life of the process.
        if (soltarSemDono(desvinculada) && desvinculada == e)
            livre = true;
    }
    if (livre)
        log("liberar( connID = " + conexao->getId() + " ) - Conexão ficou disponível");
    log("liberar (Término)");
}

bool TPoolConexao::limpezaDevida()
{
    const TDateTime agora = fRelogio();
    if (agora - fTempoChecagem <= INTERVALO_LIMPEZA)
        return false;
    // Taken now, so the hand-outs meanwhile go on without a second cleanup; two that overlap anyway (a clock that
    // jumps) are harmless, as every step of a cleanup claims its connection under the lock.
    fTempoChecagem = agora;
    return true;
}

void TPoolConexao::checarConexoesPool()
{
    log("checarConexoesPool (Início)");
    log("checarConexoesPool - Validando conexões isoladas de usuário para liberação");
    std::vector<std::pair<std::string, PEntrada>> vinculos;
    {
        std::lock_guard trava(fTravaListas);
        vinculos.assign(fConexoesUsuario.begin(), fConexoesUsuario.end());
    }
    std::vector<std::string> abandonadas;
    IContextoPortal& contexto = contextoPortal();
    for (const auto& [chave, e] : vinculos)
    {
        if (Trim(chave).empty())
            continue;
        log("checarConexoesPool - Conexão ID " + e->conexao->getId() +
            " pode ser finalizada. Varrendo sessões da aplicação em gSessions");
        if (!contexto.sessaoValida(chave))
            abandonadas.push_back(chave);
    }
    int removidas = 0;
    for (const auto& chave : abandonadas)
    {
        PEntrada e;
        {
            std::lock_guard trava(fTravaListas);
            const auto it = fConexoesUsuario.find(chave);
            if (it == fConexoesUsuario.end() || it->second->usos > 0)
                continue;
            e = it->second;
            fConexoesUsuario.erase(it);
        }
        if (e->conexao->InTransaction())
        {
            log("checarConexoesPool - Revertendo transação pendente da conexão ID " + e->conexao->getId());
            if (const std::string falha = reverterTransacao(*e); !falha.empty())
                log(fmt("checarConexoesPool - fConexoesUsuario - SQL pendente - não foi possível extrair a consulta "
                        "SQL. Motivo: %s",
                        falha));
        }
        std::lock_guard trava(fTravaListas);
        marcarLivre(*e);
        fLivre.notify_one();
        ++removidas;
    }
    if (removidas == 0)
        log("checarConexoesPool - Nenhuma conexão isolada liberada");

    log("checarConexoesPool - Validando conexões atuais do pool aptas para finalização");
    std::vector<PEntrada> fechar;
    {
        std::lock_guard trava(fTravaListas);
        if (static_cast<int>(fListaConexoes.size()) > fMinConexoes)
        {
            const TDateTime agora = fRelogio();
            for (auto it = fListaConexoes.begin(); it != fListaConexoes.end();)
            {
                const auto& e = *it;
                if (e->usos == 0 && e->conexao->getStatus() == TStatusObjeto::soLivre && !vinculada(*e) &&
                    !e->conexao->InTransaction() && agora - e->alteracao > OCIOSIDADE_MAXIMA)
                {
                    fechar.push_back(e);
                    it = fListaConexoes.erase(it);
                }
                else
                    ++it;
            }
        }
    }
    for (const auto& e : fechar)
    {
        log("checarConexoesPool - Removendo conexão ID " + e->conexao->getId() + " do pool");
        e->conexao->Close();
    }
    log("checarConexoesPool (Término)");
}

void TPoolConexao::gerarConexao(TADOConnection& conexao)
{
    PEntrada primeira;
    std::string provider, baseDados, servidor, porta, usuario, esquema, senha;
    {
        std::lock_guard trava(fTravaListas);
        if (fListaConexoes.empty())
            return;
        primeira = fListaConexoes.front();
        provider = fProvider, baseDados = fBaseDados, servidor = fServidor, porta = fPorta, usuario = fUsuario;
        esquema = fEsquema, senha = fSenha;
    }
    primeira->definicao->connect(conexao, provider, baseDados, servidor, porta, usuario, esquema, senha);
}

bool TPoolConexao::conectarAvulsa(TADOConnection& conexao)
{
    gerarConexao(conexao);
    if (conexao.Connected())
        return true;
    if (!fRotinasFeitas)
        iniciarPool();
    else
        aquecer(1);
    gerarConexao(conexao);
    return conexao.Connected();
}

TDateTime TPoolConexao::getDataHora(bool completo)
{
    TExADOQuery q;
    {
        auto lease = obter(false);
        q.setConnection(lease.get());
        q.setSQL(completo ? "select localtimestamp" : "select localtimestamp(0)");
        q.Open();
    }
    return q.IsEmpty() ? Now() : q.Fields(0).AsDateTime();
}

TDateTime TPoolConexao::getDataHoraLida()
{
    using namespace std::chrono;
    const auto agora = steady_clock::now();
    {
        std::lock_guard trava(fTravaHoraLida);
        if (fHoraLida && agora - fHoraLida->second < minutes(1))
            return TDateTime(fHoraLida->first.value() +
                             duration<double>(agora - fHoraLida->second).count() / (24.0 * 60 * 60));
    }
    const TDateTime lida = getDataHora(true);
    std::lock_guard trava(fTravaHoraLida);
    fHoraLida.emplace(lida, agora);
    return lida;
}
