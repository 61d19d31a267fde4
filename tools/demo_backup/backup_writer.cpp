/*
 * Builds a backup folder file by file and then writes its manifest. The constructor empties the
 * folder and, for an encrypted backup, wraps the manifest key. Each AddFile, AddLocalFile or
 * AddLinked call writes bytes to their hashed path and queues a Manifest.db row in `rows_`. It
 * also records every enclosing folder in `folders_`. AddRawRow queues a row with no file. Finish
 * must come last: it writes the folder rows and the queued rows into Manifest.db in one
 * transaction, encrypts the database when needed, and then writes the three plists.
 */
#include "backup_writer.h"

#include "mb_file_archive.h"
#include "sqlite_file.h"

#include <openssl/sha.h>
#include <plist/plist.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

// Plist dates count from 2001-01-01 UTC.
constexpr std::int64_t kAppleEpoch = 978307200;

using PlistHolder = std::unique_ptr<void, decltype(&plist_free)>;

// Creates the parent folders first and ignores errors there. A failed open leaves the stream
// failed, so the flush check reports it as false.
bool WriteBytes(const std::string& path, const std::string& bytes)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

// Reads the whole file. A missing file and a read error both give false.
bool ReadBytes(const std::string& path, std::string* bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// A libplist date counts from the 2001 epoch, so the Unix time is shifted by kAppleEpoch and
// narrowed to 32 bits.
plist_t Date(std::int64_t unixSeconds)
{
    return plist_new_date(static_cast<std::int32_t>(unixSeconds - kAppleEpoch), 0);
}

// Binary or XML encoding. A null buffer from the encoder counts as failure, and the buffer is
// freed on both paths.
bool WritePlist(const std::string& path, plist_t plist, bool binary)
{
    char* bytes = nullptr;
    std::uint32_t length = 0;
    if (binary)
        plist_to_bin(plist, &bytes, &length);
    else
        plist_to_xml(plist, &bytes, &length);
    const bool ok = bytes && WriteBytes(path, std::string(bytes, length));
    std::free(bytes);
    return ok;
}

// Two digits per byte, high nibble first: the byte 0xA7 gives "a7", or "A7" with upper set.
std::string Hex(const unsigned char* bytes, std::size_t count, bool upper)
{
    static const char kLower[] = "0123456789abcdef";
    static const char kUpper[] = "0123456789ABCDEF";
    const char* digits = upper ? kUpper : kLower;
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

} // namespace

// Starting with an emptied folder leaves no stray files from an earlier run. The wrapped manifest
// key is made now so that WritePlists can store it, while Finish encrypts with the same unwrapped
// key, which FileKey derives again from the same label.
BackupWriter::BackupWriter(std::string folder, BackupIdentity identity, const BackupEncryption* encryption)
    : folder_(std::move(folder)), identity_(std::move(identity)), encryption_(encryption)
{
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
    std::filesystem::create_directories(folder_, error);
    if (encryption_)
        manifestKey_ = encryption_->WrapFileKey(4, BackupEncryption::FileKey("Manifest.db"));
}

// The SHA-1 of "domain-relativePath" as 40 lowercase hex digits. A different domain or path gives
// a different id.
std::string BackupWriter::FileId(const std::string& domain, const std::string& relativePath)
{
    const std::string name = domain + "-" + relativePath;
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(name.data()), name.size(), digest);
    return Hex(digest, sizeof digest, false);
}

// Files are spread over subfolders named by the id's first two hex digits: an id starting "ab"
// goes to folder/ab/<id>.
std::string BackupWriter::StoredPath(const std::string& fileId) const
{
    return folder_ + "/" + fileId.substr(0, 2) + "/" + fileId;
}

