/*
 * Test helper that builds an unencrypted backup folder on disk and fingerprints folders. The
 * constructor writes Info.plist and Status.plist as XML, Manifest.plist as binary, and creates
 * Manifest.db with empty Files and Properties tables; the database handle stays open until Finish
 * or the destructor. AddFile hashes domain and path into a fileID, writes the bytes under a
 * two-digit subfolder, and inserts a row carrying an NSKeyedArchiver MBFile record built by
 * MbFileRecord. AddRow inserts a bare row with a null record, so the tests can make rows that
 * point at nothing.
 */
#include "backup_builder.h"

#include "support/temp_home.h"

#include <openssl/evp.h>
#include <openssl/sha.h>
#include <plist/plist.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// Takes ownership of root: it is freed here, so callers must not touch or free it afterwards. The
// buffer from libplist is released with free.
void WritePlist(const std::string& path, plist_t root, bool binary = false)
{
    char* bytes = nullptr;
    uint32_t length = 0;
    if (binary)
        plist_to_bin(root, &bytes, &length);
    else
        plist_to_xml(root, &bytes, &length);
    WriteTextFile(path, std::string(bytes, length));
    free(bytes);
    plist_free(root);
}

// Each byte becomes two lowercase digits, high nibble first, so the byte 0xA7 gives "a7" and a
// 20-byte digest gives 40 characters.
std::string Hex(const unsigned char* data, std::size_t size)
{
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
    }
    return text;
}

// sqlite3_exec may run several statements in one string, which the constructor relies on to create
// both tables in one call. The sqlite error text is copied into the exception before it is freed.
void Exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "sqlite error";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

plist_t Uid(uint64_t value)
{
    return plist_new_uid(value);
}

} // namespace

// complete chooses the SnapshotState in Status.plist: "finished" when true, "uploading" otherwise,
// so the tests can build a backup that is still being written.
BackupBuilder::BackupBuilder(const std::string& folder, const std::string& deviceName,
                             const std::string& productType, bool complete)
    : folder_(folder)
{
    std::filesystem::create_directories(folder_);
    plist_t info = plist_new_dict();
    plist_dict_set_item(info, "Device Name", plist_new_string(deviceName.c_str()));
    plist_dict_set_item(info, "Product Type", plist_new_string(productType.c_str()));
    plist_dict_set_item(info, "Product Version", plist_new_string("17.4.1"));
    plist_dict_set_item(info, "Serial Number", plist_new_string("F2LTEST00001"));
    // 2026-12-01 10:15:00 UTC, in seconds since 2001.
    plist_dict_set_item(info, "Last Backup Date", plist_new_date(817812900, 0));
    WritePlist(folder_ + "/Info.plist", info);

    plist_t manifest = plist_new_dict();
    plist_dict_set_item(manifest, "IsEncrypted", plist_new_bool(0));
    plist_dict_set_item(manifest, "Version", plist_new_string("10.0"));
    WritePlist(folder_ + "/Manifest.plist", manifest, true);

    plist_t status = plist_new_dict();
    plist_dict_set_item(status, "SnapshotState", plist_new_string(complete ? "finished" : "uploading"));
    plist_dict_set_item(status, "IsFullBackup", plist_new_bool(0));
    WritePlist(folder_ + "/Status.plist", status);

    // Both tables must exist before AddFile or AddRow, which insert into Files with positional
    // VALUES in the column order created here.
    if (sqlite3_open((folder_ + "/Manifest.db").c_str(), &db_) != SQLITE_OK)
        throw std::runtime_error("cannot make Manifest.db");
    Exec(db_,
         "CREATE TABLE Files (fileID TEXT PRIMARY KEY, domain TEXT, relativePath TEXT, flags INTEGER, file BLOB);"
         "CREATE TABLE Properties (key TEXT PRIMARY KEY, value BLOB);");
}

BackupBuilder::~BackupBuilder()
{
    Finish();
}

// Clearing db_ makes a second call, such as the destructor after an explicit Finish, do nothing.
void BackupBuilder::Finish()
{
    if (db_)
        sqlite3_close(db_);
    db_ = nullptr;
}

// The hashed name is domain, a dash, then the path: domain "HomeDomain" with path "Library/a"
// hashes "HomeDomain-Library/a". The same pair always gives the same 40-digit fileID.
std::string BackupBuilder::FileID(const std::string& domain, const std::string& relativePath)
{
    const std::string name = domain + "-" + relativePath;
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(name.data()), name.size(), digest);
    return Hex(digest, sizeof digest);
}

