#include "ADOQuery.h"
#include "PgTeste.h"

#include <array>
#include <gtest/gtest.h>

namespace
{
std::string um(TADOConnection& c, const std::string& sql)
{
    const TPgResult r = c.executar(sql);
    return r.linhas() ? r.valor(0, 0) : "";
}
} // namespace

using ConexaoDb = PgTeste;

TEST_F(ConexaoDb, ConfiguracoesDaSessaoAplicadasAoConectar)
{
    // Whatever the server or the role defaults to, a backslash in a string is an ordinary character.
    setenv("PGOPTIONS", "-c standard_conforming_strings=off", 1);
    auto c = conectar();
    unsetenv("PGOPTIONS");
    EXPECT_EQ(um(*c, "show standard_conforming_strings"), "on");
    EXPECT_EQ(um(*c, "select length('a\\b')"), "3");
    EXPECT_EQ(um(*c, "show search_path"), esquema + ", public, oracle");
    EXPECT_EQ(um(*c, "show timezone"), "America/Sao_Paulo");
    EXPECT_EQ(um(*c, "show application_name"), "Quorinax");
    EXPECT_EQ(um(*c, "show datestyle").rfind("ISO", 0), 0u);
    EXPECT_EQ(um(*c, "select current_schema()"), esquema);
    // orafce answers through the search path.
    EXPECT_EQ(um(*c, "select nvl(null::text, 'x')"), "x");
}

TEST_F(ConexaoDb, EsquemaInexistenteRecusado)
{
    auto c = std::make_unique<TADOConnection>();
    c->setParametros(parametros(esquema + "_nao_existe"));
    EXPECT_THROW(c->Open(), EEsquemaInvalido);
}

TEST_F(ConexaoDb, ServidorEncerraOBackendEAConsultaReconectaComAsMesmasConfiguracoes)
{
    auto c = conectar();
    const int pidAntes = c->backendPid();
    admin->executar("select pg_terminate_backend(" + std::to_string(pidAntes) + ")");

    TADOQuery q(c.get());
    q.setSQL("select current_setting('search_path') as caminho, current_setting('TimeZone') as fuso, "
             "pg_backend_pid() as pid");
    q.Open();
    EXPECT_NE(q.FieldByName("pid").AsInteger(), pidAntes);
    EXPECT_EQ(q.FieldByName("caminho").AsString(), esquema + ", public, oracle");
    EXPECT_EQ(q.FieldByName("fuso").AsString(), "America/Sao_Paulo");
}

// A statement run under a generic plan whose session the server ended is run again on a new session, as any other.
TEST_F(ConexaoDb, PlanoGenericoComOBackendEncerradoReconecta)
{
    auto c = conectar();
    TADOQuery q(c.get());
    q.setPlanoGenerico(true);
    q.setSQL("select :V * 2 as dobro, pg_backend_pid() as pid");
    q.ParamByName("V").setValue(Variant(int64_t{21}));
    q.Open();
    EXPECT_EQ(q.FieldByName("dobro").AsInteger(), 42);
    const int64_t pidAntes = q.FieldByName("pid").AsInteger();
    admin->executar("select pg_terminate_backend(" + std::to_string(pidAntes) + ")");
    q.Close();
    q.ParamByName("V").setValue(Variant(int64_t{5}));
    q.Open();
    EXPECT_EQ(q.FieldByName("dobro").AsInteger(), 10);
    EXPECT_NE(q.FieldByName("pid").AsInteger(), pidAntes);
    EXPECT_FALSE(c->InTransaction());
}

TEST_F(ConexaoDb, ErroQueNaoEDePerdaDeLigacaoNaoETentadoDeNovo)
{
    auto c = conectar();
    const int pidAntes = c->backendPid();
    int execucoes = 0;
    c->setObservador([&execucoes](const std::string& sql, int, const char* const*) {
        execucoes += sql.find("tabela_que_nao_existe") != std::string::npos;
    });
    TADOQuery q(c.get());
    q.setSQL("select * from tabela_que_nao_existe");
    try
    {
        q.Open();
        FAIL();
    }
    catch (const EDatabaseError& e)
    {
        EXPECT_EQ(e.sqlState(), "42P01");
    }
    EXPECT_EQ(execucoes, 1) << "sem retentativa";
    EXPECT_EQ(c->backendPid(), pidAntes);
}

TEST_F(ConexaoDb, LinkPerdidoDentroDeTransacaoNaoRepeteEmOutraSessao)
{
    auto c = conectar();
    c->Execute("create table t (id int)");
    c->BeginTrans();
    c->Execute("insert into t values (1)");
    admin->executar("select pg_terminate_backend(" + std::to_string(c->backendPid()) + ")");
    TADOQuery q(c.get());
    q.setSQL("select count(*) as n from t");
    EXPECT_THROW(q.Open(), EDatabaseError);
    c->RollbackTrans();
    q.Open();
    EXPECT_EQ(q.FieldByName("n").AsInteger(), 0);
}