std::optional<StoredFile> BackupWriter::AddFile(const std::string& domain, const std::string& relativePath,
                                                const std::string& bytes, std::int64_t modified,
                                                std::uint32_t protectionClass)
{
    const std::string fileId = FileId(domain, relativePath);
    StoredFile stored;
    stored.path = StoredPath(fileId);
    stored.size = bytes.size();
    stored.protectionClass = protectionClass;
    bool written = false;
    if (encryption_) {
        // The file key comes from the fileID, so a given domain and path always gets the same key.
        // The manifest row keeps the key wrapped with the file's class key.
        const std::string key = BackupEncryption::FileKey(fileId);
        stored.encryptionKey = encryption_->WrapFileKey(protectionClass, key);
        written = WriteBytes(stored.path, BackupEncryption::Encrypt(key, bytes));
    } else {
        written = WriteBytes(stored.path, bytes);
    }
    // A file that could not be written gets no row, so the manifest never lists bytes that are
    // absent.
    if (!written)
        return std::nullopt;
    AddRow(domain, relativePath, stored, modified);
    return stored;
}

std::optional<StoredFile> BackupWriter::AddLocalFile(const std::string& domain, const std::string& relativePath,
                                                     const std::string& localPath, std::int64_t modified,
                                                     std::uint32_t protectionClass)
{
    std::string bytes;
    if (!ReadBytes(localPath, &bytes))
        return std::nullopt;
    return AddFile(domain, relativePath, bytes, modified, protectionClass);
}

// The new name reuses the stored bytes unchanged, so the size, class and wrapped key are copied
// from stored, and only the path differs. The ciphertext still belongs to the original fileID's
// key.
bool BackupWriter::AddLinked(const std::string& domain, const std::string& relativePath, const StoredFile& stored,
                             std::int64_t modified)
{
    // Any file already at the target is removed first, because create_hard_link fails on an
    // existing path.
    StoredFile linked = stored;
    linked.path = StoredPath(FileId(domain, relativePath));
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(linked.path).parent_path(), error);
    std::filesystem::remove(linked.path, error);
    std::filesystem::create_hard_link(stored.path, linked.path, error);
    // The copy runs only when linking failed. If the copy fails as well, the method returns false
    // and adds no row.
    if (error && !std::filesystem::copy_file(stored.path, linked.path, error))
        return false;
    AddRow(domain, relativePath, linked, modified);
    return true;
}

void BackupWriter::AddRawRow(const std::string& fileId, const std::string& domain, const std::string& relativePath,
                             int flags, const std::string& file)
{
    rows_.push_back({fileId, domain, relativePath, flags, file});
}

// Queues a regular-file row with flags 1 and records the folders above it so that they get rows in
// Finish.
void BackupWriter::AddRow(const std::string& domain, const std::string& relativePath, const StoredFile& stored,
                          std::int64_t modified)
{
    MbFileFields fields;
    fields.relativePath = relativePath;
    fields.size = stored.size;
    // Octal 0100644 is a regular file with rw-r--r-- permissions.
    fields.mode = 0100644;
    fields.lastModified = modified;
    // The birth time is set one minute before the modification time.
    fields.birth = modified - 60;
    fields.lastStatusChange = modified;
    // Every row takes the next inode from 120000 upward. Folder rows added in Finish continue the
    // same count.
    fields.inode = nextInode_++;
    fields.protectionClass = stored.protectionClass;
    fields.encryptionKey = stored.encryptionKey;
    rows_.push_back({FileId(domain, relativePath), domain, relativePath, 1, MbFileArchive::Archive(fields)});
    NoteFolders(domain, relativePath);
}

// Every folder above a file has a row of its own, the domain's root included.
void BackupWriter::NoteFolders(const std::string& domain, const std::string& relativePath)
{
    // The loop walks from the deepest folder upward. For "Library/SMS/Attachments/ab/x.jpg" it
    // inserts "Library/SMS/Attachments/ab", then "Library/SMS/Attachments", "Library/SMS" and
    // "Library", then the root "".
    std::string::size_type slash = relativePath.rfind('/');
    // A path with no slash, or one whose only slash is at index 0, skips the loop and only marks
    // the root.
    while (slash != std::string::npos && slash > 0) {
        // Stopping at the first folder already known is enough, because the call that added it
        // also added every folder above it and the root.
        if (!folders_.insert({domain, relativePath.substr(0, slash)}).second)
            return;
        slash = relativePath.rfind('/', slash - 1);
    }
    folders_.insert({domain, ""});
}

