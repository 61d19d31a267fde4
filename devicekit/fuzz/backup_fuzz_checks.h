#ifndef DEVICEKIT_FUZZ_BACKUP_FUZZ_CHECKS_H
#define DEVICEKIT_FUZZ_BACKUP_FUZZ_CHECKS_H
// The bodies of the fuzz targets of a backup's record decoders (message
// text, note text, MBFile, the databases), apart from their libFuzzer entry points so that
// the tests can replay every kept input of all three in one binary. Each
// feeds any bytes to its decoder and aborts when a result breaks what the
// decoder promises (valid UTF-8, no more text than bytes, the budget).

#include <cstddef>
#include <cstdint>

namespace devicekit::fuzz {

int CheckTypedStreamText(const std::uint8_t* data, std::size_t size);
int CheckNoteText(const std::uint8_t* data, std::size_t size);
int CheckMbFile(const std::uint8_t* data, std::size_t size);
// The bytes as a file each database reader of a backup is given (and as a
// backup's Manifest.db, and a connected device's media library): whatever
// SQLite makes of them, every list is as long as its count says, every text
// is well-formed UTF-8 and every media list has the shape the program reads.
int CheckBackupDatabase(const std::uint8_t* data, std::size_t size);

} // namespace devicekit::fuzz

#endif
