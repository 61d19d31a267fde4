/*
 * Builds the music library database as one SQLite file. The schema is created first, and every
 * item gets a key from a seeded generator. Per-table KeyTable objects turn each item's album,
 * artists, genre and folder into keys, inserting each distinct name once as it first appears. Then
 * come the item and item_extra rows, and after them the playlists and their container_item
 * entries. When newestInLog is nonzero, the file is switched to WAL mode with automatic
 * checkpoints off, the older items are checkpointed into the main file partway through, and the
 * newer ones are left in the write-ahead log, which is kept on close.
 */
#include "media_library_database.h"

#include "demo_backup/sqlite_file.h"
#include "demo_device/demo_random.h"

#include <algorithm>
#include <map>
#include <memory>

namespace {

// Only some columns are bound by the inserts below; every other column takes its declared default,
// and extraSql may touch the rest.
const char kSchema[] =
    "CREATE TABLE item (item_pid INTEGER PRIMARY KEY, media_type INTEGER NOT NULL DEFAULT 0, "
    "title_order INTEGER NOT NULL DEFAULT 0, album_pid INTEGER NOT NULL DEFAULT 0, "
    "album_order INTEGER NOT NULL DEFAULT 0, album_artist_pid INTEGER NOT NULL DEFAULT 0, "
    "item_artist_pid INTEGER NOT NULL DEFAULT 0, genre_id INTEGER NOT NULL DEFAULT 0, "
    "composer_pid INTEGER NOT NULL DEFAULT 0, track_number INTEGER NOT NULL DEFAULT 0, "
    "disc_number INTEGER NOT NULL DEFAULT 0, base_location_id INTEGER NOT NULL DEFAULT 0, "
    "date_added INTEGER NOT NULL DEFAULT 0, remote_location_id INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE item_extra (item_pid INTEGER PRIMARY KEY, title TEXT NOT NULL DEFAULT '', "
    "sort_title TEXT, disc_count INTEGER NOT NULL DEFAULT 0, track_count INTEGER NOT NULL DEFAULT 0, "
    "total_time_ms INTEGER NOT NULL DEFAULT 0, year INTEGER NOT NULL DEFAULT 0, location TEXT NOT NULL "
    "DEFAULT '', file_size INTEGER NOT NULL DEFAULT 0, integrity BLOB, is_audible_audio_book INTEGER NOT NULL "
    "DEFAULT 0, date_modified INTEGER NOT NULL DEFAULT 0, media_kind INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE album (album_pid INTEGER PRIMARY KEY, album TEXT NOT NULL DEFAULT '', sort_album TEXT, "
    "album_artist_pid INTEGER NOT NULL DEFAULT 0, album_year INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE album_artist (album_artist_pid INTEGER PRIMARY KEY, album_artist TEXT NOT NULL DEFAULT '', "
    "sort_album_artist TEXT);"
    "CREATE TABLE item_artist (item_artist_pid INTEGER PRIMARY KEY, item_artist TEXT NOT NULL DEFAULT '', "
    "sort_item_artist TEXT);"
    "CREATE TABLE genre (genre_id INTEGER PRIMARY KEY, genre TEXT NOT NULL UNIQUE);"
    "CREATE TABLE composer (composer_pid INTEGER PRIMARY KEY, composer TEXT NOT NULL DEFAULT '');"
    "CREATE TABLE base_location (base_location_id INTEGER PRIMARY KEY, path TEXT NOT NULL);"
    "CREATE TABLE container (container_pid INTEGER PRIMARY KEY, distinguished_kind INTEGER NOT NULL DEFAULT 0, "
    "date_created INTEGER NOT NULL DEFAULT 0, date_modified INTEGER NOT NULL DEFAULT 0, name TEXT, "
    "name_order INTEGER NOT NULL DEFAULT 0, parent_pid INTEGER NOT NULL DEFAULT 0, "
    "media_types INTEGER NOT NULL DEFAULT 0, is_hidden INTEGER NOT NULL DEFAULT 0, "
    "is_owner INTEGER NOT NULL DEFAULT 1, smart_criteria BLOB);"
    "CREATE TABLE container_item (container_item_pid INTEGER PRIMARY KEY, container_pid INTEGER NOT NULL "
    "DEFAULT 0, item_pid INTEGER NOT NULL DEFAULT 0, position INTEGER NOT NULL DEFAULT 0, "
    "uuid TEXT NOT NULL DEFAULT '');"
    "CREATE INDEX item_idx_media_type ON item (media_type);"
    "CREATE INDEX container_item_idx_container ON container_item (container_pid, position);";

// 2024-01-01 00:00 UTC; items are added an hour apart from here on.
constexpr std::int64_t kFirstAdded = 1704067200;

// Hands out the phone-like keys of one table: an existing name keeps its key.
class KeyTable {
public:
    // Each table gets its own seed, so one table's keys don't depend on how many keys the other
    // tables drew; the insert statement is prepared only when the first new name arrives.
    KeyTable(std::uint64_t seed, const std::string& insertSql) : random_(seed), insertSql_(insertSql) {}

