#pragma once
// The one owner of the program's worker threads. Each worker is handed over
// when it starts, with a function that asks it to stop; the owner joins and
// deletes a worker once it has ended (the next start reaps the ended ones).
// Whoever tears the toolkit down (the main window when it closes, the
// application at exit, a test main at its end) calls StopAndJoinAll first, so
// that no worker is still running, or still inside the toolkit's or a
// library's per-thread clean-up, when the toolkit goes.
//
// Start, JoinAll and StopAndJoinAll are called on one thread (the
// user-interface thread); MarkEnded and Running from any.

#include <functional>
#include <memory>
#include <vector>

#include <wx/thread.h>

class WorkerThread;

// How long the end of the program waits for the workers to end: far longer
// than any of them takes to notice a stop.
constexpr int kWorkerEndWaitMs = 30000;

class WorkerThreads {
public:
    using StopFunction = std::function<void()>;

    // The process-wide owner; never destroyed, since a worker that would not
    // end may still reach it while the process exits.
    static WorkerThreads& Get();

    // Runs the worker and takes it over; stop (may be empty) asks it to end
    // soon. False when the thread could not run: the worker is deleted then,
    // without its entry having run.
    bool Start(std::unique_ptr<WorkerThread> thread, StopFunction stop = StopFunction());

    // Workers started and not yet ended.
    int Running() const;

    // Waits until every worker has ended by itself, then joins and deletes
    // them. False when some were still running after timeoutMs (those stay
    // owned).
    bool JoinAll(int timeoutMs);

    // Asks every running worker to stop, then JoinAll.
    bool StopAndJoinAll(int timeoutMs);

    // Called by a worker on its own thread when its entry has returned.
    void MarkEnded(const WorkerThread* thread);

private:
    struct Owned {
        std::unique_ptr<WorkerThread> thread;
        StopFunction stop;
        bool ended = false;
    };

    WorkerThreads() = default;
    // Joins and deletes the ended workers; the mutex is not held.
    void ReapEnded();

    mutable wxMutex mutex_;
    wxCondition endedCondition_{mutex_};
    std::vector<Owned> owned_; // guarded by mutex_
};
