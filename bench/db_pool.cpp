// What a request pays for the data layer: a lease from the pool plus a one-row query, with 64 threads sharing 8
// connections, and fetching 10,000 rows into a data set. Each runs beside raw libpq doing the same work on the same
// server (for the leases: the same 8 connections behind a plain mutex and condition variable), and the ratio ours/raw
// is printed. Ours prepares each text on its third run on a connection; raw prepares it on each of its connections
// before the runs and executes it prepared, one round trip per query on both sides. Last, one thread alternates our
// one-row read with the raw one, the goal being 1.1 times raw at most. Needs the PG* variables of scripts/pg.
#include "CustomQuery.h"
#include "ExecutarBench.h"
#include "RelatorMediana.h"
#include "uContextoPortal.h"
#include "uPoolConexao.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <libpq-fe.h>
#include <map>
#include <mutex>
#include <sstream>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
std::string env(const char* n, const char* padrao = "")
{
    const char* v = std::getenv(n);
    return v ? v : padrao;
}

const std::string ESQUEMA = "bench_" + std::to_string(getpid());

// The calling thread's browser session: "bench" for the measured threads, one of its own for each reservation.
thread_local std::string gChaveSessao = "bench";
struct SessaoBench : IContextoPortal
{
    std::string getChaveSessao() override { return gChaveSessao; }
} gSessao;

constexpr int CONEXOES = 8;
constexpr int THREADS = 64;

PGconn* gRaw = nullptr;

// Raw libpq's pool: the connections on a stack, a thread takes one or waits for one to come back.
struct FilaRaw
{
    std::mutex trava;
    std::condition_variable devolvida;
    std::vector<PGconn*> livres;

    PGconn* pegar()
    {
        std::unique_lock t(trava);
        devolvida.wait(t, [&] { return !livres.empty(); });
        PGconn* c = livres.back();
        livres.pop_back();
        return c;
    }
    void devolver(PGconn* c)
    {
        {
            std::lock_guard t(trava);
            livres.push_back(c);
        }
        devolvida.notify_one();
    }
} gFilaRaw;

// The pool lends at most its limit of connections; leases held aside for the whole run leave it 8 to share.
std::vector<TConexaoLease> gReservadas;

constexpr const char* SQL_UMA_LINHA = "select id, nome, valor, data from t where id = $1";
constexpr const char* SQL_DEZ_MIL = "select id, nome, valor, data from t";

// Prepares the statement under its name on the plain connection; the program ends on a failure.
void prepararRaw(PGconn* c, const char* nome, const char* sql)
{
    PGresult* r = PQprepare(c, nome, sql, 0, nullptr);
    if (PQresultStatus(r) != PGRES_COMMAND_OK)
    {
        std::cerr << PQresultErrorMessage(r);
        std::exit(1);
    }
    PQclear(r);
}

PGconn* conectarRaw()
{
    const std::string conninfo = "host=" + env("PGHOST") + " port=" + env("PGPORT") + " user=" + env("PGUSER") +
                                 " dbname=" + env("PGDATABASE", "quorinax_test");
    PGconn* c = PQconnectdb(conninfo.c_str());
    if (PQstatus(c) != CONNECTION_OK)
    {
        std::cerr << "PostgreSQL de teste indisponível: " << PQerrorMessage(c);
        std::exit(1);
    }
    return c;
}

void preparar()
{
    gRaw = conectarRaw();
    PQclear(PQexec(gRaw, ("create schema " + ESQUEMA + "; set search_path to " + ESQUEMA +
                          "; create table t (id int primary key, nome varchar(40), valor numeric(12,2), "
                          "data timestamp(0)); insert into t select i, 'Pessoa ' || i, i * 1.25, "
                          "timestamp '2024-01-01' + i * interval '1 minute' from generate_series(1, 10000) i")
                             .c_str()));
    prepararRaw(gRaw, "dez_mil", SQL_DEZ_MIL);
    const auto pasta = std::filesystem::temp_directory_path() / ESQUEMA;
    std::filesystem::create_directories(pasta);
    std::ofstream(pasta / "WebConfig.ini")
        << "[" << env("PGDATABASE", "quorinax_test") << "]\nservidor=" << env("PGHOST") << "\nporta=" << env("PGPORT")
        << "\nusuario=" << env("PGUSER") << "\nschema=" << ESQUEMA << "\n";
    setConnectionFile(pasta / "WebConfig.ini");
    static TInstalacaoContextoPortal instalacao(gSessao);
    TPoolConexao& pool = TPoolConexao::getInstancia(true);
    pool.iniciarPool();
    // Each from a request of its own: a thread that holds a lease is lent that same connection again.
    for (int i = 0; i < pool.limite(); ++i)
        std::thread([&pool, i] {
            gChaveSessao = "reserva-" + std::to_string(i);
            gReservadas.push_back(pool.obter(false));
        }).join();
    gReservadas.resize(static_cast<size_t>(pool.limite() - CONEXOES));

    for (int i = 0; i < CONEXOES; ++i)
    {
        PGconn* c = conectarRaw();
        PQclear(PQexec(c, ("set search_path to " + ESQUEMA).c_str()));
        prepararRaw(c, "uma_linha", SQL_UMA_LINHA);
        gFilaRaw.livres.push_back(c);
    }
}

