/*
 * Runs thumbnail loaders as worker threads and counts those whose loop has not ended, so shutdown
 * can wait for them. StartPictureLoader raises the count before the thread starts, and Entry
 * lowers it after RunPictureLoader returns. WaitForPictureLoaders sleeps on the condition until
 * the count reaches zero or time runs out.
 */
#include "device/thumbnails/picture_loader_thread.h"

#include <wx/stopwatch.h>

#include "device/thumbnails/picture_loader.h"
#include "device/worker_threads.h"

namespace {

// The mutex is defined before the condition bound to it.
wxMutex loaderThreadsMutex;
wxCondition loaderThreadsGone(loaderThreadsMutex);
int loaderThreads = 0; // guarded by loaderThreadsMutex

void LoaderLoopEnded()
{
    wxMutexLocker lock(loaderThreadsMutex);
    // Broadcasts only on reaching zero, since waiters care only that none are left.
    if (--loaderThreads == 0)
        loaderThreadsGone.Broadcast();
}

} // namespace

PictureLoaderThread::PictureLoaderThread(const PictureLoaderKind& kind, int generation)
    : kind_(kind), generation_(generation)
{
}

wxThread::ExitCode PictureLoaderThread::Entry()
{
    RunPictureLoader(kind_, generation_);
    LoaderLoopEnded();
    return 0;
}

bool StartPictureLoader(std::unique_ptr<PictureLoaderThread> loader)
{
    {
        wxMutexLocker lock(loaderThreadsMutex);
        // Counted before Start so that a loader ending at once cannot push the count below zero; a
        // failed start undoes the increment.
        ++loaderThreads;
    }
    // The stop function clears the shared receiver, which ends every loader of both kinds, not
    // just this one.
    if (WorkerThreads::Get().Start(std::move(loader), [] { SetPictureLoaderReceiver(nullptr); }))
        return true;
    LoaderLoopEnded();
    return false;
}

int RunningPictureLoaders()
{
    wxMutexLocker lock(loaderThreadsMutex);
    return loaderThreads;
}

bool WaitForPictureLoaders(int timeoutMs)
{
    const wxStopWatch watch;
    wxMutexLocker lock(loaderThreadsMutex);
    while (loaderThreads > 0) {
        // Recomputed on each pass: with a 500 ms limit and 320 ms already gone, the next wait is
        // at most 180 ms.
        const long left = timeoutMs - watch.Time();
        if (left <= 0 || loaderThreadsGone.WaitTimeout(left) == wxCOND_TIMEOUT)
            break;
    }
    return loaderThreads == 0;
}
