#include "CustomQuery.h"
#include "ObservadorProcesso.h"
#include "support/PoolTeste.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{
using PoolDb = PoolTeste;

int pid(TADOConnection& c)
{
    return std::stoi(c.executar("select pg_backend_pid()").valor(0, 0));
}

// A portal_configuracao row with the pool's settings.
void configurar(TPoolConexao& pool, int minimo, int maximo, int espera, int tentativas)
{
    TDataSet config;
    config.addFieldDef("numMinConexao", TFieldType::ftInteger);
    config.addFieldDef("numMaxConexao", TFieldType::ftInteger);
    config.addFieldDef("tempoEsperaConexao", TFieldType::ftInteger);
    config.addFieldDef("numTentativasConexao", TFieldType::ftInteger);
    config.CreateDataSet();
    config.Append();
    config.Fields(0).setAsInteger(minimo);
    config.Fields(1).setAsInteger(maximo);
    config.Fields(2).setAsInteger(espera);
    config.Fields(3).setAsInteger(tentativas);
    config.Post();
    pool.configurarPool(&config);
}

// Leases of `n` other browser sessions, each taken on a thread of its own (a thread that holds a lease is lent the
// same connection again, so only other requests hold further connections). An empty lease where the pool refused.
// Each session is new to the process: a new thread may get the id of one that ended, and with the same session too
// it would be taken for the holder of the ended thread's lease.
std::vector<TConexaoLease> deOutrasSessoes(TPoolConexao& pool, int n)
{
    static std::atomic<int> sessoes{0};
    std::vector<TConexaoLease> leases(static_cast<size_t>(n));
    for (size_t i = 0; i < leases.size(); ++i)
        std::thread([&, i] {
            ContextoTeste::entrar("outra-sessao-" + std::to_string(sessoes++));
            try
            {
                leases[i] = pool.obter(false);
            }
            catch (const EPoolConexao&)
            {
                // left empty: the caller checks
            }
        }).join();
    return leases;
}

// Runs `tomar` on a thread of its own and goes on once it ran; the thread keeps what `tomar` answered (a lease, a
// lock) until `soltar`.
class Segurando
{
public:
    template <class F> explicit Segurando(F tomar)
    {
        fThread = std::thread([this, tomar] {
            auto guardado = tomar();
            std::unique_lock t(fTrava);
            fTomado = true;
            fMudou.notify_all();
            fMudou.wait(t, [&] { return fSoltar; });
        });
        std::unique_lock t(fTrava);
        fMudou.wait(t, [&] { return fTomado; });
    }
    ~Segurando() { soltar(); }
    void soltar()
    {
        {
            std::lock_guard t(fTrava);
            fSoltar = true;
        }
        fMudou.notify_all();
        if (fThread.joinable())
            fThread.join();
    }

private:
    std::mutex fTrava;
    std::condition_variable fMudou;
    bool fTomado = false, fSoltar = false;
    std::thread fThread;
};

// A TCP port that takes connections and never answers: a database server that hangs while a connection opens.
class ServidorMudo
{
public:
    ServidorMudo()
    {
        fEscuta = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (bind(fEscuta, reinterpret_cast<sockaddr*>(&a), n) == 0 && listen(fEscuta, 4) == 0 &&
            getsockname(fEscuta, reinterpret_cast<sockaddr*>(&a), &n) == 0)
            fPorta = ntohs(a.sin_port);
    }
    ~ServidorMudo() { fechar(); }
    int porta() const { return fPorta; }
    // Waits (up to 10 s) for a client to connect and keeps its socket open without a word.
    bool aceitar()
    {
        pollfd p{fEscuta, POLLIN, 0};
        if (poll(&p, 1, 10000) != 1)
            return false;
        fCliente = accept(fEscuta, nullptr, nullptr);
        return fCliente >= 0;
    }
    // Refuses new connections and hangs up on the waiting one, which then fails at once.
    void fechar()
    {
        for (int* fd : {&fEscuta, &fCliente})
            if (*fd >= 0)
            {
                close(*fd);
                *fd = -1;
            }
    }

private:
    int fEscuta = -1, fCliente = -1, fPorta = 0;
};
} // namespace