void limpar()
{
    gReservadas.clear();
    TPoolConexao::getInstancia(true);
    for (PGconn* c : gFilaRaw.livres)
        PQfinish(c);
    PQclear(PQexec(gRaw, ("drop schema " + ESQUEMA + " cascade").c_str()));
    PQfinish(gRaw);
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / ESQUEMA);
}

// One row by its key with a lease of its own: through the pool and a data set on our side, through the mutex and a
// statement prepared beforehand on the raw side.
void umaLinhaNossa(int id)
{
    auto lease = TPoolConexao::getInstancia().obter(false);
    TADOQuery q(lease.get());
    q.setSQL("select id, nome, valor, data from t where id = :id");
    q.ParamByName("id").setValue(Variant(id));
    q.Open();
    benchmark::DoNotOptimize(q.FieldByName("nome").AsString());
}

void umaLinhaRaw(int id)
{
    PGconn* c = gFilaRaw.pegar();
    const std::string v = std::to_string(id);
    const char* valores[] = {v.c_str()};
    PGresult* r = PQexecPrepared(c, "uma_linha", 1, valores, nullptr, nullptr, 0);
    std::string nome = PQgetvalue(r, 0, 1);
    benchmark::DoNotOptimize(nome);
    PQclear(r);
    gFilaRaw.devolver(c);
}

void BM_LeaseConsultaUmaLinha_Nosso(benchmark::State& state)
{
    int id = 1 + state.thread_index() * 97;
    for (auto _ : state)
    {
        umaLinhaNossa(id);
        id = id % 10000 + 1;
    }
}

// The same lease with the statement run on the connection itself, no data set: the pool's own share of the cost.
void BM_LeaseSemDataSet_Nosso(benchmark::State& state)
{
    int id = 1 + state.thread_index() * 97;
    for (auto _ : state)
    {
        auto lease = TPoolConexao::getInstancia().obter(false);
        const std::string v = std::to_string(id);
        const char* valores[] = {v.c_str()};
        const TPgResult r = lease->executar(SQL_UMA_LINHA, 1, valores);
        std::string nome = r.valor(0, 1);
        benchmark::DoNotOptimize(nome);
        id = id % 10000 + 1;
    }
}

void BM_LeaseConsultaUmaLinha_Raw(benchmark::State& state)
{
    int id = 1 + state.thread_index() * 97;
    for (auto _ : state)
    {
        umaLinhaRaw(id);
        id = id % 10000 + 1;
    }
}

void BM_DezMilLinhas_Nosso(benchmark::State& state)
{
    auto lease = TPoolConexao::getInstancia().obter(false);
    for (auto _ : state)
    {
        TADOQuery q(lease.get());
        q.setSQL(SQL_DEZ_MIL);
        q.Open();
        benchmark::DoNotOptimize(q.RecordCount());
    }
}

// The raw side keeps every value as the row set does: numbers parsed, text copied.
void BM_DezMilLinhas_Raw(benchmark::State& state)
{
    for (auto _ : state)
    {
        PGresult* r = PQexecPrepared(gRaw, "dez_mil", 0, nullptr, nullptr, nullptr, 0);
        struct Linha
        {
            long id;
            std::string nome;
            double valor;
            std::string data;
        };
        std::vector<Linha> linhas;
        const int n = PQntuples(r);
        linhas.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            linhas.push_back({std::strtol(PQgetvalue(r, i, 0), nullptr, 10), PQgetvalue(r, i, 1),
                              std::strtod(PQgetvalue(r, i, 2), nullptr), PQgetvalue(r, i, 3)});
        benchmark::DoNotOptimize(linhas.data());
        PQclear(r);
    }
}

// The server's answer dominates both sides and the machine is shared: the medians of five runs are compared. With
// many threads the wall-clock time per lease is what a request waits.
BENCHMARK(BM_LeaseConsultaUmaLinha_Nosso)->Threads(THREADS)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LeaseSemDataSet_Nosso)->Threads(THREADS)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LeaseConsultaUmaLinha_Raw)->Threads(THREADS)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DezMilLinhas_Nosso)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DezMilLinhas_Raw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The CPU time, in µs, of the calling thread.
double cpuDaThread()
{
    rusage uso{};
    getrusage(RUSAGE_THREAD, &uso);
    return static_cast<double>(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) * 1e6 +
           static_cast<double>(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec);
}

