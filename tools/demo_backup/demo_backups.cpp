/*
 * Builds each named demo backup into a folder. Write maps a name to one writer function. Most of
 * these build a BackupWriter with a fixed device identity, optionally with encryption, fill it
 * through DemoContent::AddTo with era and start options, and call Finish. The incomplete variant
 * finishes with an "uploading" snapshot state and then deletes some stored files whose rows stay.
 * The hostile variant skips the demo content and adds malformed databases, escaping paths, bad
 * fileIDs and bad records by hand. Names lists the same five names that Write accepts.
 */
#include "demo_backups.h"

#include "backup_encryption.h"
#include "backup_writer.h"
#include "demo_content.h"
#include "mb_file_archive.h"
#include "scratch_folder.h"
#include "sqlite_file.h"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace {

// 2024-03-01 00:00 UTC, and the backup a fortnight later at 18:30.
constexpr std::int64_t kStart = 1709251200;
// Backup date for the identity used by every variant except backup-ios12: 14*86400 + 18*3600 +
// 30*60 = 1276200 seconds after kStart.
constexpr std::int64_t kBackupDate = kStart + 14 * 86400 + 18 * 3600 + 30 * 60;
// 2022-11-01 00:00 UTC for the older phone.
constexpr std::int64_t kOldStart = 1667260800;

// Identity for the newer phone. Its date is kBackupDate, so it falls after every timestamp AddTo
// derives from kStart; the latest of these is the file modification time, start + 10 days.
BackupIdentity AnnasIPhone()
{
    BackupIdentity id;
    id.deviceName = "Anna's iPhone";
    id.productName = "iPhone 14 Pro";
    id.productType = "iPhone15,2";
    id.productVersion = "17.3.1";
    id.buildVersion = "21D61";
    id.serialNumber = "F2LZK0QXPLJM";
    id.udid = "00008120-001A2C3E4F5A6B7C";
    id.phoneNumber = "+1 (415) 555-0100";
    id.date = kBackupDate;
    return id;
}

// Identity for backup-ios12. Its udid is a 40-character hex string rather than the dashed form,
// and its date is 20 days and 9 hours after kOldStart, the same start its content is built from.
BackupIdentity AnnasOldIPhone()
{
    BackupIdentity id;
    id.deviceName = "Anna's old iPhone";
    id.productName = "iPhone 8";
    id.productType = "iPhone10,4";
    id.productVersion = "12.5.7";
    id.buildVersion = "16H81";
    id.serialNumber = "C39VX1Y2JC67";
    id.udid = "3f1c9a7e5b2d4c6e8a0b1c2d3e4f5a6b7c8d9e0f";
    id.phoneNumber = "+1 (415) 555-0100";
    id.date = kOldStart + 20 * 86400 + 9 * 3600;
    return id;
}

// Complete unencrypted backup with default content options apart from the start time. Because of
// &&, Finish runs only if AddTo succeeded, and it gets an empty status.
bool WritePlain(const std::string& folder)
{
    BackupWriter writer(folder, AnnasIPhone(), nullptr);
    DemoContentOptions options;
    options.start = kStart;
    return DemoContent::AddTo(writer, options) && writer.Finish({});
}

// Older-era backup. The era changes database layouts and voice memo paths in AddTo, and
// messagesOnlyInLog = 4 makes AddTo also store sms.db-wal and sms.db-shm beside sms.db.
bool WriteIos12(const std::string& folder)
{
    BackupWriter writer(folder, AnnasOldIPhone(), nullptr);
    DemoContentOptions options;
    options.era = PhoneEra::Ios12;
    options.start = kOldStart;
    options.messagesOnlyInLog = 4;
    return DemoContent::AddTo(writer, options) && writer.Finish({});
}

bool WriteEncrypted(const std::string& folder)
{
    // Few rounds, so that opening it takes no time in the tests.
    const BackupEncryption encryption(DemoBackups::kPassword, 10, 10);
    // The writer takes encryption by pointer. Declaring encryption first means it is destroyed
    // after the writer, so it outlives every use.
    BackupWriter writer(folder, AnnasIPhone(), &encryption);
    DemoContentOptions options;
    options.start = kStart;
    // Only this variant adds the call history database.
    options.calls = true;
    return DemoContent::AddTo(writer, options) && writer.Finish({});
}

bool WriteIncomplete(const std::string& folder)
{
    BackupWriter writer(folder, AnnasIPhone(), nullptr);
    DemoContentOptions options;
    options.start = kStart;
    if (!DemoContent::AddTo(writer, options))
        return false;
    // Finishes with snapshotState "uploading" instead of the empty status the other variants pass.
    BackupStatus status;
    status.snapshotState = "uploading";
    if (!writer.Finish(status))
        return false;
    // The copy stopped before these arrived; their rows are there.
    std::error_code error;
    // The removal happens after Finish, so the rows for these three camera roll files are already
    // written while their stored files disappear. The error_code overload keeps a missing file
    // from throwing, and its result is never checked.
    for (const char* path : {"Media/DCIM/100APPLE/IMG_0004.JPG", "Media/DCIM/100APPLE/IMG_0005.JPG",
                             "Media/DCIM/100APPLE/IMG_0010.MOV"})
        std::filesystem::remove(writer.StoredPath(BackupWriter::FileId("CameraRollDomain", path)), error);
    // The notes database goes the same way, leaving a row for NoteStore.sqlite with no file behind
    // it.
    std::filesystem::remove(
        writer.StoredPath(BackupWriter::FileId("AppDomainGroup-group.com.apple.notes", "NoteStore.sqlite")),
        error);
    // Returns true even if a removal failed, since error is not examined.
    return true;
}

