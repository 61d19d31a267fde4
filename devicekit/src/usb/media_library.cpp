/*
 * Reads a device's media library database into one list per media category plus the user's
 * playlists. ReadItems selects every item of a known media_type, joining only the optional tables
 * whose columns exist. It files each item under its Category and records in places where each
 * item_pid landed. ReadPlaylists must run afterwards: it uses places to turn container entries
 * into pointers into those category lists, so the lists must outlive the playlists. A single
 * ListGrowth spans both passes, so the device-wide budget covers items and playlist entries
 * together. A list that goes over is refused and dropped while the others carry on; MediaList and
 * PlaylistList then build the plists.
 */
#include "usb/media_library.h"

#include "backup/record_query.h"
#include "device_file.h"
#include "item_list.h"
#include "library_log.h"
#include "sqlite_database.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace devicekit {

namespace {

enum class Category { Music, Movies, TvShows, Podcasts, Audiobooks, Ringtones };
// Must equal the number of Category values, because a category cast to size_t indexes Categories.
constexpr std::size_t kCategories = 6;

// What the media_type of an item says it is. Values not listed here (home
// videos, voice memos synced back, iTunes U and whatever a later system
// adds) are left out rather than guessed at.
struct MediaKind {
    std::int64_t mediaType;
    Category category;
};
// Each media_type appears once, and the same values form the SQL IN clause in ReadItems.
constexpr MediaKind kMediaKinds[] = {
    {8, Category::Music},         // song
    {4, Category::Podcasts},      // podcast episode
    {2, Category::Audiobooks},    // audiobook
    {2048, Category::Movies},     // film
    {1024, Category::Movies},     // music video, listed with the films
    {512, Category::TvShows},     // TV episode
    {16384, Category::Ringtones}, // ringtone
};

// These names are shown in refusal reports and also serve as the ListGrowth keys that keep each
// category's held share apart. Playlists use the separate key "playlists".
const char* CategoryName(Category category)
{
    switch (category) {
    case Category::Music:
        return "music";
    case Category::Movies:
        return "films";
    case Category::TvShows:
        return "TV shows";
    case Category::Podcasts:
        return "podcasts";
    case Category::Audiobooks:
        return "audiobooks";
    case Category::Ringtones:
        return "ringtones";
    }
    return "";
}

std::optional<Category> CategoryOf(std::int64_t mediaType)
{
    for (const MediaKind& kind : kMediaKinds) {
        if (kind.mediaType == mediaType)
            return kind.category;
    }
    return std::nullopt;
}

// The device path of an item's file, base + "/" + location (see
// DeviceFile::BelowMediaFolder); nothing when either part is missing, empty
// or absolute.
std::optional<std::string> ItemPath(const std::optional<std::string>& base,
                                    const std::optional<std::string>& location)
{
    // An empty or absolute location is rejected here, before the two parts are joined.
    if (!base || !location || base->empty() || location->empty() || location->front() == '/')
        return std::nullopt;
    // For example, base "A/B" and location "c.mp3" give "A/B/c.mp3"; BelowMediaFolder decides the
    // final path or nothing.
    return DeviceFile::BelowMediaFolder(*base + "/" + *location);
}

struct MediaItem {
    std::string title, genre, artist, album, path;
    std::uint64_t time = 0;
    std::uint64_t size = 0;

    // Every media item costs the full kMediaItemNodes. Only its five strings count as text; time
    // and size are numbers.
    ListSize Size() const
    {
        ListSize size;
        size.nodes = ItemList::kMediaItemNodes;
        size.textBytes = title.size() + genre.size() + artist.size() + album.size() + path.size();
        return size;
    }

    plist_t Node() const
    {
        plist_t item = plist_new_dict();
        plist_dict_set_item(item, "title", plist_new_string(title.c_str()));
        plist_dict_set_item(item, "genre", plist_new_string(genre.c_str()));
        plist_dict_set_item(item, "artist", plist_new_string(artist.c_str()));
        plist_dict_set_item(item, "album", plist_new_string(album.c_str()));
        plist_dict_set_item(item, "path", plist_new_string(path.c_str()));
        plist_dict_set_item(item, "time", plist_new_uint(time));
        plist_dict_set_item(item, "size", plist_new_uint(size));
        return item;
    }
};

// Negative durations or sizes become 0, because the plist stores them unsigned.
std::uint64_t NotNegative(std::int64_t value)
{
    return value > 0 ? static_cast<std::uint64_t>(value) : 0;
}

// A component-wise sum, used for every running total here.
ListSize operator+(ListSize a, const ListSize& b)
{
    a.nodes += b.nodes;
    a.textBytes += b.textBytes;
    return a;
}

// Keeps the size of every list being read and of all of them together, and
// refuses a list (with a report) as soon as it would go over, so nothing
// beyond a device's share is ever held.
class ListGrowth {
public:
    explicit ListGrowth(const std::string& file) : file_(file) {}

