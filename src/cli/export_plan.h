#pragma once
// What an export command will write: the category words read against the
// device's navigation tree (the same nodes the window shows), each becoming
// the rows the window's lists would hold for that node, narrowed by the
// search as the search box narrows them. Headless and without side effects;
// the runner writes them.

#include <string>
#include <vector>

#include <wx/string.h>

#include "content/content_row.h"
#include "content/picture_icon_view_data.h"
#include "device/category.h"

struct DeviceSlot;

struct PlannedExport {
    Category category = Category::Device;      // the node's own: Playlist for one playlist
    wxString title;                            // for messages: "Music", "Road Trip"
    bool page = false;                         // records: one HTML page; otherwise files
    std::vector<ContentRow> rows;              // media and record rows
    std::vector<PictureIconViewData> pictures; // camera roll and photos
};

struct ExportPlan {
    std::vector<PlannedExport> exports;
    // A usage error in the user's language: an unknown category, a playlist
    // the device does not have, a format the category cannot take.
    std::string error;
};

// The word of each category the command line takes, in tree order.
std::vector<std::string> CategoryWords();

// words: "music", "playlist:NAME", "all", ... as typed. format: empty or
// "html" for the pages; any other is refused here until it is written.
ExportPlan PlanExports(DeviceSlot& slot, const std::vector<std::string>& words, const std::string& format,
                       const std::string& search);
