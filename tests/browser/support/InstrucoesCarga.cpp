// What the load bench needs to set a page event's time beside that of its statements alone. With QX_TESTE_INSTRUCOES
// set, every statement of the process's connections passes an observer that keeps them while recording is on:
//   /teste/instrucoes/gravar              starts recording;
//   /teste/instrucoes/parar?nome=N        stops it, keeps what it saw under the name and answers {"instrucoes": n};
//   /teste/instrucoes/reproduzir?nome=N   runs the statements kept under the name once on a plain libpq connection
//                                         of its own, their rows fetched and nothing else done, and answers
//                                         {"instrucoes": n, "ms": time}. Each text is prepared once per replay
//                                         connection, as the data layer's connections hold the statements they run
//                                         often: the replay is the statements at their fastest.
// The bench records one event with nothing else in flight, so that what is kept is that event's.
#include "IWApplication.h"
#include "IWServer.h"
#include "ObservadorProcesso.h"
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

struct TInstrucao
{
    std::string sql;
    std::vector<std::string> valores;
    std::vector<bool> nulos;
};

std::mutex gTrava;
bool gGravando = false;
std::vector<TInstrucao> gInstrucoes;
std::map<std::string, std::vector<TInstrucao>> gGuardadas;
// A replay connection and the statements prepared on it, by text.
struct TConexaoReproducao
{
    PGconn* conn = nullptr;
    std::map<std::string, std::string> preparadas;
};
// Replay connections not in use; one per request in flight at most.
std::vector<std::unique_ptr<TConexaoReproducao>> gLivres;
std::atomic<size_t> gLido{0}; // what the replays read, so that reading it is not left out

void observar(const std::string& sql, int n, const char* const* valores)
{
    std::lock_guard trava(gTrava);
    if (!gGravando)
        return;
    TInstrucao i{sql, {}, {}};
    for (int k = 0; k < n; ++k)
    {
        i.nulos.push_back(valores[k] == nullptr);
        i.valores.emplace_back(valores[k] ? valores[k] : "");
    }
    gInstrucoes.push_back(std::move(i));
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
    auto conexao = std::make_unique<TConexaoReproducao>();
    conexao->conn = c;
    return conexao;
}

// Runs the statements on the connection, reading every value of their rows; answers the milliseconds it took.
double reproduzir(TConexaoReproducao& c, const std::vector<TInstrucao>& instrucoes)
{
    const auto inicio = std::chrono::steady_clock::now();
    size_t tamanho = 0;
    for (const TInstrucao& i : instrucoes)
    {
        std::vector<const char*> valores;
        for (size_t k = 0; k < i.valores.size(); ++k)
            valores.push_back(i.nulos[k] ? nullptr : i.valores[k].c_str());
        auto preparada = c.preparadas.find(i.sql);
        if (preparada == c.preparadas.end())
        {
            const std::string nome = "qx_reproducao_" + std::to_string(c.preparadas.size());
            PGresult* p = PQprepare(c.conn, nome.c_str(), i.sql.c_str(), static_cast<int>(valores.size()), nullptr);
            const bool ok = PQresultStatus(p) == PGRES_COMMAND_OK;
            const std::string erro = ok ? std::string() : PQresultErrorMessage(p);
            PQclear(p);
            if (!ok)
                throw std::runtime_error("instrução recusada na reprodução: " + erro + i.sql);
            preparada = c.preparadas.emplace(i.sql, nome).first;
        }
        PGresult* r = PQexecPrepared(c.conn, preparada->second.c_str(), static_cast<int>(valores.size()),
                                     valores.data(), nullptr, nullptr, 0);
        const auto st = PQresultStatus(r);
        if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK)
        {
            const std::string erro = PQresultErrorMessage(r);
            PQclear(r);
            throw std::runtime_error("instrução recusada na reprodução: " + erro + i.sql);
        }
        for (int l = 0; l < PQntuples(r); ++l)
            for (int col = 0; col < PQnfields(r); ++col)
                tamanho += std::string(PQgetvalue(r, l, col)).size();
        PQclear(r);
    }
    gLido += tamanho;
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
        std::vector<TInstrucao> instrucoes;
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
                response.body = "{\"instrucoes\":" + std::to_string(gInstrucoes.size()) + "}";
                gGuardadas[nome->second] = std::move(gInstrucoes);
                gInstrucoes.clear();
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
