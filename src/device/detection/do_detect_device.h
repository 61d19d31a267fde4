#pragma once
// The detection thread: a worker that rebuilds the DeviceTable and reports
// progress and completion by queued events.

#include "device/worker_thread.h"

class wxEvtHandler;

class DoDetectDevice : public WorkerThread {
public:
    // progressHandler receives EVT_DETECT_PROGRESS (the status bar's handler).
    explicit DoDetectDevice(wxEvtHandler* progressHandler);

protected:
    ExitCode Entry() override;

private:
    wxEvtHandler* progressHandler_; // not owned; lives on the UI thread
};

// Runs a detection on its own worker; false when the thread could not run.
// Asking the worker to stop makes the detection leave out the devices it has
// not read yet.
bool StartDetection(wxEvtHandler* progressHandler);
