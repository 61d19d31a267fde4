/*
 * Workers are joinable and tell WorkerThreads when they end.
 */
#include "device/worker_thread.h"

#include "device/worker_threads.h"

WorkerThread::WorkerThread() : wxThread(wxTHREAD_JOINABLE)
{
}

void WorkerThread::OnExit()
{
    WorkerThreads::Get().MarkEnded(this);
}
