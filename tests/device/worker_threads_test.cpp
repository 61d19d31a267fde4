#include <atomic>
#include <memory>

#include <gtest/gtest.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include "device/worker_thread.h"
#include "device/worker_threads.h"

namespace {

// A gate that workers wait at until it opens.
struct Gate {
    wxMutex mutex;
    wxCondition opened{mutex};
    bool open = false; // guarded by mutex

    void Open()
    {
        wxMutexLocker lock(mutex);
        open = true;
        opened.Broadcast();
    }
    void WaitOpen()
    {
        wxMutexLocker lock(mutex);
        while (!open)
            opened.Wait();
    }
};

// Notes on which thread its object is deleted, and how many of its kind
// exist.
class GatedWorker : public WorkerThread {
public:
    explicit GatedWorker(Gate& gate) : gate_(gate) { ++alive; }
    ~GatedWorker() override
    {
        --alive;
        deletedOnMainThread = deletedOnMainThread && wxThread::IsMain();
    }

    static std::atomic<int> alive;
    static std::atomic<bool> deletedOnMainThread;

protected:
    ExitCode Entry() override
    {
        gate_.WaitOpen();
        return 0;
    }

private:
    Gate& gate_;
};

std::atomic<int> GatedWorker::alive{0};
std::atomic<bool> GatedWorker::deletedOnMainThread{true};

class WorkerThreadsTest : public testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(WorkerThreads::Get().StopAndJoinAll(30000)); }
    WorkerThreads& owner = WorkerThreads::Get();
};

TEST_F(WorkerThreadsTest, EndedWorkersAreJoinedAndDeletedOnTheOwnersThread)
{
    Gate gate;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(owner.Start(std::make_unique<GatedWorker>(gate)));
    EXPECT_EQ(owner.Running(), 3);
    EXPECT_EQ(GatedWorker::alive, 3);

    gate.Open();
    EXPECT_TRUE(owner.JoinAll(30000));
    EXPECT_EQ(owner.Running(), 0);
    // Deleted after the join, never by the worker itself on its way out.
    EXPECT_EQ(GatedWorker::alive, 0);
    EXPECT_TRUE(GatedWorker::deletedOnMainThread);
}

TEST_F(WorkerThreadsTest, StopAsksEveryRunningWorkerAndJoinsThem)
{
    Gate first;
    Gate second;
    std::atomic<int> stops{0};
    ASSERT_TRUE(owner.Start(std::make_unique<GatedWorker>(first), [&] {
        ++stops;
        first.Open();
    }));
    ASSERT_TRUE(owner.Start(std::make_unique<GatedWorker>(second), [&] {
        ++stops;
        second.Open();
    }));

    EXPECT_TRUE(owner.StopAndJoinAll(30000));
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(owner.Running(), 0);
    EXPECT_EQ(GatedWorker::alive, 0);
}

TEST_F(WorkerThreadsTest, WorkerThatWillNotEndIsReportedAndStaysOwned)
{
    Gate gate;
    ASSERT_TRUE(owner.Start(std::make_unique<GatedWorker>(gate))); // no way to stop it

    EXPECT_FALSE(owner.StopAndJoinAll(100));
    EXPECT_EQ(owner.Running(), 1);
    EXPECT_EQ(GatedWorker::alive, 1);

    gate.Open();
    EXPECT_TRUE(owner.JoinAll(30000));
    EXPECT_EQ(GatedWorker::alive, 0);
}

TEST_F(WorkerThreadsTest, NextStartReapsTheWorkersThatHaveEnded)
{
    Gate done;
    done.Open();
    ASSERT_TRUE(owner.Start(std::make_unique<GatedWorker>(done)));
    Gate held;
    // Once the first has ended by itself, a start joins and deletes it.
    while (owner.Running() > 0)
        wxMilliSleep(1);
    ASSERT_TRUE(owner.Start(std::make_unique<GatedWorker>(held), [&] { held.Open(); }));
    EXPECT_EQ(GatedWorker::alive, 1);
    // The worker waits at this test's gate: it ends before the gate goes.
    EXPECT_TRUE(owner.StopAndJoinAll(30000));
}

} // namespace
