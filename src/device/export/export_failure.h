#pragma once
// Why an item of an export was not written, in the few kinds the user is
// told about. Every export engine maps its errors into this one type, so the
// message at the end of an export reads the same whatever failed.

#include <wx/string.h>

enum class ExportFailure {
    kFolderNotWritable,  // read-only, no permission, or the folder is gone
    kDiskFull,           // no space (or quota) left on the computer's side
    kFileGoneFromDevice, // the item is no longer on the device
    kDeviceDisconnected, // the device itself went away
    kPartUnreadable,     // part of a folder item cannot be read on the device
    kNameTooLong,        // no name for it fits in a file name on the computer
    kOther,              // anything else
};

// Which end of a copy an error number was met at: writing into the export
// folder on the computer, or reading from the device.
enum class ExportSide { kComputer, kDevice };

// The reason for an errno met on one side of a copy.
ExportFailure ExportFailureFromErrno(int error, ExportSide side);

// The reason as one sentence in the current language.
wxString DescribeExportFailure(ExportFailure failure);
