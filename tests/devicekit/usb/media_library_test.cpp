// A connected device's media library from MediaLibrary.sqlitedb files written
// here in the device's schema: what each media type is listed as, the file
// paths of items and the hostile ones left out, rows only in the write-ahead
// log, tables and columns the file lacks, playlists, and lists too large to
// hand out.

#include "../backup/sqlite_builder.h"
#include "device_file.h"
#include "list_budget.h"
#include "list_checks.h"
#include "support/temp_home.h"
#include "usb/media_library.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using devicekit::ListShapes;
using devicekit::MediaLibrary;
using devicekit::MediaLibraryLists;
using devicekit::PlistPtr;

// The device's tables with only the columns the reader is tested on, plus one shared album, album
// artist, item artist and genre row (each id 1) and two base locations: 1 for music, 2 for
// ringtones.
const char* const kSchema =
    "CREATE TABLE item (item_pid INTEGER PRIMARY KEY, media_type INTEGER, album_pid INTEGER, "
    "album_artist_pid INTEGER, item_artist_pid INTEGER, genre_id INTEGER, composer_pid INTEGER, "
    "track_number INTEGER, disc_number INTEGER, base_location_id INTEGER);"
    "CREATE TABLE item_extra (item_pid INTEGER PRIMARY KEY, title TEXT, total_time_ms INTEGER, year INTEGER, "
    "location TEXT, file_size INTEGER);"
    "CREATE TABLE album (album_pid INTEGER PRIMARY KEY, album TEXT);"
    "CREATE TABLE album_artist (album_artist_pid INTEGER PRIMARY KEY, album_artist TEXT);"
    "CREATE TABLE item_artist (item_artist_pid INTEGER PRIMARY KEY, item_artist TEXT);"
    "CREATE TABLE genre (genre_id INTEGER PRIMARY KEY, genre TEXT);"
    "CREATE TABLE base_location (base_location_id INTEGER PRIMARY KEY, path TEXT);"
    "CREATE TABLE container (container_pid INTEGER PRIMARY KEY, name TEXT, distinguished_kind INTEGER, "
    "is_hidden INTEGER);"
    "CREATE TABLE container_item (container_item_pid INTEGER PRIMARY KEY, container_pid INTEGER, "
    "item_pid INTEGER, position INTEGER);"
    "INSERT INTO base_location VALUES (1, 'iTunes_Control/Music/F00'), (2, 'iTunes_Control/Ringtones');"
    "INSERT INTO album VALUES (1, 'Blue Train');"
    "INSERT INTO album_artist VALUES (1, 'John Coltrane');"
    "INSERT INTO item_artist VALUES (1, 'Lee Morgan');"
    "INSERT INTO genre VALUES (1, 'Jazz');";

// One item: its row in item and in item_extra.
struct ItemRow {
    // Primary key in both item and item_extra.
    std::int64_t pid;
    std::int64_t mediaType;
    // Left null when the brace list stops before it.
    SqlValue title;
    SqlValue location;
    // Base location id: 1 is the music folder and 2 the ringtones folder from kSchema, or any id a
    // test adds.
    SqlValue baseLocation = 1;
    // Written to total_time_ms; the reader should hand it out as the number "time".
    SqlValue time = 1000;
    // Written to file_size.
    SqlValue size = 2000;
    // Null means no item artist, so the reader falls back to the album artist.
    SqlValue itemArtist = nullptr;
};

void AddItems(SqliteBuilder& db, const std::vector<ItemRow>& rows)
{
    std::vector<std::vector<SqlValue>> items, extras;
    for (const ItemRow& row : rows) {
        // Every item points at album, album artist and genre row 1, so all share one album, artist
        // and genre text.
        items.push_back({row.pid, row.mediaType, 1, 1, row.itemArtist, 1, row.baseLocation});
        extras.push_back({row.pid, row.title, row.time, row.location, row.size});
    }
    // Columns left out here, such as year and composer, stay null.
    db.RunRows("INSERT INTO item (item_pid, media_type, album_pid, album_artist_pid, item_artist_pid, genre_id, "
               "base_location_id) VALUES (?, ?, ?, ?, ?, ?, ?)",
               items);
    db.RunRows(
        "INSERT INTO item_extra (item_pid, title, total_time_ms, location, file_size) VALUES (?, ?, ?, ?, ?)",
        extras);
}

