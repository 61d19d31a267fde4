#pragma once
// What an export did: how many items it wrote, how many failed, and the
// first failure (the item's name and why), and how many HEIC pictures it
// wrote as they are because they could not be converted (and the first). The export worker counts into
// one; at its end the tally travels to the user-interface thread with the
// progress state, where ExportTallyMessage tells the user.
//
// An item the user stopped is neither written nor failed.

#include <wx/string.h>

#include "device/export/export_failure.h"

class ExportTally {
public:
    void CountWritten() { ++written_; }
    // Keeps the reason and name of the first failure only.
    void CountFailed(ExportFailure reason, const wxString& name);
    // A written HEIC picture that stayed HEIC; keeps the first name only.
    void CountKeptAsHeic(const wxString& name);

    int Written() const { return written_; }
    int Failed() const { return failed_; }
    bool HasFailures() const { return failed_ > 0; }
    // Meaningful only when HasFailures().
    ExportFailure FirstFailure() const { return firstFailure_; }
    const wxString& FirstFailedName() const { return firstFailedName_; }
    int KeptAsHeic() const { return keptAsHeic_; }
    const wxString& FirstKeptAsHeicName() const { return firstKeptAsHeicName_; }

private:
    int written_ = 0;
    int failed_ = 0;
    int keptAsHeic_ = 0;
    wxString firstKeptAsHeicName_;
    ExportFailure firstFailure_ = ExportFailure::kOther;
    wxString firstFailedName_;
};

// The message for the end of an export, in the current language: a headline
// (nothing exported, or only part of it), the counts, and the first failure
// with its reason; then, or alone, how many HEIC pictures could not be
// converted. Empty when nothing failed and every picture was converted: a
// complete export (or one the user stopped without a failure) ends silently.
wxString ExportTallyMessage(const ExportTally& tally);
