#ifndef DEMO_BACKUP_BACKUP_WRITER_H
#define DEMO_BACKUP_BACKUP_WRITER_H
// Writes one backup folder in the layout iTunes, Finder and idevicebackup2
// leave: each file at <first two hex digits>/<fileID>, where the fileID is
// the SHA-1 of domain + "-" + relativePath; a Manifest.db row per file and per
// folder with the file's MBFile; Info.plist, Manifest.plist and Status.plist.
// With an encryption, every file is stored under a key of its own wrapped
// with its class key, and Manifest.db under the ManifestKey.
//
// The writer keeps the rows in memory until Finish, which writes them in one
// transaction; it does not own the encryption it is given.

#include "backup_encryption.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct BackupIdentity {
    std::string deviceName;
    std::string productName; // "iPhone 14 Pro"
    std::string productType; // "iPhone15,2"
    std::string productVersion;
    std::string buildVersion;
    std::string serialNumber;
    std::string udid;
    std::string phoneNumber;
    std::int64_t date = 0; // the backup's time, seconds since 1970-01-01 UTC
};

// A file as it sits in the backup, for storing the same bytes again.
struct StoredFile {
    std::string path;
    std::uint64_t size = 0; // plain size
    std::uint32_t protectionClass = 0;
    std::optional<std::string> encryptionKey;
};

struct BackupStatus {
    std::string snapshotState = "finished";
    bool fullBackup = true;
};

class BackupWriter {
public:
    BackupWriter(std::string folder, BackupIdentity identity, const BackupEncryption* encryption);

    static std::string FileId(const std::string& domain, const std::string& relativePath);
    std::string StoredPath(const std::string& fileId) const;
    const std::string& Folder() const { return folder_; }

    // Stores bytes as a domain's file; modified is seconds since 1970.
    std::optional<StoredFile> AddFile(const std::string& domain, const std::string& relativePath,
                                      const std::string& bytes, std::int64_t modified,
                                      std::uint32_t protectionClass = 3);
    // A file of this computer (a database written beside the backup).
    std::optional<StoredFile> AddLocalFile(const std::string& domain, const std::string& relativePath,
                                           const std::string& localPath, std::int64_t modified,
                                           std::uint32_t protectionClass = 3);
    // Another name for stored bytes: a hard link, or a copy where links fail.
    bool AddLinked(const std::string& domain, const std::string& relativePath, const StoredFile& stored,
                   std::int64_t modified);
    // A row exactly as given, with no file behind it.
    void AddRawRow(const std::string& fileId, const std::string& domain, const std::string& relativePath,
                   int flags, const std::string& file);

    // Writes Manifest.db and the three plists.
    bool Finish(const BackupStatus& status);

private:
    struct Row {
        std::string fileId;
        std::string domain;
        std::string relativePath;
        int flags;
        std::string file;
    };

    void AddRow(const std::string& domain, const std::string& relativePath, const StoredFile& stored,
                std::int64_t modified);
    void NoteFolders(const std::string& domain, const std::string& relativePath);
    bool WriteManifestDatabase(const std::string& path);
    bool WritePlists(const BackupStatus& status);

    std::string folder_;
    BackupIdentity identity_;
    const BackupEncryption* encryption_; // not owned; null for a plain backup
    std::vector<Row> rows_;
    std::set<std::pair<std::string, std::string>> folders_; // domain, relative path
    std::uint64_t nextInode_ = 120000;
    std::string manifestKey_;
};

#endif