// Name and member pointer of each of the six media lists, so tests can loop over them with
// lists.*member; playlists are checked apart because they have another shape.
const struct {
    const char* name;
    const PlistPtr MediaLibraryLists::*member;
} kMediaLists[] = {
    {"music", &MediaLibraryLists::music},           {"movies", &MediaLibraryLists::movies},
    {"tvShows", &MediaLibraryLists::tvShows},       {"podcasts", &MediaLibraryLists::podcasts},
    {"audiobooks", &MediaLibraryLists::audiobooks}, {"ringtones", &MediaLibraryLists::ringtones},
};

// Null when the reader left that list out.
plist_t Get(const PlistPtr& list)
{
    return static_cast<plist_t>(list.get());
}

// Every list has the shape the program reads.
void ExpectExactShapes(const MediaLibraryLists& lists)
{
    // Media lists are checked with the Media shape even when null, which passes only if Build
    // keeps null as null.
    for (const auto& list : kMediaLists)
        ExpectExactShape(Get(lists.*list.member), ListShapes::Shape::Media);
    ExpectExactShape(Get(lists.playlists), ListShapes::Shape::Playlists);
}

// An absent list gives no titles, since ItemsOf returns an empty vector for null.
std::vector<std::string> Titles(const PlistPtr& list)
{
    std::vector<std::string> titles;
    for (const ListItem& item : ItemsOf(Get(list)))
        titles.push_back(item.title);
    return titles;
}

struct Playlist {
    std::string name;
    std::vector<std::string> titles;
};

// Walks an array of playlist dicts, each with a "name" and its own "number"/"item" pair checked by
// ItemsOf; a null list gives none.
std::vector<Playlist> PlaylistsOf(const PlistPtr& list)
{
    std::vector<Playlist> playlists;
    plist_t array = Get(list);
    for (std::uint32_t i = 0; array && i < plist_array_get_size(array); ++i) {
        plist_t group = plist_array_get_item(array, i);
        Playlist playlist;
        char* name = nullptr;
        plist_get_string_val(plist_dict_get_item(group, "name"), &name);
        playlist.name = name ? name : "";
        free(name);
        for (const ListItem& item : ItemsOf(group))
            playlist.titles.push_back(item.title);
        playlists.push_back(playlist);
    }
    return playlists;
}

} // namespace

// Each media_type value in kinds must land in exactly the list named beside it; values with no
// list, including 12 (two kinds at once), negative and unlisted ones, must appear in none.
TEST(MediaLibrary, ListsEachKnownMediaTypeInItsListAndNoOther)
{
    const struct {
        std::int64_t mediaType;
        const char* list; // null: left out
    } kinds[] = {
        {8, "music"},     {2048, "movies"}, {1024, "movies"}, // music videos are listed with the films
        {512, "tvShows"}, {4, "podcasts"},  {2, "audiobooks"}, {16384, "ringtones"},
        {0, nullptr},     {1, nullptr},     {12, nullptr}, // two kinds at once
        {32, nullptr},    {4096, nullptr},  {-8, nullptr},
    };
    const std::string path = MakeTempFolder("media-kinds") + "/MediaLibrary.sqlitedb";
    std::map<std::string, std::vector<std::string>> expected;
    {
        SqliteBuilder db(path);
        db.Exec(kSchema);
        std::vector<ItemRow> rows;
        // Starts at 100 so that pids and the kinds index differ.
        std::int64_t pid = 100;
        for (const auto& kind : kinds) {
            const std::string title = "type " + std::to_string(kind.mediaType);
            // A braced list is evaluated left to right, so pid++ runs before to_string and the
            // first row gets pid 100 with location ITEM101.m4a; locations stay unique.
            rows.push_back({pid++, kind.mediaType, title, "ITEM" + std::to_string(pid) + ".m4a"});
            // Expected titles follow the kinds order, which is also pid order, so the check also
            // tests that each list keeps row order.
            if (kind.list)
                expected[kind.list].push_back(title);
        }
        AddItems(db, rows);
    }
    // The SqliteBuilder scope has closed, so the file is complete on disk before it is read.
    const MediaLibraryLists lists = MediaLibrary::Read(path);
    ExpectExactShapes(lists);
    for (const auto& list : kMediaLists) {
        SCOPED_TRACE(list.name);
        EXPECT_EQ(Titles(lists.*list.member), expected[list.name]);
    }
    // No container rows means no playlist list at all, not an empty one.
    EXPECT_EQ(lists.playlists, nullptr);
}

