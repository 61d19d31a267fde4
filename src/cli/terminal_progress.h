#pragma once
// Where a command-line export leaves its progress: on a terminal, one line on
// standard error that is rewritten in place (at most ten times a second);
// nowhere when standard error is not a terminal or the user asked for quiet.
// The export runs on the command line's own thread, so every call comes from
// that thread.

#include <chrono>
#include <cstdint>

#include "device/export/export_progress_sink.h"

class ExportCatalogInfo;

class TerminalProgress : public ExportProgressSink {
public:
    // shown: draw the line at all. request: the file export that reports here
    // (its current item is read for the count); null for a page.
    TerminalProgress(bool shown, const ExportCatalogInfo* request, int itemTotal, std::uint64_t bytesTotal);
    ~TerminalProgress() override;

    void SetPercent(int) override {}
    void SetText(const wxString&) override {}
    void SetCopiedBytes(std::uint64_t total, std::uint64_t done) override;
    void SetTally(const ExportTally& tally) override { tally_ = tally; }
    wxEvtHandler* GetFinishedReceiver() override { return nullptr; }

    const ExportTally& Tally() const { return tally_; }
    // Takes the line away, so that what is printed next starts on a clean line.
    void Clear();

private:
    void Draw(bool force);

    bool shown_;
    const ExportCatalogInfo* request_;
    int itemTotal_;
    std::uint64_t bytesTotal_;
    std::uint64_t bytesBefore_ = 0;  // of the items finished before the current one
    std::uint64_t currentTotal_ = 0; // the current copy's size and what of it is done
    std::uint64_t currentDone_ = 0;
    int currentItem_ = 0;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastDraw_;
    ExportTally tally_;
};
