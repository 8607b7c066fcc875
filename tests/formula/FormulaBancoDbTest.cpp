/*
 * Runs stored formulas and their lookups against a live PostgreSQL connection. SetUp opens a
 * connection and fills small tables, and the tests wrap that same connection in a
 * TFormulaContextoBanco, so whatever the context does to the session shows in the caller's later
 * statements. TFormulaLista loads formula rows through the context, and its evaluators call back
 * into the context for data.
 */
#include "CatalogoTeste.h"
#include "FormulaBanco.h"
#include "FormulaLista.h"
#include "GeralEvaluate.h"
#include "PgTeste.h"
#include "Semantico.h"

#include <gtest/gtest.h>

namespace
{
class FormulaBanco : public PgTeste
{
protected:
    static void SetUpTestSuite() { CatalogoTeste::instalar(); }
    static void TearDownTestSuite() { CatalogoTeste::restaurar(); }
    void SetUp() override
    {
        PgTeste::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the code would go on to connect after a failed setup.
        if (HasFatalFailure())
            return;
        c = conectar();
        // Doubled quotes inside an SQL literal store one quote, so CONS holds '2,5' in its inner
        // select. OUTR has the wanted type V but finalidade CF, so a list asked for PT must leave
        // it out.
        c->Execute(
            "create table formulas (codigo char(4) primary key, nome varchar(60), finalidade char(2) default 'CF',"
            " tipoRetorno char(1), formula text);"
            "create table valores (chave varchar(10), valor varchar(20));"
            "insert into valores values ('a', 'Ana'), ('b', null);"
            "insert into formulas (codigo, finalidade, tipoRetorno, formula) values"
            " ('HE50', 'PT', 'V', 'resultado := 1.5'), ('DATA', 'PT', 'D', 'resultado := {01/02/2024}'),"
            " ('CONS', 'PT', 'V', 'resultado := textoParanumero(dadoconsulta(\"select chave, ''2,5'' as v"
            " from valores\", \"chave\", \"v\", \"a\"))'), ('OUTR', 'CF', 'V', 'resultado := 9')");
    }

    // Three outcomes stay distinguishable: the stored text, an empty string for a row whose value
    // is null, and "<nenhum>" when no row has the key.
    std::string consultar(IFormulaContexto& contexto, const std::string& sql, const std::string& chave)
    {
        return contexto.abrirConsulta(sql)->procurar("chave", chave, "valor").value_or("<nenhum>");
    }

    int64_t linhas()
    {
        TPgResult r = c->executar("select count(*) from valores");
        return std::stoll(r.valor(0, 0));
    }