    // 0 for an empty name, as the phone leaves a missing album or artist.
    std::int64_t Key(sqlite3* database, const std::string& name)
    {
        // Returns before drawing, so empty names never use up a random value.
        if (name.empty())
            return 0;
        // A repeated name returns its cached key without a draw, so the draw sequence depends only
        // on the order in which new names first appear.
        const auto found = keys_.find(name);
        if (found != keys_.end())
            return found->second;
        // The shift and the added one keep the key positive and nonzero, so it can't be mistaken
        // for the 0 of an empty name.
        const std::int64_t key = static_cast<std::int64_t>(random_.Next() >> 2) + 1;
        if (!insert_)
            insert_ = std::make_unique<SqlStatement>(database, insertSql_);
        // The name's row is inserted the moment its key is drawn, before the item row that points
        // at it.
        insert_->Run({key, name});
        keys_.emplace(name, key);
        return key;
    }

private:
    DemoRandom random_;
    std::string insertSql_;
    std::unique_ptr<SqlStatement> insert_;
    std::map<std::string, std::int64_t> keys_;
};

} // namespace

// With a log, the seeding happens before the SqliteFile is constructed.
void MediaLibraryDatabase::Write(const std::string& path, const MediaLibrary& library, std::size_t newestInLog)
{
    if (newestInLog > 0)
        SqliteFile::SeedRandomness(2024);
    SqliteFile database(path);
    // With automatic checkpoints off, SQLite never copies log pages into the database on its own,
    // so only the explicit TRUNCATE checkpoint below decides what reaches the main file.
    if (newestInLog > 0)
        database.Exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;");
    database.Exec(kSchema);
    database.Exec("BEGIN");

    sqlite3* handle = database.Handle();
    // Keys for every item are drawn up front, in item order, so addEntries can look up any item's
    // key, including items not yet inserted.
    std::vector<std::int64_t> itemKeys;
    DemoRandom itemRandom(0x17e3);
    for (std::size_t i = 0; i < library.items.size(); ++i)
        itemKeys.push_back(static_cast<std::int64_t>(itemRandom.Next() >> 1) + 1);

    {
        // These KeyTables and statements are destroyed at the end of this block, before extraSql
        // and the final COMMIT run.
        KeyTable albums(0xa1b, "INSERT INTO album (album_pid, album) VALUES (?, ?)");
        KeyTable albumArtists(0xa7a, "INSERT INTO album_artist (album_artist_pid, album_artist) VALUES (?, ?)");
        KeyTable artists(0x17a, "INSERT INTO item_artist (item_artist_pid, item_artist) VALUES (?, ?)");
        KeyTable genres(0x6e7, "INSERT INTO genre (genre_id, genre) VALUES (?, ?)");
        KeyTable folders(0xba5e, "INSERT INTO base_location (base_location_id, path) VALUES (?, ?)");
        SqlStatement item(handle, "INSERT INTO item (item_pid, media_type, album_pid, album_artist_pid, "
                                  "item_artist_pid, genre_id, track_number, disc_number, base_location_id, "
                                  "date_added) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        SqlStatement extra(handle, "INSERT INTO item_extra (item_pid, title, total_time_ms, year, location, "
                                   "file_size, media_kind) VALUES (?, ?, ?, ?, ?, ?, ?)");
        SqlStatement container(handle, "INSERT INTO container (container_pid, distinguished_kind, name, "
                                       "is_hidden, date_created) VALUES (?, ?, ?, ?, ?)");
        SqlStatement entry(handle, "INSERT INTO container_item (container_item_pid, container_pid, item_pid, "
                                   "position, uuid) VALUES (?, ?, ?, ?, ?)");

        // Containers get keys from their own generator and creation times one day (86400 s) apart;
        // for example, container 2 gets kFirstAdded + 172800.
        DemoRandom containerRandom(0xc0de);
        std::vector<std::int64_t> containerKeys;
        for (std::size_t c = 0; c < library.containers.size(); ++c) {
            const LibraryContainer& playlist = library.containers[c];
            containerKeys.push_back(static_cast<std::int64_t>(containerRandom.Next() >> 1) + 1);
            container.Run({containerKeys.back(), playlist.distinguishedKind, playlist.name,
                           playlist.hidden ? 1 : 0, kFirstAdded + static_cast<std::int64_t>(c) * 86400});
        }

        // The number of items that reach the main file. With 10 items and newestInLog 3 it is 7;
        // with newestInLog 20 the min clamps it to 0, and every item stays in the log.
        const std::size_t inDatabase = library.items.size() - std::min(newestInLog, library.items.size());
        // Shared by both addEntries calls, so entry keys and uuid suffixes keep counting across
        // the checkpoint. Entry 7 gets the suffix 100000000007.
        int entryNumber = 0;
        // The playlist entries of the items in [first, last); each playlist's
        // entries are stored last to first, so only their positions give the
        // order.
        auto addEntries = [&](std::size_t first, std::size_t last) {
            for (std::size_t c = 0; c < library.containers.size(); ++c) {
                const std::vector<std::size_t>& items = library.containers[c].items;
                // The post-decrement test visits size-1 down to 0 without unsigned wraparound; for
                // three entries, positions 2, 1, 0.
                for (std::size_t position = items.size(); position-- > 0;) {
                    if (items[position] < first || items[position] >= last)
                        continue;
                    ++entryNumber;
                    entry.Run({entryNumber, containerKeys[c], itemKeys[items[position]],
                               static_cast<std::int64_t>(position),
                               "C0FFEE00-0000-4000-8000-" + std::to_string(100000000000 + entryNumber)});
                }
            }
        };

        for (std::size_t i = 0; i < library.items.size(); ++i) {
            // Reached just before item inDatabase is inserted, so items [0, inDatabase) and their
            // playlist entries are committed and checkpointed. When newestInLog is 0, i never
            // equals inDatabase here.
            if (i == inDatabase && newestInLog > 0) {
                addEntries(0, inDatabase);
                // Everything so far reaches the database file; the rest stays
                // in the log.
                database.Exec("COMMIT; PRAGMA wal_checkpoint(TRUNCATE); BEGIN");
            }
            const LibraryItem& record = library.items[i];
            // Each KeyTable draws from its own generator, so the unspecified evaluation order of
            // these arguments changes no key. date_added steps by 3600 s per item index.
            item.Run({itemKeys[i], record.mediaType, albums.Key(handle, record.album),
                      albumArtists.Key(handle, record.albumArtist), artists.Key(handle, record.artist),
                      genres.Key(handle, record.genre), record.trackNumber, record.discNumber,
                      folders.Key(handle, record.folder), kFirstAdded + static_cast<std::int64_t>(i) * 3600});
            // media_kind is filled with the same value as media_type.
            extra.Run({itemKeys[i], record.title, record.totalTimeMs, record.year, record.location,
                       record.fileSize, record.mediaType});
        }
        // With a log, only entries for the logged items remain; otherwise this single call writes
        // every entry.
        addEntries(newestInLog > 0 ? inDatabase : 0, library.items.size());
    }
    // Runs inside the same transaction, after all regular rows exist, so it can alter or add rows
    // that point at them.
    if (!library.extraSql.empty())
        database.Exec(library.extraSql);
    database.Exec("COMMIT");
    // Called after the final COMMIT, so the logged transaction is complete in the log when the
    // file closes.
    if (newestInLog > 0)
        database.KeepLogOnClose();
}
