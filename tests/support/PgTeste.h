#pragma once
// Database tests run against the throwaway cluster that scripts/pg starts (the PG* variables). Each test works in a
// schema of its own, created before and dropped after, so tests run in parallel under ctest -j.
#include "ADOConnection.h"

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

class PgTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (variavelAmbiente("PGPORT").empty())
            GTEST_FAIL() << "PostgreSQL de teste não iniciado: eval \"$(scripts/pg start DIR)\" antes dos testes db";
        static std::atomic<int> contador{0};
        esquema = "t_" + std::to_string(getpid()) + "_" + std::to_string(contador++);
        admin = conectar("");
        admin->Execute("drop schema if exists " + esquema + " cascade; create schema " + esquema);
    }

    void TearDown() override
    {
        if (admin)
            admin->Execute("drop schema if exists " + esquema + " cascade");
    }

    TParametrosConexao parametros(const std::string& schema) const
    {
        TParametrosConexao p;
        p.servidor = variavelAmbiente("PGHOST");
        p.porta = variavelAmbiente("PGPORT");
        p.database = variavelAmbiente("PGDATABASE", "quorinax_test");
        p.usuario = variavelAmbiente("PGUSER", "postgres");
        p.esquema = schema;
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
    std::unique_ptr<TADOConnection> admin;
};
