#pragma once
// One file export: the destination, the items in export order, how
// pictures are written, and the state the progress callback reports. The
// export command fills it; from the start of the export thread the thread
// owns it, and destroying it destroys every item. currentItem, itemTotal
// and currentName are written and read only by the export thread; so is each
// item's result until the export has ended.

#include <memory>
#include <vector>

#include <wx/string.h>

#include "device/export/export_item_info.h"

class ExportProgressSink;

class ExportCatalogInfo {
public:
    ExportCatalogInfo() = default;
    ExportCatalogInfo(const ExportCatalogInfo&) = delete;
    ExportCatalogInfo& operator=(const ExportCatalogInfo&) = delete;
    virtual ~ExportCatalogInfo() = default;

    void AddItem(const wxString& devicePath, const wxString& name);
    // An item of the camera roll or the photos, with its time in the
    // device's list (empty when the list gives none).
    void AddPicture(const wxString& devicePath, const wxString& name, const wxString& listTime);
    // Items that were tried and left no file (IsExportFailure of their result).
    int FailedItemCount() const;

    wxString destination; // folder, forward slashes
    std::vector<std::unique_ptr<ExportItemInfo>> items;
    // HEIC pictures are written as JPEG files (named .jpg); one that cannot
    // be converted is written as it is, with a note.
    bool convertHeic = false;
    int currentItem = 0;  // 1-based number of the item being exported
    int itemTotal = 0;    // fixed when the export starts
    wxString currentName; // name of the item being exported, for the progress text
    // Where progress is left and the completion event goes; not owned, may be null.
    ExportProgressSink* progressDialog = nullptr;
};
