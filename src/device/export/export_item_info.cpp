#include "device/export/export_item_info.h"

bool IsExportFailure(ExportItemResult result)
{
    switch (result) {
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
    return true;
}
