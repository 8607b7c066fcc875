// The queue that decodes sent pictures off the workers: a picture waits for the decoding thread, one past the queue's
// room or its address's share is refused at once, and the decoding runs below the callers' priority.
#include "FilaDecodificacao.h"

#include "Imagem.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <latch>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace
{

// Waits until the queue holds `n` pictures that have not started.
void aguardarEsperando(const TFilaDecodificacao& fila, size_t n)
{
    while (fila.Esperando() != n)
        std::this_thread::yield();
}

TEST(FilaDecodificacao, PicturesWaitTheirTurnAndThoseWithoutRoomAreRefusedAtOnce)
{
    TFilaDecodificacao fila(1, 4, 2);
    std::promise<void> soltar;
    const std::shared_future<void> solto = soltar.get_future().share();
    std::latch comecou(1);
    bool abaixo = false;
    std::vector<std::string> ordem;
    std::mutex trava;
    const auto anotar = [&](const std::string& quem) {
        std::lock_guard lock(trava);
        ordem.push_back(quem);
    };
    const int prioridadeDoChamador = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    std::vector<std::thread> envios;
    std::atomic<int> aceitos{0};
    // The first picture, from address A, holds the only thread.
    envios.emplace_back([&] {
        aceitos += fila.Executar("10.0.0.1", [&] {
            abaixo = sched_getscheduler(0) == SCHED_IDLE ||
                     getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())) > prioridadeDoChamador;
            comecou.count_down();
            solto.wait();
            anotar("A1");
        });
    });
    comecou.wait();
    // A's second picture and B's first wait for it.
    envios.emplace_back([&] { aceitos += fila.Executar("10.0.0.1", [&] { anotar("A2"); }); });
    aguardarEsperando(fila, 1);
    envios.emplace_back([&] { aceitos += fila.Executar("10.0.0.2", [&] { anotar("B1"); }); });
    aguardarEsperando(fila, 2);
    EXPECT_EQ(fila.NaFila(), 3u);

    // A third from A passes the address's share, while B still has room.
    bool rodou = false;
    EXPECT_FALSE(fila.Executar("10.0.0.1", [&] { rodou = true; }));
    envios.emplace_back([&] { aceitos += fila.Executar("10.0.0.2", [&] { anotar("B2"); }); });
    aguardarEsperando(fila, 3);
    // Now the queue is full for any address.
    EXPECT_FALSE(fila.Executar("10.0.0.3", [&] { rodou = true; }));
    EXPECT_FALSE(rodou);
    EXPECT_TRUE(ordem.empty()) << "nothing decoded before the thread is free";

    soltar.set_value();
    for (std::thread& t : envios)
        t.join();
    EXPECT_EQ(aceitos, 4);
    EXPECT_EQ(ordem, (std::vector<std::string>{"A1", "A2", "B1", "B2"}));
    EXPECT_TRUE(abaixo) << "the decoding runs below the priority of the workers that wait for it";

    // The places are given back: A sends again, and what the decoding throws reaches the sender.
    EXPECT_EQ(fila.NaFila(), 0u);
    EXPECT_TRUE(fila.Executar("10.0.0.1", [&] { rodou = true; }));
    EXPECT_TRUE(rodou);
    EXPECT_THROW(fila.Executar("10.0.0.1", [] { throw EImagemInvalida("não é uma imagem"); }), EImagemInvalida);
    EXPECT_EQ(fila.NaFila(), 0u);
}

} // namespace
