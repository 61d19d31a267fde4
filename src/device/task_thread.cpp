/*
 * Runs a stored entry function with its untyped argument on the thread; destruction runs the
 * optional cleanup with that same argument.
 */
#include "device/task_thread.h"

TaskThread::TaskThread(void* argument, EntryFunction entry, CleanupFunction cleanup)
    : argument_(argument), entry_(entry), cleanup_(cleanup)
{
}

TaskThread::~TaskThread()
{
    if (cleanup_ != nullptr)
        cleanup_(argument_);
}

wxThread::ExitCode TaskThread::Entry()
{
    if (entry_ != nullptr)
        entry_(argument_);
    return 0;
}