// ItemRow fields in brace order are pid, media type, title, location, base, time, size and item
// artist.
TEST(MediaLibrary, ReadsTheFieldsOfAnItem)
{
    const std::string path = MakeTempFolder("media-fields") + "/MediaLibrary.sqlitedb";
    {
        SqliteBuilder db(path);
        db.Exec(kSchema);
        // Item 1 has its own item artist, time and size; item 3 uses base 2 so its path is under
        // the ringtones folder.
        AddItems(db, {
                         {1, 8, "Moment's Notice", "ABCD.mp3", 1, 550000, 8800000, 1},
                         // Without an item artist the album artist stands in; negative numbers are 0.
                         {2, 8, "Locomotion", "EFGH.mp3", 1, -5, -1},
                         // A title of 300,000 bytes (ending in a cut-off character) is clipped.
                         {3, 16384, std::string(299999, 't') + "\xc3", "Ring.m4r", 2},
                         {4, 8, "Bad \xff text", "IJKL.mp3"},
                     });
        // A well-formed multibyte artist name that must survive unchanged.
        db.Exec("INSERT INTO item_artist VALUES (2, 'Ab\xc3\xa9')");
        // Item 4 points at that artist, so its title with a stray byte and its clean artist are
        // read side by side.
        db.Exec("UPDATE item SET item_artist_pid = 2 WHERE item_pid = 4");
    }
    const MediaLibraryLists lists = MediaLibrary::Read(path);
    ExpectExactShapes(lists);
    const std::vector<ListItem> music = ItemsOf(Get(lists.music));
    // Items 1, 2 and 4 are music; item 3 is a ringtone.
    ASSERT_EQ(music.size(), 3u);
    EXPECT_EQ(music[0].title, "Moment's Notice");
    EXPECT_EQ(music[0].artist, "Lee Morgan");
    EXPECT_EQ(music[0].album, "Blue Train");
    EXPECT_EQ(music[0].genre, "Jazz");
    // The base path and the location are joined with a slash and a leading slash is added.
    EXPECT_EQ(music[0].path, "/iTunes_Control/Music/F00/ABCD.mp3");
    EXPECT_EQ(music[0].duration, 550000u);
    EXPECT_EQ(music[0].size, 8800000u);
    EXPECT_EQ(music[1].artist, "John Coltrane");
    // The -5 time and -1 size of item 2 come out as 0.
    EXPECT_EQ(music[1].duration, 0u);
    EXPECT_EQ(music[1].size, 0u);
    // The title stops where the invalid byte starts; "Bad " keeps the space before it.
    EXPECT_EQ(music[2].title, "Bad ");
    EXPECT_EQ(music[2].artist, "Ab\xc3\xa9");

    const std::vector<ListItem> ringtones = ItemsOf(Get(lists.ringtones));
    ASSERT_EQ(ringtones.size(), 1u);
    // The 300,000-byte title comes back as its first 4096 bytes, dropping the cut-off character at
    // its end.
    EXPECT_EQ(ringtones[0].title, std::string(4096, 't'));
    EXPECT_EQ(ringtones[0].path, "/iTunes_Control/Ringtones/Ring.m4r");
}

