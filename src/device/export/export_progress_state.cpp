/*
 * Keeps the worker's latest progress as plain values. The setters overwrite them, and the getters
 * return copies, so a reader gets the last whole value.
 */
#include "device/export/export_progress_state.h"

ExportProgressState::ExportProgressState(wxEvtHandler* receiver) : receiver_(receiver)
{
}

void ExportProgressState::SetPercent(int percent)
{
    // Atomic, so the worker never takes the mutex just to report a percent.
    percent_.store(percent);
}

void ExportProgressState::SetText(const wxString& text)
{
    wxMutexLocker lock(mutex_);
    text_ = text;
}

void ExportProgressState::SetTally(const ExportTally& tally)
{
    wxMutexLocker lock(mutex_);
    tally_ = tally;
}

wxEvtHandler* ExportProgressState::GetFinishedReceiver()
{
    return receiver_;
}

int ExportProgressState::GetPercent() const
{
    return percent_.load();
}

wxString ExportProgressState::GetText() const
{
    wxMutexLocker lock(mutex_);
    return text_;
}

ExportTally ExportProgressState::GetTally() const
{
    wxMutexLocker lock(mutex_);
    return tally_;
}
