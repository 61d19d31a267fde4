#include "device/export/do_export_device_file.h"

#include "app/base/trace.h"
#include "device/export/export_run.h"
#include "device/export/file_export.h"
#include "device/worker_threads.h"

DoExportDeviceFile::DoExportDeviceFile(std::unique_ptr<ExportCatalogInfo> request) : request_(std::move(request))
{
}

namespace {

// The export of a request made current, to its end, on the calling thread.
void ExportAndFinish(ExportCatalogInfo& request)
{
    const ExportTally tally = ExportDeviceFiles(request);
    // The copy callback runs only on this thread, and no more from here on.
    ExportCatalogInfo* mine = &request;
    currentExportRequest.compare_exchange_strong(mine, nullptr);
    FinishExport(request.progressDialog, tally);
}

} // namespace

wxThread::ExitCode DoExportDeviceFile::Entry()
{
    TraceLine("Entry DoExportDeviceFile::Entry()");
    ExportAndFinish(*request_);
    return 0;
}

void ExportFilesOnThisThread(ExportCatalogInfo& request)
{
    BeginExport();
    currentExportRequest.store(&request);
    ExportAndFinish(request);
}

bool LaunchFileExport(std::unique_ptr<ExportCatalogInfo> request)
{
    if (!request)
        return false;
    ExportProgressSink* sink = request->progressDialog;
    BeginExport();
    // What the export reports when its thread cannot run: not one item
    // exported. Made now, since the owner deletes the request with a thread
    // that never ran.
    ExportTally notRun;
    for (const auto& item : request->items)
        notRun.CountFailed(ExportFailure::kOther, item ? item->name : wxString());
    ExportCatalogInfo* running = request.get();
    currentExportRequest.store(running);
    if (WorkerThreads::Get().Start(std::make_unique<DoExportDeviceFile>(std::move(request)), &StopRunningExport))
        return true;
    currentExportRequest.compare_exchange_strong(running, nullptr);
    FinishExport(sink, notRun);
    return false;
}