// Each row pairs a base path with a location; path gives the joined result or null when the item
// must be dropped. The rows show "." parts and doubled slashes are removed, while any ".." part is
// rejected even when it would resolve inside the folder (Sub/../../F01), as are absolute bases,
// backslashes, invalid bytes, NUL, empty or null parts, and joins too long for
// DeviceFile::kMaxPathBytes.
TEST(MediaLibrary, JoinsThePathsOfItemsAndLeavesOutThoseThatLeaveTheMediaFolder)
{
    const struct {
        SqlValue base;
        SqlValue location;
        const char* path; // null: the item is left out
    } rows[] = {
        {"iTunes_Control/Music/F00", "ABCD.mp3", "/iTunes_Control/Music/F00/ABCD.mp3"},
        {"iTunes_Control/Music/F00/", "./ABCD.mp3", "/iTunes_Control/Music/F00/ABCD.mp3"},
        {"iTunes_Control//Music/./F01", "Sub/EF..GH.mp3", "/iTunes_Control/Music/F01/Sub/EF..GH.mp3"},
        {"/var/mobile/Media", "ABCD.mp3", nullptr},
        {"/", "etc/passwd", nullptr},
        {"iTunes_Control/Music/F00", "/etc/passwd", nullptr},
        {"iTunes_Control/Music/F00", "../../../etc/passwd", nullptr},
        {"iTunes_Control/Music/F00", "Sub/../../F01/ABCD.mp3", nullptr},
        {"..", "ABCD.mp3", nullptr},
        {"iTunes_Control/Music/F00", std::string("AB\0CD.mp3", 9), nullptr},
        {"iTunes_Control/Music/F00", "\xff\xfe.mp3", nullptr},
        {"iTunes_Control\\Music", "ABCD.mp3", nullptr},
        {"iTunes_Control/Music/F00", "..\\..\\ABCD.mp3", nullptr},
        {"iTunes_Control/Music/F00", "", nullptr},
        {"iTunes_Control/Music/F00", nullptr, nullptr},
        {"", "ABCD.mp3", nullptr},
        {nullptr, "ABCD.mp3", nullptr},
        {".", ".", nullptr},
        {"iTunes_Control/Music/F00", std::string(devicekit::DeviceFile::kMaxPathBytes, 'a'), nullptr},
        {42, "ABCD.mp3", "/42/ABCD.mp3"},
    };
    const std::string path = MakeTempFolder("media-paths") + "/MediaLibrary.sqlitedb";
    std::map<std::string, std::string> expected;
    {
        SqliteBuilder db(path);
        db.Exec(kSchema);
        std::vector<ItemRow> items;
        std::vector<std::vector<SqlValue>> bases;
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            const std::string title = "row " + std::to_string(i);
            // Base ids start at 100 so they do not collide with ids 1 and 2 from kSchema.
            const std::int64_t base = static_cast<std::int64_t>(100 + i);
            bases.push_back({base, rows[i].base});
            // Item pid i + 1 uses base 100 + i, pairing each row with its own base.
            items.push_back({static_cast<std::int64_t>(i + 1), 8, title, rows[i].location, base});
            if (rows[i].path)
                expected[title] = rows[i].path;
        }
        // An item whose base location has no row.
        items.push_back({999, 8, "no base", "ABCD.mp3", 12345});
        // The integer 42 in the last row is stored as a number, yet the expected path
        // "/42/ABCD.mp3" shows it is read as text.
        db.RunRows("INSERT INTO base_location VALUES (?, ?)", bases);
        AddItems(db, items);
    }
    const MediaLibraryLists lists = MediaLibrary::Read(path);
    ExpectExactShapes(lists);
    std::map<std::string, std::string> listed;
    for (const ListItem& item : ItemsOf(Get(lists.music)))
        listed[item.title] = item.path;
    // The map holds only the rows with a path, so an extra or missing item fails, including the
    // item pointing at base 12345.
    EXPECT_EQ(listed, expected);
}

