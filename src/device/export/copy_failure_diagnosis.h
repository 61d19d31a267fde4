#pragma once
// Why a copy off the device failed. The device library answers only "failed",
// and the errno it leaves may come from either end of the copy, so the export
// looks again at both ends: is the device still listed, can the export folder
// still take a new file, and only then what the errno says.

#include <wx/string.h>

#include "device/export/export_failure.h"

// 0 when a new file could be made in the folder now; otherwise the errno that
// says why not (EROFS for a read-only file system, EACCES, ENOENT for a folder
// that is gone, ENOTDIR). Creates nothing.
int ProbeExportFolder(const wxString& folder);

// False once the device service no longer lists the device (unplugged, or its
// folder gone).
bool IsDeviceListed(const wxString& deviceId);

// The reason for a failed copy, from the errno the copy left (0 when none),
// ProbeExportFolder's answer for the destination, and whether the device is
// still listed. A device that is gone and a folder that cannot be written
// outweigh the errno.
ExportFailure DiagnoseCopyFailure(int copyError, int folderError, bool deviceListed);
