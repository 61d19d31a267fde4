// The demo backups as a reader meets them: every row stored under the SHA-1
// of its name with a record the library's MBFile reader opens, databases in
// their phones' schemas, the older phone's newest messages only in the log,
// the encrypted backup opened by its password alone, and the incomplete and
// hostile backups with their faults in place.

#include "backup/backup_decryptor.h"
#include "backup/backup_keybag.h"
#include "backup/backup_keys.h"
#include "backup/mb_file.h"
#include "backup/note_text.h"
#include "backup/typedstream_text.h"
#include "plist_file.h"
#include "read_only_database.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <openssl/sha.h>
#include <plist/plist.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using devicekit::MbFile;
using devicekit::MbFileReader;

// Folders the demo generator wrote into the staged build tree. An empty name gives the backups
// folder itself with a trailing slash, which the generator test joins relative paths onto.
std::string BackupFolder(const std::string& name)
{
    return std::string(HANDOVER_STAGE_DIR) + "/demo-devices/backups/" + name;
}

// Lower-case hex of the SHA-1 digest, high nibble first, two characters per byte. The 20-byte
// digest gives 40 characters, the form fileID has.
std::string Sha1Hex(const std::string& text)
{
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    std::string hex;
    for (unsigned char byte : digest) {
        hex += "0123456789abcdef"[byte >> 4];
        hex += "0123456789abcdef"[byte & 15];
    }
    return hex;
}

// One row of the manifest's Files table. file holds the raw record bytes. In these tests flags 1
// marks a file and flags 2 a folder.
struct ManifestRow {
    std::string fileId, domain, relativePath, file;
    int flags = 0;
};

// Reads every Files row. A failed open or prepare is recorded as a test failure, but the function
// still returns; with no statement the loop never runs and the result is empty.
std::vector<ManifestRow> ReadManifest(const std::string& path)
{
    std::vector<ManifestRow> rows;
    sqlite3* database = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(database, "SELECT fileID, domain, relativePath, flags, file FROM Files", -1,
                                 &statement, nullptr),
              SQLITE_OK);
    // Columns are read as blobs, so text keeps every byte up to its stated length, and NULL
    // becomes an empty string.
    auto text = [&](int column) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
        return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                     : std::string();
    };
    while (statement && sqlite3_step(statement) == SQLITE_ROW)
        rows.push_back({text(0), text(1), text(2), text(4), sqlite3_column_int(statement, 3)});
    sqlite3_finalize(statement);
    sqlite3_close(database);
    return rows;
}

// Decodes the record bytes. The hostile test relies on bytes that are no archive giving an empty
// optional.
std::optional<MbFile> Record(const ManifestRow& row)
{
    return MbFileReader::Read(reinterpret_cast<const unsigned char*>(row.file.data()), row.file.size());
}

// Linear scan that returns the first row matching both domain and path, or null when there is
// none.
const ManifestRow* Find(const std::vector<ManifestRow>& rows, const std::string& domain,
                        const std::string& relativePath)
{
    for (const ManifestRow& row : rows)
        if (row.domain == domain && row.relativePath == relativePath)
            return &row;
    return nullptr;
}

// Stored files sit in a subfolder named by the first two characters of their fileID; for example,
// ab12… is found under ab/ab12….
std::string StoredPath(const std::string& folder, const std::string& fileId)
{
    return folder + "/" + fileId.substr(0, 2) + "/" + fileId;
}

devicekit::PlistPtr Plist(const std::string& path)
{
    return devicekit::PlistFile::Read(path);
}

// A stored file copied under its own name into a fresh folder, so SQLite
// finds a -wal or -shm beside it.
std::string CopyOut(const std::string& folder, const std::string& fileId, const std::string& target)
{
    // Overwriting lets the same target name be reused.
    std::filesystem::copy_file(StoredPath(folder, fileId), target,
                               std::filesystem::copy_options::overwrite_existing);
    return target;
}

} // namespace

