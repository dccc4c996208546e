#pragma once

#include "CEngine.h"
#include "CEngineBackside.h"

#include <QSemaphore>

#include <atomic>

// A worker thread's own variables go after its run has returned, and so after the hub has
// joined it: among them the game server's statements on the shared database. A test
// closes that database only once they are gone, which this guard of the worker tells.
namespace WorkerGone {

inline QSemaphore gone;
inline std::atomic<int> armed{ 0 };

struct Guard
{
    bool armed = false;
    ~Guard()
    {
        if (armed)
            gone.release();
    }
};
inline thread_local Guard t_guard;

// Marks the calling worker thread; called in the worker, before its game server runs.
inline void arm()
{
    t_guard.armed = true;
    ++armed;
}

// The worker's backside engine, its thread marked.
inline CEngine *armedBackside()
{
    arm();
    return CEngineBackside::createInstance();
}

// Waits up to ms for every worker marked since the last wait to be gone; false when one
// is not.
inline bool awaitAll(int ms = 5000)
{
    const int workers = armed.exchange(0);
    return workers == 0 || gone.tryAcquire(workers, ms);
}

} // namespace WorkerGone
