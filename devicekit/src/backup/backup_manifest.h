#ifndef DEVICEKIT_BACKUP_BACKUP_MANIFEST_H
#define DEVICEKIT_BACKUP_BACKUP_MANIFEST_H
// The index of a backup's files, read once from (our private, plain copy of)
// its Manifest.db: for each file its fileID, domain and relative path, and
// its MBFile record (size, times, wrapped key), kept as stored and decoded
// when asked.
//
// The rows come from the backup, so they are hostile: a fileID that is not
// 40 hex digits (it names the file on disk), a domain that is empty or holds
// a '/', a relative path that is absolute, climbs with "..", or is not UTF-8
// — each such row is left out and counted, never used to name a file. Only
// files (flags 1) are kept.
#include "backup/mb_file.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devicekit {

struct BackupFile {
    std::string fileID;
    std::string domain;
    std::string relativePath;
    std::string record; // the MBFile archive as stored

    // The decoded record (an empty MbFile when it does not decode).
    MbFile Info() const;
    // "/<domain>/<relativePath>": how the program names the file.
    std::string DevicePath() const { return "/" + domain + "/" + relativePath; }
};

class BackupManifest {
public:
    // Reads the Files table; nothing (with the reason) when the file is not a
    // database with that table.
    static std::optional<BackupManifest> Read(const std::string& manifestDb, std::string* problem);

    const BackupFile* Find(const std::string& domain, const std::string& relativePath) const;
    // The file a device path names (see BackupFile::DevicePath), or null.
    const BackupFile* FindByDevicePath(const char* devicePath) const;
    // The files of a domain below a folder ("Media/DCIM/"), in path order.
    std::vector<const BackupFile*> FilesUnder(const std::string& domain, const std::string& folder) const;

    std::size_t FileCount() const { return files_.size(); }
    std::size_t RefusedRows() const { return refused_; }

    static bool IsFileID(const std::string& text);
    static bool IsSafeRelativePath(const std::string& path);

private:
    // By (domain, relative path): ordered, so a folder's files are a range.
    std::map<std::pair<std::string, std::string>, BackupFile> files_;
    std::size_t refused_ = 0;
};

} // namespace devicekit

#endif