TEST(DemoBackup, EveryRowIsStoredUnderTheHashOfItsNameWithARecordTheLibraryReads)
{
    for (const char* name : {"backup", "backup-ios12"}) {
        SCOPED_TRACE(name);
        const std::string folder = BackupFolder(name);
        const std::vector<ManifestRow> rows = ReadManifest(folder + "/Manifest.db");
        // More than 20 rows keeps an empty or stub manifest from passing the per-row loop
        // vacuously.
        ASSERT_GT(rows.size(), 20u);
        // Folder rows are gathered in a first pass, so each file can find its parent folder
        // whatever the row order.
        std::set<std::pair<std::string, std::string>> folders;
        for (const ManifestRow& row : rows)
            if (row.flags == 2)
                folders.insert({row.domain, row.relativePath});
        for (const ManifestRow& row : rows) {
            SCOPED_TRACE(row.domain + "-" + row.relativePath);
            // For example, domain HomeDomain and path Library/SMS/sms.db hash the string
            // HomeDomain-Library/SMS/sms.db.
            EXPECT_EQ(row.fileId, Sha1Hex(row.domain + "-" + row.relativePath));
            const std::optional<MbFile> record = Record(row);
            ASSERT_TRUE(record.has_value());
            ASSERT_TRUE(record->mode.has_value());
            ASSERT_TRUE(record->lastModified.has_value());
            ASSERT_TRUE(record->birth.has_value());
            EXPECT_LE(*record->birth, *record->lastModified);
            EXPECT_GT(*record->lastModified, 1600000000); // after 2020
            // An unencrypted backup carries no per-file key in any record.
            EXPECT_FALSE(record->encryptionKey.has_value());
            if (row.flags == 2) {
                EXPECT_TRUE(S_ISDIR(*record->mode));
                continue;
            }
            // Any flag other than 1 or 2 stops this row's checks here with a fatal failure.
            ASSERT_EQ(row.flags, 1);
            EXPECT_TRUE(S_ISREG(*record->mode));
            ASSERT_TRUE(record->size.has_value());
            std::error_code error;
            // The size on disk must equal the size the record gives, and the error code must stay
            // clear.
            EXPECT_EQ(std::filesystem::file_size(StoredPath(folder, row.fileId), error), *record->size);
            EXPECT_FALSE(error);
            EXPECT_TRUE(record->protectionClass.has_value());
            // Its folder has a row of its own.
            const std::string::size_type slash = row.relativePath.rfind('/');
            // A top-level file has no slash, so it looks for the domain's root folder row, whose
            // relativePath is empty.
            EXPECT_EQ(
                folders.count({row.domain, slash == std::string::npos ? "" : row.relativePath.substr(0, slash)}),
                1u);
        }

        const devicekit::PlistPtr info = Plist(folder + "/Info.plist");
        const devicekit::PlistPtr manifest = Plist(folder + "/Manifest.plist");
        const devicekit::PlistPtr status = Plist(folder + "/Status.plist");
        ASSERT_TRUE(info && manifest && status);
        using devicekit::PlistFile;
        EXPECT_NE(PlistFile::GetString(info.get(), "Device Name").find("Anna"), std::string::npos);
        plist_t lockdown = plist_dict_get_item(manifest.get(), "Lockdown");
        ASSERT_TRUE(lockdown);
        // The manifest's Lockdown copy and Info.plist must agree on the device's identity and
        // product type.
        EXPECT_EQ(PlistFile::GetString(lockdown, "UniqueDeviceID"),
                  PlistFile::GetString(info.get(), "Unique Identifier"));
        EXPECT_EQ(PlistFile::GetString(lockdown, "ProductType"), PlistFile::GetString(info.get(), "Product Type"));
        EXPECT_EQ(PlistFile::GetString(manifest.get(), "Version"), "10.0");
        plist_t encrypted = plist_dict_get_item(manifest.get(), "IsEncrypted");
        ASSERT_TRUE(encrypted && plist_get_node_type(encrypted) == PLIST_BOOLEAN);
        // Starts at 1, so a read that leaves it untouched fails the check for 0.
        std::uint8_t flag = 1;
        plist_get_bool_val(encrypted, &flag);
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(PlistFile::GetString(status.get(), "SnapshotState"), "finished");
        plist_t date = plist_dict_get_item(info.get(), "Last Backup Date");
        EXPECT_TRUE(date && plist_get_node_type(date) == PLIST_DATE);
    }
}

