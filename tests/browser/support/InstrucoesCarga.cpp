// What the load bench needs to set a page event's time beside that of its statements alone. With QX_TESTE_INSTRUCOES
// set, every statement of the process's connections passes an observer that keeps them while recording is on:
//   /teste/instrucoes/gravar              starts recording;
//   /teste/instrucoes/parar?nome=N        stops it, keeps what it saw under the name and answers {"instrucoes": n,
//                                         "viagens": round trips};
//   /teste/instrucoes/listar?nome=N       the texts kept under the name, one a line ("  + " for one sent with the
//                                         one before it);
//   /teste/instrucoes/reproduzir?nome=N   runs the statements kept under the name once on a plain libpq connection
//                                         of its own, their rows fetched and nothing else done, and answers
//                                         {"instrucoes": n, "ms": time}. Each text is prepared once per replay
//                                         connection, as the data layer's connections hold the statements they run
//                                         often, and the statements the data layer sent together in one round trip
//                                         go together in one pipeline: the replay is the statements at their
//                                         fastest, as a careful hand-written libpq program would run them.
// The bench records one event with nothing else in flight, so that what is kept is that event's.
#include "IWApplication.h"
#include "IWServer.h"
#include "ObservadorProcesso.h"
#include "ReproducaoRaw.h"
#include "uPoolConexao.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <libpq-fe.h>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

std::mutex gTrava;
bool gGravando = false;
std::vector<TInstrucaoRaw> gInstrucoes;
std::map<std::string, std::vector<TInstrucaoRaw>> gGuardadas;
// A replay connection, with the statements prepared on it.
struct TConexaoReproducao
{
    explicit TConexaoReproducao(PGconn* c) : reproducao(c) {}
    TReproducaoRaw reproducao;
};
// Replay connections not in use; one per request in flight at most.
std::vector<std::unique_ptr<TConexaoReproducao>> gLivres;
std::atomic<size_t> gLido{0}; // what the replays read, so that reading it is not left out

void observar(const std::string& sql, int n, const char* const* valores, bool comAnterior)
{
    std::lock_guard trava(gTrava);
    if (gGravando)
        gInstrucoes.push_back(instrucaoObservada(sql, n, valores, comAnterior));
}

// A connection to the pool's database with the session settings the data layer applies (the PG* variables give what
// the pool's host and port leave out).
std::unique_ptr<TConexaoReproducao> conectar()
{
    {
        std::lock_guard trava(gTrava);
        if (!gLivres.empty())
        {
            auto c = std::move(gLivres.back());
            gLivres.pop_back();
            return c;
        }
    }
    const auto [servidor, porta] = wPoolConexao().getServidor();
    const char* chaves[] = {"host", "port", nullptr};
    const char* valores[] = {servidor.empty() ? nullptr : servidor.c_str(), porta.empty() ? nullptr : porta.c_str(),
                             nullptr};
    PGconn* c = PQconnectdbParams(chaves, valores, 1);
    if (PQstatus(c) != CONNECTION_OK)
    {
        const std::string erro = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("conexão de reprodução recusada: " + erro);
    }
    const std::string esquema = wPoolConexao().getEsquema();
    const std::string ajuste =
        (esquema.empty() ? std::string() : "SET search_path TO " + QuotedIdent(esquema) + ", public, oracle; ") +
        "SET TimeZone TO 'America/Sao_Paulo'; SET DateStyle TO ISO";
    PQclear(PQexec(c, ajuste.c_str()));
    return std::make_unique<TConexaoReproducao>(c);
}

// Runs the statements on the connection, reading every value of their rows; answers the milliseconds it took.
double reproduzir(TConexaoReproducao& c, const std::vector<TInstrucaoRaw>& instrucoes)
{
    const auto inicio = std::chrono::steady_clock::now();
    gLido += c.reproducao.reproduzir(instrucoes);
    const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - inicio;
    return ms.count();
}

} // namespace

void registrarInstrucoesCarga()
{
    if (!std::getenv("QX_TESTE_INSTRUCOES"))
        return;
    setObservadorInstrucoesProcesso(observar);
    TIWServer::RegisterContentHandler("/teste/instrucoes/", [](TIWApplication&, const TIWRequest& request,
                                                               TIWResponse& response) {
        response.contentType = "application/json";
        const std::string acao = request.path.substr(std::string("/teste/instrucoes/").size());
        const auto nome = request.query.find("nome");
        std::vector<TInstrucaoRaw> instrucoes;
        {
            std::lock_guard trava(gTrava);
            if (acao == "gravar")
            {
                gGravando = true;
                gInstrucoes.clear();
                response.body = "{}";
                return true;
            }
            if (nome == request.query.end())
                return false;
            if (acao == "parar")
            {
                gGravando = false;
                size_t viagens = 0;
                for (const TInstrucaoRaw& i : gInstrucoes)
                    viagens += i.comAnterior ? 0 : 1;
                response.body = "{\"instrucoes\":" + std::to_string(gInstrucoes.size()) +
                                ",\"viagens\":" + std::to_string(viagens) + "}";
                gGuardadas[nome->second] = std::move(gInstrucoes);
                gInstrucoes.clear();
                return true;
            }
            if (acao == "listar" && gGuardadas.contains(nome->second))
            {
                response.contentType = "text/plain; charset=utf-8";
                for (const TInstrucaoRaw& i : gGuardadas[nome->second])
                    response.body += (i.comAnterior ? "  + " : "") + i.sql + "\n";
                return true;
            }
            if (acao != "reproduzir" || !gGuardadas.contains(nome->second))
                return false;
            instrucoes = gGuardadas[nome->second];
        }
        auto c = conectar();
        const auto devolver = [&c] {
            std::lock_guard trava(gTrava);
            gLivres.push_back(std::move(c));
        };
        double ms = 0;
        try
        {
            ms = reproduzir(*c, instrucoes);
        }
        catch (...)
        {
            devolver();
            throw;
        }
        devolver();
        response.body = "{\"instrucoes\":" + std::to_string(instrucoes.size()) + ",\"ms\":" + std::to_string(ms) + "}";
        return true;
    });
}
