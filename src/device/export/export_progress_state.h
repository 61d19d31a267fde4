#pragma once
// The plain progress sink: keeps the last percent and text a worker left and
// the tally of the finished export, for whoever shows them (the export
// progress dialog embeds one; tests use it as it stands). The percent is
// atomic, the text and the tally are copied under a mutex in both directions,
// so a reader never sees one that is being replaced.

#include <atomic>
#include <wx/thread.h>

#include "device/export/export_progress_sink.h"

class ExportProgressState : public ExportProgressSink {
public:
    // receiver gets EVT_EXPORT_FINISHED; it is not owned and may be null.
    explicit ExportProgressState(wxEvtHandler* receiver = nullptr);

    void SetPercent(int percent) override;
    void SetText(const wxString& text) override;
    void SetTally(const ExportTally& tally) override;
    wxEvtHandler* GetFinishedReceiver() override;

    int GetPercent() const;
    wxString GetText() const;
    // Empty (nothing written, nothing failed) until the export has ended.
    ExportTally GetTally() const;

private:
    std::atomic<int> percent_{0};
    mutable wxMutex mutex_;
    wxString text_;     // guarded by mutex_
    ExportTally tally_; // guarded by mutex_
    wxEvtHandler* receiver_;
};