// The reader must see rows that sit only in the -wal file of a copied, still-open database.
TEST(MediaLibrary, SeesTheItemsThatAreOnlyInTheWriteAheadLog)
{
    const std::string folder = MakeTempFolder("media-wal");
    const std::string original = folder + "/original.sqlitedb";
    const std::string copy = folder + "/MediaLibrary.sqlitedb";
    const std::string withoutLog = folder + "/without-log.sqlitedb";
    {
        SqliteBuilder db(original);
        // With automatic checkpoints off, every write after the next manual checkpoint stays in
        // the log.
        db.Exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;");
        db.Exec(kSchema);
        AddItems(db, {{1, 8, "Old", "OLD1.mp3"}});
        // Moves "Old" into the main file and empties the log, so every later row lives only in the
        // log.
        db.Exec("PRAGMA wal_checkpoint(TRUNCATE);");
        // "New" (music) and "New film" (movie) exist only in the log, as does the playlist holding
        // item 2.
        AddItems(db, {{2, 8, "New", "NEW1.mp3"}, {3, 2048, "New film", "NEW2.m4v"}});
        db.Exec(
            "INSERT INTO container VALUES (1, 'Fresh', 0, 0); INSERT INTO container_item VALUES (1, 1, 2, 0);");
        // Copied while the device's media library still has the file open.
        CopyDatabaseFiles(original, copy);
        // A second copy whose log and shared-memory files are then removed serves as the control.
        CopyDatabaseFiles(original, withoutLog);
        std::remove((withoutLog + "-wal").c_str());
        std::remove((withoutLog + "-shm").c_str());
    }
    // Reading the copy with its log must show both checkpointed and logged rows.
    const MediaLibraryLists lists = MediaLibrary::Read(copy);
    EXPECT_EQ(Titles(lists.music), (std::vector<std::string>{"Old", "New"}));
    EXPECT_EQ(Titles(lists.movies), std::vector<std::string>{"New film"});
    const std::vector<Playlist> playlists = PlaylistsOf(lists.playlists);
    ASSERT_EQ(playlists.size(), 1u);
    EXPECT_EQ(playlists[0].titles, std::vector<std::string>{"New"});
    // The main file alone lacks them: the log is what was read.
    const MediaLibraryLists fromMainFile = MediaLibrary::Read(withoutLog);
    // Without the log only the checkpointed "Old" is left; the film and the playlist are gone, so
    // their lists are null.
    EXPECT_EQ(Titles(fromMainFile.music), std::vector<std::string>{"Old"});
    EXPECT_EQ(fromMainFile.movies, nullptr);
    EXPECT_EQ(fromMainFile.playlists, nullptr);
}