TEST_F(PoolDb, IniciaComOMinimoEEscreveLinhasDeDebugSemOCookie)
{
    pool->iniciarPool();
    EXPECT_EQ(pool->quantidade(), 5);
    EXPECT_TRUE(pool->iniciado());
    EXPECT_EQ(pool->getEsquema(), esquema);
    {
        auto c = pool->obter(false);
        EXPECT_EQ(pool->livres(), 4);
    }
    EXPECT_EQ(pool->livres(), 5);
    const std::string log = debugLog();
    EXPECT_NE(log.find("[Pool conexão] UserID: "), std::string::npos);
    EXPECT_NE(log.find(" | iniciarPool (Início) | Pool [qtde.: 0; isoladas: 0; mínimo: 5; limite: 50]"),
              std::string::npos);
    EXPECT_NE(log.find("obter( false ) (Início)"), std::string::npos);
    EXPECT_EQ(log.find("cookie-secreto"), std::string::npos) << "a chave da sessão nunca vai para o log";
}

// A start's warm-up opens free connections up to the number asked, never past the limit, and leaves the start-up
// steps to the first start, which then opens nothing more.
TEST_F(PoolDb, AquecimentoAbreAsConexoesSemPassarDoLimiteNemDaPartida)
{
    int partidas = 0;
    pool->setRotinasInicio([&] { ++partidas; }, {});
    EXPECT_EQ(pool->aquecer(8), 8);
    EXPECT_EQ(pool->quantidade(), 8);
    EXPECT_EQ(pool->livres(), 8);
    EXPECT_FALSE(pool->iniciado()) << "a partida ainda não rodou";
    EXPECT_EQ(pool->aquecer(8), 0) << "já estão abertas";
    pool->iniciarPool();
    EXPECT_EQ(partidas, 1);
    EXPECT_TRUE(pool->iniciado());
    EXPECT_EQ(pool->quantidade(), 8);
    {
        auto c = pool->obter(false);
        EXPECT_EQ(pool->quantidade(), 8) << "o empréstimo usa uma das abertas";
    }
    EXPECT_EQ(pool->aquecer(500), 42);
    EXPECT_EQ(pool->quantidade(), 50);
}

TEST_F(PoolDb, ConfiguracaoSoAumentaOsLimites)
{
    pool->iniciarPool();
    configurar(*pool, 3, 80, 0, 10);
    EXPECT_EQ(pool->minimo(), 5);
    EXPECT_EQ(pool->limite(), 80);
    EXPECT_EQ(pool->espera(), 1);
    EXPECT_EQ(pool->tentativas(), 10);
    EXPECT_FALSE(pool->configurado()) << "nada a acrescentar";
    configurar(*pool, 7, 0, 0, 0);
    EXPECT_EQ(pool->quantidade(), 7) << "as que faltam até o novo mínimo abrem já";
    EXPECT_TRUE(pool->configurado());
}

TEST_F(PoolDb, PoolEsgotadoFalhaDepoisDasEsperas)
{
    pool->iniciarPool();
    std::vector<TConexaoLease> todas = deOutrasSessoes(*pool, 50);
    EXPECT_EQ(pool->quantidade(), 50);
    const auto inicio = std::chrono::steady_clock::now();
    try
    {
        pool->obter(false);
        FAIL() << "o pool esgotado deveria falhar";
    }
    catch (const EPoolConexao& e)
    {
        EXPECT_STREQ(e.what(), "Nenhuma conexão disponível neste momento. Detalhes: Não existe conexão com o banco "
                               "de dados disponível");
    }
    const auto segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    EXPECT_GE(segundos, 3.9) << "quatro tentativas de 1 s";
    EXPECT_LT(segundos, 6.0);
    const std::string log = debugLog();
    EXPECT_NE(log.find("getConexaoDisponivel - Tentativa nº 4 sem sucesso"), std::string::npos);
    EXPECT_EQ(log.find("getConexaoDisponivel - Tentativa nº 5 sem sucesso"), std::string::npos);
    todas.pop_back();
    auto de_novo = pool->obter(false);
    EXPECT_TRUE(de_novo);
}