TEST(DemoBackup, DatabasesHaveTheShapeOfTheirPhonesSystem)
{
    const struct {
        const char* name;
        bool modern;
    } cases[] = {{"backup", true}, {"backup-ios12", false}};
    // modern selects the newer schema's expectations for each backup.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = BackupFolder(c.name);
        const std::vector<ManifestRow> rows = ReadManifest(folder + "/Manifest.db");
        auto stored = [&](const char* domain, const std::string& path) {
            const ManifestRow* row = Find(rows, domain, path);
            EXPECT_TRUE(row) << path;
            return row ? StoredPath(folder, row->fileId) : std::string();
        };
        const std::string work = MakeTempFolder(std::string("shape-") + c.name);
        // The database's log is copied beside it as a reader would.
        const std::string smsPath = CopyOut(folder, Find(rows, "HomeDomain", "Library/SMS/sms.db")->fileId,
                                            work + "/sms.db");
        // The log and index are copied only when the manifest lists them.
        for (const char* suffix : {"-wal", "-shm"})
            if (const ManifestRow* log = Find(rows, "HomeDomain", std::string("Library/SMS/sms.db") + suffix))
                CopyOut(folder, log->fileId, smsPath + suffix);
        {
            // The inner block ends the messages database's lifetime before the notes database is
            // opened.
            const Database sms(smsPath);
            EXPECT_EQ(sms.HasColumn("message", "attributedBody"), c.modern);
            // Dates in nanoseconds from 2001 on newer systems, in seconds before.
            const double newest = std::stod(sms.One("SELECT max(date) FROM message"));
            // 1e12 separates the two units. Seconds since 2001 stay far below it for any
            // present-day date, while nanoseconds pass it about 1000 seconds after 2001.
            EXPECT_EQ(newest > 1e12, c.modern);
            // Counts messages whose associated type lies in 2000 to 3999 and whose associated guid
            // starts with p:0/. Exactly four must match in both schemas.
            EXPECT_EQ(
                sms.One("SELECT count(*) FROM message WHERE associated_message_type BETWEEN 2000 AND 3999 AND "
                        "associated_message_guid LIKE 'p:0/%'"),
                "4");
            // Exactly one style-43 chat has a display name, and the next check finds exactly one
            // with an empty name.
            EXPECT_EQ(sms.One("SELECT count(*) FROM chat WHERE style = 43 AND display_name <> ''"), "1");
            EXPECT_EQ(sms.One("SELECT count(*) FROM chat WHERE style = 43 AND display_name = ''"), "1");
            // The chat whose name starts with Weekend joins three handles.
            EXPECT_EQ(
                sms.One("SELECT count(*) FROM chat_handle_join WHERE chat_id = (SELECT ROWID FROM chat WHERE "
                        "display_name LIKE 'Weekend%')"),
                "3");
            // Each attachment is in the backup where its name says.
            const auto attachments = sms.Column("SELECT filename FROM attachment");
            ASSERT_TRUE(attachments && attachments->size() == 2);
            for (const std::string& filename : *attachments) {
                // Each filename starts with ~/. Dropping those two characters gives the
                // relativePath under MediaDomain; for example, ~/Library/SMS/Attachments/x becomes
                // Library/SMS/Attachments/x.
                ASSERT_EQ(filename.rfind("~/Library/SMS/Attachments/", 0), 0u);
                EXPECT_TRUE(std::filesystem::exists(stored("MediaDomain", filename.substr(2))));
            }
            if (c.modern) {
                // The text lives only in the archived attributed string.
                const std::string body = sms.One("SELECT attributedBody FROM message WHERE text IS NULL");
                // The archived blob must decode to exactly the expected UTF-8 sentence.
                const auto text = devicekit::TypedStreamText::Read(
                    reinterpret_cast<const unsigned char*>(body.data()), body.size());
                EXPECT_EQ(text, std::optional<std::string>("Caf\xc3\xa9 cr\xc3\xa8me for me, see you there"));
            }
        }

        // stored records a failure when the row is missing and then opens an empty path.
        const Database notes(stored("AppDomainGroup-group.com.apple.notes", "NoteStore.sqlite"));
        EXPECT_EQ(notes.HasColumn("ZICCLOUDSYNCINGOBJECT", "ZCREATIONDATE3"), c.modern);
        // Title rows are dated in ZCREATIONDATE3 in the newer schema and in ZCREATIONDATE1 in the
        // older one.
        const std::string dateColumn = c.modern ? "ZCREATIONDATE3" : "ZCREATIONDATE1";
        EXPECT_EQ(notes.One("SELECT count(*) FROM ZICCLOUDSYNCINGOBJECT WHERE ZTITLE1 IS NOT NULL AND " +
                            dateColumn + " > 0"),
                  "6");
        // Looks up the folder title of the note titled Pancakes through its ZFOLDER key.
        EXPECT_EQ(notes.One("SELECT ZTITLE2 FROM ZICCLOUDSYNCINGOBJECT WHERE Z_PK = (SELECT ZFOLDER FROM "
                            "ZICCLOUDSYNCINGOBJECT WHERE ZTITLE1 = 'Pancakes')"),
                  "Recipes");
        EXPECT_EQ(notes.One("SELECT count(*) FROM ZICCLOUDSYNCINGOBJECT WHERE ZISPASSWORDPROTECTED = 1"), "1");
        EXPECT_EQ(notes.One("SELECT count(*) FROM ZICCLOUDSYNCINGOBJECT WHERE ZMARKEDFORDELETION = 1"), "1");
        const std::string data = notes.One("SELECT ZDATA FROM ZICNOTEDATA JOIN ZICCLOUDSYNCINGOBJECT o ON "
                                           "o.Z_PK = ZICNOTEDATA.ZNOTE WHERE o.ZTITLE1 = 'Lisbon trip'");
        // The note body is read from the ZDATA blob of the note titled Lisbon trip and must
        // contain the expected accented phrase.
        const auto noteText = devicekit::NoteText::Read(reinterpret_cast<const unsigned char*>(data.data()),
                                                        data.size());
        ASSERT_TRUE(noteText.has_value());
        EXPECT_NE(noteText->find("Past\xc3\xa9is de Bel\xc3\xa9m"), std::string::npos);

        const Database photos(stored("CameraRollDomain", "Media/PhotoData/Photos.sqlite"));
        // The asset table is named differently in the two schemas, and both hold ten rows.
        const std::string table = c.modern ? "ZASSET" : "ZGENERICASSET";
        EXPECT_EQ(photos.One("SELECT count(*) FROM " + table), "10");
        // Every asset's file is in the backup, and the JPEGs are JPEGs.
        const auto names = photos.Column("SELECT ZDIRECTORY || '/' || ZFILENAME FROM " + table);
        ASSERT_TRUE(names.has_value());
        for (const std::string& name : *names) {
            const std::string path = stored("CameraRollDomain", "Media/" + name);
            // stored fails the test when any name lacks a manifest row. Only names ending in
            // upper-case .JPG have their first bytes checked.
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".JPG") == 0) {
                EXPECT_EQ(ReadTextFile(path).substr(0, 3), "\xff\xd8\xff") << name;
            }
        }

        const Database contacts(stored("HomeDomain", "Library/AddressBook/AddressBook.sqlitedb"));
        // Exactly one value of property 3, carrying the given label, belongs to the contact with
        // that first and last name.
        EXPECT_EQ(contacts.One("SELECT count(*) FROM ABMultiValue v JOIN ABMultiValueLabel l ON l.ROWID = v.label "
                               "JOIN ABPerson p ON p.ROWID = v.record_id WHERE p.First = 'Alice' AND p.Last = "
                               "'Martin' AND v.property = 3 AND l.value = '_$!<Mobile>!$_'"),
                  "1");
        // A non-ASCII city value must be found and returned unchanged.
        EXPECT_EQ(contacts.One("SELECT e.value FROM ABMultiValueEntry e JOIN ABMultiValueEntryKey k ON k.ROWID = "
                               "e.key WHERE k.value = 'City' AND e.value = '千代田区'"),
                  "千代田区");
        const Database images(stored("HomeDomain", "Library/AddressBook/AddressBookImages.sqlitedb"));
        // The first three bytes of the full-size image, as upper-case hex, match the start checked
        // on picture files elsewhere in this file.
        EXPECT_EQ(images.One("SELECT substr(hex(data), 1, 6) FROM ABFullSizeImage"), "FFD8FF");

        const Database bookmarks(stored("HomeDomain", "Library/Safari/Bookmarks.db"));
        // A bookmark of type 0 sits in a type-1 folder named Lisbon, which sits inside Travel.
        EXPECT_EQ(
            bookmarks.One("SELECT b.title FROM bookmarks b JOIN bookmarks f ON f.id = b.parent JOIN bookmarks "
                          "g ON g.id = f.parent WHERE b.title = 'Tram timetable' AND f.title = 'Lisbon' AND "
                          "g.title = 'Travel' AND b.type = 0 AND f.type = 1"),
            "Tram timetable");

        const Database recordings(stored("MediaDomain", "Media/Recordings/Recordings.db"));
        EXPECT_EQ(recordings.One("SELECT count(*) FROM ZRECORDING"), "3");
        // No call history in a backup that is not encrypted.
        EXPECT_EQ(Find(rows, "HomeDomain", "Library/CallHistoryDB/CallHistory.storedata"), nullptr);
    }
}

