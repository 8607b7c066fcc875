#include "uBasicThread.h"

TBasicThread::~TBasicThread()
{
    encerrarThread();
}

void TBasicThread::Start()
{
    std::lock_guard trava(fTravaThread);
    if (fStarted.exchange(true))
        return;
    fThread = std::thread([this] {
        try
        {
            Execute();
        }
        catch (...)
        {
            // A thread body must not take the process down; the bodies record their own failures.
        }
        fFinished = true;
    });
}

void TBasicThread::WaitFor()
{
    std::lock_guard trava(fTravaThread);
    if (fThread.joinable() && fThread.get_id() != std::this_thread::get_id())
        fThread.join();
}

void TBasicThread::encerrarThread()
{
    WaitFor();
}