    // True when the list called name, now of size `list`, may grow by
    // `more`; otherwise reports it, and what it held leaves the total.
    bool Allow(const char* name, const ListSize& list, const ListSize& more)
    {
        // The list's own limit is checked first, then the device-wide total. Nothing is recorded
        // unless both pass.
        if (!ItemList::Fits(list + more)) {
            Refuse(name, "one list may hold");
            return false;
        }
        const ListSize total = total_ + more;
        if (total.nodes > ListBudget::kMaxDeviceNodes || total.textBytes > ListBudget::kMaxDeviceTextBytes) {
            Refuse(name, "all lists of a device may hold");
            return false;
        }
        total_ = total;
        // Each list's share is kept by name so a later refusal can hand it back to the total.
        held_[name] = held_[name] + more;
        return true;
    }

private:
    // Refusal returns what that list already took, so the lists read after it may use the freed
    // budget. Erasing the entry lets the name start from nothing if it is used again.
    void Refuse(const char* name, const char* what)
    {
        LibraryLog::Refused(file_, std::string("has more ") + name + " than " + what + "; that list is left out");
        const ListSize held = held_[name];
        total_.nodes -= held.nodes;
        total_.textBytes -= held.textBytes;
        held_.erase(name);
    }

    std::string file_;
    ListSize total_;
    std::map<std::string, ListSize> held_; // by list name
};

struct CategoryList {
    std::vector<MediaItem> items;
    // The list starts at kListNodes for itself before any item is added.
    ListSize size{ItemList::kListNodes, 0};
    // Once set, later items of this category are skipped, and playlist entries pointing at it are
    // dropped.
    bool refused = false;
};

// Where a listed item is, for the playlists.
struct ItemPlace {
    Category category;
    // The index into that category's items, taken just before the push.
    std::size_t index;
};

using Categories = std::array<CategoryList, kCategories>;

// "alias.column" when the item table and the joined table allow the join,
// with the join itself added to joins; "NULL" otherwise.
class ItemSelect {
public:
    // itemColumns is held by reference, so it must outlive this object; ReadItems keeps it as a
    // local for the whole read.
    ItemSelect(const SqliteDatabase& database, const std::set<std::string>& itemColumns)
        : database_(database), itemColumns_(itemColumns)
    {
    }

    std::string Joined(const char* table, const char* alias, const char* key, const char* column)
    {
        const std::set<std::string> columns = database_.Columns(table);
        // A missing key or column gives a NULL placeholder, so every selected column keeps its
        // fixed position in the row.
        if (!itemColumns_.count(key) || !columns.count(key) || !columns.count(column))
            return "NULL";
        const std::string join = std::string(" LEFT JOIN ") + table + " " + alias + " ON " + alias + "." + key +
                                 " = i." + key;
        // The same join is added only once; the four item_extra columns share one join.
        if (joins_.find(join) == std::string::npos)
            joins_ += join;
        return std::string(alias) + "." + column;
    }

