#pragma once
// What the file export does with a copy in its work folder before the copy
// moves out: a HEIC picture becomes a JPEG when the export asks for it (one
// that cannot be converted goes out as it is, with a note), and a picture or
// film gets the time it was taken as its modification time (taken_time.h).
// The time is set on the finished file inside the work folder, where nothing
// else can reach it; the move out keeps it.

#include <vector>

#include <wx/string.h>

#include "device/export/export_item_info.h"

class ExportWorkFolder;

// The entry of the work folder that moves out, and under which extension.
struct FinishedCopy {
    const char* workingName = nullptr;
    wxString extension;
    ExportItemNote note = ExportItemNote::kNone;
};

// copyName is the copy of a picture item inside work; extension is the
// device path's. Whatever is not moved out stays for the work folder to
// remove.
FinishedCopy FinishPictureCopy(const ExportWorkFolder& work, const char* copyName, const ExportItemInfo& item,
                               const wxString& extension, bool convertHeic);

// True for a device path named .heic or .heif, in any case.
bool IsHeicPath(const wxString& devicePath);

// The extensions the item's file may take: its own, and ".jpg" for a HEIC
// picture when the export converts them (the original's stays possible for
// one that does not convert).
std::vector<wxString> PossibleExportExtensions(const wxString& devicePath, bool convertHeic);

// The extension a converted picture is named with.
constexpr const char* kConvertedExtension = ".jpg";