TEST(DemoBackup, OlderPhonesNewestMessagesAreOnlyInTheLog)
{
    const std::string folder = BackupFolder("backup-ios12");
    const std::vector<ManifestRow> rows = ReadManifest(folder + "/Manifest.db");
    // Each of the database, its log and its index must have its own manifest row.
    const ManifestRow* database = Find(rows, "HomeDomain", "Library/SMS/sms.db");
    const ManifestRow* log = Find(rows, "HomeDomain", "Library/SMS/sms.db-wal");
    const ManifestRow* index = Find(rows, "HomeDomain", "Library/SMS/sms.db-shm");
    ASSERT_TRUE(database && log && index);

    // Separate folders keep the log out of sight of the copy that is opened alone.
    const std::string alone = MakeTempFolder("sms-alone");
    const std::string withLog = MakeTempFolder("sms-with-log");
    CopyOut(folder, database->fileId, alone + "/sms.db");
    CopyOut(folder, database->fileId, withLog + "/sms.db");
    CopyOut(folder, log->fileId, withLog + "/sms.db-wal");
    CopyOut(folder, index->fileId, withLog + "/sms.db-shm");
    const std::string withoutLogCount = Database(alone + "/sms.db").One("SELECT count(*) FROM message");
    const std::string withLogCount = Database(withLog + "/sms.db").One("SELECT count(*) FROM message");
    // Opening with the log brings its messages into the count, so the difference, here 4, is the
    // number that exists only in the log.
    EXPECT_EQ(std::stoi(withLogCount) - std::stoi(withoutLogCount), 4);
}