    std::unique_ptr<TADOConnection> c;
};

TEST_F(FormulaBanco, aStoredQueryReadsButNeverWritesNorHangs)
{
    // Reads under a limit no plain read reaches however busy the machine. The statement itself runs under the
    // context's limit (the server cuts it there), which it reads back: no query has to hang for a time to show it.
    TFormulaContextoBanco banco(*c, 600000);
    TFormulaContextoBanco curto(*c, 300);
    EXPECT_EQ(consultar(curto, "select 'a' as chave, current_setting('statement_timeout') as valor", "a"), "300ms");
    EXPECT_EQ(consultar(banco, "select * from valores", "a"), "Ana");
    EXPECT_EQ(consultar(banco, "select * from valores", "b"), "");
    EXPECT_EQ(consultar(banco, "select * from valores", "z"), "<nenhum>");
    EXPECT_ANY_THROW(banco.abrirConsulta("insert into valores values ('c', 'x') returning chave, valor"));
    // The outer statement is a select and the delete sits in the WITH part, so looking at the
    // first or last keyword would not catch the write.
    EXPECT_ANY_THROW(banco.abrirConsulta("with x as (delete from valores returning *) select * from x"));
    EXPECT_EQ(linhas(), 2);

    // The caller's own transaction stays writable after a formula read inside it.
    c->BeginTrans();
    EXPECT_EQ(consultar(banco, "select * from valores", "a"), "Ana");
    // PostgreSQL refuses further commands in a transaction after an error until a rollback. The
    // insert below succeeding shows that this failure was undone without ending the caller's
    // transaction.
    EXPECT_ANY_THROW(banco.abrirConsulta("update valores set valor = 'x' returning chave, valor"));
    c->Execute("insert into valores values ('c', 'Caio')");
    c->CommitTrans();
    EXPECT_EQ(linhas(), 3);
    c->Execute("insert into valores values ('d', 'Davi')");
    EXPECT_EQ(linhas(), 4);
}

// Advisory locks and prepared statements outlive a rollback: a stored query must leave none of its own on the
// connection, which the pool lends to the next request, and must not cost the caller the locks it already held.
TEST_F(FormulaBanco, aStoredQueryLeavesNoSessionStateBehindAndKeepsTheCallersLocks)
{
    TFormulaContextoBanco banco(*c, 2000);
    const std::string pid = std::to_string(c->backendPid());
    // Lists the advisory locks of c's backend. pg_locks has one row per lock and mode however
    // often it is held, so this text cannot show a changed hold count. For a two-key lock objid is
    // the second key: (1, 2) would appear as 2:ExclusiveLock.
    auto travas = [&] {
        TPgResult r = admin->executar("select coalesce(string_agg(objid || ':' || mode, ',' order by objid, mode), '') "
                                      "from pg_locks where locktype = 'advisory' and pid = " +
                                      pid);
        return std::string(r.valor(0, 0));
    };
    // Lock 7 is taken twice, which gives it two holds that need two releases.
    c->executar("select pg_advisory_lock(7), pg_advisory_lock(7), pg_advisory_lock_shared(8)");
    const std::string doChamador = "7:ExclusiveLock,8:ShareLock";
    ASSERT_EQ(travas(), doChamador);

    const char* const consultas[] = {
        "select 'a' as chave, pg_advisory_lock(42)::text as valor",
        "select 'a' as chave, pg_advisory_lock_shared(42)::text || pg_advisory_lock(1, 2)::text as valor",
        "select 'a' as chave, pg_advisory_lock(7)::text || pg_advisory_lock(7)::text as valor",
        "select 'a' as chave, pg_advisory_unlock(7)::text || pg_advisory_unlock_shared(8)::text as valor",
        "select 'a' as chave, pg_advisory_unlock_all()::text as valor",
        "select 'a' as chave, 1 / length(pg_advisory_lock(43)::text) as valor", // takes the lock, then fails
        "prepare esquecida as select 1",
    };
    for (const bool naTransacaoDoChamador : {false, true})
    {
        if (naTransacaoDoChamador)
        {
            c->BeginTrans();
            // A transaction-level lock lasts until the transaction ends, so if a stored query
            // committed or rolled back the caller's transaction, 9 would vanish from the list.
            c->executar("select pg_advisory_xact_lock(9)");
        }
        const std::string esperadas = naTransacaoDoChamador ? doChamador + ",9:ExclusiveLock" : doChamador;
        for (const char* sql : consultas)
        {
            try
            {
                consultar(banco, sql, "a");
            }
            catch (const std::exception&)
            {
                // failing statements must leave nothing either
            }
            EXPECT_EQ(travas(), esperadas) << sql << (naTransacaoDoChamador ? " (na transação)" : "");
            // Statements prepared with SQL: the connection's own protocol-level ones are not the query's.
            EXPECT_STREQ(c->executar("select count(*) from pg_prepared_statements where from_sql").valor(0, 0), "0")
                << sql;
        }
        if (naTransacaoDoChamador)
        {
            c->Execute("insert into valores values ('c', 'Caio')");
            c->CommitTrans();
            EXPECT_EQ(linhas(), 3) << "the caller's transaction is still its own";
        }
    }
    // Succeeds only if no other session still holds 42.
    EXPECT_STREQ(admin->executar("select pg_try_advisory_lock(42)::text").valor(0, 0), "true");
    // The caller's lock keeps both of its holds: only the second release frees it.
    EXPECT_STREQ(c->executar("select pg_advisory_unlock(7)::text").valor(0, 0), "true");
    EXPECT_EQ(travas(), doChamador);
    EXPECT_STREQ(c->executar("select pg_advisory_unlock(7)::text").valor(0, 0), "true");
    EXPECT_EQ(travas(), "8:ShareLock");
}

TEST_F(FormulaBanco, theFormulaListReadsItsKindWithTheCodesAsValues)
{
    TFormulaContextoBanco banco(*c);
    TFormulaLista lista(formulaClass<TPontoEvaluate>(&banco), "'V','D'", "PT", banco);
    ASSERT_NE(lista.getFormula("HE50"), nullptr);
    EXPECT_EQ(lista.getFormula("he50")->evaluate().asString(), "1,5");
    // The literal is day first: 01/02/2024 is 1 February.
    EXPECT_EQ(lista.getFormula("DATA")->evaluate().asDateTime(), EncodeDate(2024, 2, 1));
    ASSERT_NE(lista.getFormula("CONS"), nullptr);
    // The formula's own query runs through the same context: key "a" finds the text 2,5, which
    // becomes a number and prints with a decimal comma.
    EXPECT_EQ(lista.getFormula("CONS")->evaluate().asString(), "2,5");
    EXPECT_EQ(lista.getFormula("OUTR"), nullptr);

    // Pasted into SQL, this text would close the list and add a condition that is true for every
    // row. Taken as values it matches no tipoRetorno, so nothing loads.
    TFormulaLista injecao(formulaClass<TGeralEvaluate>(&banco), "'V') or ('1'='1", "", banco);
    EXPECT_EQ(injecao.getFormula("HE50"), nullptr);

    c->Execute("update formulas set formula = 'resultado := 2' where codigo = 'HE50'");
    lista.recarregar();
    EXPECT_EQ(lista.getFormula("HE50")->evaluate().asString(), "2");
}

TEST_F(FormulaBanco, theServerClockFeedsTheTimeVariables)
{
    TFormulaContextoBanco banco(*c);
    TDateTime agora = banco.dataHoraServidor();
    // TDateTime counts days, so the clocks may differ by less than one day, which leaves room for
    // time zones.
    EXPECT_LT(std::abs(agora - Now()), 1.0);
}
} // namespace