TEST_F(PoolDb, ConexaoIsoladaFicaComASessaoAteSerDevolvida)
{
    pool->iniciarPool();
    TADOConnection* isolada = nullptr;
    {
        auto a = pool->obter(true);
        auto b = pool->obter(true);
        auto c = pool->obter(false);
        EXPECT_EQ(a.get(), b.get());
        EXPECT_EQ(a.get(), c.get());
        isolada = a.get();
        pool->liberar(isolada, false);
        EXPECT_EQ(isolada->getStatus(), TStatusObjeto::soOcupado);
    }
    EXPECT_EQ(isolada->getStatus(), TStatusObjeto::soOcupado) << "continua da sessão entre requisições";
    EXPECT_EQ(pool->isoladas(), 1);
    EXPECT_TRUE(pool->conexaoIsolada(isolada->getId()));

    // Another session never gets it.
    std::thread outra([&] {
        ContextoTeste::entrar("outra-sessao");
        auto d = pool->obter(false);
        EXPECT_NE(d.get(), isolada);
    });
    outra.join();

    {
        auto e = pool->obter(false);
        EXPECT_EQ(e.get(), isolada);
        pool->liberar(e.get(), true);
        EXPECT_EQ(pool->isoladas(), 0);
        EXPECT_EQ(isolada->getStatus(), TStatusObjeto::soOcupado) << "o empréstimo ainda está em uso";
    }
    EXPECT_EQ(isolada->getStatus(), TStatusObjeto::soLivre);
    EXPECT_NE(debugLog().find("liberar( connID = " + isolada->getId() + " ) - Isolamento desfeito"), std::string::npos);
}

TEST_F(PoolDb, EmprestimoQueTerminaEmTransacaoAbertaReverteALiberaAConexao)
{
    pool->iniciarPool();
    admin->Execute("create table " + esquema + ".t (id int)");
    TADOConnection* usada = nullptr;
    {
        auto c = pool->obter(false);
        usada = c.get();
        c->BeginTrans();
        c->Execute("insert into t values (1)");
    }
    EXPECT_EQ(usada->getStatus(), TStatusObjeto::soLivre);
    EXPECT_FALSE(usada->InTransaction());
    EXPECT_STREQ(admin->executar("select count(*) from " + esquema + ".t").valor(0, 0), "0");
}

TEST_F(PoolDb, IsolamentoDesfeitoComTransacaoAbertaReverteELiberaAConexao)
{
    pool->iniciarPool();
    admin->Execute("create table " + esquema + ".t (id int)");
    // The session gives its connection back by naming it, or by naming any other connection: the binding ends either
    // way, and the bound connection must not stay busy with its transaction open.
    for (const bool pelaPropria : {true, false})
    {
        TADOConnection* isolada = nullptr;
        {
            auto c = pool->obter(true);
            isolada = c.get();
            c->BeginTrans();
            c->Execute("insert into t values (1)");
        }
        EXPECT_TRUE(isolada->InTransaction()) << "a transação da sessão atravessa requisições";
        if (pelaPropria)
            pool->liberar(isolada, true);
        else
        {
            std::thread outra([&] {
                ContextoTeste::entrar("outra-sessao");
                auto d = pool->obter(false);
                ContextoTeste::entrar("cookie-secreto-de-teste-0001");
                pool->liberar(d.get(), true);
            });
            outra.join();
        }
        EXPECT_EQ(pool->isoladas(), 0);
        EXPECT_EQ(isolada->getStatus(), TStatusObjeto::soLivre) << pelaPropria;
        EXPECT_FALSE(isolada->InTransaction());
        EXPECT_STREQ(admin->executar("select count(*) from " + esquema + ".t").valor(0, 0), "0");
    }
}

