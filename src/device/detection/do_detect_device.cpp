/*
 * Runs a detection on a worker registered with WorkerThreads, whose stop action asks the detection
 * to leave out the devices it has not read yet.
 */
#include "device/detection/do_detect_device.h"

#include <memory>

#include "device/detection/detection.h"
#include "device/worker_threads.h"

DoDetectDevice::DoDetectDevice(wxEvtHandler* progressHandler) : progressHandler_(progressHandler)
{
}

wxThread::ExitCode DoDetectDevice::Entry()
{
    RunDetection(progressHandler_);
    return 0;
}

bool StartDetection(wxEvtHandler* progressHandler)
{
    // Cleared first, since an earlier stop request would otherwise still hold for this detection.
    SetDetectionStopRequested(false);
    return WorkerThreads::Get().Start(std::make_unique<DoDetectDevice>(progressHandler),
                                      [] { SetDetectionStopRequested(true); });
}
