#ifndef DEMO_BACKUP_MB_FILE_ARCHIVE_H
#define DEMO_BACKUP_MB_FILE_ARCHIVE_H
// The `file` column of a Manifest.db row: an MBFile archived by
// NSKeyedArchiver as a binary plist. `$objects` holds "$null", the MBFile
// (numbers inline, the path and the key as references), the relative path,
// the key as an NSMutableData when there is one, and the class records.

#include <cstdint>
#include <optional>
#include <string>

struct MbFileFields {
    std::string relativePath;
    std::uint64_t size = 0;
    std::uint32_t mode = 0100644;
    std::int64_t lastModified = 0; // seconds since 1970-01-01 UTC
    std::int64_t birth = 0;
    std::int64_t lastStatusChange = 0;
    std::uint64_t inode = 0;
    std::uint32_t protectionClass = 0;
    std::optional<std::string> encryptionKey; // class + wrapped key
};

class MbFileArchive {
public:
    static std::string Archive(const MbFileFields& fields);
};

#endif
