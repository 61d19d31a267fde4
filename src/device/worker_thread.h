#pragma once
// The base of every worker thread of the program (detection, exports,
// thumbnail loaders, the update fetch). A worker is joinable: WorkerThreads
// runs it, owns it from then on, and joins and deletes it once its entry has
// returned, so no worker can still be inside the toolkit's thread clean-up
// when the process tears the toolkit down.

#include <wx/thread.h>

class WorkerThread : public wxThread {
public:
    WorkerThread();

protected:
    // Runs on the worker itself after Entry has returned: tells the owner the
    // thread is ending, so the owner may join it.
    void OnExit() override;
};
