// The smaller databases: Safari's bookmarks, the camera roll's Photos.sqlite,
// the voice memos' Recordings.db and the call history.

#include "backup_content.h"
#include "sqlite_file.h"

#include <cstdio>

namespace {

// Builds a repeatable UUID-shaped string: up to 8 characters of kind, then the low 16 bits of
// number, two fixed groups, then number in 12 hex digits. For example, ("B00C4A1D", 5) gives
// "B00C4A1D-0005-4A6B-9C8D-000000000005".
std::string Uuid(const char* kind, std::size_t number)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.8s-%04zX-4A6B-9C8D-%012zX", kind, number & 0xffff, number);
    return text;
}

} // namespace

// Creates the schema and the four fixed folders with ids 0 to 3 in one script whose "BEGIN" opens
// the transaction. It then inserts the records with ids from 4, fixes up the child counts and
// commits.
void ContentDatabases::WriteBookmarks(const std::string& path, const std::vector<BookmarkRecord>& bookmarks)
{
    SqliteFile database(path);
    database.Exec(
        "CREATE TABLE bookmarks (id INTEGER PRIMARY KEY AUTOINCREMENT, special_id INTEGER DEFAULT 0, "
        "parent INTEGER, type INTEGER, title TEXT, url TEXT COLLATE NOCASE, num_children INTEGER DEFAULT 0, "
        "editable INTEGER DEFAULT 1, deletable INTEGER DEFAULT 1, hidden INTEGER DEFAULT 0, "
        "hidden_ancestor_count INTEGER DEFAULT 0, order_index INTEGER NOT NULL, external_uuid TEXT, "
        "read INTEGER DEFAULT NULL, last_modified REAL DEFAULT NULL, server_id TEXT, sync_key TEXT, "
        "sync_data BLOB, added INTEGER DEFAULT 1, deleted INTEGER DEFAULT 0, extra_attributes BLOB, "
        "local_attributes BLOB, fetched_icon INTEGER DEFAULT 0, icon BLOB, dav_generation INTEGER DEFAULT 0, "
        "locally_added INTEGER DEFAULT 0, archive_status INTEGER DEFAULT 0, syncable INTEGER DEFAULT 1, "
        "web_filter_status INTEGER DEFAULT 0, modified_attributes UNSIGNED BIG INT DEFAULT 0);"
        "CREATE TABLE bookmark_title_words (id INTEGER PRIMARY KEY, bookmark_id INTEGER NOT NULL, word TEXT, "
        "word_index INTEGER);"
        "CREATE INDEX parent_index ON bookmarks (parent, order_index);"
        "BEGIN;"
        // The fixed folders: the root, the bookmarks bar and menu, and the
        // reading list.
        "INSERT INTO bookmarks (id, special_id, parent, type, title, num_children, editable, deletable, "
        "order_index, external_uuid) VALUES (0, 0, NULL, 1, 'Root', 3, 0, 0, 0, '02DFBA5B-6F3D-4B4E-8F0B-000000000000');"
        "INSERT INTO bookmarks (id, special_id, parent, type, title, num_children, editable, deletable, "
        "order_index, external_uuid) VALUES (1, 1, 0, 1, 'BookmarksBar', 0, 0, 0, 0, "
        "'02DFBA5B-6F3D-4B4E-8F0B-000000000001');"
        "INSERT INTO bookmarks (id, special_id, parent, type, title, num_children, editable, deletable, "
        "order_index, external_uuid) VALUES (2, 2, 0, 1, 'BookmarksMenu', 0, 0, 0, 1, "
        "'02DFBA5B-6F3D-4B4E-8F0B-000000000002');"
        "INSERT INTO bookmarks (id, special_id, parent, type, title, num_children, editable, deletable, hidden, "
        "order_index, external_uuid) VALUES (3, 3, 0, 1, 'com.apple.ReadingList', 0, 0, 0, 1, 2, "
        "'02DFBA5B-6F3D-4B4E-8F0B-000000000003');");
    {
        SqlStatement insert(database.Handle(),
                            "INSERT INTO bookmarks (id, parent, type, title, url, order_index, external_uuid, "
                            "last_modified) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        // Sized for the four fixed ids plus one per record, so any id that a parent can map to has
        // a counter.
        std::vector<int> children(bookmarks.size() + 4, 0);
        for (std::size_t i = 0; i < bookmarks.size(); ++i) {
            const BookmarkRecord& record = bookmarks[i];
            const int id = static_cast<int>(i) + 4;
            // A negative parent puts the record in the bookmarks bar (id 1). Otherwise parent is
            // another record's index shifted by the four fixed ids, so parent 0 becomes id 4.
            const int parent = record.parent < 0 ? 1 : record.parent + 4;
            // order_index is the parent's running child count, so siblings are numbered 0, 1, 2 in
            // input order. Folders get type 1 and a NULL url, and each record's last_modified is
            // one hour after the previous one's.
            insert.Run({id, parent, record.folder ? 1 : 0, record.title,
                        record.folder ? SqlValue(nullptr) : SqlValue(record.url), children[parent]++,
                        Uuid("B00C4A1D", i), 700000000.0 + double(i) * 3600});
        }
        SqlStatement count(database.Handle(), "UPDATE bookmarks SET num_children = ? WHERE id = ?");
        // The loop starts at 1, so the root keeps its inserted count of 3. Any fixed folder or
        // record folder with children is updated.
        for (std::size_t id = 1; id < children.size(); ++id)
            if (children[id] > 0)
                count.Run({children[id], static_cast<int>(id)});
    }
    // The block above ends the statements' lifetimes before this commit.
    database.Exec("COMMIT");
}

void ContentDatabases::WritePhotos(const std::string& path, const std::vector<AssetRecord>& assets, PhoneEra era)
{
    // Only Ios17 uses ZASSET and the entity name "Asset"; every other era uses ZGENERICASSET and
    // "GenericAsset".
    const bool modern = era == PhoneEra::Ios17;
    const std::string table = modern ? "ZASSET" : "ZGENERICASSET";
    SqliteFile database(path);
    // The script ends with BEGIN, so all inserts below share one transaction.
    database.Exec(
        "CREATE TABLE " + table +
        " (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZCOMPLETE INTEGER, "
        "ZFAVORITE INTEGER, ZHIDDEN INTEGER, ZKIND INTEGER, ZKINDSUBTYPE INTEGER, ZPLAYBACKSTYLE INTEGER, "
        "ZSAVEDASSETTYPE INTEGER, ZTRASHEDSTATE INTEGER, ZVISIBILITYSTATE INTEGER, ZWIDTH INTEGER, "
        "ZHEIGHT INTEGER, ZORIENTATION INTEGER, ZADDEDDATE TIMESTAMP, ZDATECREATED TIMESTAMP, "
        "ZDURATION FLOAT, ZLATITUDE FLOAT, ZLONGITUDE FLOAT, ZMODIFICATIONDATE TIMESTAMP, "
        "ZTRASHEDDATE TIMESTAMP, ZDIRECTORY VARCHAR, ZFILENAME VARCHAR, ZORIGINALCOLORSPACE VARCHAR, "
        "ZUNIFORMTYPEIDENTIFIER VARCHAR, ZUUID VARCHAR, ZIMAGEURLDATA BLOB);"
        "CREATE TABLE Z_PRIMARYKEY (Z_ENT INTEGER PRIMARY KEY, Z_NAME VARCHAR, Z_SUPER INTEGER, "
        "Z_MAX INTEGER);"
        "CREATE INDEX " +
        table + "_ZDATECREATED ON " + table +
        " (ZDATECREATED);"
        "BEGIN");
    {
        // Z_ENT is fixed at 3 to match the entity row written into Z_PRIMARYKEY below.
        // Orientation, latitude, longitude and colour space are the same for every asset.
        SqlStatement insert(
            database.Handle(),
            "INSERT INTO " + table +
                " (Z_PK, Z_ENT, Z_OPT, ZCOMPLETE, ZFAVORITE, ZHIDDEN, ZKIND, ZKINDSUBTYPE, "
                "ZPLAYBACKSTYLE, ZSAVEDASSETTYPE, ZTRASHEDSTATE, ZVISIBILITYSTATE, ZWIDTH, ZHEIGHT, "
                "ZORIENTATION, ZADDEDDATE, ZDATECREATED, ZDURATION, ZLATITUDE, ZLONGITUDE, "
                "ZMODIFICATIONDATE, ZTRASHEDDATE, ZDIRECTORY, ZFILENAME, ZORIGINALCOLORSPACE, "
                "ZUNIFORMTYPEIDENTIFIER, ZUUID) VALUES (?, 3, 5, 1, ?, ?, ?, 0, ?, 3, ?, 0, ?, ?, "
                "1, ?, ?, ?, -180.0, -180.0, ?, ?, ?, ?, 'sRGB IEC61966-2.1', ?, ?)");
        for (std::size_t i = 0; i < assets.size(); ++i) {
            const AssetRecord& asset = assets[i];
            // All the asset's dates derive from this one: added 5 seconds later, modified 60
            // seconds later, and trashed one day later when trashed, otherwise NULL.
            const double created = AppleSeconds(asset.created);
            const bool video = asset.kind == 1;
            // The match is case-sensitive and needs at least one character before the suffix, so a
            // lower-case ".heic" falls through to public.jpeg.
            auto endsWith = [&asset](const char* suffix) {
                const std::size_t length = std::char_traits<char>::length(suffix);
                return asset.filename.size() > length &&
                       asset.filename.compare(asset.filename.size() - length, length, suffix) == 0;
            };
            // Kind 1 means video, which takes the QuickTime type and playback style 4 whatever the
            // file's extension.
            const char* uti = video               ? "com.apple.quicktime-movie"
                              : endsWith(".HEIC") ? "public.heic"
                              : endsWith(".PNG")  ? "public.png"
                                                  : "public.jpeg";
            // Z_PK runs from 1 in input order. Assets 3, 10, 17 and so on, every seventh, are
            // marked favourite.
            insert.Run({static_cast<int>(i) + 1, i % 7 == 3 ? 1 : 0, asset.hidden ? 1 : 0, asset.kind,
                        video ? 4 : 1, asset.trashed ? 1 : 0, asset.width, asset.height, created + 5, created,
                        asset.duration, created + 60,
                        asset.trashed ? SqlValue(created + 86400) : SqlValue(nullptr), asset.directory,
                        asset.filename, uti, Uuid("A55E7000", i)});
        }
        SqlStatement primaryKey(database.Handle(), "INSERT INTO Z_PRIMARYKEY VALUES (3, ?, 0, ?)");
        // Z_MAX equals the asset count, which is the highest Z_PK written.
        primaryKey.Run({modern ? "Asset" : "GenericAsset", static_cast<int>(assets.size())});
    }
    database.Exec("COMMIT");
}

// Follows the same pattern as WritePhotos for voice memos: entity 1, Z_PK from 1, and Z_MAX set to
// the count.
void ContentDatabases::WriteRecordings(const std::string& path, const std::vector<RecordingRecord>& recordings)
{
    SqliteFile database(path);
    database.Exec("CREATE TABLE ZRECORDING (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, "
                  "ZFLAGS INTEGER, ZDATE TIMESTAMP, ZDURATION FLOAT, ZEVICTIONDATE TIMESTAMP, "
                  "ZCUSTOMLABEL VARCHAR, ZPATH VARCHAR, ZUNIQUEID VARCHAR);"
                  "CREATE TABLE Z_PRIMARYKEY (Z_ENT INTEGER PRIMARY KEY, Z_NAME VARCHAR, Z_SUPER INTEGER, "
                  "Z_MAX INTEGER);"
                  "BEGIN");
    {
        SqlStatement insert(database.Handle(),
                            "INSERT INTO ZRECORDING (Z_PK, Z_ENT, Z_OPT, ZFLAGS, ZDATE, ZDURATION, "
                            "ZCUSTOMLABEL, ZPATH, ZUNIQUEID) VALUES (?, 1, 2, 0, ?, ?, ?, ?, ?)");
        for (std::size_t i = 0; i < recordings.size(); ++i) {
            const RecordingRecord& record = recordings[i];
            // An empty label is stored as NULL rather than an empty string.
            insert.Run({static_cast<int>(i) + 1, AppleSeconds(record.date), record.duration,
                        record.label.empty() ? SqlValue(nullptr) : SqlValue(record.label), record.path,
                        Uuid("5EC0DD00", i)});
        }
        SqlStatement primaryKey(database.Handle(), "INSERT INTO Z_PRIMARYKEY VALUES (1, 'Recording', 0, ?)");
        primaryKey.Run({static_cast<int>(recordings.size())});
    }
    database.Exec("COMMIT");
}

// Writes one ZCALLRECORD row per call with entity 2, Z_PK from 1 in input order, and a Z_MAX equal
// to the number of calls.
void ContentDatabases::WriteCalls(const std::string& path, const std::vector<CallRecord>& calls)
{
    SqliteFile database(path);
    database.Exec("CREATE TABLE ZCALLRECORD (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, "
                  "ZANSWERED INTEGER, ZCALLTYPE INTEGER, ZDISCONNECTED_CAUSE INTEGER, ZFACE_TIME_DATA INTEGER, "
                  "ZNUMBER_AVAILABILITY INTEGER, ZORIGINATED INTEGER, ZREAD INTEGER, ZJUNKCONFIDENCE INTEGER, "
                  "ZJUNKIDENTIFICATIONCATEGORY INTEGER, ZVERIFICATIONSTATUS INTEGER, ZDATE TIMESTAMP, "
                  "ZDURATION FLOAT, ZADDRESS VARCHAR, ZDEVICE_ID VARCHAR, ZISO_COUNTRY_CODE VARCHAR, "
                  "ZLOCATION VARCHAR, ZNAME VARCHAR, ZSERVICE_PROVIDER VARCHAR, ZUNIQUE_ID VARCHAR);"
                  "CREATE TABLE Z_PRIMARYKEY (Z_ENT INTEGER PRIMARY KEY, Z_NAME VARCHAR, Z_SUPER INTEGER, "
                  "Z_MAX INTEGER);"
                  "CREATE INDEX ZCALLRECORD_ZDATE_INDEX ON ZCALLRECORD (ZDATE);"
                  "BEGIN");
    {
        SqlStatement insert(
            database.Handle(),
            "INSERT INTO ZCALLRECORD (Z_PK, Z_ENT, Z_OPT, ZANSWERED, ZCALLTYPE, ZDISCONNECTED_CAUSE, "
            "ZNUMBER_AVAILABILITY, ZORIGINATED, ZREAD, ZJUNKCONFIDENCE, ZDATE, ZDURATION, ZADDRESS, "
            "ZISO_COUNTRY_CODE, ZLOCATION, ZSERVICE_PROVIDER, ZUNIQUE_ID) "
            "VALUES (?, 2, 1, ?, ?, 0, 0, ?, 1, 0, ?, ?, ?, 'us', ?, ?, ?)");
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const CallRecord& call = calls[i];
            // Any call type other than 1 is treated as FaceTime. Those rows get an empty location
            // and the FaceTime provider; type 1 gets the country name and the telephony provider.
            const bool faceTime = call.callType != 1;
            // The phone keeps most addresses as blobs of their UTF-8 bytes,
            // though the column is declared as text; the first stays text.
            insert.Run({static_cast<int>(i) + 1, call.answered ? 1 : 0, call.callType, call.originated ? 1 : 0,
                        AppleSeconds(call.date), call.duration,
                        i == 0 ? SqlValue(call.address) : SqlValue::Blob(call.address),
                        faceTime ? "" : "United States", faceTime ? "com.apple.FaceTime" : "com.apple.Telephony",
                        Uuid("CA11CA11", i)});
        }
        SqlStatement primaryKey(database.Handle(), "INSERT INTO Z_PRIMARYKEY VALUES (2, 'CallRecord', 0, ?)");
        primaryKey.Run({static_cast<int>(calls.size())});
    }
    database.Exec("COMMIT");
}