// Layout of $objects: index 0 is "$null", 1 the file dict, 2 the path string, 3 the class info.
// The dict's RelativePath UID 2 and $class UID 3, and $top's root UID 1, are indexes into that
// array, so appending in any other order breaks the references.
std::string BackupBuilder::MbFileRecord(const std::string& relativePath, std::uint64_t size, std::int64_t unixTime)
{
    plist_t objects = plist_new_array();
    plist_array_append_item(objects, plist_new_string("$null"));
    plist_t file = plist_new_dict();
    plist_dict_set_item(file, "Size", plist_new_uint(size));
    plist_dict_set_item(file, "Mode", plist_new_uint(0100644));
    plist_dict_set_item(file, "LastModified", plist_new_uint(static_cast<uint64_t>(unixTime)));
    plist_dict_set_item(file, "Birth", plist_new_uint(static_cast<uint64_t>(unixTime)));
    plist_dict_set_item(file, "ProtectionClass", plist_new_uint(3));
    plist_dict_set_item(file, "RelativePath", Uid(2));
    plist_dict_set_item(file, "$class", Uid(3));
    plist_array_append_item(objects, file);
    plist_array_append_item(objects, plist_new_string(relativePath.c_str()));
    plist_t classInfo = plist_new_dict();
    plist_dict_set_item(classInfo, "$classname", plist_new_string("MBFile"));
    plist_t classes = plist_new_array();
    plist_array_append_item(classes, plist_new_string("MBFile"));
    plist_array_append_item(classes, plist_new_string("NSObject"));
    plist_dict_set_item(classInfo, "$classes", classes);
    plist_array_append_item(objects, classInfo);

    plist_t archive = plist_new_dict();
    plist_dict_set_item(archive, "$version", plist_new_uint(100000));
    plist_dict_set_item(archive, "$archiver", plist_new_string("NSKeyedArchiver"));
    plist_t top = plist_new_dict();
    plist_dict_set_item(top, "root", Uid(1));
    plist_dict_set_item(archive, "$top", top);
    plist_dict_set_item(archive, "$objects", objects);
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(archive, &bytes, &length);
    std::string record(bytes, length);
    free(bytes);
    plist_free(archive);
    return record;
}

// The file lands at folder/<first two digits of id>/<id>, for example id "3f9a..." goes to
// folder/3f/3f9a.... The row's size comes from bytes.size().
std::string BackupBuilder::AddFile(const std::string& domain, const std::string& relativePath,
                                   const std::string& bytes, std::int64_t unixTime)
{
    const std::string id = FileID(domain, relativePath);
    WriteTextFile(folder_ + "/" + id.substr(0, 2) + "/" + id, bytes);
    const std::string record = MbFileRecord(relativePath, bytes.size(), unixTime);
    sqlite3_stmt* insert = nullptr;
    // INSERT OR REPLACE with fileID as primary key means adding the same domain and path twice
    // keeps only the last row; flags is fixed at 1.
    sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO Files VALUES (?1, ?2, ?3, 1, ?4)", -1, &insert, nullptr);
    sqlite3_bind_text(insert, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, domain.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, relativePath.c_str(), -1, SQLITE_TRANSIENT);
    // SQLITE_TRANSIENT makes sqlite copy each value, so the temporaries id and record may go out
    // of scope before the step.
    sqlite3_bind_blob(insert, 4, record.data(), static_cast<int>(record.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(insert) != SQLITE_DONE)
        throw std::runtime_error("cannot add a file row");
    sqlite3_finalize(insert);
    return id;
}

// Unlike AddFile, the fileID is taken as given and writes nothing to disk, so a row can name a
// file that does not exist or a fileID that does not match its path.
void BackupBuilder::AddRow(const std::string& fileID, const std::string& domain, const std::string& relativePath,
                           int flags)
{
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO Files VALUES (?1, ?2, ?3, ?4, NULL)", -1, &insert, nullptr);
    sqlite3_bind_text(insert, 1, fileID.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, domain.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, relativePath.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 4, flags);
    if (sqlite3_step(insert) != SQLITE_DONE)
        throw std::runtime_error("cannot add a row");
    sqlite3_finalize(insert);
}

// One line per entry: path, mode, size, mtime, and for regular files the SHA-1 of the content.
// lstat describes a symlink itself rather than its target, and the mtime means merely touching a
// file changes the result. An empty folder gives an empty string.
std::string FolderFingerprint(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        struct stat info {};
        lstat(entry.path().c_str(), &info);
        std::ostringstream line;
        line << entry.path().string() << ' ' << info.st_mode << ' ' << info.st_size << ' ' << info.st_mtime;
        if (S_ISREG(info.st_mode)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            const std::string content = bytes.str();
            unsigned char digest[SHA_DIGEST_LENGTH];
            SHA1(reinterpret_cast<const unsigned char*>(content.data()), content.size(), digest);
            line << ' ' << Hex(digest, sizeof digest);
        }
        lines.push_back(line.str());
    }
    // Sorting removes the dependence on directory iteration order, so two unchanged walks compare
    // equal.
    std::sort(lines.begin(), lines.end());
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}
