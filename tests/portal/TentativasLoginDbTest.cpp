// The attempt limits kept in the database: two counters on one schema stand for two portal processes on one database,
// and a counter made afresh for a process after a restart.
#include "support/ServidorPortalDb.h"
#include "wTentativasLogin.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

class TentativasLoginDb : public ServidorPortalDb
{
protected:
    void SetUp() override
    {
        ServidorPortalDb::SetUp();
        if (HasFatalFailure())
            return;
        for (Processo* p : {&a, &b})
        {
            p->conexao = conectar();
            p->contagem.setRelogio([this] { return relogio; });
        }
    }

    // A process's counter on a connection of its own, which its threads take one at a time.
    struct Processo
    {
        std::unique_ptr<TADOConnection> conexao;
        std::mutex trava;
        TTentativasLogin contagem{TTentativasLogin::TGuarda::banco, [this] {
                                      trava.lock();
                                      return TConexaoLease(conexao.get(), [this](TADOConnection*) { trava.unlock(); });
                                  }};
        TTentativasLogin* operator->() { return &contagem; }
    };

    std::string valor(const std::string& sql)
    {
        const TPgResult r = conexao->executar(sql);
        return r.linhas() == 0 || r.nulo(0, 0) ? std::string() : std::string(r.valor(0, 0));
    }

    std::chrono::steady_clock::time_point relogio = std::chrono::steady_clock::now();
    Processo a, b;
};

TEST_F(TentativasLoginDb, TheCountsAreSharedByEveryProcessAndOutliveThem)
{
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE((i % 2 ? a : b)->iniciarTentativa("COL:A", "192.0.2.1")) << i;
    EXPECT_FALSE(a->iniciarTentativa("COL:A", "192.0.2.2"));
    EXPECT_FALSE(b->iniciarTentativa("COL:A", "192.0.2.3"));
    Processo reiniciado;
    reiniciado.conexao = conectar();
    EXPECT_TRUE(reiniciado->bloqueado("COL:A", ""));
    EXPECT_FALSE(reiniciado->bloqueado("COL:B", "192.0.2.1"));

    // A success on one process starts the login's count again for all, and the address gets its attempt back.
    b->registrarSucesso("COL:A", "192.0.2.1");
    EXPECT_FALSE(a->bloqueado("COL:A", ""));
    EXPECT_EQ(valor("select count(*) from portal_tentativas_login"), "4");

    // The window is the database's clock: fifteen minutes after its failures an address may try again. The table
    // keeps whole seconds and the test clock's lead is rounded to a second for each statement, so a moment read twice
    // may differ by two seconds: the window's edge is checked three seconds on each side.
    for (int i = 0; i < 16; ++i)
        a->registrarFalha("", "192.0.2.1");
    EXPECT_TRUE(b->bloqueado("COL:novo", "192.0.2.1"));
    relogio += std::chrono::minutes(15) - std::chrono::seconds(3);
    EXPECT_TRUE(b->bloqueado("COL:novo", "192.0.2.1"));
    relogio += std::chrono::seconds(6);
    EXPECT_FALSE(b->bloqueado("COL:novo", "192.0.2.1"));
    EXPECT_TRUE(b->iniciarTentativa("COL:novo", "192.0.2.1"));
    EXPECT_EQ(valor("select count(*) from portal_tentativas_login"), "2") << "attempts out of the window are deleted";
}

