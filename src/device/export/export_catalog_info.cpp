/*
 * Fills a request's items in export order, with pictures flagged and given their list time, and
 * counts afterwards the items whose result IsExportFailure treats as failed.
 */
#include "device/export/export_catalog_info.h"

void ExportCatalogInfo::AddItem(const wxString& devicePath, const wxString& name)
{
    items.push_back(std::make_unique<ExportItemInfo>(devicePath, name));
}

void ExportCatalogInfo::AddPicture(const wxString& devicePath, const wxString& name, const wxString& listTime)
{
    auto item = std::make_unique<ExportItemInfo>(devicePath, name);
    item->picture = true;
    item->listTime = listTime;
    items.push_back(std::move(item));
}

int ExportCatalogInfo::FailedItemCount() const
{
    int failed = 0;
    for (const auto& item : items)
        failed += item && IsExportFailure(item->result) ? 1 : 0;
    return failed;
}
