#pragma once
// One HTML export: which records of a view go into the page, of which kind,
// and where the page is written. Built by the export command and freed by the
// export routine; the records themselves and their vector stay the command's.

#include <vector>

#include <wx/string.h>

#include "device/category.h"
#include "device/category_content.h"

class ExportProgressSink;

class HtmlExportRequest {
public:
    virtual ~HtmlExportRequest() = default;

    // Where progress is left and the completion event goes; not owned, may be null.
    ExportProgressSink* progressDialog = nullptr;
    // The view's records in row order, those of the category below; not owned.
    const std::vector<RowRecord>* records = nullptr;
    wxString destination; // folder, forward slashes
    // Contacts, messages, notes, bookmarks or calls: a category with an HTML page.
    Category kind = Category::Contacts;
    // Positions in records to export, in order.
    std::vector<unsigned> rowIndexes;
};
