#pragma once
// The file export thread: a worker that owns its ExportCatalogInfo,
// exports the items, and at its end sets exportStopFlag, wakes a waiting stop
// and queues EVT_EXPORT_FINISHED. The request is deleted with the thread.

#include <memory>

#include "device/export/export_catalog_info.h"
#include "device/worker_thread.h"

class DoExportDeviceFile : public WorkerThread {
public:
    explicit DoExportDeviceFile(std::unique_ptr<ExportCatalogInfo> request);

protected:
    ExitCode Entry() override;

private:
    std::unique_ptr<ExportCatalogInfo> request_;
};

// Starts a file export: clears exportStopFlag, creates the thread with the
// request, makes it currentExportRequest and runs it. When the thread cannot
// run, the export ends at once with every item counted as failed (flag set,
// completion event queued) and false is returned.
bool LaunchFileExport(std::unique_ptr<ExportCatalogInfo> request);

// The same export where no worker is wanted (the command line): begins it,
// exports every item and finishes it on the calling thread, with progress and
// the tally left in the request's sink. The caller keeps the request.
void ExportFilesOnThisThread(ExportCatalogInfo& request);