TEST_F(PoolDb, LiberarUmaConexaoQueNaoEDoPoolSoAMarcaLivre)
{
    pool->iniciarPool();
    TADOConnection temporaria;
    temporaria.setStatus(TStatusObjeto::soOcupado, "");
    const std::string antes = debugLog();
    pool->liberar(&temporaria, false);
    EXPECT_EQ(temporaria.getStatus(), TStatusObjeto::soLivre);
    EXPECT_EQ(debugLog(), antes) << "nada vai para o log";
}

TEST_F(PoolDb, SemSessaoDoNavegadorNaoHaConexao)
{
    pool->iniciarPool();
    ContextoTeste::entrar("");
    try
    {
        pool->obter(false);
        FAIL();
    }
    catch (const EPoolConexao& e)
    {
        EXPECT_EQ(std::string(e.what()).rfind("Nenhuma conexão disponível neste momento. Detalhes: ", 0), 0u);
    }
    EXPECT_NE(debugLog().find("UserID: Sem informação ainda | obter( false ) (Início)"), std::string::npos);
}

TEST_F(PoolDb, LimpezaFechaOciosasAcimaDoMinimoELiberaSessoesEncerradas)
{
    pool->iniciarPool();
    admin->Execute("create table " + esquema + ".t (id int)");
    // A gone session left a bound connection in the middle of a transaction.
    std::string daSessaoEncerrada;
    std::thread([&] {
        ContextoTeste::entrar("sessao-encerrada");
        auto c = pool->obter(true);
        daSessaoEncerrada = c->getId();
        c->BeginTrans();
        c->Execute("insert into t values (1)");
    }).join();
    EXPECT_EQ(pool->isoladas(), 1);
    contexto.encerrar("sessao-encerrada");

    // Eight connections, four of them free and idle.
    std::vector<TConexaoLease> emUso = deOutrasSessoes(*pool, 7);
    EXPECT_EQ(pool->quantidade(), 8);
    std::vector<std::string> ociosas;
    for (int i = 0; i < 4; ++i)
    {
        ociosas.push_back(emUso.back()->getId());
        emUso.pop_back();
    }

    avancar(181);
    auto nova = pool->obter(false);
    EXPECT_EQ(pool->isoladas(), 0);
    EXPECT_STREQ(admin->executar("select count(*) from " + esquema + ".t").valor(0, 0), "0")
        << "a transação da sessão encerrada foi revertida";
    for (const auto& id : ociosas)
        EXPECT_FALSE(pool->conexaoPool(id)) << "ociosa há mais de 180 s";
    EXPECT_TRUE(pool->conexaoPool(daSessaoEncerrada)) << "acabou de ficar livre";
    EXPECT_EQ(nova.get()->getId(), daSessaoEncerrada) << "e é a que o pedido seguinte recebe";
    EXPECT_EQ(pool->quantidade(), 4) << "uma limpeza tira todas as ociosas, mesmo abaixo do mínimo";
    const std::string log = debugLog();
    EXPECT_NE(log.find("checarConexoesPool - Revertendo transação pendente da conexão ID " + daSessaoEncerrada),
              std::string::npos);

    // With exactly the minimum, nothing is removed.
    auto quinta = std::move(deOutrasSessoes(*pool, 1).front());
    EXPECT_EQ(pool->quantidade(), 5);
    quinta.liberar();
    emUso.clear();
    nova.liberar();
    avancar(200);
    auto outra = pool->obter(false);
    EXPECT_EQ(pool->quantidade(), 5);
}