// The reader must use whatever tables and columns exist, and list nothing when those that give an
// item's kind or file are gone.
TEST(MediaLibrary, ReadsWhatIsThereWhenTablesOrColumnsAreMissing)
{
    const std::string folder = MakeTempFolder("media-missing");
    // Only the tables an item's file needs, with only the columns that join them.
    const std::string bare = folder + "/bare.sqlitedb";
    {
        SqliteBuilder db(bare);
        // Only the pids, media_type and the columns that build a path are present: no titles,
        // artists, sizes or container names.
        db.Exec("CREATE TABLE item (item_pid INTEGER PRIMARY KEY, media_type INTEGER, base_location_id INTEGER);"
                "CREATE TABLE item_extra (item_pid INTEGER PRIMARY KEY, location TEXT);"
                "CREATE TABLE base_location (base_location_id INTEGER PRIMARY KEY, path TEXT);"
                "CREATE TABLE container (container_pid INTEGER PRIMARY KEY);"
                "INSERT INTO base_location VALUES (1, 'iTunes_Control/Music/F00');"
                "INSERT INTO item VALUES (1, 8, 1), (2, 4, 1);"
                "INSERT INTO item_extra VALUES (1, 'ABCD.mp3'), (2, 'EFGH.mp3');"
                "INSERT INTO container VALUES (7);");
    }
    MediaLibraryLists lists = MediaLibrary::Read(bare);
    ExpectExactShapes(lists);
    std::vector<ListItem> music = ItemsOf(Get(lists.music));
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].path, "/iTunes_Control/Music/F00/ABCD.mp3");
    // Missing title, artist and time columns read as empty text and 0.
    EXPECT_EQ(music[0].title, "");
    EXPECT_EQ(music[0].artist, "");
    EXPECT_EQ(music[0].duration, 0u);
    // The media_type 4 row lands in podcasts, as in the first test.
    EXPECT_EQ(ItemsOf(Get(lists.podcasts)).size(), 1u);
    // A container without names or flags is a playlist without items.
    const std::vector<Playlist> playlists = PlaylistsOf(lists.playlists);
    ASSERT_EQ(playlists.size(), 1u);
    EXPECT_EQ(playlists[0].name, "");
    EXPECT_TRUE(playlists[0].titles.empty());

    // Without the item artist table the album artist is the artist; without
    // playlists there is no playlist list.
    const std::string noArtists = folder + "/no-item-artists.sqlitedb";
    {
        SqliteBuilder db(noArtists);
        db.Exec(kSchema);
        AddItems(db, {{1, 8, "Song", "ABCD.mp3", 1, 1000, 2000, 1}});
        // With the genre column renamed, the genre table no longer has the column the reader looks
        // for.
        db.Exec("DROP TABLE item_artist; DROP TABLE container; DROP TABLE container_item;"
                "ALTER TABLE genre RENAME COLUMN genre TO name;");
    }
    lists = MediaLibrary::Read(noArtists);
    music = ItemsOf(Get(lists.music));
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].artist, "John Coltrane");
    // Genre is empty because its column is gone, while album and album artist still resolve.
    EXPECT_EQ(music[0].genre, "");
    EXPECT_EQ(music[0].album, "Blue Train");
    // No container table means no playlist list.
    EXPECT_EQ(lists.playlists, nullptr);

    // Without the columns that say what an item is or where its file is,
    // and for files that are no media library, nothing is listed.
    const std::string noType = folder + "/no-type.sqlitedb";
    {
        SqliteBuilder db(noType);
        db.Exec(kSchema);
        AddItems(db, {{1, 8, "Song", "ABCD.mp3"}});
        // Dropping media_type leaves no way to tell an item's list.
        db.Exec("ALTER TABLE item DROP COLUMN media_type;");
    }
    const std::string noBase = folder + "/no-base.sqlitedb";
    {
        SqliteBuilder db(noBase);
        db.Exec(kSchema);
        AddItems(db, {{1, 8, "Song", "ABCD.mp3"}});
        // Without base_location no item's file path can be built.
        db.Exec("DROP TABLE base_location;");
    }
    std::vector<NamedFile> files = FilesThatAreNoPhoneDatabase(folder);
    files.push_back({"no media type", noType});
    files.push_back({"no base locations", noBase});
    for (const NamedFile& file : files) {
        SCOPED_TRACE(file.name);
        // Each file, including those from FilesThatAreNoPhoneDatabase, must yield null for every
        // list.
        const MediaLibraryLists nothing = MediaLibrary::Read(file.path);
        for (const auto& list : kMediaLists)
            EXPECT_EQ(nothing.*list.member, nullptr);
        EXPECT_EQ(nothing.playlists, nullptr);
    }
}