// The CPU time, in µs, of the database's server processes for this database (the pool's and raw's connections), from
// /proc: clock ticks, so only sums over many rounds are worth reading.
std::vector<int> gBackends;
double cpuDoBanco()
{
    static const double tick = 1e6 / static_cast<double>(sysconf(_SC_CLK_TCK));
    double total = 0;
    for (int pid : gBackends)
    {
        std::ifstream arquivo("/proc/" + std::to_string(pid) + "/stat");
        std::string linha;
        std::getline(arquivo, linha);
        // The fields after the command's name, which is in parentheses: utime and stime are the 12th and 13th.
        std::istringstream campos(linha.substr(linha.rfind(')') + 2));
        std::string campo;
        double utime = 0, stime = 0;
        for (int i = 1; i <= 13 && campos >> campo; ++i)
            if (i == 12)
                utime = std::stod(campo);
            else if (i == 13)
                stime = std::stod(campo);
        total += (utime + stime) * tick;
    }
    return total;
}

// One thread, one row: what a page's single read pays, lease included. Our side and the raw side alternate in rounds
// on the same server, so both meet the same machine; the medians of the rounds are compared, and beside them the CPU
// per read of this thread and of the database's processes, summed over the rounds, and the load average.
void umaLinhaUmaThread()
{
    constexpr int RODADAS = 21, POR_RODADA = 2000;
    int id = 1;
    struct TCpu
    {
        double cliente = 0, banco = 0;
    };
    const auto rodada = [&](auto&& consulta, TCpu& cpu) {
        const double cliente = cpuDaThread(), banco = cpuDoBanco();
        const auto inicio = std::chrono::steady_clock::now();
        for (int i = 0; i < POR_RODADA; ++i)
        {
            consulta(id);
            id = id % 10000 + 1;
        }
        const double tempo =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - inicio).count() / POR_RODADA;
        cpu.cliente += cpuDaThread() - cliente;
        cpu.banco += cpuDoBanco() - banco;
        return tempo;
    };
    TCpu aquecimento, cpuNosso, cpuRaw;
    rodada(umaLinhaNossa, aquecimento); // the statement is prepared from its third run on a connection
    rodada(umaLinhaRaw, aquecimento);
    {
        PGresult* r = PQexec(gRaw, "select pid from pg_stat_activity where datname = current_database() and pid <> "
                                   "pg_backend_pid()");
        for (int i = 0; i < PQntuples(r); ++i)
            gBackends.push_back(std::atoi(PQgetvalue(r, i, 0)));
        PQclear(r);
    }
    double carga[3] = {};
    getloadavg(carga, 3);
    std::vector<double> tNosso, tRaw;
    for (int r = 0; r < RODADAS; ++r)
    {
        tNosso.push_back(rodada(umaLinhaNossa, cpuNosso));
        tRaw.push_back(rodada(umaLinhaRaw, cpuRaw));
    }
    const double a = mediana(tNosso), b = mediana(tRaw);
    const double leituras = RODADAS * POR_RODADA;
    const double cn = cpuNosso.cliente / leituras, cr = cpuRaw.cliente / leituras;
    const double bn = cpuNosso.banco / leituras, br = cpuRaw.banco / leituras;
    std::cout << "uma linha, 1 thread, intercalado (" << RODADAS << " rodadas de " << POR_RODADA << "): nosso " << a
              << " µs, raw preparado " << b << " µs, razão " << a / b
              << " (meta até 1,1: " << (a / b <= 1.1 ? "atendida" : "não atendida") << ")\n"
              << "  CPU por leitura: cliente nosso " << cn << " µs, raw " << cr << " µs (razão " << cn / cr
              << "); banco nosso " << bn << " µs, raw " << br << " µs; cliente + banco: razão " << (cn + bn) / (cr + br)
              << "; carga média antes das rodadas " << carga[0] << " " << carga[1] << " " << carga[2] << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    return executarBenches(
        argc, argv, TOrdemBench::Seguida,
        [] {
            preparar();
            return true;
        },
        [](RelatorMediana& relator) {
            auto razao = [&](const std::string& nome, const std::string& nomeRaw) {
                if (const auto r = relator.razao(nome, nomeRaw))
                    std::cout << "razão nosso/raw " << nome << ": " << *r << "\n";
            };
            razao("LeaseConsultaUmaLinha", "LeaseConsultaUmaLinha");
            razao("LeaseSemDataSet", "LeaseConsultaUmaLinha");
            razao("DezMilLinhas", "DezMilLinhas");
            umaLinhaUmaThread();
            limpar();
        });
}