// A note store whose rows lie: a title that is a number, absurd dates, a body
// that is no gzip and one whose protobuf claims more than it holds.
void WriteHostileNotes(const std::string& path)
{
    // Row 1 is the folder (ZFOLDER 1 in the notes). Row 2 has a number for its title and dates of
    // 1e300 and -1e300. Row 3 points at folder 99, which has no row, and has a text creation date.
    // Row 4 has ZISPASSWORDPROTECTED set to 7. Each ZICNOTEDATA row is tied to its note by ZNOTE
    // and referenced from ZNOTEDATA.
    SqliteFile database(path);
    database.Exec(
        "CREATE TABLE ZICCLOUDSYNCINGOBJECT (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, ZFOLDER INTEGER, "
        "ZNOTEDATA INTEGER, ZTITLE1 VARCHAR, ZTITLE2 VARCHAR, ZCREATIONDATE3 TIMESTAMP, "
        "ZMODIFICATIONDATE1 TIMESTAMP, ZISPASSWORDPROTECTED INTEGER, ZMARKEDFORDELETION INTEGER);"
        "CREATE TABLE ZICNOTEDATA (Z_PK INTEGER PRIMARY KEY, ZNOTE INTEGER, ZDATA BLOB);"
        "INSERT INTO ZICCLOUDSYNCINGOBJECT VALUES (1, 15, NULL, NULL, NULL, 'Folder', 0, 0, 0, 0);"
        "INSERT INTO ZICCLOUDSYNCINGOBJECT VALUES (2, 12, 1, 1, 42, NULL, 1e300, -1e300, 0, 0);"
        "INSERT INTO ZICCLOUDSYNCINGOBJECT VALUES (3, 12, 99, 2, 'Not gzip', NULL, 'soon', NULL, 0, 0);"
        "INSERT INTO ZICCLOUDSYNCINGOBJECT VALUES (4, 12, 1, 3, 'Short', NULL, 700000000, 7e8, 7, 0);"
        "INSERT INTO ZICNOTEDATA VALUES (1, 2, x'1f8b0800000000000003');"
        "INSERT INTO ZICNOTEDATA VALUES (2, 3, x'00112233445566778899');"
        "INSERT INTO ZICNOTEDATA VALUES (3, 4, x'1f8b08000000000002ffe36010fa0f04ec528c150098cc0c020b000000');");
}

