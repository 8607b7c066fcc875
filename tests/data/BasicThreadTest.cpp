#include "uBasicThread.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{

class TDorminhoco : public TBasicThread
{
public:
    ~TDorminhoco() override { encerrarThread(); }

protected:
    void Execute() override
    {
        while (!Terminated())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
};

} // namespace

// A batch sender is stopped by whichever request asks for a new batch, while its owner may still be starting it or
// waiting for it: every such caller returns once the thread has ended, and the thread is joined exactly once.
TEST(BasicThread, IniciarEEsperarDeVariasThreadsAoMesmoTempo)
{
    for (int rodada = 0; rodada < 50; ++rodada)
    {
        TDorminhoco t;
        std::vector<std::thread> esperas;
        esperas.emplace_back([&] { t.Start(); });
        for (int i = 0; i < 4; ++i)
            esperas.emplace_back([&] {
                t.Terminate();
                t.WaitFor();
            });
        for (auto& e : esperas)
            e.join();
        t.WaitFor();
        EXPECT_TRUE(!t.Started() || t.Finished());
    }
}
