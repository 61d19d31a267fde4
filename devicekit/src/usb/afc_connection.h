#ifndef DEVICEKIT_USB_AFC_CONNECTION_H
#define DEVICEKIT_USB_AFC_CONNECTION_H
// One connection to a device's file service (AFC), rooted at the device's
// media folder. Paths are device paths ("/DCIM/100APPLE/IMG_0001.HEIC").
// Everything the device answers is untrusted: sizes, types and names are
// checked by the callers.
#include <libimobiledevice/afc.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace devicekit {

struct AfcEntry {
    enum class Kind { File, Folder, Link, Other };
    Kind kind = Kind::Other;
    std::uint64_t size = 0;
    std::int64_t modified = 0; // Unix seconds; 0 when unknown
};

class AfcConnection {
public:
    explicit AfcConnection(afc_client_t client) : client_(client) {}
    ~AfcConnection();
    AfcConnection(const AfcConnection&) = delete;
    AfcConnection& operator=(const AfcConnection&) = delete;

    bool Stat(const std::string& path, AfcEntry* entry);
    // The names in a folder, without "." and "..", at most maxNames of them
    // (false beyond: a listing that large is refused, not cut).
    bool List(const std::string& path, std::vector<std::string>* names, std::size_t maxNames = 1000000);

    // Reads a regular file from its start in blocks of blockBytes and hands
    // each block to sink, which answers false to stop. AFC_E_SUCCESS when
    // the whole file went through; AFC_E_OP_INTERRUPTED when sink stopped.
    afc_error_t Read(const std::string& path, std::uint32_t blockBytes,
                     const std::function<bool(const char* data, std::size_t size)>& sink);
    // At most maxBytes from the file's start.
    bool ReadPrefix(const std::string& path, std::size_t maxBytes, std::string* bytes);

    // False once the connection to the device failed: it is not reused.
    bool Healthy() const { return healthy_; }

private:
    void Note(afc_error_t error);

    afc_client_t client_;
    bool healthy_ = true;
};

} // namespace devicekit

#endif
