#pragma once
// One item of a file export: where it is on the device, what the exported
// file is named after, when the device's list says it was taken, and how
// its export ended.

#include <wx/string.h>

#include "device/export/export_failure.h"

// How the export of one item ended; the export thread writes it.
enum class ExportItemResult {
    NotExported, // not reached: the export was stopped before it
    Exported,
    Stopped,      // the stop came during its copy; nothing of it was kept
    NoDevicePath, // the list gave no usable path (missing, or not UTF-8)
    CopyFailed,   // the device has nothing it may copy at that path, the
                  // device is gone, or the destination could not take the copy
    Incomplete,   // part of the folder could not be read (an unreadable
                  // folder, nesting too deep, a name that is not UTF-8)
    NameTooLong,  // its extension leaves no room for a name in 255 bytes
    WriteFailed,  // the destination could not take the finished file, or
                  // the book could not be packed there
};

// True for the results that leave no file although the item was tried.
bool IsExportFailure(ExportItemResult result);

// What the user is told about an item that was written, though not as asked.
enum class ExportItemNote {
    kNone,
    kKeptAsHeic, // a HEIC picture that could not be converted to JPEG, written as it is
};

// The note as one sentence in the current language; empty for kNone.
wxString DescribeExportNote(ExportItemNote note);

class ExportItemInfo {
public:
    ExportItemInfo() = default;
    ExportItemInfo(const wxString& devicePath_, const wxString& name_) : devicePath(devicePath_), name(name_) {}
    virtual ~ExportItemInfo() = default;

    wxString devicePath; // the item's "path" on the device
    wxString name;       // the title shown in the view, or the picture's file name
    // An item of the camera roll or the photos (a picture or a film), which
    // keeps the time it was taken and may be converted or paired.
    bool picture = false;
    // Its "time" in the device's list, as the list gives it
    // ("2024-03-12 10:15:30"); empty when the list gives none.
    wxString listTime;
    ExportItemResult result = ExportItemResult::NotExported;
    ExportItemNote note = ExportItemNote::kNone;
    // Why it left no file, when IsExportFailure(result).
    ExportFailure failure = ExportFailure::kOther;
};
