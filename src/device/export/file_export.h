#pragma once
// The file export: copies the items of an ExportCatalogInfo from the current
// device into its destination folder. DoExportDeviceFile runs it on its own
// thread; the naming rules are exposed so they can be checked on their own.

#include <atomic>
#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "device/export/export_tally.h"

class ExportCatalogInfo;

// The request of the file export that runs, read by the progress callback.
// Set by whoever starts the export thread; cleared when that thread ends.
extern std::atomic<ExportCatalogInfo*> currentExportRequest;

// Progress callback handed to the device library's copies: leaves the text
// and percent for the progress dialog of currentExportRequest, and answers
// POD_COPY_ABANDONED (-2) once exportStopFlag is set.
int DoExportFileCallback(std::uint64_t total, std::uint64_t done);

// The extension of a device path: from the last "." of its file-name part to
// the end, dot included, made a valid file name; empty without a dot.
wxString ExportExtension(const wxString& devicePath);

// The name an item is written under, without extension: its name made a
// valid file name and cut so that, with "(n)" and the extension of
// devicePath, it fits the 255 bytes every file system takes. An empty name
// takes the file name of the device path; a name of dots only (which would
// mean the folder itself or its parent) has its dots replaced. Empty when the
// extension alone leaves no room for a name.
wxString ExportFileStem(const wxString& name, const wxString& devicePath);

// base + extension, or base + "(n)" + extension with the smallest n from 1 up
// for which nothing (file, folder or link) exists yet.
wxString FreeExportTarget(const wxString& base, const wxString& extension);

// The name the collision rule gives with number n: base + extension for 0,
// else base + "(n)" + extension.
wxString NumberedExportTarget(const wxString& base, unsigned number, const wxString& extension);

// The smallest number (0 for none) at which nothing exists under any of the
// extensions: the name two files share when they must keep one base name.
unsigned FreeExportNumber(const wxString& base, const std::vector<wxString>& extensions);

// Exports every item of the request in order on the calling thread, until
// exportStopFlag is set, leaves each item's result in it, and counts what it
// wrote and what failed (the item being copied when the stop came is
// neither). Every item is made in a hidden work folder inside the destination
// and moves out under a free name only when complete: nothing that was in the
// destination is replaced, and nothing half-made is ever visible there. First
// removes the work folders that killed exports left in the destination. Does
// not touch the flag or send the completion event.
//
// A picture or film keeps the time it was taken as its modification time
// (taken_time.h); with convertHeic a HEIC picture is written as a JPEG; the
// halves of a Live Photo are written one after the other under one base
// name, numbered together when that name is taken (live_photo_pairs.h).
ExportTally ExportDeviceFiles(ExportCatalogInfo& request);