// Folder rows go in first and file rows after them. INSERT OR REPLACE lets a later row with the
// same fileID replace an earlier one instead of failing on the primary key.
bool BackupWriter::WriteManifestDatabase(const std::string& path)
{
    SqliteFile database(path);
    database.Exec("CREATE TABLE Files (fileID TEXT PRIMARY KEY, domain TEXT, relativePath TEXT, flags INTEGER, "
                  "file BLOB);"
                  "CREATE INDEX FilesDomainIdx ON Files(domain);"
                  "CREATE INDEX FilesRelativePathIdx ON Files(relativePath);"
                  "CREATE TABLE Properties (key TEXT PRIMARY KEY, value BLOB);"
                  "BEGIN");
    {
        SqlStatement insert(database.Handle(),
                            "INSERT OR REPLACE INTO Files (fileID, domain, relativePath, flags, file) "
                            "VALUES (?, ?, ?, ?, ?)");
        // The set is ordered by domain, then path, so each domain's root "" comes before its
        // subfolders.
        for (const auto& [domain, relativePath] : folders_) {
            MbFileFields fields;
            fields.relativePath = relativePath;
            // Octal 040755 is a directory with rwxr-xr-x permissions. Folder rows use flags 2,
            // while file rows use 1.
            fields.mode = 040755;
            // Folders take times relative to the backup date: modified one day earlier, born
            // thirty days earlier (86400 seconds a day).
            fields.lastModified = identity_.date - 86400;
            fields.birth = identity_.date - 86400 * 30;
            fields.lastStatusChange = fields.lastModified;
            fields.inode = nextInode_++;
            insert.Run({FileId(domain, relativePath), domain, relativePath, 2,
                        SqlValue::Blob(MbFileArchive::Archive(fields))});
        }
        for (const Row& row : rows_)
            insert.Run({row.fileId, row.domain, row.relativePath, row.flags, SqlValue::Blob(row.file)});
    }
    database.Exec("COMMIT");
    return true;
}

