/*
 * Sorts each item result into failure or not, and turns item notes into sentences. Both switches
 * name every enumerator of their enum.
 */
#include "device/export/export_item_info.h"

#include <wx/intl.h>

bool IsExportFailure(ExportItemResult result)
{
    switch (result) {
    // Untried, written, or stopped by the user: none of these counts as a failure.
    case ExportItemResult::NotExported:
    case ExportItemResult::Exported:
    case ExportItemResult::Stopped:
        return false;
    case ExportItemResult::NoDevicePath:
    case ExportItemResult::CopyFailed:
    case ExportItemResult::Incomplete:
    case ExportItemResult::NameTooLong:
    case ExportItemResult::WriteFailed:
        return true;
    }
    // Reached only by a value no enumerator names; such a result counts as a failure.
    return true;
}

wxString DescribeExportNote(ExportItemNote note)
{
    switch (note) {
    case ExportItemNote::kKeptAsHeic:
        return _("It could not be converted to JPEG and was exported as HEIC.");
    case ExportItemNote::kNone:
        break;
    }
    return wxString();
}
