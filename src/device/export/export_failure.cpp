#include "device/export/export_failure.h"

#include <cerrno>

#include <wx/intl.h>

ExportFailure ExportFailureFromErrno(int error, ExportSide side)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        // Only a write can run out of room, whichever side it was met on.
        return ExportFailure::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        // A device file we may not read is not the folder's fault.
        return side == ExportSide::kComputer ? ExportFailure::kFolderNotWritable : ExportFailure::kOther;
    case ENOENT:
    case ENOTDIR:
        return side == ExportSide::kComputer ? ExportFailure::kFolderNotWritable
                                             : ExportFailure::kFileGoneFromDevice;
    case ENODEV:
    case ENXIO:
    case ENOTCONN:
    case ECONNRESET:
    case EPIPE:
    case ESHUTDOWN:
        // What a connection to a device answers once it was unplugged.
        return side == ExportSide::kDevice ? ExportFailure::kDeviceDisconnected : ExportFailure::kOther;
    default:
        return ExportFailure::kOther;
    }
}

wxString DescribeExportFailure(ExportFailure failure)
{
    switch (failure) {
    case ExportFailure::kFolderNotWritable:
        return _("The folder cannot be written to.");
    case ExportFailure::kDiskFull:
        return _("The disk is full.");
    case ExportFailure::kFileGoneFromDevice:
        return _("The file is no longer on the device.");
    case ExportFailure::kDeviceDisconnected:
        return _("The device was disconnected.");
    case ExportFailure::kPartUnreadable:
        return _("Part of it cannot be read from the device.");
    case ExportFailure::kNameTooLong:
        return _("Its name is too long for a file on this computer.");
    case ExportFailure::kOther:
        break;
    }
    return _("An unexpected error occurred.");
}
