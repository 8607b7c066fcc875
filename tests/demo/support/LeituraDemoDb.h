#pragma once
// The fixture of the tests that read the demo company as `db demo` loads it for 15/03/2024 into a test database,
// shared by the program's readers: a connection to it, and the first value of a query's first row ("-" for none or
// null).
#include "EsquemaLido.h"
#include "PgTeste.h"

class LeituraDemoDb : public PgTeste
{
protected:
    std::string esquemaCompartilhado() override { return esquemaLido(TEsquemaLido::Demo); }
    void SetUp() override
    {
        PgTeste::SetUp();
        conexao = conectar();
    }
    std::string um(const std::string& sql)
    {
        const TPgResult r = conexao->executar(sql);
        return r.linhas() && !r.nulo(0, 0) ? std::string(r.valor(0, 0)) : "-";
    }

    std::unique_ptr<TADOConnection> conexao;
};