TEST(DemoBackup, EncryptedBackupOpensWithItsPasswordAndNoOther)
{
    const std::string folder = BackupFolder("backup-encrypted");
    const devicekit::PlistPtr manifest = Plist(folder + "/Manifest.plist");
    ASSERT_TRUE(manifest);
    auto data = [&](const char* key) {
        plist_t node = plist_dict_get_item(manifest.get(), key);
        std::uint64_t length = 0;
        // Only a data node yields bytes. A missing key, or a node of another type, gives an empty
        // string.
        const char* bytes = node && plist_get_node_type(node) == PLIST_DATA ? plist_get_data_ptr(node, &length)
                                                                            : nullptr;
        return bytes ? std::string(bytes, static_cast<std::size_t>(length)) : std::string();
    };
    const std::string bagBytes = data("BackupKeyBag");
    const std::string manifestKey = data("ManifestKey");
    const auto bag = devicekit::BackupKeyBag::Parse(reinterpret_cast<const unsigned char*>(bagBytes.data()),
                                                    bagBytes.size());
    ASSERT_TRUE(bag.has_value());
    // The key bag has the extra outer derivation step, and both iteration counts are pinned at 10.
    EXPECT_TRUE(bag->HasOuterStep());
    EXPECT_EQ(bag->outerIterations, 10u);
    EXPECT_EQ(bag->iterations, 10u);

    // This password differs from the correct one only in case and must be reported as
    // WrongPassword.
    EXPECT_EQ(devicekit::BackupKeys::Unlock(*bag, "Corvane").status, devicekit::BackupKeys::Status::WrongPassword);
    auto unlocked = devicekit::BackupKeys::Unlock(*bag, "corvane");
    ASSERT_EQ(unlocked.status, devicekit::BackupKeys::Status::Unlocked) << unlocked.problem;
    const devicekit::BackupKeys& keys = *unlocked.keys;

    // Manifest.db is no database until decrypted with the ManifestKey.
    EXPECT_FALSE(Database(folder + "/Manifest.db").Column("SELECT count(*) FROM Files").has_value());
    devicekit::AesKey key;
    // The manifest key from Manifest.plist is unwrapped with the unlocked class keys into key.
    ASSERT_TRUE(
        keys.UnwrapFileKey(reinterpret_cast<const unsigned char*>(manifestKey.data()), manifestKey.size(), &key));
    const std::string encrypted = ReadTextFile(folder + "/Manifest.db");
    std::string plain;
    std::string problem;
    // No size is passed here, so the plaintext is not cut to a length from a record, unlike the
    // per-file calls below.
    ASSERT_TRUE(devicekit::BackupDecryptor::DecryptBuffer(key,
                                                          reinterpret_cast<const unsigned char*>(encrypted.data()),
                                                          encrypted.size(), std::nullopt, &plain, &problem))
        << problem;
    const std::string work = MakeTempFolder("encrypted");
    // The plaintext goes to disk because ReadManifest opens a path.
    WriteTextFile(work + "/Manifest.db", plain);
    const std::vector<ManifestRow> rows = ReadManifest(work + "/Manifest.db");
    ASSERT_GT(rows.size(), 20u);

    // Each file opens with its own key, cut to the size its record gives.
    std::size_t opened = 0;
    for (const ManifestRow& row : rows) {
        // Only file rows carry content; folder rows are skipped and not counted.
        if (row.flags != 1)
            continue;
        SCOPED_TRACE(row.relativePath);
        const std::optional<MbFile> record = Record(row);
        // Each file record in the encrypted backup must carry both a wrapped key and a size.
        ASSERT_TRUE(record && record->encryptionKey && record->size);
        devicekit::AesKey fileKey;
        ASSERT_TRUE(keys.UnwrapFileKey(reinterpret_cast<const unsigned char*>(record->encryptionKey->data()),
                                       record->encryptionKey->size(), &fileKey));
        const std::string stored = ReadTextFile(StoredPath(folder, row.fileId));
        std::string contents;
        // The record's size is passed so the decrypted contents are cut to it; the next line
        // checks that it was.
        ASSERT_TRUE(devicekit::BackupDecryptor::DecryptBuffer(
            fileKey, reinterpret_cast<const unsigned char*>(stored.data()), stored.size(), record->size,
            &contents));
        EXPECT_EQ(contents.size(), *record->size);
        if (row.relativePath.size() > 4 && row.relativePath.compare(row.relativePath.size() - 4, 4, ".JPG") == 0) {
            EXPECT_EQ(contents.substr(0, 3), "\xff\xd8\xff");
        }
        // The call history, absent from the unencrypted backup, is checked here after decryption.
        if (row.relativePath == "Library/CallHistoryDB/CallHistory.storedata") {
            WriteTextFile(work + "/CallHistory.storedata", contents);
            const Database calls(work + "/CallHistory.storedata");
            EXPECT_EQ(calls.One("SELECT count(*) FROM ZCALLRECORD"), "6");
            EXPECT_EQ(calls.One("SELECT count(*) FROM ZCALLRECORD WHERE ZORIGINATED = 1 AND ZANSWERED = 1"), "3");
        }
        ++opened;
    }
    // More than 20 opened files keeps the loop from passing on a near-empty manifest.
    EXPECT_GT(opened, 20u);
    EXPECT_TRUE(Find(rows, "HomeDomain", "Library/CallHistoryDB/CallHistory.storedata"));
}