// Fills the writer by hand instead of through DemoContent::AddTo, with each file made to break a
// different assumption a reader might hold.
bool WriteHostile(const std::string& folder)
{
    BackupIdentity id = AnnasIPhone();
    // A name far past anything a phone allows.
    id.deviceName.clear();
    // Each piece is 14 ASCII bytes plus a 3-byte sequence, so the name reaches 20000 * 17 = 340000
    // bytes.
    for (int i = 0; i < 20000; ++i)
        id.deviceName += "Anna's iPhone \xe2\x80\xae";
    BackupWriter writer(folder, id, nullptr);
    ScratchFolder scratch(folder);
    const std::int64_t modified = kBackupDate;
    bool ok = true;
    // The AddFile call runs before ok is folded in, so one failed add never skips the later ones.
    // Every file gets kBackupDate as its modification time.
    auto add = [&](const char* domain, const std::string& relativePath, const std::string& bytes) {
        ok = writer.AddFile(domain, relativePath, bytes, modified).has_value() && ok;
    };

    // A contacts database that is no database, and an images database with
    // the right signature and garbage after it.
    add("HomeDomain", "Library/AddressBook/AddressBook.sqlitedb",
        "This is not a database.\n" + BackupEncryption::Bytes("garbage", 8192));
    // Passing length 16 keeps the trailing NUL, which constructing from the bare literal would
    // drop, so the full 16-byte SQLite header is present.
    add("HomeDomain", "Library/AddressBook/AddressBookImages.sqlitedb",
        std::string("SQLite format 3\0", 16) + BackupEncryption::Bytes("more garbage", 8192));

    // A real messages database cut in half.
    ContentDatabases::WriteMessages(scratch.Path("sms.db"), DemoContent::Messages(kStart), PhoneEra::Ios17);
    const std::string messages = ScratchFolder::Read(scratch.Path("sms.db"));
    // Keeps half the bytes, rounded down: a 40961-byte file keeps 20480.
    add("HomeDomain", "Library/SMS/sms.db", messages.substr(0, messages.size() / 2));

    WriteHostileNotes(scratch.Path("NoteStore.sqlite"));
    add("AppDomainGroup-group.com.apple.notes", "NoteStore.sqlite",
        ScratchFolder::Read(scratch.Path("NoteStore.sqlite")));

    // A camera roll whose database names files outside the roll.
    AssetRecord escape;
    escape.directory = "/etc";
    escape.filename = "../../../etc/passwd";
    escape.created = kStart;
    AssetRecord huge;
    huge.directory = "DCIM/100APPLE";
    huge.filename = "IMG_0001.JPG";
    huge.created = kStart;
    huge.width = 2000000000;
    huge.height = 2000000000;
    // escape carries an absolute directory and a climbing filename. huge names a stored file with
    // 2000000000 by 2000000000 dimensions, an area of 4e18 that fits in 64 bits but not in 32.
    ContentDatabases::WritePhotos(scratch.Path("Photos.sqlite"), {escape, huge}, PhoneEra::Ios17);
    add("CameraRollDomain", "Media/PhotoData/Photos.sqlite", ScratchFolder::Read(scratch.Path("Photos.sqlite")));
    // The file that huge refers to exists, but it holds text rather than a picture.
    add("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.JPG", "not a picture");

    // Paths that climb out of the backup or start at the root, stored where
    // their (honest) fileIDs say.
    add("HomeDomain", "../../../../etc/passwd", "root:x:0:0:root:/root:/bin/sh\n");
    add("CameraRollDomain", "Media/DCIM/100APPLE/../../../../../../tmp/escape.JPG", "escape");
    add("MediaDomain", "/etc/hosts", "127.0.0.1 localhost\n");
    // The relative path ends in a .. component, which names the parent directory rather than a
    // file.
    add("MediaDomain", "Library/SMS/Attachments/ef/56/GUID/..", "a file named ..");

    // FileIDs that are no SHA-1: a path, too short, upper case, not hex.
    MbFileFields fields;
    fields.relativePath = "Library/Preferences/com.apple.evil.plist";
    fields.size = 12;
    fields.lastModified = modified;
    // One archived record is shared by the four malformed fileID rows below. Its relativePath
    // matches only the first of them.
    const std::string record = MbFileArchive::Archive(fields);
    writer.AddRawRow("../../etc/passwd", "HomeDomain", "Library/Preferences/com.apple.evil.plist", 1, record);
    writer.AddRawRow("3d2e", "HomeDomain", "Library/Preferences/com.apple.short.plist", 1, record);
    // Upper-cases the fileID that FileId computes. A file is then written by hand at folder/XX/ID,
    // using the upper-case two-character prefix as the directory, so a stored file really exists
    // under that name.
    std::string upper = BackupWriter::FileId("HomeDomain", "Library/Preferences/com.apple.upper.plist");
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    writer.AddRawRow(upper, "HomeDomain", "Library/Preferences/com.apple.upper.plist", 1, record);
    std::filesystem::create_directories(folder + "/" + upper.substr(0, 2));
    std::ofstream(folder + "/" + upper.substr(0, 2) + "/" + upper) << "upper case!\n";
    // Forty characters, none of them a hex digit.
    writer.AddRawRow(std::string(40, 'z'), "HomeDomain", "Library/Preferences/com.apple.nothex.plist", 1, record);
    // Records that are no archive, or that claim an absurd size, and a row
    // without a domain or a path.
    writer.AddRawRow(BackupWriter::FileId("HomeDomain", "Library/Garbage"), "HomeDomain", "Library/Garbage", 1,
                     "bplist00 garbage");
    // Starts as a copy of fields, so only the path, the size (1ull << 62 bytes) and the modified
    // time (INT64_MIN) differ.
    MbFileFields absurd = fields;
    absurd.relativePath = "Library/Absurd";
    absurd.size = 1ull << 62;
    absurd.lastModified = INT64_MIN;
    writer.AddRawRow(BackupWriter::FileId("HomeDomain", "Library/Absurd"), "HomeDomain", "Library/Absurd", 1,
                     MbFileArchive::Archive(absurd));
    // Empty domain, empty path and an empty record; the fileID is whatever FileId returns for two
    // empty strings.
    writer.AddRawRow(BackupWriter::FileId("", ""), "", "", 1, std::string());
    // Finish is called even when an add failed, and the result is false if either part failed.
    return writer.Finish({}) && ok;
}

} // namespace

const std::vector<std::string>& DemoBackups::Names()
{
    // Built once on the first call and returned by reference. The order and spelling match the
    // branches in Write.
    static const std::vector<std::string> names = {"backup", "backup-ios12", "backup-encrypted",
                                                   "backup-incomplete", "backup-hostile"};
    return names;
}

// Compares the name against each known one in turn and returns that writer's result. An unknown
// name writes nothing and returns false.
bool DemoBackups::Write(const std::string& name, const std::string& folder)
{
    if (name == "backup")
        return WritePlain(folder);
    if (name == "backup-ios12")
        return WriteIos12(folder);
    if (name == "backup-encrypted")
        return WriteEncrypted(folder);
    if (name == "backup-incomplete")
        return WriteIncomplete(folder);
    if (name == "backup-hostile")
        return WriteHostile(folder);
    return false;
}
