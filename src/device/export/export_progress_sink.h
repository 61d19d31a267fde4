#pragma once
// What an export worker needs of the progress dialog: a place to leave the
// progress text and percent (read by the dialog's timer on the user-interface
// thread), a place to leave what the export did at its end, and the handler
// that receives EVT_EXPORT_FINISHED.
//
// The worker calls SetPercent, SetText and SetTally from its own thread, so
// every implementation must make them safe to call from any thread. The
// worker never touches a window: it only queues the completion event to the
// handler.

#include <cstdint>

#include <wx/string.h>

#include "device/export/export_tally.h"

class wxEvtHandler;

class ExportProgressSink {
public:
    virtual ~ExportProgressSink() = default;

    virtual void SetPercent(int percent) = 0;
    virtual void SetText(const wxString& text) = 0;
    // The bytes of the copy under way: its size and how much of it is done.
    // Only a sink that counts bytes needs it.
    virtual void SetCopiedBytes(std::uint64_t total, std::uint64_t done)
    {
        (void)total;
        (void)done;
    }
    // Left once, just before the completion event is queued.
    virtual void SetTally(const ExportTally& tally) = 0;

    // Where the completion event is queued; null queues nothing.
    virtual wxEvtHandler* GetFinishedReceiver() = 0;
};