namespace
{
TEST_F(FormulaBanco, payrollFiguresForTheEmployeeAndPayrollEvaluators)
{
    // The amounts are chosen so that a sum tells which rows went into it. Processes 30 and 31
    // share the month 12/2023.
    c->Execute("create table competencias (id int, ano int, mes int);"
               "create table fp_processos (id int, idCompetencia int);"
               "create table fp_calculado (idPessoa int, idProcesso int, evento char(3), valor numeric(15,2));"
               "create table fp_salario_minimo (ano int, mes int, salarioMinimo numeric(13,2));"
               "insert into fp_salario_minimo values (2023, 5, 1320), (2024, 1, 1412);"
               "insert into competencias values (1, 2022, 12), (2, 2023, 1), (3, 2023, 12), (4, 2024, 1);"
               "insert into fp_processos values (10, 1), (20, 2), (30, 3), (31, 3), (40, 4);"
               "insert into fp_calculado values (1, 10, '001', 1), (1, 20, '001', 10), (1, 20, '002', 100),"
               " (1, 30, '001', 1000), (1, 31, '003', 5000), (1, 40, '001', 10000), (2, 20, '001', 7),"
               " (1, 31, '002', 20000)");
    TFormulaContextoBanco banco(*c);
    TFiltroValorFicha f;
    f.idPessoa = 1;
    f.eventos = {"001", "002"};
    f.anoInicial = 2023;
    f.mesInicial = 1;
    f.anoFinal = 2023;
    f.mesFinal = 12;
    // 10 + 100 + 1000 + 20000. Left out are 1 (12/2022), 10000 (01/2024), 5000 (event 003) and 7
    // (another person).
    EXPECT_EQ(banco.valorFicha(f), 21110); // both ends of the range included
    f.processoExcluido = 31;
    EXPECT_EQ(banco.valorFicha(f), 1110);
    f.eventos = {"001", " 002"};
    // The code with a leading space is not trimmed and matches nothing, so the 100 of event 002
    // drops out.
    EXPECT_EQ(banco.valorFicha(f), 1010);
    f.eventos = {"0' or '1'='1"};
    EXPECT_EQ(banco.valorFicha(f), 0);

    // No row exists for 12/2023, so the latest earlier one, 05/2023, applies. Before the first row
    // there is no value, as 04/2023 shows below.
    EXPECT_EQ(banco.salarioMinimo(2023, 12), Currency(1320));
    EXPECT_EQ(banco.salarioMinimo(2024, 1), Currency(1412));
    EXPECT_FALSE(banco.salarioMinimo(2023, 4));

    c->Execute("insert into formulas (codigo, finalidade, tipoRetorno, formula) values"
               " ('FOLH', 'CF', 'V', 'resultado := valorficha(''001'', 2023, 1, 2024, 1)')");
    EXPECT_EQ(banco.carregarFormula("FOLH")->finalidade, "CF");
    EXPECT_FALSE(banco.carregarFormula("NADA"));
}
} // namespace
