#pragma once
// What the database benches share: the PG* variables of scripts/pg, the connection parameters of a schema, the plain
// libpq connection on which the same work runs as bare statements, and the recording and replay of a data-layer
// connection's statements on it.
#include "ADOConnection.h"
#include "ExecutarBench.h"
#include "ObservadorProcesso.h"
#include "ReproducaoRaw.h"
#include "Texto.h"
#include "uConnection.h"
#include "uEncrypt.h"
#include "uEstruturaRH.h"
#include "uSchemaBanco.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <libpq-fe.h>
#include <memory>
#include <sstream>
#include <string>

inline std::string envBench(const char* n, const char* padrao = "")
{
    const char* v = std::getenv(n);
    return v ? v : padrao;
}

inline TParametrosConexao parametrosBench(const std::string& esquema)
{
    TParametrosConexao p;
    p.servidor = envBench("PGHOST");
    p.porta = envBench("PGPORT");
    p.database = envBench("PGDATABASE", "quorinax_test");
    p.usuario = envBench("PGUSER", "postgres");
    p.senha = envBench("PGPASSWORD");
    p.esquema = esquema;
    return p;
}

// A plain connection with the data layer's search path (the schema, public, then the compatibility functions); the
// program ends when the server is not there.
inline PGconn* conectarRaw(const std::string& esquema)
{
    const std::string conninfo = "host=" + envBench("PGHOST") + " port=" + envBench("PGPORT") +
                                 " user=" + envBench("PGUSER", "postgres") +
                                 " dbname=" + envBench("PGDATABASE", "quorinax_test");
    PGconn* raw = PQconnectdb(conninfo.c_str());
    if (PQstatus(raw) != CONNECTION_OK)
    {
        std::cerr << "PostgreSQL de teste indisponível: " << PQerrorMessage(raw);
        std::exit(1);
    }
    PQclear(PQexec(raw, ("set search_path to " + esquema + ", public, oracle").c_str()));
    return raw;
}

// A statement on the plain connection; the program ends on a failure.
inline void executarRaw(PGconn* raw, const std::string& sql)
{
    PGresult* r = PQexec(raw, sql.c_str());
    if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK)
    {
        std::cerr << PQresultErrorMessage(r);
        std::exit(1);
    }
    PQclear(r);
}

// The statements the process's connections run during `trabalho`, with the round trips they share. One run goes
// unrecorded first: what the process reads once is not part of every run.
inline std::vector<TInstrucaoRaw> gravarInstrucoes(const std::function<void()>& trabalho)
{
    trabalho();
    std::vector<TInstrucaoRaw> instrucoes;
    setObservadorInstrucoesProcesso([&](const std::string& sql, int n, const char* const* valores, bool comAnterior) {
        instrucoes.push_back(instrucaoObservada(sql, n, valores, comAnterior));
    });
    trabalho();
    setObservadorInstrucoesProcesso(nullptr);
    return instrucoes;
}

// The run of a bench whose raw side replays what its own side ran: the data loaded, `trabalho`'s statements recorded
// into `instrucoes`, the benchmarks, the figures printed by `relatar`, the data removed.
template <class Relator = RelatorMediana>
int executarReplay(int argc, char** argv, TOrdemBench ordem, void (*preparar)(), std::vector<TInstrucaoRaw>& instrucoes,
                   void (*trabalho)(), const std::function<void(std::type_identity_t<Relator>&)>& relatar,
                   void (*limpar)())
{
    return executarBenches<Relator>(
        argc, argv, ordem,
        [&] {
            preparar();
            instrucoes = gravarInstrucoes(trabalho);
            return true;
        },
        [&](Relator& relator) {
            relatar(relator);
            limpar();
        });
}

// Replays the statements (prepared once on the connection, the same round trips); the program ends on a failure.
inline void reproduzirBench(TReproducaoRaw& raw, const std::vector<TInstrucaoRaw>& instrucoes)
{
    try
    {
        benchmark::DoNotOptimize(raw.reproduzir(instrucoes));
    }
    catch (const std::exception& e)
    {
        std::cerr << e.what() << "\n";
        std::exit(1);
    }
}

// The same in a transaction that is rolled back, for work that writes: each run starts from the same rows.
inline void reproduzirDesfeito(TReproducaoRaw& raw, const std::vector<TInstrucaoRaw>& instrucoes)
{
    executarRaw(raw.conexao(), "begin");
    reproduzirBench(raw, instrucoes);
    executarRaw(raw.conexao(), "rollback");
}

// Drops the bench's schema and closes the plain connection.
inline void encerrarRaw(PGconn* raw, const std::string& esquema)
{
    PQclear(PQexec(raw, "set client_min_messages = warning"));
    PQclear(PQexec(raw, ("drop schema " + esquema + " cascade").c_str()));
    PQfinish(raw);
}

// Builds the whole catalogue in a schema of the bench's own, puts the catalogue in the process for the query builder,
// and answers a connection on the schema.
inline std::unique_ptr<TADOConnection> montarEsquemaBench(const std::string& esquema)
{
    TADOConnection admin;
    admin.setParametros(parametrosBench(""));
    admin.Open();
    std::ostringstream saida;
    montarSchemaBanco(admin, esquema, true, saida);
    dbStruct = std::make_unique<TEstruturaRH>();
    auto conexao = std::make_unique<TADOConnection>();
    conexao->setParametros(parametrosBench(esquema));
    conexao->Open();
    return conexao;
}

// Gathers the planner statistics of every table of the connection's schema once its data is loaded. A live database
// has them; without them the first seconds measure plans chosen blind, until autovacuum happens to analyse the new
// tables in the middle of a run.
inline void analisarEsquema(TADOConnection& conexao)
{
    conexao.Execute("do $$ declare t text; begin for t in select tablename from pg_tables where schemaname = "
                    "current_schema() loop execute format('analyze %I', t); end loop; end $$");
}

// The connection file of the bench's schema, in a folder of the schema's name under the temporary directory, as the
// process's connection file: the pool starts from it as the portal's does.
inline void arquivoConexaoBench(const std::string& esquema)
{
    const TParametrosConexao p = parametrosBench(esquema);
    const auto pasta = std::filesystem::temp_directory_path() / esquema;
    std::filesystem::create_directories(pasta);
    std::ofstream(pasta / "WebConfig.ini")
        << "[" << p.database << "]\nservidor=" << p.servidor << "\nporta=" << p.porta << "\nusuario=" << p.usuario
        << "\nschema=" << esquema << "\nsenha=" << AnsiParaUtf8(Criptografar(Utf8ParaAnsi(p.senha), getChaveCripto()))
        << "\n";
    setConnectionFile(pasta / "WebConfig.ini");
}