TEST_F(PoolDb, SQLDevolveAConexaoMesmoQuandoFalha)
{
    pool->iniciarPool();
    admin->Execute("create table " + esquema + ".t (id int, nome varchar(10))");
    const int livres = pool->livres();
    SQL("insert into t values (1, 'a')");
    SQL("insert into t values (:id, :nome)", std::vector<Variant>{Variant(5), Variant("cinco"), Variant("ignorado")});
    SQL("update t set nome = :n", Variant("todos"));
    EXPECT_EQ(pool->livres(), livres);
    EXPECT_THROW(SQL("insert into tabela_inexistente values (1)"), EDatabaseError);
    EXPECT_EQ(pool->livres(), livres);
    EXPECT_STREQ(admin->executar("select string_agg(id || nome, ',' order by id) from " + esquema + ".t").valor(0, 0),
                 "1todos,5todos");
    EXPECT_EQ(varTypeToDataType(TVarType::varInt64), TFieldType::ftInteger);
    EXPECT_EQ(varTypeToDataType(TVarType::varDouble), TFieldType::ftCurrency);
    EXPECT_EQ(varTypeToDataType(TVarType::varString), TFieldType::ftString);
    EXPECT_EQ(varTypeToDataType(TVarType::varBoolean), TFieldType::ftUnknown);
}

TEST_F(PoolDb, DataHoraDoServidor)
{
    pool->iniciarPool();
    const TDateTime servidor = pool->getDataHora(false);
    TADOQuery q(admin.get());
    q.setSQL("select localtimestamp(0) as agora");
    q.Open();
    EXPECT_LT(std::abs(servidor - q.FieldByName("agora").AsDateTime()), 5.0 / SecsPerDay)
        << "o relógio do banco, no fuso do portal";
    EXPECT_EQ(pool->livres(), pool->quantidade());
}

// What only shows the date reads the server's clock once and then moves it on by this machine's steady clock.
TEST_F(PoolDb, HoraLidaDoServidorSoPerguntaUmaVezPorMinuto)
{
    pool->iniciarPool();
    std::atomic<int> leituras{0};
    setObservadorInstrucoesProcesso([&](const std::string& sql, int, const char* const*, bool) {
        if (sql.find("localtimestamp") != std::string::npos)
            ++leituras;
    });
    const TDateTime primeira = pool->getDataHoraLida();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const TDateTime segunda = pool->getDataHoraLida();
    setObservadorInstrucoesProcesso(nullptr);
    EXPECT_EQ(leituras, 1);
    EXPECT_GE(segunda - primeira, 0.04 / SecsPerDay) << "o tempo passado desde a leitura";
    EXPECT_LT(std::abs(segunda - pool->getDataHora(true)), 2.0 / SecsPerDay) << "o relógio do banco";
    EXPECT_EQ(pool->livres(), pool->quantidade());
}