// Only user playlists are listed, in container_pid order, each with its items ordered by position.
TEST(MediaLibrary, ListsTheUsersPlaylistsWithTheirItemsInOrder)
{
    const std::string path = MakeTempFolder("media-playlists") + "/MediaLibrary.sqlitedb";
    {
        SqliteBuilder db(path);
        db.Exec(kSchema);
        AddItems(db, {
                         {1, 8, "One", "A001.mp3"},
                         {2, 8, "Two", "A002.mp3"},
                         {3, 2048, "Film", "A003.m4v"},
                         {4, 16384, "Ring", "A004.m4r"},
                         {5, 99, "Unknown kind", "A005.mp3"},
                         {6, 8, "Escaping", "../A006.mp3"},
                     });
        // Container 11 has distinguished_kind 4 and container 12 is hidden, so neither may be
        // listed; container 14 has null flags and is; 9 is inserted last but has the lowest pid.
        db.RunRows("INSERT INTO container VALUES (?, ?, ?, ?)", {
                                                                    {10, "Road trip", 0, 0},
                                                                    {11, "Library", 4, 0},
                                                                    {12, "Hidden", 0, 1},
                                                                    {13, "Empty", 0, 0},
                                                                    {14, "Unset flags", nullptr, nullptr},
                                                                    {9, "Earlier", 0, 0},
                                                                });
        // Road trip by position: 0 One, 1 Ring, 2 unknown pid, 3 Two, 4 unknown kind, 5 escaping
        // path, 6 Two again.
        db.RunRows("INSERT INTO container_item (container_pid, item_pid, position) VALUES (?, ?, ?)",
                   {
                       {10, 2, 3},
                       {10, 4, 1},
                       {10, 999, 2}, // not in the library
                       {10, 5, 4},   // of a kind no list has
                       {10, 6, 5},   // its file is outside the media folder
                       {10, 1, 0},
                       {10, 2, 6}, // twice in one playlist
                       {11, 1, 0},
                       {12, 1, 0},
                       {14, 3, 0},
                       {9, 1, 0},
                       {12345, 1, 0}, // no such container
                   });
    }
    const MediaLibraryLists lists = MediaLibrary::Read(path);
    ExpectExactShapes(lists);
    const std::vector<Playlist> playlists = PlaylistsOf(lists.playlists);
    // Earlier (9), Road trip (10), Empty (13) and Unset flags (14); the Library and Hidden
    // containers are left out.
    ASSERT_EQ(playlists.size(), 4u);
    EXPECT_EQ(playlists[0].name, "Earlier");
    EXPECT_EQ(playlists[0].titles, std::vector<std::string>{"One"});
    EXPECT_EQ(playlists[1].name, "Road trip");
    // Positions 2, 4 and 5 are skipped and the repeat of Two is kept, giving One, Ring, Two, Two.
    EXPECT_EQ(playlists[1].titles, (std::vector<std::string>{"One", "Ring", "Two", "Two"}));
    EXPECT_EQ(playlists[2].name, "Empty");
    EXPECT_TRUE(playlists[2].titles.empty());
    EXPECT_EQ(playlists[3].name, "Unset flags");
    // An item from the movies list still appears in a playlist.
    EXPECT_EQ(playlists[3].titles, std::vector<std::string>{"Film"});
}