// What the other paths leave: a refused start counts nothing, an attempt taken back goes, and the table keeps no text
// that was typed.
TEST_F(TentativasLoginDb, ARefusedStartCountsNothingAndTheTableHoldsNoTypedText)
{
    const std::string senhaDigitadaNoLogin = "Segredo#1";
    for (size_t i = 0; i < TTentativasLogin::LIMITE_LOGIN; ++i)
        ASSERT_TRUE(a->iniciarTentativa("COL:" + senhaDigitadaNoLogin, "192.0.2.1"));
    EXPECT_FALSE(b->iniciarTentativa("COL:" + senhaDigitadaNoLogin, "192.0.2.9"));
    EXPECT_FALSE(a->bloqueado("", "192.0.2.9")) << "the refused start counted the address";
    b->desfazerTentativa("COL:" + senhaDigitadaNoLogin, "192.0.2.1");
    EXPECT_FALSE(a->bloqueado("COL:" + senhaDigitadaNoLogin, ""));
    EXPECT_EQ(valor("select count(*) from portal_tentativas_login"), "8");
    EXPECT_EQ(valor("select count(*) from portal_tentativas_login where chave like '%Segredo%' or chave like "
                    "'%192.0.2%' or chave !~ '^[0-9a-f]{64}$'"),
              "0");
}

// A login's attempt is counted in the round trip of the read that compares the password, and that read gives it back
// when it finds the person. When the round trip fails (here the server ended the session) each statement runs again
// alone: the read's give-back then finds nothing to give, and the attempt's end must still leave a login that got in
// with nothing counted, and one refused with one failure more.
TEST_F(TentativasLoginDb, AnAttemptEndsTheSameWhenItsRoundTripFellBackToOneStatementAtATime)
{
    struct Caso
    {
        bool derrubada;
        bool encontra;
        int falhasAntes;
        // The rows left: the login's and the address's.
        const char* ficam;
    };
    for (const Caso c : {Caso{false, true, 0, "0/0"}, Caso{false, false, 0, "1/1"}, Caso{false, true, 2, "0/2"},
                         Caso{true, true, 0, "0/0"}, Caso{true, false, 0, "1/1"}, Caso{true, true, 2, "0/2"}})
    {
        SCOPED_TRACE(std::string(c.derrubada ? "session ended" : "one round trip") + (c.encontra ? ", found" : "") +
                     ", " + std::to_string(c.falhasAntes) + " failures before");
        conexao->executar("delete from portal_tentativas_login");
        for (int i = 0; i < c.falhasAntes; ++i)
            b->registrarFalha("COL:A", "192.0.2.1");
        if (c.derrubada)
            admin->executar("select pg_terminate_backend(" + std::to_string(a.conexao->backendPid()) + ", 10000)");
        TADOQuery leitura(a.conexao.get());
        leitura.setSQL("select 1 as achou where :ACHA = 1");
        leitura.ParamByName("ACHA").setValue(Variant(int64_t{c.encontra ? 1 : 0}));
        const TTentativasLogin::TTentativa t = a->iniciarLendo("COL:A", "192.0.2.1", leitura, true);
        ASSERT_TRUE(t.contada);
        EXPECT_EQ(leitura.IsEmpty(), !c.encontra);
        a->concluir(t, "COL:A", "192.0.2.1",
                    c.encontra ? TTentativasLogin::TDesfecho::sucesso : TTentativasLogin::TDesfecho::recusa);
        EXPECT_EQ(valor("select count(*) filter (where chave = encode(sha256('L:COL:A'), 'hex')) || '/' || count(*) "
                        "filter (where chave = encode(sha256('E:192.0.2.1'), 'hex')) from portal_tentativas_login"),
                  c.ficam);
    }
}

// Guesses sent at the same moment to two processes: the limit holds for all of them together.
TEST_F(TentativasLoginDb, GuessesRacingOnTwoProcessesStopAtTheLimit)
{
    constexpr int POR_PROCESSO = 12;
    std::atomic<int> aceitas{0};
    std::atomic<bool> largar{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < 2 * POR_PROCESSO; ++i)
        threads.emplace_back([&, i] {
            while (!largar)
                std::this_thread::yield();
            if ((i % 2 ? a : b)->iniciarTentativa("COL:ALVO", "198.51.100." + std::to_string(i)))
                ++aceitas;
        });
    largar = true;
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(aceitas, static_cast<int>(TTentativasLogin::LIMITE_LOGIN));
}

} // namespace
