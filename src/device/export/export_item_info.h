#pragma once
// One item of a file export: where it is on the device, what the exported
// file is named after, and how its export ended.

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

class ExportItemInfo {
public:
    ExportItemInfo() = default;
    ExportItemInfo(const wxString& devicePath_, const wxString& name_) : devicePath(devicePath_), name(name_) {}
    virtual ~ExportItemInfo() = default;

    wxString devicePath; // the item's "path" on the device
    wxString name;       // the title shown in the view, or the picture's file name
    ExportItemResult result = ExportItemResult::NotExported;
    // Why it left no file, when IsExportFailure(result).
    ExportFailure failure = ExportFailure::kOther;
};
