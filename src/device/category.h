#pragma once
// The categories of a device's content (music ... call history) and the one
// table that says what each of them is: its tree label, its detection step,
// its icon, the right pane's page that shows it, the list of the device slot
// it comes from, how its list becomes rows and the words of its HTML page.
// The navigation tree, the detection, the loaders, the views and the exports
// all read what differs by category from here, so a category is added or
// changed in one row.
//
// Texts are message ids (wxTRANSLATE); callers translate them when shown.

#include <devicekit/devicekit.h>
#include <plist/plist.h>

#include "device/category_content.h"

struct DeviceSlot;

// The numbers are stored in rows and compared by tests; they stay as they are.
enum class Category : int {
    Device = 0,
    Music = 1,
    Movies = 2,
    TvShows = 3,
    Podcasts = 4,
    Audiobooks = 5,
    Books = 6,     // every shelf
    BookShelf = 7, // one shelf
    Ringtones = 8,
    Playlists = 9, // every playlist
    Playlist = 10, // one playlist
    VoiceMemos = 11,
    CameraRoll = 12,
    Photos = 13,
    Contacts = 14,
    Messages = 15,
    Notes = 16,
    Bookmarks = 17,
    Calls = 18,
};

// The right pane's pages, numbered as it has always taken them: its three
// views, then the content view with each of its sub-views.
enum class RightPanePage : int {
    None = -1,
    NoDevice = 0,
    DeviceInfo = 1,
    DeviceContent = 2, // the content view with the sub-view it shows
    Media = 3,
    CameraRollIcons = 4,
    CameraRollList = 5,
    PhotoIcons = 6,
    PhotoList = 7,
    Contacts = 8,
    Messages = 9,
    Notes = 10,
    Bookmarks = 11,
    Calls = 12,
};

// How the plist of a media category becomes rows of the media list.
enum class MediaRows {
    None,       // not a media list (device information, pictures, records)
    Items,      // the dict's "item" array
    Groups,     // shelves or playlists: an array of groups, or one group
    VoiceMemos, // items titled by their "name"
};

struct CategoryRow {
    Category category;
    Category parent; // the category a shelf or playlist sits below; itself for the rest

    const char* label;       // tree label; null for the device node, shelves and playlists
    const char* commandWord; // the command line's name ("tv-shows"); null where the label is
    const char* stepText;    // detection progress; null where there is no step of its own
    const char* iconFile;    // below image/client/navigation/; null where the parent's is used
    RightPanePage page;      // what the right pane shows for a selected node

    // Where a list category's plist lives in the slot and how the detection
    // reads it from the device; null for the device node, shelves, playlists
    // and the record categories.
    plist_t DeviceSlot::*slotList;
    plist_t (*readList)(PodDevice* device);
    // Where a record category's records live in the slot and how many there
    // are; null for the rest. No records gives an empty content.
    NodeContent (*slotRecords)(DeviceSlot& slot);
    int DeviceSlot::*recordCount;

    MediaRows mediaRows;
    const char* groupKey; // the name of a shelf or playlist dict; null without groups
    bool timeAndSize;     // media rows show Time and Size

    // The HTML page of a record category: its file name, its title (also the
    // progress text) and its header cells, null-terminated. Null file word:
    // the category exports files, not a page.
    const char* htmlFileWord;
    const char* htmlTitleWord;
    const char* htmlColumns[8];
};

// Every row in the order of the numbers: the device, then the categories in
// tree order with each shelf and playlist row after its parent.
constexpr int kCategoryRowCount = 19;
const CategoryRow* CategoryRows();

// The row of a category; null for a number outside the table.
const CategoryRow* FindCategoryRow(Category category);

// The sixteen top-level categories (those with a tree label), 0 Music ... 14
// Safari, 15 Call History. The position of another category is -1.
constexpr int kTopLevelCategoryCount = 16;
int TopLevelPosition(Category category);
Category TopLevelCategory(int position);

// The page that shows a category; None for a number outside the table.
RightPanePage PageOfCategory(Category category);

// The category whose records a page lists, the first with that page (music
// for the media list); Device where no category has the page.
Category CategoryOnPage(RightPanePage page);

// The icon file of a category's nodes and rows (a shelf shows its parent's);
// null for the device node and numbers outside the table.
const char* CategoryIconFile(Category category);

// The detection's progress steps: "Init Device" (the device row) is step 1,
// then every category with a step text in table order. 0 for a category
// without a step.
int DetectionStepCount();
int DetectionStep(Category category);
const char* DetectionStepText(int step);
