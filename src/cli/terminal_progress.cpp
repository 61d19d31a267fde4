/*
 * Keeps the sink's per-copy byte reports as a running total across items and redraws one
 * standard-error line from them, at most every 100 ms unless forced. The constructor draws at
 * once, SetCopiedBytes updates the figures and draws, and Clear or the destructor erase the line.
 */
#include "cli/terminal_progress.h"

#include <cstdio>

#include "cli/progress_line.h"
#include "device/export/export_catalog_info.h"

TerminalProgress::TerminalProgress(bool shown, const ExportCatalogInfo* request, int itemTotal,
                                   std::uint64_t bytesTotal)
    : shown_(shown),
      request_(request),
      itemTotal_(itemTotal),
      bytesTotal_(bytesTotal),
      start_(std::chrono::steady_clock::now())
{
    Draw(true);
}

TerminalProgress::~TerminalProgress()
{
    Clear();
}

void TerminalProgress::SetCopiedBytes(std::uint64_t total, std::uint64_t done)
{
    const int item = request_ != nullptr ? request_->currentItem : 0;
    if (item != currentItem_) {
        // A new item: the last one's bytes are behind us, whatever became of it.
        bytesBefore_ += currentTotal_;
        currentItem_ = item;
    }
    currentTotal_ = total;
    currentDone_ = done;
    Draw(false);
}

void TerminalProgress::Draw(bool force)
{
    if (!shown_)
        return;
    const auto now = std::chrono::steady_clock::now();
    // A forced or first draw always goes out; later ones within 100 ms of the last are dropped.
    if (!force && drawn_ && now - lastDraw_ < std::chrono::milliseconds(100))
        return;
    lastDraw_ = now;
    ProgressFigures figures;
    figures.itemTotal = itemTotal_;
    // currentItem_ counts from 1; the items before it are done, and it counts itself once all its
    // bytes are in: item 3 with 40 of 100 bytes gives 2.
    figures.itemsDone = currentItem_ > 0 ? currentItem_ - 1 + (currentDone_ >= currentTotal_ ? 1 : 0) : 0;
    figures.bytesTotal = bytesTotal_;
    figures.bytesDone = bytesBefore_ + currentDone_;
    if (figures.bytesDone > figures.bytesTotal)
        figures.bytesTotal = 0; // the list's sizes were wrong; say nothing of bytes
    figures.elapsedSeconds = std::chrono::duration<double>(now - start_).count();
    const wxString line = FormatProgressLine(figures);
    // Carriage return, the line, and erase what a longer line left behind.
    std::fprintf(stderr, "\r%s\033[K", static_cast<const char*>(line.utf8_str()));
    std::fflush(stderr);
    drawn_ = true;
}

void TerminalProgress::Clear()
{
    if (!drawn_)
        return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    drawn_ = false;
}