TEST_F(ConexaoDb, TransacoesAninhadasViramSavepoints)
{
    auto c = conectar();
    c->Execute("create table t (id int)");
    EXPECT_FALSE(c->InTransaction());
    EXPECT_EQ(c->BeginTrans(), 1);
    c->Execute("insert into t values (1)");
    EXPECT_EQ(c->BeginTrans(), 2);
    c->Execute("insert into t values (2)");
    c->RollbackTrans();
    EXPECT_TRUE(c->InTransaction());
    c->BeginTrans();
    c->Execute("insert into t values (3)");
    c->CommitTrans();
    c->CommitTrans();
    EXPECT_FALSE(c->InTransaction());
    EXPECT_EQ(um(*c, "select string_agg(id::text, ',' order by id) from t"), "1,3");
}

TEST_F(ConexaoDb, IdEStatusDeCadaConexao)
{
    TADOConnection c;
    EXPECT_EQ(c.getStatus(), TStatusObjeto::soLivre);
    EXPECT_EQ(c.getId().size(), 36u);
    EXPECT_EQ(c.getId().find('{'), std::string::npos);
    EXPECT_EQ(c.getSessao(), "");
    EXPECT_TRUE(c.setStatus(TStatusObjeto::soOcupado, "s1"));
    const TDateTime quando = c.getDataAltStatus();
    EXPECT_FALSE(c.setStatus(TStatusObjeto::soOcupado, "s2"));
    EXPECT_EQ(c.getSessao(), "s1");
    EXPECT_EQ(c.getDataAltStatus(), quando);
    EXPECT_TRUE(c.setStatus(TStatusObjeto::soLivre, "s1"));
    EXPECT_EQ(c.getSessao(), "");
    const std::string id = c.getId();
    c.setId("   ");
    EXPECT_NE(c.getId(), id);
    EXPECT_EQ(c.getId().size(), 36u);
}

TEST_F(ConexaoDb, ComandosDeSessaoValemParaCadaConexaoEVoltamAoReconectar)
{
    auto a = conectar();
    a->Execute("create table rascunho (x int)");
    setComandosSessao({"DO $$BEGIN IF to_regclass('rascunho') IS NOT NULL THEN CREATE TEMPORARY TABLE IF NOT EXISTS "
                       "rascunho (LIKE rascunho); END IF; END$$"});
    auto b = conectar();
    // `a` was open before the list was set: it runs it before its next statement.
    a->Execute("insert into rascunho values (1)");
    EXPECT_EQ(um(*a, "select count(*) from rascunho"), "1");
    EXPECT_EQ(um(*b, "select count(*) from rascunho"), "0");
    EXPECT_EQ(um(*a, "select count(*) from " + esquema + ".rascunho"), "0");

    a->Close();
    a->Open();
    EXPECT_EQ(um(*a, "select count(*) from pg_temp.rascunho"), "0");
    setComandosSessao({});
}

// A statement the session runs again and again is prepared on the server once, and still answers each run with its
// own values, its own errors, and the tables as they are now.
TEST_F(ConexaoDb, TextoRepetidoEPreparadoUmaVezNoServidor)
{
    auto c = conectar();
    const auto preparadas = [&] { return um(*c, "select count(*) from pg_prepared_statements"); };
    for (int i = 1; i <= 10; ++i)
    {
        const std::string v = std::to_string(i);
        const char* valores[] = {v.c_str()};
        EXPECT_EQ(c->executar("select 10 / $1::integer", 1, valores).valor(0, 0), std::to_string(10 / i)) << i;
    }
    EXPECT_EQ(preparadas(), "1");
    const char* zero[] = {"0"};
    try
    {
        c->executar("select 10 / $1::integer", 1, zero);
        ADD_FAILURE() << "divisão por zero aceita";
    }
    catch (const EDatabaseError& e)
    {
        EXPECT_EQ(e.sqlState(), "22012");
    }
    EXPECT_EQ(um(*c, "select 1"), "1");

    // Another session adds a column to a table that a prepared statement reads whole.
    // The caller drops every prepared statement of the session; the next runs prepare the text again.
    c->Execute("deallocate all");
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(c->executar("select 10 / $1::integer", 1, std::array<const char*, 1>{"5"}.data()).valor(0, 0),
                     "2");

    c->Execute("create table prep_t (a integer)");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(c->executar("select * from prep_t").colunas(), 1);
    admin->Execute("alter table " + esquema + ".prep_t add column b integer");
    EXPECT_EQ(c->executar("select * from prep_t").colunas(), 2);
}