// 16 threads take 500 leases each and ask the server who they are: a backend never serves two threads at once.
TEST_F(PoolDb, UmaConexaoPorThreadDeCadaVez)
{
    pool->iniciarPool();
    std::mutex trava;
    std::map<int, int> emUso; // backend pid -> thread
    std::atomic<int> conflitos{0}, falhas{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 16; ++t)
        threads.emplace_back([&, t] {
            ContextoTeste::entrar("sessao-" + std::to_string(t));
            for (int i = 0; i < 500; ++i)
            {
                try
                {
                    auto c = pool->obter(false);
                    const int p = pid(*c);
                    {
                        std::lock_guard g(trava);
                        if (!emUso.emplace(p, t).second)
                            ++conflitos;
                    }
                    if (pid(*c) != p)
                        ++conflitos;
                    std::lock_guard g(trava);
                    emUso.erase(p);
                }
                catch (const std::exception&)
                {
                    ++falhas;
                }
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(conflitos, 0);
    EXPECT_EQ(falhas, 0);
    EXPECT_LE(pool->quantidade(), 16);
}

// A lease that finds every connection busy waits for one to come back and takes it the moment it does, in the same
// try, instead of sleeping the try's whole second.
TEST_F(PoolDb, QuemEsperaRecebeAConexaoAssimQueElaVolta)
{
    pool->iniciarPool();
    std::vector<TConexaoLease> todas = deOutrasSessoes(*pool, pool->limite());
    TADOConnection* devolvida = todas.back().get();
    TADOConnection* recebida = nullptr;
    std::thread espera([&] {
        ContextoTeste::entrar("sessao-que-espera");
        recebida = pool->obter(false).get();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // lets the thread reach its wait
    todas.pop_back();
    espera.join();
    EXPECT_EQ(recebida, devolvida);
    const std::string log = debugLog();
    EXPECT_NE(
        log.find("getConexaoDisponivel - Disponibilizada conexão ID " + devolvida->getId() + " na tentativa nº 1"),
        std::string::npos);
    EXPECT_EQ(log.find("getConexaoDisponivel - Tentativa nº 1 sem sucesso"), std::string::npos);
}

// Opening a connection happens outside the pool's lock: a server that hangs while one lease connects does not hold
// up a lease that can be served from a returning connection. The pool cannot be replaced while a lease is out or a
// hand-out is under way, as their return would reach a pool that is gone.
TEST_F(PoolDb, ConexaoLentaDeAbrirNaoParaOsOutrosEmprestimosNemDeixaTrocarOPool)
{
    pool->iniciarPool();
    std::vector<TConexaoLease> todas = deOutrasSessoes(*pool, pool->minimo());

    ServidorMudo mudo;
    ASSERT_NE(mudo.porta(), 0);
    TParametrosConexao p = parametros();
    p.servidor = "127.0.0.1";
    p.porta = std::to_string(mudo.porta());
    escreverIni(p);
    std::atomic<bool> abrindo{true};
    std::string falhaDaLenta;
    std::thread lenta([&] {
        ContextoTeste::entrar("sessao-lenta");
        try
        {
            pool->obter(false);
        }
        catch (const EPoolConexao& e)
        {
            falhaDaLenta = e.what();
        }
        abrindo = false;
    });
    ASSERT_TRUE(mudo.aceitar());

    todas.pop_back();
    {
        auto c = pool->obter(false);
        EXPECT_TRUE(c);
        EXPECT_TRUE(abrindo) << "o empréstimo não esperou a conexão que ainda está abrindo";
        try
        {
            TPoolConexao::getInstancia(true);
            ADD_FAILURE() << "o pool foi trocado com empréstimos em uso";
        }
        catch (const EPoolConexao& e)
        {
            EXPECT_STREQ(e.what(), "O pool de conexões não pode ser substituído enquanto houver conexões emprestadas "
                                   "(6 em uso).");
        }
        EXPECT_EQ(&TPoolConexao::getInstancia(), pool);
    }
    mudo.fechar();
    lenta.join();
    EXPECT_EQ(falhaDaLenta.rfind("Nenhuma conexão disponível neste momento. Detalhes: ", 0), 0u) << falhaDaLenta;
    EXPECT_EQ(pool->quantidade(), pool->minimo()) << "a conexão que falhou não entrou no pool";

    todas.clear();
    EXPECT_NO_THROW(pool = &TPoolConexao::getInstancia(true));
}

// A request never waits for a pooled connection while it holds one: with every other connection lent, the thread that
// holds one is lent it again for its nested reads, at once; the connection goes back when its last lease ends, in
// whatever order they end. Where the thread's session has its bound connection busy on another thread, the answer is
// an error at once, not a wait.
TEST_F(PoolDb, QuemJaSeguraUmaConexaoRecebeAMesmaSemEsperar)
{
    pool->iniciarPool();
    auto minha = pool->obter(false);
    std::vector<TConexaoLease> outras = deOutrasSessoes(*pool, pool->limite() - 1);
    ASSERT_TRUE(std::all_of(outras.begin(), outras.end(), [](const TConexaoLease& l) { return bool(l); }));
    ASSERT_EQ(pool->livres(), 0);

    auto de_novo = pool->obter(false);
    EXPECT_EQ(de_novo.get(), minha.get());
    TExADOQuery aninhada; // a query that borrows from the pool for its open, as the pages' queries do
    aninhada.setSQL("select pg_backend_pid() as pid");
    aninhada.Open();
    EXPECT_EQ(aninhada.FieldByName("pid").AsInteger(), pid(*minha));
    minha.liberar();
    EXPECT_EQ(de_novo->getStatus(), TStatusObjeto::soOcupado) << "a lease of the thread is still out";
    TADOConnection* conexao = de_novo.get();
    de_novo.liberar();
    EXPECT_EQ(conexao->getStatus(), TStatusObjeto::soLivre);
    EXPECT_EQ(debugLog().find("sem sucesso"), std::string::npos) << "no hand-out waited";

    // Another thread of the same session holds the session's bound connection.
    outras.pop_back();
    auto semVinculo = pool->obter(false);
    Segurando outraRequisicao([this] {
        ContextoTeste::entrar("cookie-secreto-de-teste-0001");
        return pool->obter(true);
    });
    try
    {
        pool->obter(false);
        ADD_FAILURE() << "a thread holding a connection was made to wait for the session's";
    }
    catch (const EPoolConexao& e)
    {
        EXPECT_STREQ(e.what(), "Nenhuma conexão disponível neste momento. Detalhes: A conexão desta sessão está em "
                               "uso por outra requisição");
    }
    outraRequisicao.soltar();
    EXPECT_EQ(debugLog().find("sem sucesso"), std::string::npos);
    semVinculo.liberar();
    auto daSessao = pool->obter(false);
    EXPECT_TRUE(pool->conexaoIsolada(daSessao->getId())) << "once free, the session's own connection is lent";
    pool->liberar(daSessao.get(), true);
}

// A lease may end on another thread than the one it was lent to. Afterwards each of the two threads is still lent its
// own connection again for its nested leases: ending another thread's lease does not make a thread forget its own.
TEST_F(PoolDb, LeaseQueTerminaEmOutraThreadNaoConfundeAsThreads)
{
    pool->iniciarPool();
    auto daPrincipal = pool->obter(false);
    TADOConnection* aninhadaNaOutra = nullptr;
    TADOConnection* primeiraNaOutra = nullptr;
    std::thread([&, lease = std::move(daPrincipal)]() mutable {
        ContextoTeste::entrar("outra-thread-que-devolve");
        lease.liberar();
        auto primeira = pool->obter(false);
        auto aninhada = pool->obter(false);
        primeiraNaOutra = primeira.get();
        aninhadaNaOutra = aninhada.get();
    }).join();
    EXPECT_EQ(aninhadaNaOutra, primeiraNaOutra);

    auto primeira = pool->obter(false);
    auto aninhada = pool->obter(false);
    EXPECT_EQ(aninhada.get(), primeira.get());
    EXPECT_EQ(pool->livres(), pool->quantidade() - 1);
}

// A start-up step holds the start-up lock and may wait for a connection under it (the database's kind is read
// through the pool): a request that holds a lease and runs a statement meanwhile gets the pool and its connection
// without waiting for that lock.
TEST_F(PoolDb, QuemSeguraUmaConexaoNaoEsperaOBloqueioDaPartida)
{
    pool->iniciarPool();
    auto minha = pool->obter(false);
    Segurando partida([] { return std::unique_lock(wCriticalSection()); });
    TExADOQuery q; // its open asks for the process's pool
    q.setSQL("select pg_backend_pid() as pid");
    q.Open();
    EXPECT_EQ(q.FieldByName("pid").AsInteger(), pid(*minha));
    EXPECT_EQ(&TPoolConexao::getInstancia(), pool);
}
