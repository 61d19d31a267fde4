#include "device/export/export_catalog_info.h"

void ExportCatalogInfo::AddItem(const wxString& devicePath, const wxString& name)
{
    items.push_back(std::make_unique<ExportItemInfo>(devicePath, name));
}

int ExportCatalogInfo::FailedItemCount() const
{
    int failed = 0;
    for (const auto& item : items)
        failed += item && IsExportFailure(item->result) ? 1 : 0;
    return failed;
}
