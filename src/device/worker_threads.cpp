/*
 * Keeps each started worker, with its stop function, until it has ended, then joins and deletes
 * it. A worker's OnExit calls MarkEnded, which flags its entry under mutex_ and wakes JoinAll.
 * ReapEnded, run from Start and JoinAll, takes the flagged entries out under the mutex and joins
 * them outside it. StopAndJoinAll runs the stop functions and then waits through JoinAll.
 */
#include "device/worker_threads.h"

#include <algorithm>

#include <wx/stopwatch.h>

#include "device/worker_thread.h"

WorkerThreads& WorkerThreads::Get()
{
    static WorkerThreads* const owner = new WorkerThreads;
    return *owner;
}

bool WorkerThreads::Start(std::unique_ptr<WorkerThread> thread, StopFunction stop)
{
    // Reaping on each start keeps owned_ from growing with ended workers.
    ReapEnded();
    // On a failed Create the unique_ptr deletes the thread when this returns.
    if (!thread || thread->Create() != wxTHREAD_NO_ERROR)
        return false;
    WorkerThread* started = thread.get();
    {
        // Listed before it runs: its end may come at once.
        wxMutexLocker lock(mutex_);
        owned_.push_back(Owned{std::move(thread), std::move(stop)});
    }
    if (started->Run() == wxTHREAD_NO_ERROR)
        return true;
    // Declared outside the lock, so the worker that never ran is deleted at return, with the mutex
    // already released.
    std::unique_ptr<WorkerThread> neverRan;
    {
        wxMutexLocker lock(mutex_);
        auto it = std::find_if(owned_.begin(), owned_.end(),
                               [&](const Owned& o) { return o.thread.get() == started; });
        if (it != owned_.end()) {
            neverRan = std::move(it->thread);
            owned_.erase(it);
        }
    }
    return false;
}

int WorkerThreads::Running() const
{
    wxMutexLocker lock(mutex_);
    return static_cast<int>(std::count_if(owned_.begin(), owned_.end(), [](const Owned& o) { return !o.ended; }));
}

void WorkerThreads::MarkEnded(const WorkerThread* thread)
{
    wxMutexLocker lock(mutex_);
    for (Owned& owned : owned_)
        if (owned.thread.get() == thread)
            owned.ended = true;
    // Wakes JoinAll so it checks the flags again.
    endedCondition_.Broadcast();
}

void WorkerThreads::ReapEnded()
{
    std::vector<std::unique_ptr<WorkerThread>> ended;
    {
        wxMutexLocker lock(mutex_);
        for (auto it = owned_.begin(); it != owned_.end();) {
            if (it->ended) {
                ended.push_back(std::move(it->thread));
                it = owned_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Its entry has returned, so the join waits only for the thread's own
    // clean-up; the object goes after that.
    for (std::unique_ptr<WorkerThread>& thread : ended)
        thread->Wait(wxTHREAD_WAIT_BLOCK);
}

bool WorkerThreads::JoinAll(int timeoutMs)
{
    const wxStopWatch watch;
    bool allEnded = true;
    {
        wxMutexLocker lock(mutex_);
        for (;;) {
            allEnded = std::all_of(owned_.begin(), owned_.end(), [](const Owned& o) { return o.ended; });
            // Recomputed on each wake: with timeoutMs 30000 and 29990 elapsed, the next wait is at
            // most 10 ms.
            const long left = timeoutMs - watch.Time();
            if (allEnded || left <= 0)
                break;
            endedCondition_.WaitTimeout(static_cast<unsigned long>(left));
        }
    }
    // Runs even after a timeout, so the workers that did end are still joined.
    ReapEnded();
    return allEnded;
}

bool WorkerThreads::StopAndJoinAll(int timeoutMs)
{
    std::vector<StopFunction> stops;
    {
        wxMutexLocker lock(mutex_);
        for (const Owned& owned : owned_)
            if (!owned.ended && owned.stop)
                stops.push_back(owned.stop);
    }
    // Outside the mutex: a stop may wait for its worker, which marks its end
    // under that mutex.
    for (const StopFunction& stop : stops)
        stop();
    return JoinAll(timeoutMs);
}
