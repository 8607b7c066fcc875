#pragma once
// The statements a build ran through the data layer, kept to be run again on libpq alone: the benches compare the
// data layer's time with that of its statements.
#include "ADOQuery.h"
#include "Formatacao.h"
#include "SqlParams.h"
#include "Variant.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <iostream>
#include <libpq-fe.h>
#include <string>
#include <vector>

// A statement as libpq gets it: "$k" markers and the values as text (null where `nulos` says so).
struct TInstrucaoRaw
{
    std::string sql;
    std::vector<std::string> valores;
    std::vector<bool> nulos;
};

// A statement opened through a query, its named parameters turned into markers and text.
inline TInstrucaoRaw instrucaoDaConsulta(TADOQuery& q)
{
    const TSqlComParametros p = ParseSQLParams(q.SQL());
    TInstrucaoRaw i{p.sql, std::vector<std::string>(static_cast<size_t>(p.quantidade)),
                    std::vector<bool>(static_cast<size_t>(p.quantidade), false)};
    for (size_t k = 0; k < p.nomes.size(); ++k)
    {
        const Variant& v = q.Parameters().ParamByName(p.nomes[k]).Value();
        const auto posicao = static_cast<size_t>(p.posicoes[k]);
        i.nulos[posicao] = v.isNull();
        i.valores[posicao] = v.isNull()                      ? std::string()
                             : v.tipo() == TVarType::varDate ? FormatDateTime("yyyy-mm-dd hh:nn:ss", v.asDateTime())
                                                             : v.asString();
    }
    return i;
}

// A statement as the connection's observer sees it.
inline TInstrucaoRaw instrucaoObservada(const std::string& sql, int n, const char* const* valores)
{
    TInstrucaoRaw i{sql, {}, {}};
    for (int k = 0; k < n; ++k)
    {
        i.nulos.push_back(valores[k] == nullptr);
        i.valores.emplace_back(valores[k] ? valores[k] : "");
    }
    return i;
}

// Runs the statements on libpq, reading every value of their rows; a failing statement stops the program.
inline void reproduzirRaw(PGconn* raw, const std::vector<TInstrucaoRaw>& instrucoes)
{
    for (const auto& i : instrucoes)
    {
        std::vector<const char*> valores;
        for (size_t k = 0; k < i.valores.size(); ++k)
            valores.push_back(k < i.nulos.size() && i.nulos[k] ? nullptr : i.valores[k].c_str());
        PGresult* r = PQexecParams(raw, i.sql.c_str(), static_cast<int>(valores.size()), nullptr, valores.data(),
                                   nullptr, nullptr, 0);
        const auto st = PQresultStatus(r);
        if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK)
        {
            std::cerr << PQresultErrorMessage(r);
            std::exit(1);
        }
        size_t tamanho = 0;
        for (int l = 0; l < PQntuples(r); ++l)
            for (int c = 0; c < PQnfields(r); ++c)
                tamanho += std::string(PQgetvalue(r, l, c)).size();
        benchmark::DoNotOptimize(tamanho);
        PQclear(r);
    }
}
