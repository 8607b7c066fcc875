/*
 * Tests the claim on a named routine that iniciarProcessamento takes and finalizarProcessamento
 * gives back, against a PostgreSQL database. The holder is visible to others through a row in
 * controle_processamento, while an advisory lock tied to a database session decides whether the
 * claim still stands. The tests switch between two sessions with ContextoTeste::entrar, or open a
 * connection that acts as another program, then check the answer, the reported holder and the row.
 * A claim has to be released by the session that took it, so the fixture releases leftovers for
 * both sessions before the base class tears down.
 */
#include "ApiUtil.h"
#include "funcoesBanco.h"
#include "support/ServicosTeste.h"
#include "uExceptionProcessoPonto.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace
{
class ProcessamentoDb : public ServicosDb
{
protected:
    void SetUp() override
    {
        ServicosDb::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be asked for
        // here before the set-up goes on.
        if (HasFatalFailure())
            return;
        // The second value is the name a claim writes into the row, which is why the tests look
        // for "Ana Lima".
        contexto.atual = {"ana", "Ana Lima", 7};
    }
    void TearDown() override
    {
        // Claims nest, so each session releases as often as a test may have claimed.
        for (const char* rotina : {"processamento_ponto_7", "processamento_ponto_7_15", "rotina"})
            for (int i = 0; i < 3; ++i)
            {
                // A release by a session that does not hold the routine changes nothing, so both
                // sessions can try every name without knowing who claimed it.
                ContextoTeste::entrar("sessao-a");
                finalizarProcessamento(rotina);
                ContextoTeste::entrar("sessao-b");
                finalizarProcessamento(rotina);
            }
        ServicosDb::TearDown();
    }

    bool iniciar(const std::string& rotina, bool grava)
    {
        // All out-parameters are reset first, so what a test reads was written by this call and
        // not by an earlier one. apresentou starts as true because the tests expect the call to
        // turn it off.
        usuario = maquina = "";
        dataHora = TDateTime();
        apresentou = true;
        return iniciarProcessamento(rotina, usuario, maquina, dataHora, apresentou, true, "Reiniciar?", grava);
    }

    // Another program holding the routine on a database session of its own, as it would write its row.
    std::unique_ptr<TADOConnection> outroPrograma(const std::string& rotina)
    {
        // The lock and the row are made on the same connection, and pg_backend_pid() stores that
        // connection's server process. The lock key is hashed from a text with the schema and the
        // routine; it has to equal the key used by the code under test, or the two would never
        // meet. The lock lasts as long as the session, so the caller must keep the returned
        // pointer.
        auto outro = conectar();
        outro->Execute(
            "select pg_advisory_lock(hashtextextended('controle_processamento:' || current_schema() || ':' || '" +
            rotina +
            "', 0));"
            "insert into controle_processamento values ('" +
            rotina + "', 'DESKTOP-RH', pg_backend_pid(), 'Bruno Dias', '2024-03-15 09:05:00')");
        return outro;
    }

    // The other program closes its connection. Its server session, and the lock with it, ends a moment later.
    void encerrar(std::unique_ptr<TADOConnection>& outro)
    {
        // The pid must be read before reset(), as the connection is gone afterwards.
        const std::string pid = std::to_string(outro->backendPid());
        outro.reset();
        // Polls up to 100 times, 20 ms apart, so about two seconds at least. If the backend is
        // still listed then, the loop just ends and the test's next check decides.
        for (int i = 0; i < 100 && contar("select 1 from pg_stat_activity where pid = " + pid) > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    std::string linha(const std::string& rotina)
    {
        // Folds the row into one text such as "DESKTOP-RH true Bruno Dias". The process number
        // changes from run to run, so only its being above zero is shown; coalesce keeps a null
        // user from making the whole text null.
        return valor("select nomeComputador || ' ' || (processo > 0) || ' ' || coalesce(usuario, '') from "
                     "controle_processamento where rotina = '" +
                     rotina + "'");
    }

    std::string usuario, maquina;
    TDateTime dataHora;
    bool apresentou = true;
};

// The row's 2024-03-15 09:05:00 appears day first and without its seconds.
const std::string MENSAGEM_BRUNO = "O processamento do ponto está sendo executado por Bruno Dias na máquina DESKTOP-RH "
                                   "desde 15/03/2024 09:05. Tente novamente mais tarde.";
} // namespace

TEST_F(ProcessamentoDb, LivreSemGravarNaoEscreveNada)
{
    EXPECT_TRUE(iniciar("rotina", false));
    EXPECT_FALSE(apresentou);
    EXPECT_EQ(contar("select * from controle_processamento"), 0);
    // Checking does not keep the routine.
    ContextoTeste::entrar("sessao-b");
    EXPECT_TRUE(iniciar("rotina", true));
}

TEST_F(ProcessamentoDb, ASessaoQueDetemPodeRetomarEAsOutrasEsperam)
{
    ContextoTeste::entrar("sessao-a");
    ASSERT_TRUE(iniciar("rotina", true));
    EXPECT_EQ(linha("rotina"), getNomeComputador() + " true Ana Lima");
    const std::string inicio = valor("select dataHoraProcesso from controle_processamento");

    // A second claim by the same session adds a level and rewrites the user in the existing row;
    // no second row appears.
    contexto.atual.nome = "Ana L.";
    EXPECT_TRUE(iniciar("rotina", true));
    EXPECT_EQ(linha("rotina"), getNomeComputador() + " true Ana L.");

    ContextoTeste::entrar("sessao-b");
    EXPECT_FALSE(iniciar("rotina", false));
    EXPECT_FALSE(iniciar("rotina", true));
    EXPECT_EQ(usuario, "Ana L.");
    EXPECT_EQ(maquina, getNomeComputador());
    EXPECT_GT(dataHora.value(), 0);
    EXPECT_FALSE(apresentou);

    // Only the holder ends it, and its two claims nest: the inner release keeps the routine.
    finalizarProcessamento("rotina");
    EXPECT_EQ(contar("select * from controle_processamento"), 1);
    ContextoTeste::entrar("sessao-a");
    // Two claims minus this release leave one, so the row stays and sessao-b is refused again. The
    // next release by sessao-a reaches zero and removes the row.
    finalizarProcessamento("rotina");
    EXPECT_EQ(contar("select * from controle_processamento"), 1);
    ContextoTeste::entrar("sessao-b");
    EXPECT_FALSE(iniciar("rotina", true));
    ContextoTeste::entrar("sessao-a");
    finalizarProcessamento("rotina");
    EXPECT_EQ(contar("select * from controle_processamento"), 0);
    ContextoTeste::entrar("sessao-b");
    EXPECT_TRUE(iniciar("rotina", true));
}

TEST_F(ProcessamentoDb, OutroProgramaDetemAteASuaSessaoAcabar)
{
    auto outro = outroPrograma("processamento_ponto_7");
    ContextoTeste::entrar("sessao-a");
    EXPECT_FALSE(iniciar("processamento_ponto_7", true));
    EXPECT_EQ(usuario, "Bruno Dias");
    EXPECT_EQ(maquina, "DESKTOP-RH");
    EXPECT_EQ(dataHora, EncodeDateTime(2024, 3, 15, 9, 5, 0));
    // The message itself is compared, so the exception is caught by hand; FAIL covers a call that
    // throws nothing.
    try
    {
        iniciarProcessamentoPonto(false, 7, 15);
        FAIL() << "a rotina estava com outro programa";
    }
    catch (const TExceptionProcessoPonto& e)
    {
        EXPECT_EQ(e.what(), MENSAGEM_BRUNO);
    }
    // Its row stays while it lives, whoever asks to end it.
    finalizarProcessamento("processamento_ponto_7");
    EXPECT_EQ(linha("processamento_ponto_7"), "DESKTOP-RH true Bruno Dias");

    // Its database session ends without a word (the program died): the routine is free again and the row is taken.
    const std::string pid = std::to_string(outro->backendPid());
    // The lock goes with the backend although the object in outro still exists. The loop waits
    // until the server has dropped the process before the routine is claimed again.
    admin->Execute("select pg_terminate_backend(" + pid + ")");
    for (int i = 0; i < 100 && contar("select 1 from pg_stat_activity where pid = " + pid) > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_NO_THROW(iniciarProcessamentoPonto(false, 7, 15));
    EXPECT_EQ(linha("processamento_ponto_7"), getNomeComputador() + " true Ana Lima");
    EXPECT_EQ(contar("select * from controle_processamento"), 1);
}

TEST_F(ProcessamentoDb, IndividualEsperaOColetivoDoPeriodo)
{
    auto outro = outroPrograma("processamento_ponto_7");
    ContextoTeste::entrar("sessao-a");
    // Nobody holds processamento_ponto_7_15 here. The refusal comes from the collective routine
    // processamento_ponto_7, and the refused call must leave no row of its own.
    EXPECT_THROW(iniciarProcessamentoPonto(true, 7, 15), TExceptionProcessoPonto);
    EXPECT_EQ(contar("select * from controle_processamento where rotina = 'processamento_ponto_7_15'"), 0);
    encerrar(outro);

    iniciarProcessamentoPonto(true, 7, 15);
    EXPECT_EQ(linha("processamento_ponto_7_15"), getNomeComputador() + " true Ana Lima");
    // The session's own collective run does not stop its individual ones; another session's does.
    iniciarProcessamentoPonto(false, 7, 0);
    EXPECT_NO_THROW(iniciarProcessamentoPonto(true, 7, 15));
    ContextoTeste::entrar("sessao-b");
    // With 16 instead of 15 the individual routine is free, so only the collective claim of
    // sessao-a can cause the refusal.
    EXPECT_THROW(iniciarProcessamentoPonto(true, 7, 16), TExceptionProcessoPonto);
}

TEST_F(ProcessamentoDb, SessaoEncerradaLiberaOQueDetinha)
{
    ContextoTeste::entrar("sessao-a");
    ASSERT_TRUE(iniciar("rotina", true));
    contexto.encerrar("sessao-a");
    ContextoTeste::entrar("sessao-b");
    contexto.atual.nome = "Bia";
    EXPECT_TRUE(iniciar("rotina", true));
    EXPECT_EQ(linha("rotina"), getNomeComputador() + " true Bia");
}

TEST_F(ProcessamentoDb, DuasExecucoesAoMesmoTempoNuncaSeSobrepoem)
{
    constexpr int rodadas = 20;
    // dentro counts the threads between claim and release; a value above 1 right after the
    // increment means that both held the routine at once.
    std::atomic<int> dentro{0}, sobreposicoes{0}, concluidas{0};
    auto executar = [&](const std::string& chave) {
        ContextoTeste::entrar(chave);
        for (int i = 0; i < rodadas; ++i)
        {
            // Locals, because two threads would otherwise write the fixture's fields at the same
            // time.
            std::string u, m;
            TDateTime d;
            bool a = false;
            // A refused round is skipped, not tried again, so the number of completed rounds
            // varies up to 40 and the test only asks for more than zero.
            if (!iniciarProcessamento("rotina", u, m, d, a, false, "", true))
                continue;
            if (++dentro > 1)
                ++sobreposicoes;
            std::this_thread::sleep_for(std::chrono::milliseconds(2)); // computing, without the database
            // Counted out before the release: the other thread may enter as soon as the routine is
            // free, and a later decrement would report an overlap that never happened.
            --dentro;
            ++concluidas;
            finalizarProcessamento("rotina");
        }
    };
    std::thread a(executar, "sessao-a"), b(executar, "sessao-b");
    a.join();
    b.join();
    EXPECT_EQ(sobreposicoes, 0);
    EXPECT_GT(concluidas, 0);
    EXPECT_EQ(contar("select * from controle_processamento"), 0);
}