TEST(DemoBackup, IncompleteBackupSaysSoAndMissesFiles)
{
    const std::string folder = BackupFolder("backup-incomplete");
    const devicekit::PlistPtr status = Plist(folder + "/Status.plist");
    ASSERT_TRUE(status);
    EXPECT_EQ(devicekit::PlistFile::GetString(status.get(), "SnapshotState"), "uploading");
    std::vector<std::string> missing;
    // Only file rows count, and a row is missing when nothing exists at its stored path.
    for (const ManifestRow& row : ReadManifest(folder + "/Manifest.db"))
        if (row.flags == 1 && !std::filesystem::exists(StoredPath(folder, row.fileId)))
            missing.push_back(row.relativePath);
    EXPECT_EQ(missing.size(), 4u);
    // The notes database must be among the four missing files.
    EXPECT_NE(std::find(missing.begin(), missing.end(), "NoteStore.sqlite"), missing.end());
}

TEST(DemoBackup, HostileBackupKeepsItsTraps)
{
    const std::string folder = BackupFolder("backup-hostile");
    const std::vector<ManifestRow> rows = ReadManifest(folder + "/Manifest.db");
    std::set<std::string> fileIds;
    bool climbing = false;
    bool absolute = false;
    for (const ManifestRow& row : rows) {
        fileIds.insert(row.fileId);
        // Records whether any path climbs with ../ and whether any starts with a slash.
        climbing = climbing || row.relativePath.find("../") != std::string::npos;
        absolute = absolute || (!row.relativePath.empty() && row.relativePath[0] == '/');
    }
    EXPECT_TRUE(climbing);
    EXPECT_TRUE(absolute);
    // These fileIDs are kept as written, not in the 40-hex form: one climbs parent folders, one is
    // four characters, and one is 40 z characters.
    EXPECT_EQ(fileIds.count("../../etc/passwd"), 1u);
    EXPECT_EQ(fileIds.count("3d2e"), 1u);
    EXPECT_EQ(fileIds.count(std::string(40, 'z')), 1u);
    // An upper-case fileID with a file at its upper-case place.
    bool upper = false;
    // An ID of 40 characters that contains an upper-case hex letter and has a file at its
    // StoredPath.
    for (const std::string& id : fileIds)
        if (id.size() == 40 && id.find_first_of("ABCDEF") != std::string::npos &&
            std::filesystem::exists(StoredPath(folder, id)))
            upper = true;
    EXPECT_TRUE(upper);
    // A record that is no archive.
    const ManifestRow* garbage = Find(rows, "HomeDomain", "Library/Garbage");
    ASSERT_TRUE(garbage);
    EXPECT_FALSE(Record(*garbage).has_value());

    const ManifestRow* sms = Find(rows, "HomeDomain", "Library/SMS/sms.db");
    const ManifestRow* contacts = Find(rows, "HomeDomain", "Library/AddressBook/AddressBook.sqlitedb");
    ASSERT_TRUE(sms && contacts);
    // A truncated messages database fails part way; the contacts are no database.
    EXPECT_FALSE(Database(StoredPath(folder, sms->fileId)).Column("SELECT text FROM message").has_value());
    // Both lookups must fail to return a column rather than return rows.
    EXPECT_FALSE(Database(StoredPath(folder, contacts->fileId)).Column("SELECT * FROM ABPerson").has_value());

    const devicekit::PlistPtr info = Plist(folder + "/Info.plist");
    ASSERT_TRUE(info);
    // The device name is more than 100000 bytes long.
    EXPECT_GT(devicekit::PlistFile::GetString(info.get(), "Device Name").size(), 100000u);
}

TEST(DemoBackup, GeneratorWritesTheSameBytesEveryTime)
{
    // Keys, salts and the write-ahead log's salts could all vary by run.
    const std::string again = MakeTempFolder("again");
    // Both paths are quoted, so spaces in either survive the shell.
    const std::string command = std::string("\"") + DEMO_BACKUP_PROGRAM + "\" \"" + again + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Relative paths from the fresh run are joined onto this folder to find the stored copy.
    const std::filesystem::path written = BackupFolder("");
    std::size_t files = 0;
    // Comparison is driven by the fresh output: each regular file it wrote must equal the stored
    // file at the same relative path.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(again)) {
        if (!entry.is_regular_file())
            continue;
        const std::filesystem::path relative = std::filesystem::relative(entry.path(), again);
        EXPECT_EQ(ReadTextFile(entry.path().string()), ReadTextFile((written / relative).string())) << relative;
        ++files;
    }
    // More than 100 files keeps an empty or failed run from passing.
    EXPECT_GT(files, 100u);
}