// A list over a budget of text bytes or node count is left out whole while the others stay.
TEST(MediaLibrary, LeavesOutListsLargerThanTheBudget)
{
    using devicekit::ListBudget;
    const std::string folder = MakeTempFolder("media-budget");
    // One album, artist and genre of the longest text an item keeps, shared
    // by every item: a small file whose lists would be large.
    const auto write = [](const std::string& path, int music, int films, int playlistEntries) {
        // Items 1 to music are music (8), the next films items are movies (2048), and one last
        // item is a ringtone (16384); every playlist entry points at that ringtone.
        SqliteBuilder db(path);
        db.Exec(kSchema);
        // Each printf call repeats one letter 4096 times, the longest text an item keeps.
        db.Exec("UPDATE album SET album = printf('%.4096c', 'a');"
                "UPDATE album_artist SET album_artist = printf('%.4096c', 'b');"
                "UPDATE genre SET genre = printf('%.4096c', 'g');");
        // The recursive query counts from 1 to music + films + 1, inserting one item per number.
        db.Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(music + films + 1) +
                ") INSERT INTO item (item_pid, media_type, album_pid, album_artist_pid, genre_id, "
                "base_location_id) SELECT i, CASE WHEN i <= " +
                std::to_string(music) + " THEN 8 WHEN i <= " + std::to_string(music + films) +
                " THEN 2048 ELSE 16384 END, 1, 1, 1, 1 FROM n;"
                "INSERT INTO item_extra (item_pid, title, location) SELECT item_pid, 'T' || item_pid, "
                "'F' || item_pid || '.mp3' FROM item;");
        // Positions 1 to playlistEntries all name the single ringtone item.
        db.Exec("INSERT INTO container VALUES (1, 'Loop', 0, 0);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(playlistEntries) +
                ") INSERT INTO container_item (container_pid, item_pid, position) SELECT 1, " +
                std::to_string(music + films + 1) + ", i FROM n;");
    };
    // Each item keeps 3 x 4096 bytes of text.
    const std::uint64_t itemsInOneList = ListBudget::kMaxListTextBytes / (3 * 4096);
    // How many such items fit in the text budget of all lists together.
    const std::uint64_t itemsOfADevice = ListBudget::kMaxDeviceTextBytes / (3 * 4096);

    // Music alone over what one list may hold; a playlist of one small item
    // named so often that its nodes are over it.
    const std::string tooLarge = folder + "/too-large.sqlitedb";
    // The count scales with the node budget (one fifteenth of it plus 10), so the playlist's nodes
    // pass kMaxListNodes.
    const std::uint64_t entries = ListBudget::kMaxListNodes / 15 + 10;
    // itemsInOneList + 10 music items push the music list over the text limit of one list.
    write(tooLarge, static_cast<int>(itemsInOneList + 10), 1, static_cast<int>(entries));
    MediaLibraryLists lists = MediaLibrary::Read(tooLarge);
    ExpectExactShapes(lists);
    // Only the oversized lists are null; the single movie and ringtone stay.
    EXPECT_EQ(lists.music, nullptr);
    EXPECT_EQ(ItemsOf(Get(lists.movies)).size(), 1u);
    EXPECT_EQ(ItemsOf(Get(lists.ringtones)).size(), 1u);
    EXPECT_EQ(lists.playlists, nullptr);

    // Music and films each within one list, but together over all a device
    // may hold: the list that goes over is left out, the rest stay.
    const std::string together = folder + "/together.sqlitedb";
    // Ten items under the one-list limit, so music alone fits.
    const std::uint64_t music = itemsInOneList - 10;
    // Films bring the total to itemsOfADevice + 10, over the device-wide limit although each list
    // fits alone.
    write(together, static_cast<int>(music), static_cast<int>(itemsOfADevice - music + 10), 3);
    lists = MediaLibrary::Read(together);
    ExpectExactShapes(lists);
    EXPECT_EQ(ItemsOf(Get(lists.music)).size(), music);
    // Movies are the list that crosses the device limit, so they are dropped while the music read
    // before them stays.
    EXPECT_EQ(lists.movies, nullptr);
    EXPECT_EQ(ItemsOf(Get(lists.ringtones)).size(), 1u);
    ASSERT_EQ(PlaylistsOf(lists.playlists).size(), 1u);
    // A playlist of three entries stays under the node budget.
    EXPECT_EQ(PlaylistsOf(lists.playlists)[0].titles.size(), 3u);
}