    const std::string& Joins() const { return joins_; }

private:
    const SqliteDatabase& database_;
    const std::set<std::string>& itemColumns_;
    std::string joins_;
};

// Reads the listed items into their categories; false when the table cannot
// be read to its end.
bool ReadItems(const SqliteDatabase& database, ListGrowth& growth, Categories& lists,
               std::unordered_map<std::int64_t, ItemPlace>& places)
{
    const std::set<std::string> itemColumns = database.Columns("item");
    // A table without these columns holds no readable items, which counts as success with empty
    // lists.
    if (!itemColumns.count("item_pid") || !itemColumns.count("media_type"))
        return true;
    ItemSelect select(database, itemColumns);
    // Row positions used below: 0 pid, 1 media_type, 2 title, 3 time, 4 location, 5 size, 6 base
    // path, 7 album, 8 album artist, 9 item artist, 10 genre.
    std::string columns = "i.item_pid, i.media_type";
    for (const char* column : {"title", "total_time_ms", "location", "file_size"})
        columns += ", " + select.Joined("item_extra", "e", "item_pid", column);
    columns += ", " + select.Joined("base_location", "b", "base_location_id", "path");
    columns += ", " + select.Joined("album", "al", "album_pid", "album");
    columns += ", " + select.Joined("album_artist", "aa", "album_artist_pid", "album_artist");
    columns += ", " + select.Joined("item_artist", "ia", "item_artist_pid", "item_artist");
    columns += ", " + select.Joined("genre", "g", "genre_id", "genre");
    std::string kinds;
    for (const MediaKind& kind : kMediaKinds)
        kinds += (kinds.empty() ? "" : ", ") + std::to_string(kind.mediaType);
    // Ordering by item_pid fixes the order of items within each list.
    auto row = database.Prepare("SELECT " + columns + " FROM item i" + select.Joins() +
                                " WHERE i.media_type IN (" + kinds + ") ORDER BY i.item_pid");
    if (!row)
        return false;
    while (row->Step()) {
        const std::int64_t pid = row->Int(0);
        const std::optional<Category> category = CategoryOf(row->Int(1));
        const std::optional<std::string> path = ItemPath(row->Text(6), row->Text(4));
        // A table damaged into naming one item twice lists it once.
        if (!category || !path || places.count(pid))
            continue;
        CategoryList& list = lists[static_cast<std::size_t>(*category)];
        if (list.refused)
            continue;
        MediaItem item;
        item.title = ItemList::Text(row->Text(2));
        item.time = NotNegative(row->Int(3));
        item.size = NotNegative(row->Int(5));
        item.path = *path;
        item.album = ItemList::Text(row->Text(7));
        // The item's own artist is preferred; the album artist is used only when it is empty.
        item.artist = ItemList::Text(row->Text(9));
        if (item.artist.empty())
            item.artist = ItemList::Text(row->Text(8));
        item.genre = ItemList::Text(row->Text(10));
        const ListSize more = item.Size();
        // A refused list is emptied at once so its items are no longer held.
        if (!growth.Allow(CategoryName(*category), list.size, more)) {
            list.refused = true;
            list.items = std::vector<MediaItem>();
            continue;
        }
        list.size = list.size + more;
        // The index recorded is the item's position after the push that follows.
        places.emplace(pid, ItemPlace{*category, list.items.size()});
        list.items.push_back(std::move(item));
    }
    // Step stops both at the end and on an error; Failed tells the two apart.
    return !row->Failed();
}

struct Playlist {
    std::string name;
    // The category vectors are not changed after ReadItems, so these pointers stay valid while the
    // lists live.
    std::vector<const MediaItem*> items; // into the category lists, which outlive it
};

// The user's playlists with their listed items in order; nothing when they
// cannot be read or would be too large.
std::optional<std::vector<Playlist>> ReadPlaylists(const SqliteDatabase& database, ListGrowth& growth,
                                                   const Categories& lists,
                                                   const std::unordered_map<std::int64_t, ItemPlace>& places)
{
    std::vector<Playlist> playlists;
    const std::set<std::string> columns = database.Columns("container");
    // Without a container table key there are no playlists, which is not a failure.
    if (!columns.count("container_pid"))
        return playlists;
    std::string where;
    // Rows whose flag is nonzero are left out, NULL counts as 0, and a flag column that does not
    // exist adds no condition.
    for (const char* flag : {"is_hidden", "distinguished_kind"}) {
        if (columns.count(flag))
            where += std::string(where.empty() ? " WHERE " : " AND ") + "IFNULL(" + flag + ", 0) = 0";
    }
    auto row = database.Prepare("SELECT container_pid, " + RecordQuery::Column(columns, "", "name") +
                                " FROM container" + where + " ORDER BY container_pid");
    if (!row)
        return std::nullopt;
    // One node is counted for the outer playlist array.
    ListSize size{1, 0};
    std::unordered_map<std::int64_t, std::size_t> indexes;
    while (row->Step()) {
        Playlist playlist;
        playlist.name = ItemList::Text(row->Text(1));
        const ListSize more{ItemList::kGroupNodes, playlist.name.size()};
        // A repeated container_pid keeps its first playlist. The index stored equals the position
        // the push below gives.
        if (!indexes.emplace(row->Int(0), playlists.size()).second)
            continue;
        // Playlists are all or nothing: any refusal drops them all, and ListGrowth has already
        // returned their share.
        if (!growth.Allow("playlists", size, more))
            return std::nullopt;
        size = size + more;
        playlists.push_back(std::move(playlist));
    }
    if (row->Failed())
        return std::nullopt;

    const std::set<std::string> entryColumns = database.Columns("container_item");
    if (playlists.empty() || !entryColumns.count("container_pid") || !entryColumns.count("item_pid"))
        return playlists;
    // Entries are ordered by playlist, then by position and entry pid where those columns exist,
    // so each playlist keeps its order.
    std::string order = "container_pid";
    for (const char* column : {"position", "container_item_pid"}) {
        if (entryColumns.count(column))
            order += std::string(", ") + column;
    }
    auto entry = database.Prepare("SELECT container_pid, item_pid FROM container_item ORDER BY " + order);
    if (!entry)
        return std::nullopt;
    while (entry->Step()) {
        const auto playlist = indexes.find(entry->Int(0));
        const auto place = places.find(entry->Int(1));
        // Entries for unknown playlists or for items that were never listed are skipped.
        if (playlist == indexes.end() || place == places.end())
            continue;
        const CategoryList& list = lists[static_cast<std::size_t>(place->second.category)];
        // This must be checked before indexing: a refused list's items vector is emptied, but
        // places still hold its old indexes.
        if (list.refused)
            continue;
        const MediaItem& item = list.items[place->second.index];
        // Each entry costs a whole item again, because PlaylistList writes a full copy of the
        // item's node.
        if (!growth.Allow("playlists", size, item.Size()))
            return std::nullopt;
        size = size + item.Size();
        playlists[playlist->second].items.push_back(&item);
    }
    if (entry->Failed())
        return std::nullopt;
    return playlists;
}

PlistPtr MediaList(const CategoryList& list)
{
    // A refused or empty category gives null rather than an empty array.
    if (list.refused || list.items.empty())
        return PlistPtr();
    plist_t items = plist_new_array();
    for (const MediaItem& item : list.items)
        plist_array_append_item(items, item.Node());
    return ItemList::Of(items);
}

PlistPtr PlaylistList(const std::vector<Playlist>& playlists)
{
    if (playlists.empty())
        return PlistPtr();
    plist_t result = plist_new_array();
    for (const Playlist& playlist : playlists) {
        plist_t items = plist_new_array();
        for (const MediaItem* item : playlist.items)
            plist_array_append_item(items, item->Node());
        plist_t group = plist_new_dict();
        plist_dict_set_item(group, "name", plist_new_string(playlist.name.c_str()));
        // "number" is the entry count, which includes repeats of the same item.
        plist_dict_set_item(group, "number", plist_new_uint(playlist.items.size()));
        plist_dict_set_item(group, "item", items);
        plist_array_append_item(result, group);
    }
    return PlistPtr(result);
}

} // namespace

