#pragma once
// The start, end and stop of an export (file or HTML), all in one place.
// exportStopFlag reads "set" whenever no export runs; exportDoneMutex guards
// its writes and whether a worker is still running, and exportDoneCondition
// wakes a stop that waits for the worker to end.

class ExportProgressSink;
class ExportTally;

// How an export ended, carried as the int of EVT_EXPORT_FINISHED; the whole
// tally waits in the sink.
enum ExportOutcome {
    kExportCompleted = 0,
    kExportFailed = 1, // at least one item failed (or the worker could not run)
};

// Before a worker starts: clears exportStopFlag and marks a worker as running.
void BeginExport();

// Last steps of a worker: leaves the tally in the sink, sets exportStopFlag,
// wakes a waiting stop, then queues EVT_EXPORT_FINISHED (id 0, int = the
// outcome the tally gives) to the sink's receiver. Nothing is queued without
// a sink or receiver.
void FinishExport(ExportProgressSink* sink, const ExportTally& tally);

// Asks the running export to stop and waits until its worker has finished.
// Returns at once when no export runs (the flag is already set). The worker
// never waits for the user-interface thread, so blocking it here is safe.
void StopRunningExport();

// True between BeginExport and FinishExport.
bool IsExportRunning();
