#ifndef DEVICEKIT_BACKUP_MB_FILE_H
#define DEVICEKIT_BACKUP_MB_FILE_H
// What a backup's Manifest.db says of one file beyond its name: the `file`
// column holds an MBFile archived by NSKeyedArchiver as a binary plist (an
// `$objects` array, and `$top` whose `root` is the UID of the MBFile in it).
// The reader takes the few members the backup source needs; each is present
// only when the archive has it with a usable type.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace devicekit {

struct MbFile {
    std::optional<std::uint64_t> size;        // bytes of the plain file
    std::optional<std::uint32_t> mode;        // st_mode: type and permission bits
    std::optional<std::int64_t> lastModified; // seconds since 1970-01-01 UTC
    std::optional<std::int64_t> birth;        // seconds since 1970-01-01 UTC
    std::optional<std::uint32_t> protectionClass;
    // The file's wrapped key in an encrypted backup: the protection class
    // (4 bytes, little-endian) and the wrapped key, as stored.
    std::optional<std::string> encryptionKey;
};

class MbFileReader {
public:
    // The members of an archived MBFile, or nothing when data is not a
    // sound keyed archive (not a binary plist, refused by the plist guard,
    // no `$objects` or root UID, a root outside `$objects` or not a dict).
    // A member with the wrong type, or a reference outside `$objects`, is
    // left out. Hostile data costs at most a small, fixed budget.
    static std::optional<MbFile> Read(const unsigned char* data, std::size_t size);
};

} // namespace devicekit

#endif