// If the database cannot be opened, every list is null. If the items cannot be read to the end,
// every list is null and the failure is reported. A playlist failure leaves only the playlists
// null.
MediaLibraryLists MediaLibrary::Read(const std::string& databasePath)
{
    MediaLibraryLists result;
    const auto database = SqliteDatabase::Open(databasePath);
    if (!database)
        return result;
    ListGrowth growth(databasePath);
    Categories lists;
    std::unordered_map<std::int64_t, ItemPlace> places;
    if (!ReadItems(*database, growth, lists, places)) {
        LibraryLog::Refused(databasePath, "cannot be read to its end; its media lists are left out");
        return result;
    }
    // Runs after ReadItems because it depends on the filled lists and places and on the same
    // growth totals.
    const auto playlists = ReadPlaylists(*database, growth, lists, places);
    const auto list = [&lists](Category category) { return MediaList(lists[static_cast<std::size_t>(category)]); };
    result.music = list(Category::Music);
    result.movies = list(Category::Movies);
    result.tvShows = list(Category::TvShows);
    result.podcasts = list(Category::Podcasts);
    result.audiobooks = list(Category::Audiobooks);
    result.ringtones = list(Category::Ringtones);
    if (playlists)
        result.playlists = PlaylistList(*playlists);
    return result;
}

} // namespace devicekit
