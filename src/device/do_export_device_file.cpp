#include "device/do_export_device_file.h"

#include "app/trace.h"
#include "device/export_handshake.h"
#include "device/file_export.h"
#include "device/worker_threads.h"

DoExportDeviceFile::DoExportDeviceFile(std::unique_ptr<ExportCatalogInfo> request)
    : request_(std::move(request))
{
}

wxThread::ExitCode DoExportDeviceFile::Entry()
{
    TraceLine("Entry DoExportDeviceFile::Entry()");
    ExportDeviceFiles(*request_);
    // The copy callback runs only on this thread, and no more from here on.
    ExportCatalogInfo* mine = request_.get();
    currentExportRequest.compare_exchange_strong(mine, nullptr);
    FinishExport(request_->progressDialog, kExportCompleted);
    return 0;
}

bool LaunchFileExport(std::unique_ptr<ExportCatalogInfo> request)
{
    if (!request)
        return false;
    ExportProgressSink* sink = request->progressDialog;
    BeginExport();
    ExportCatalogInfo* running = request.get();
    currentExportRequest.store(running);
    if (WorkerThreads::Get().Start(std::make_unique<DoExportDeviceFile>(std::move(request)), &StopRunningExport))
        return true;
    // A thread that never ran is deleted by the owner, and its request with it.
    currentExportRequest.compare_exchange_strong(running, nullptr);
    FinishExport(sink, kExportFailed);
    return false;
}
