#pragma once
// The base of the program's own threads: created suspended, started once, asked to terminate and waited for. The
// thread body checks Terminated() at the points where it may stop.
#include <atomic>
#include <mutex>
#include <thread>

class TBasicThread
{
public:
    TBasicThread() = default;
    virtual ~TBasicThread();
    TBasicThread(const TBasicThread&) = delete;
    TBasicThread& operator=(const TBasicThread&) = delete;

    // Runs Execute on a new thread; a thread that was started once is not started again.
    void Start();
    void Terminate() { fTerminated = true; }
    bool Terminated() const { return fTerminated; }
    bool Started() const { return fStarted; }
    bool Finished() const { return fFinished; }
    // Waits for a started thread to end; returns at once for one that never started. Any thread may call it, also
    // while another is starting or waiting for the same thread.
    void WaitFor();

protected:
    virtual void Execute() = 0;
    // Derived destructors call this first, so the thread never runs on a half-destroyed object.
    void encerrarThread();

private:
    // A request that stops the sender may run while the owner starts it or waits for it elsewhere.
    std::mutex fTravaThread;
    std::thread fThread;
    std::atomic<bool> fTerminated{false};
    std::atomic<bool> fStarted{false};
    std::atomic<bool> fFinished{false};
};
