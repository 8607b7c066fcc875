#pragma once
// Statements the data layer ran, kept to be run again on a plain libpq connection as a careful hand-written program
// would run them: each text prepared once per connection and executed with its values, and the statements the data
// layer sent together in one round trip sent together again in one pipeline. What is left between the data layer's
// time and the replay's is the data layer's own cost.
#include <cstddef>
#include <libpq-fe.h>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

// A statement as libpq gets it: "$k" markers and the values as text (null where `nulos` says so); `comAnterior` when
// it went to the server in the same round trip as the statement before it.
struct TInstrucaoRaw
{
    std::string sql;
    std::vector<std::string> valores;
    std::vector<bool> nulos;
    bool comAnterior = false;
};

// A statement as the connection's observer sees it.
inline TInstrucaoRaw instrucaoObservada(const std::string& sql, int n, const char* const* valores, bool comAnterior)
{
    TInstrucaoRaw i{sql, {}, {}, comAnterior};
    for (int k = 0; k < n; ++k)
    {
        i.nulos.push_back(valores[k] == nullptr);
        i.valores.emplace_back(valores[k] ? valores[k] : "");
    }
    return i;
}

// A plain connection and the statements prepared on it, by text. The connection is the caller's.
class TReproducaoRaw
{
public:
    explicit TReproducaoRaw(PGconn* conn) : fConn(conn) {}
    PGconn* conexao() const { return fConn; }

    // Runs the statements, reading every value of their rows; answers the bytes read. A refused statement raises
    // std::runtime_error with the server's message.
    size_t reproduzir(const std::vector<TInstrucaoRaw>& instrucoes)
    {
        size_t lido = 0;
        for (size_t inicio = 0; inicio < instrucoes.size();)
        {
            size_t fim = inicio + 1;
            while (fim < instrucoes.size() && instrucoes[fim].comAnterior)
                ++fim;
            lido += fim - inicio == 1 ? sozinha(instrucoes[inicio]) : juntas(instrucoes, inicio, fim);
            inicio = fim;
        }
        return lido;
    }

private:
    struct TValores
    {
        std::vector<const char*> ponteiros;
        explicit TValores(const TInstrucaoRaw& i)
        {
            for (size_t k = 0; k < i.valores.size(); ++k)
                ponteiros.push_back(k < i.nulos.size() && i.nulos[k] ? nullptr : i.valores[k].c_str());
        }
        int n() const { return static_cast<int>(ponteiros.size()); }
    };

    const std::string& preparada(const TInstrucaoRaw& i)
    {
        auto it = fPreparadas.find(i.sql);
        if (it != fPreparadas.end())
            return it->second;
        const std::string nome = "qx_raw_" + std::to_string(fPreparadas.size());
        PGresult* r = PQprepare(fConn, nome.c_str(), i.sql.c_str(), static_cast<int>(i.valores.size()), nullptr);
        verificar(r, i.sql);
        PQclear(r);
        return fPreparadas.emplace(i.sql, nome).first->second;
    }

    static void verificar(PGresult* r, const std::string& sql)
    {
        const auto st = PQresultStatus(r);
        if (st == PGRES_TUPLES_OK || st == PGRES_COMMAND_OK)
            return;
        const std::string erro = r ? PQresultErrorMessage(r) : "sem resposta";
        PQclear(r);
        throw std::runtime_error("instrução recusada na reprodução: " + erro + sql);
    }

    static size_t ler(PGresult* r)
    {
        size_t lido = 0;
        for (int l = 0; l < PQntuples(r); ++l)
            for (int c = 0; c < PQnfields(r); ++c)
                lido += std::string(PQgetvalue(r, l, c), static_cast<size_t>(PQgetlength(r, l, c))).size();
        PQclear(r);
        return lido;
    }

    size_t sozinha(const TInstrucaoRaw& i)
    {
        const std::string& nome = preparada(i);
        const TValores v(i);
        PGresult* r = PQexecPrepared(fConn, nome.c_str(), v.n(), v.ponteiros.data(), nullptr, nullptr, 0);
        verificar(r, i.sql);
        return ler(r);
    }

    // The statements [inicio, fim) in one pipeline, answered in order after one sync.
    size_t juntas(const std::vector<TInstrucaoRaw>& instrucoes, size_t inicio, size_t fim)
    {
        std::vector<const std::string*> nomes;
        for (size_t k = inicio; k < fim; ++k)
            nomes.push_back(&preparada(instrucoes[k]));
        if (!PQenterPipelineMode(fConn))
            throw std::runtime_error(std::string("pipeline recusado: ") + PQerrorMessage(fConn));
        for (size_t k = inicio; k < fim; ++k)
        {
            const TValores v(instrucoes[k]);
            if (!PQsendQueryPrepared(fConn, nomes[k - inicio]->c_str(), v.n(), v.ponteiros.data(), nullptr, nullptr, 0))
                throw std::runtime_error(std::string("envio recusado: ") + PQerrorMessage(fConn));
        }
        if (!PQpipelineSync(fConn))
            throw std::runtime_error(std::string("envio recusado: ") + PQerrorMessage(fConn));
        size_t lido = 0;
        for (size_t k = inicio; k < fim; ++k)
        {
            PGresult* r = PQgetResult(fConn);
            verificar(r, instrucoes[k].sql);
            lido += ler(r);
            PQclear(PQgetResult(fConn)); // the null that ends each statement's answers
        }
        PQclear(PQgetResult(fConn)); // the sync
        PQexitPipelineMode(fConn);
        return lido;
    }

    PGconn* fConn;
    std::map<std::string, std::string> fPreparadas;
};