// Writes Info.plist as XML, then Manifest.plist and Status.plist in binary, and stops at the first
// plist that fails to write.
bool BackupWriter::WritePlists(const BackupStatus& status)
{
    const BackupIdentity& id = identity_;
    unsigned char guid[SHA_DIGEST_LENGTH];
    // The GUID is derived from the UDID, so the same device identity always gives the same GUID.
    SHA1(reinterpret_cast<const unsigned char*>(id.udid.data()), id.udid.size(), guid);

    PlistHolder info(plist_new_dict(), &plist_free);
    auto text = [&](const char* key, const std::string& value) {
        plist_dict_set_item(info.get(), key, plist_new_string(value.c_str()));
    };
    text("Build Version", id.buildVersion);
    text("Device Name", id.deviceName);
    text("Display Name", id.deviceName);
    // Only the first 16 of the 20 digest bytes are used, which gives 32 uppercase hex digits.
    text("GUID", Hex(guid, 16, true));
    text("ICCID", "8944500102198304826");
    text("IMEI", "356789104567891");
    plist_dict_set_item(info.get(), "Installed Applications", plist_new_array());
    plist_dict_set_item(info.get(), "Last Backup Date", Date(id.date));
    text("Phone Number", id.phoneNumber);
    text("Product Name", id.productName);
    text("Product Type", id.productType);
    text("Product Version", id.productVersion);
    text("Serial Number", id.serialNumber);
    text("Target Identifier", id.udid);
    text("Target Type", "Device");
    text("Unique Identifier", id.udid);
    text("iTunes Version", "12.12.10.1");
    if (!WritePlist(folder_ + "/Info.plist", info.get(), false))
        return false;

    PlistHolder manifest(plist_new_dict(), &plist_free);
    // BackupKeyBag and ManifestKey are written only for an encrypted backup. IsEncrypted below
    // follows the same test.
    if (encryption_) {
        const std::string& bag = encryption_->KeyBag();
        plist_dict_set_item(manifest.get(), "BackupKeyBag", plist_new_data(bag.data(), bag.size()));
        plist_dict_set_item(manifest.get(), "ManifestKey",
                            plist_new_data(manifestKey_.data(), manifestKey_.size()));
    }
    plist_dict_set_item(manifest.get(), "Version", plist_new_string("10.0"));
    plist_dict_set_item(manifest.get(), "Date", Date(id.date));
    plist_dict_set_item(manifest.get(), "SystemDomainsVersion", plist_new_string("24.0"));
    plist_dict_set_item(manifest.get(), "WasPasscodeSet", plist_new_bool(1));
    plist_dict_set_item(manifest.get(), "IsEncrypted", plist_new_bool(encryption_ ? 1 : 0));
    plist_dict_set_item(manifest.get(), "Applications", plist_new_dict());
    plist_t lockdown = plist_new_dict();
    plist_dict_set_item(lockdown, "BuildVersion", plist_new_string(id.buildVersion.c_str()));
    plist_dict_set_item(lockdown, "DeviceName", plist_new_string(id.deviceName.c_str()));
    plist_dict_set_item(lockdown, "ProductType", plist_new_string(id.productType.c_str()));
    plist_dict_set_item(lockdown, "ProductVersion", plist_new_string(id.productVersion.c_str()));
    plist_dict_set_item(lockdown, "SerialNumber", plist_new_string(id.serialNumber.c_str()));
    plist_dict_set_item(lockdown, "UniqueDeviceID", plist_new_string(id.udid.c_str()));
    plist_dict_set_item(manifest.get(), "Lockdown", lockdown);
    if (!WritePlist(folder_ + "/Manifest.plist", manifest.get(), true))
        return false;

    // The status UUID hashes the UDID with " status" appended, so it differs from the GUID in
    // Info.plist.
    unsigned char uuid[SHA_DIGEST_LENGTH];
    const std::string uuidSeed = id.udid + " status";
    SHA1(reinterpret_cast<const unsigned char*>(uuidSeed.data()), uuidSeed.size(), uuid);
    PlistHolder statusPlist(plist_new_dict(), &plist_free);
    plist_dict_set_item(statusPlist.get(), "BackupState", plist_new_string("new"));
    plist_dict_set_item(statusPlist.get(), "Date", Date(id.date));
    plist_dict_set_item(statusPlist.get(), "IsFullBackup", plist_new_bool(status.fullBackup ? 1 : 0));
    plist_dict_set_item(statusPlist.get(), "SnapshotState", plist_new_string(status.snapshotState.c_str()));
    plist_dict_set_item(statusPlist.get(), "UUID", plist_new_string(Hex(uuid, 16, true).c_str()));
    plist_dict_set_item(statusPlist.get(), "Version", plist_new_string("3.3"));
    return WritePlist(folder_ + "/Status.plist", statusPlist.get(), true);
}

// Manifest.db has to be complete before the plists are written, and no Add call should follow
// Finish.
bool BackupWriter::Finish(const BackupStatus& status)
{
    const std::string manifestPath = folder_ + "/Manifest.db";
    if (!encryption_) {
        if (!WriteManifestDatabase(manifestPath))
            return false;
    } else {
        // The plain database is written beside the backup's and goes once
        // encrypted.
        const std::string plainPath = folder_ + "/Manifest.plain.db";
        std::string plain;
        if (!WriteManifestDatabase(plainPath) || !ReadBytes(plainPath, &plain))
            return false;
        std::error_code error;
        std::filesystem::remove(plainPath, error);
        // The database is encrypted as a whole with the manifest's file key, the same key whose
        // wrapped form the constructor made for ManifestKey.
        if (!WriteBytes(manifestPath, BackupEncryption::Encrypt(BackupEncryption::FileKey("Manifest.db"), plain)))
            return false;
    }
    return WritePlists(status);
}
