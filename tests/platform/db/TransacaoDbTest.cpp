/*
 * Exercises TTransacao against a real server: commit, rollback on leaving the scope, nesting and
 * lost connections. The work runs on one connection, while the admin connection reads the table
 * and ends the other's session. What the tests read back is therefore only what was committed.
 * Inner blocks matter throughout, because the guard's destructor must have run before the checks
 * that follow.
 */
#include "PgTeste.h"
#include "Transacao.h"

#include <gtest/gtest.h>

namespace
{
class TransacaoDb : public PgTeste
{
protected:
    void SetUp() override
    {
        PgTeste::SetUp();
        // A fatal failure in the base only returns from its own SetUp, so it has to be looked for
        // here before connecting.
        if (HasFatalFailure())
            return;
        c = conectar();
        c->Execute("create table t (id int)");
    }

    std::string ids()
    {
        // string_agg gives NULL for an empty table; coalesce turns it into an empty string.
        const TPgResult r =
            admin->executar("select coalesce(string_agg(id::text, ',' order by id), '') from " + esquema + ".t");
        return r.valor(0, 0);
    }

    // Without a timeout the server only signals the session and does not wait for it to end.
    void derrubar() { admin->executar("select pg_terminate_backend(" + std::to_string(c->backendPid()) + ")"); }

    std::unique_ptr<TADOConnection> c;
};
} // namespace

TEST_F(TransacaoDb, ConfirmadaGuardaEDesfeitaPorExcecaoNaoDeixaNada)
{
    {
        TTransacao t(*c);
        c->Execute("insert into t values (1)");
        t.confirmar();
    }
    EXPECT_EQ(ids(), "1");
    EXPECT_FALSE(c->InTransaction());

    // The exception destroys `t` unconfirmed, which undoes row 2.
    EXPECT_THROW(
        {
            TTransacao t(*c);
            c->Execute("insert into t values (2)");
            throw EBaseException("falha no meio do trabalho");
        },
        EBaseException);
    EXPECT_EQ(ids(), "1");
    EXPECT_FALSE(c->InTransaction());
    EXPECT_EQ(c->nivelTransacao(), 0);

    TTransacao lida(*c);
    c->Execute("insert into t values (3)");
    lida.reverter();
    EXPECT_FALSE(c->InTransaction());
    EXPECT_THROW(lida.confirmar(), EDatabaseError) << "depois de revertida não há o que confirmar";
    EXPECT_EQ(ids(), "1");
}

TEST_F(TransacaoDb, InternaDesfeitaMantemOTrabalhoDaExterna)
{
    {
        TTransacao externa(*c);
        c->Execute("insert into t values (1)");
        // The catch lies outside the scope of `interna`, so its rollback has run by then.
        // PostgreSQL refuses statements in an aborted transaction, so inserting row 3 works only
        // if that rollback restored the outer level.
        try
        {
            TTransacao interna(*c);
            c->Execute("insert into t values (2)");
            c->Execute("insert into t values ('x')"); // fails and leaves the server's transaction aborted
        }
        catch (const EDatabaseError&)
        {
        }
        EXPECT_EQ(c->nivelTransacao(), 1);
        c->Execute("insert into t values (3)");
        {
            TTransacao confirmada(*c);
            c->Execute("insert into t values (4)");
            confirmada.confirmar();
        }
        externa.confirmar();
    }
    EXPECT_EQ(ids(), "1,3,4");
}

TEST_F(TransacaoDb, InternaAindaAbertaImpedeAConfirmacaoEVaiJuntoNaReversao)
{
    {
        TTransacao externa(*c);
        c->Execute("insert into t values (1)");
        // No guard owns this level, so `externa` is not the innermost one when it tries to
        // confirm.
        c->BeginTrans(); // an inner level somebody forgot to end
        c->Execute("insert into t values (2)");
        EXPECT_THROW(externa.confirmar(), EDatabaseError);
    }
    // The destructor of `externa` has ended both levels.
    EXPECT_EQ(c->nivelTransacao(), 0);
    EXPECT_FALSE(c->InTransaction());
    EXPECT_EQ(ids(), "");
}

TEST_F(TransacaoDb, LigacaoPerdidaNoDestrutorNaoLancaENaoDeixaTransacaoAberta)
{
    const int pidAntes = c->backendPid();
    // The session is ended before `t` is destroyed, so its rollback meets a dead link. An
    // exception leaving the destructor would end the program.
    EXPECT_NO_THROW({
        TTransacao t(*c);
        c->Execute("insert into t values (1)");
        derrubar();
    });
    EXPECT_EQ(c->nivelTransacao(), 0);
    EXPECT_FALSE(c->InTransaction());
    c->Execute("insert into t values (2)");
    EXPECT_NE(c->backendPid(), pidAntes) << "o uso seguinte reconecta";
    EXPECT_EQ(ids(), "2");

    // The inner level's rollback finds the link gone: the outer one must not report its commit as done.
    {
        TTransacao externa(*c);
        c->Execute("insert into t values (3)");
        {
            TTransacao interna(*c);
            c->Execute("insert into t values (4)");
            derrubar();
        }
        // Row 3 was lost with the session that inserted it.
        EXPECT_THROW(externa.confirmar(), EDatabaseError);
    }
    EXPECT_EQ(c->nivelTransacao(), 0);
    EXPECT_EQ(ids(), "2");
}

TEST_F(TransacaoDb, ComecadaSobreLigacaoCaidaNaOciosidadeAbreNovaSessao)
{
    // The server ends the session while the connection lies idle (a restart): the client still sees it open.
    const int pidAntes = c->backendPid();
    // The timeout, in milliseconds, makes the server wait for the session to end, so the
    // transaction below surely starts on a dead link.
    admin->executar("select pg_terminate_backend(" + std::to_string(pidAntes) + ", 10000)");
    {
        TTransacao t(*c);
        c->Execute("insert into t values (5)");
        t.confirmar();
    }
    EXPECT_NE(c->backendPid(), pidAntes);
    EXPECT_EQ(ids(), "5");
}
