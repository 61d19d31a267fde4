#pragma once
// What every part of the emulator needs on a connected socket: whole reads and
// writes that end when the peer goes or the socket is shut down, and libplist
// values held by their owners.

#include <plist/plist.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <sys/uio.h>

namespace emulator {

struct PlistDeleter {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// Reads exactly size bytes; false when the connection ends first.
bool ReadExact(int fd, void* buffer, size_t size);
// Writes every byte of the vectors with as few calls as the kernel allows;
// false when the connection is gone. Never raises SIGPIPE.
bool WriteVectors(int fd, iovec* vectors, int count);
bool WriteAll(int fd, const void* data, size_t size);

// XML text of a plist; empty on failure.
std::string PlistToXml(plist_t node);
// A plist from XML or binary bytes; null when they are neither.
PlistPtr PlistFromBytes(const char* data, size_t size);

// The string value of a dictionary item; empty when missing or not a string.
std::string DictString(plist_t dict, const char* key);
// The unsigned value of a dictionary item; fallback when missing or not a number.
uint64_t DictUint(plist_t dict, const char* key, uint64_t fallback);

// Large kernel buffers, so a read of several megabytes leaves in few steps.
void UseLargeSocketBuffers(int fd);

} // namespace emulator