// A statement marked for a generic plan is prepared at its first run and planned once for all values, in a
// transaction of its own that ends with it: success, failure, the caller's transaction and a plan the server dropped.
TEST_F(ConexaoDb, PlanoGenericoPreparadoNaPrimeiraExecucaoSemDeixarTransacaoNemConfiguracao)
{
    auto c = conectar();
    const std::string texto = "select 10 / $1::integer";
    const auto planos = [&] {
        return um(*c, "select coalesce(sum(generic_plans), 0) || '/' || coalesce(sum(custom_plans), 0) from "
                      "pg_prepared_statements where statement = '" +
                          texto + "'");
    };
    const auto generico = [&](const char* valor) {
        return std::string(c->executar(texto, 1, std::array<const char*, 1>{valor}.data(), nullptr, true).valor(0, 0));
    };
    EXPECT_EQ(generico("2"), "5");
    EXPECT_EQ(planos(), "1/0");
    EXPECT_EQ(generico("5"), "2");
    EXPECT_EQ(generico("10"), "1");
    EXPECT_EQ(planos(), "3/0");
    EXPECT_FALSE(c->InTransaction());
    EXPECT_EQ(um(*c, "show plan_cache_mode"), "auto");

    // A failure comes back as the statement's, with nothing left open.
    try
    {
        generico("0");
        ADD_FAILURE() << "divisão por zero aceita";
    }
    catch (const EDatabaseError& e)
    {
        EXPECT_EQ(e.sqlState(), "22012");
    }
    EXPECT_FALSE(c->InTransaction());
    EXPECT_EQ(um(*c, "show plan_cache_mode"), "auto");
    EXPECT_EQ(generico("1"), "10");

    // Dropped on the server: prepared again, still answering.
    c->Execute("deallocate all");
    EXPECT_EQ(generico("5"), "2");
    EXPECT_EQ(generico("2"), "5");

    // Inside the caller's transaction nothing is committed on the caller's behalf.
    c->Execute("create table prep_g (a integer)");
    c->BeginTrans();
    c->executar("insert into prep_g values ($1::integer)", 1, std::array<const char*, 1>{"7"}.data(), nullptr, true);
    EXPECT_TRUE(c->InTransaction());
    c->RollbackTrans();
    EXPECT_EQ(um(*c, "select count(*) from prep_g"), "0");
    EXPECT_EQ(um(*c, "show plan_cache_mode"), "auto");
}

// Queries opened together go to the server in one round trip (one transaction: the same now()) and each is filled
// with its own rows; a failure is reported by the query that failed, opened alone, and leaves the session usable.
TEST_F(ConexaoDb, ConsultasAbertasJuntasNumaIdaAoServidor)
{
    auto c = conectar();
    const auto consulta = [&](const std::string& sql, int64_t valor, bool generico = false) {
        auto q = std::make_unique<TADOQuery>(c.get());
        q->setSQL(sql);
        q->setPlanoGenerico(generico);
        q->ParamByName("V").setValue(Variant(valor));
        return q;
    };
    for (int vez = 0; vez < 2; ++vez) // the second time, the texts are prepared
    {
        auto a = consulta("select now()::text as t, :V::integer * 2 as r", 21);
        auto b = consulta("select now()::text as t, g as r from generate_series(1, :V::integer) g", 3, true);
        auto d = consulta("select now()::text as t, :V::integer + 1 as r", 9);
        TADOQuery::abrirJuntas(*c, {a.get(), b.get(), d.get()});
        ASSERT_TRUE(a->Active() && b->Active() && d->Active());
        EXPECT_EQ(a->FieldByName("r").AsInteger(), 42);
        EXPECT_EQ(b->RecordCount(), 3);
        b->Last();
        EXPECT_EQ(b->FieldByName("r").AsInteger(), 3);
        EXPECT_EQ(d->FieldByName("r").AsInteger(), 10);
        EXPECT_EQ(a->FieldByName("t").AsString(), b->FieldByName("t").AsString()) << "uma transação só";
        EXPECT_EQ(a->FieldByName("t").AsString(), d->FieldByName("t").AsString());
        EXPECT_FALSE(c->InTransaction());
        EXPECT_EQ(um(*c, "show plan_cache_mode"), "auto");
    }

    // A failure of a statement planned for all values, after another: the setting that gave their plans is taken back
    // all the same.
    for (const bool generico : {false, true})
    {
        auto boa = consulta("select :V::integer as r", 1, generico);
        auto ruim = consulta("select 10 / :V::integer as r", 0, generico);
        auto depois = consulta("select :V::integer as r", 3);
        try
        {
            TADOQuery::abrirJuntas(*c, {boa.get(), ruim.get(), depois.get()});
            ADD_FAILURE() << "divisão por zero aceita";
        }
        catch (const EDatabaseError& e)
        {
            EXPECT_EQ(e.sqlState(), "22012");
        }
        EXPECT_TRUE(boa->Active());
        EXPECT_FALSE(ruim->Active());
        EXPECT_FALSE(c->InTransaction());
        EXPECT_EQ(um(*c, "show plan_cache_mode"), "auto") << generico;
        EXPECT_EQ(um(*c, "select 7"), "7");
    }

    // Inside the caller's transaction they are opened one by one, in it.
    c->BeginTrans();
    auto x = consulta("select :V::integer as r", 5);
    auto y = consulta("select :V::integer as r", 6);
    TADOQuery::abrirJuntas(*c, {x.get(), y.get()});
    EXPECT_EQ(x->FieldByName("r").AsInteger() + y->FieldByName("r").AsInteger(), 11);
    EXPECT_TRUE(c->InTransaction());
    c->RollbackTrans();
}
