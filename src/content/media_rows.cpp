/*
 * Turns the media plists of navigation nodes into list rows. BuildCategoryRows picks the path from
 * the category table's mediaRows value: plain item lists, grouped lists (shelves, playlists) or
 * voice memos. Every path ends in AppendItems, which walks a dict's "item" array and makes one row
 * per dict element through MediaRow or VoiceMemoRow. Grouped lists read from the table whether to
 * show time and size, and which key names the group's collection.
 */
#include "content/media_rows.h"

#include <cstdint>

#include "app/base/text_format.h"
#include "device/plist_fields.h"

namespace {

// Indices into row.texts, in the same order as the media list's text columns.
enum MediaText { kTitle, kTime, kSize, kGenre, kArtist, kAlbum };

// Time and Size cells and the record's size. An item without the number
// shows an empty cell and counts 0 bytes.
void SetTimeAndSize(plist_t item, ContentRow& row)
{
    std::uint64_t time = 0;
    if (DictUint(item, "time", time))
        row.texts[kTime] = FormatDuration(time);
    if (DictUint(item, "size", row.size))
        row.texts[kSize] = FormatSize(row.size);
}

// When withTimeAndSize is false, the Time and Size cells stay empty and SetTimeAndSize never
// touches row.size. Plain media lists pass an empty collection.
ContentRow MediaRow(Category kind, plist_t item, bool withTimeAndSize, const wxString& collection)
{
    ContentRow row;
    row.kind = kind;
    row.texts[kTitle] = DictString(item, "title");
    if (withTimeAndSize)
        SetTimeAndSize(item, row);
    row.texts[kGenre] = DictString(item, "genre");
    row.texts[kArtist] = DictString(item, "artist");
    row.texts[kAlbum] = DictString(item, "album");
    row.path = DictString(item, "path");
    row.collection = collection;
    return row;
}

// Only the title, time, size and path are set, and the kind is always VoiceMemos. Genre, artist,
// album and collection keep their defaults.
ContentRow VoiceMemoRow(plist_t item)
{
    ContentRow row;
    row.kind = Category::VoiceMemos;
    row.texts[kTitle] = DictString(item, "name");
    if (row.texts[kTitle].empty())
        row.texts[kTitle] = DictString(item, "title");
    SetTimeAndSize(item, row);
    row.path = DictString(item, "path");
    return row;
}

// Appends makeRow(item) for each dict of the "item" array of a dict.
template <typename MakeRow>
void AppendItems(std::vector<ContentRow>& rows, plist_t dict, MakeRow makeRow)
{
    plist_t items = DictMember(dict, "item", PLIST_ARRAY);
    // When DictMember gives null, the dict adds no rows.
    if (items == nullptr)
        return;
    // The reserve happens only while rows is empty, so a grouped list reserves for its first
    // non-empty group and simply grows after it. For example, shelves of 3 and 5 books reserve 3,
    // then grow.
    if (rows.empty())
        rows.reserve(plist_array_get_size(items));
    ForEachArrayElement(items, [&](plist_t item) {
        // Elements that are not dicts are skipped, so there can be fewer rows than array elements.
        if (plist_get_node_type(item) == PLIST_DICT)
            rows.push_back(makeRow(item));
    });
}

// One group (a shelf or a playlist) or, for the category of every group
// (the array), every group in order. The collection comes from the group's
// name in the category table.
std::vector<ContentRow> BuildGroupRows(Category kind, plist_t content)
{
    // The row is dereferenced without a check, so kind must have a row in the category table.
    const CategoryRow* category = FindCategoryRow(kind);
    // A category that is its own parent is the top-level one, and its content is the array of
    // groups. A child kind gets a single group dict.
    const bool wholeArray = category->parent == kind;
    const bool withTimeAndSize = category->timeAndSize;
    const char* collectionKey = category->groupKey;
    std::vector<ContentRow> rows;
    auto appendGroup = [&](plist_t group) {
        // Read once per group, so each group's rows carry that group's own name.
        const wxString collection = DictString(group, collectionKey);
        AppendItems(rows, group, [&](plist_t item) { return MediaRow(kind, item, withTimeAndSize, collection); });
    };
    if (wholeArray)
        ForEachArrayElement(content, appendGroup);
    else if (content != nullptr && plist_get_node_type(content) == PLIST_DICT)
        appendGroup(content);
    return rows;
}

} // namespace

std::vector<ContentRow> BuildCategoryRows(Category kind, plist_t content)
{
    const CategoryRow* category = FindCategoryRow(kind);
    // A kind with no table row counts as None and gives no rows.
    switch (category != nullptr ? category->mediaRows : MediaRows::None) {
    case MediaRows::Items:
        return BuildMediaRows(kind, content);
    case MediaRows::Groups:
        return BuildGroupRows(kind, content);
    case MediaRows::VoiceMemos:
        return BuildVoiceMemoRows(content);
    case MediaRows::None:
        break;
    }
    return {};
}

std::vector<ContentRow> BuildMediaRows(Category kind, plist_t category)
{
    std::vector<ContentRow> rows;
    AppendItems(rows, category, [kind](plist_t item) { return MediaRow(kind, item, true, wxString()); });
    return rows;
}

std::vector<ContentRow> BuildBookRows(Category kind, plist_t content)
{
    // Any kind other than Books is treated as BookShelf and takes the single-group path.
    // BuildPlaylistRows below does the same with Playlists and Playlist.
    return BuildGroupRows(kind == Category::Books ? kind : Category::BookShelf, content);
}

std::vector<ContentRow> BuildPlaylistRows(Category kind, plist_t content)
{
    return BuildGroupRows(kind == Category::Playlists ? kind : Category::Playlist, content);
}

std::vector<ContentRow> BuildVoiceMemoRows(plist_t category)
{
    std::vector<ContentRow> rows;
    AppendItems(rows, category, VoiceMemoRow);
    return rows;
}
