#pragma once
// Database tests run against the throwaway cluster that scripts/pg starts (the PG* variables). Each test works in a
// schema of its own, created before and dropped after, so tests run in parallel under ctest -j; a test that only
// reads may work in the schema its program shares instead, and one that needs the whole catalogue in a database of its
// own, a copy of the catalogue's template.
#include "ADOConnection.h"
#include "BancoCatalogo.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

inline std::string variavelAmbiente(const char* nome, const char* padrao = "")
{
    const char* v = std::getenv(nome);
    return v ? v : padrao;
}

inline TParametrosConexao parametrosPgTeste(const std::string& schema)
{
    TParametrosConexao p;
    p.servidor = variavelAmbiente("PGHOST");
    p.porta = variavelAmbiente("PGPORT");
    p.database = variavelAmbiente("PGDATABASE", "quorinax_test");
    p.usuario = variavelAmbiente("PGUSER", "postgres");
    p.esquema = schema;
    return p;
}

class PgTeste : public ::testing::Test
{
protected:
    // A test that only reads names the schema its program shares (EsquemaLido.h); it is neither created nor dropped
    // here.
    virtual std::string esquemaCompartilhado() { return ""; }
    // A test that commits rows into the whole catalogue, as `db init` leaves it, gets a database of its own
    // (BancoCatalogo.h), named as its schema; `admin` and parametros() name it.
    virtual bool comCatalogo() { return false; }

    void SetUp() override
    {
        if (variavelAmbiente("PGPORT").empty())
            GTEST_FAIL() << "PostgreSQL de teste não iniciado: eval \"$(scripts/pg start DIR)\" antes dos testes db";
        esquema = esquemaCompartilhado();
        if (!esquema.empty())
        {
            proprio = false;
            admin = conectar("");
            return;
        }
        static std::atomic<int> contador{0};
        esquema = "t_" + std::to_string(getpid()) + "_" + std::to_string(contador++);
        const bool catalogo = comCatalogo();
        if (catalogo)
            banco = criarBancoCatalogo(esquema);
        admin = conectar("");
        if (!catalogo)
            admin->Execute("drop schema if exists " + esquema + " cascade; create schema " + esquema);
    }

    void TearDown() override
    {
        if (!banco.empty())
        {
            admin.reset();
            removerBancoCatalogo(banco);
        }
        else if (admin && proprio)
            admin->Execute("drop schema if exists " + esquema + " cascade");
    }

    TParametrosConexao parametros(const std::string& schema) const
    {
        TParametrosConexao p = parametrosPgTeste(schema);
        if (!banco.empty())
            p.database = banco;
        return p;
    }
    TParametrosConexao parametros() const { return parametros(esquema); }

    std::unique_ptr<TADOConnection> conectar(const std::string& schema)
    {
        auto c = std::make_unique<TADOConnection>();
        c->setParametros(parametros(schema));
        c->Open();
        return c;
    }
    std::unique_ptr<TADOConnection> conectar() { return conectar(esquema); }

    std::string esquema;
    std::string banco; // the test's own database; empty: the one the cluster's variables name
    bool proprio = true;
    std::unique_ptr<TADOConnection> admin;
};
