/*
 * Wraps a libimobiledevice AFC client that stats, lists and reads device files, turning the
 * library's NULL-terminated string arrays into typed results. Each library call's error goes
 * through Note, which marks the connection unhealthy only for transport errors, so a missing file
 * leaves the connection usable. Returned arrays are owned by AfcDictionary and open handles by
 * FileHandle, so both are freed on every return path. The destructor frees the client it was
 * given.
 */
#include "afc_connection.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace devicekit {

namespace {

struct DictionaryFree {
    void operator()(char** dictionary) const { afc_dictionary_free(dictionary); }
};
using AfcDictionary = std::unique_ptr<char*, DictionaryFree>;

bool ParseNumber(const char* text, std::uint64_t* value)
{
    // A leading digit is required because strtoull would otherwise accept spaces, an empty string
    // or a sign, and "-1" would wrap to a huge value.
    if (text == nullptr || *text < '0' || *text > '9')
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long parsed = std::strtoull(text, &end, 10);
    // errno catches overflow (ERANGE), and *end must be the terminator, so "12abc" is rejected.
    if (errno != 0 || end == text || *end != '\0')
        return false;
    *value = parsed;
    return true;
}

// A plain closing of a file handle, whatever happened with it.
struct FileHandle {
    afc_client_t client;
    std::uint64_t handle = 0;
    ~FileHandle()
    {
        // Closes only a handle that a successful open set to nonzero; callers reset it to zero
        // after a failed open.
        if (handle != 0)
            afc_file_close(client, handle);
    }
};

} // namespace

AfcConnection::~AfcConnection()
{
    if (client_ != nullptr)
        afc_client_free(client_);
}

void AfcConnection::Note(afc_error_t error)
{
    // Errors of the transport, not of the file asked for.
    if (error == AFC_E_MUX_ERROR || error == AFC_E_SERVICE_NOT_CONNECTED || error == AFC_E_NOT_ENOUGH_DATA ||
        error == AFC_E_OP_HEADER_INVALID || error == AFC_E_UNKNOWN_PACKET_TYPE || error == AFC_E_NO_MEM)
        healthy_ = false;
}

bool AfcConnection::Stat(const std::string& path, AfcEntry* entry)
{
    char** raw = nullptr;
    const afc_error_t error = afc_get_file_info(client_, path.c_str(), &raw);
    Note(error);
    AfcDictionary info(raw);
    // info already owns raw before this check, so an array returned together with an error is
    // still freed.
    if (error != AFC_E_SUCCESS || raw == nullptr)
        return false;
    AfcEntry found;
    // The array alternates key and value; a trailing key without a value ends the loop rather than
    // being read past.
    for (char** pair = raw; pair[0] != nullptr && pair[1] != nullptr; pair += 2) {
        const char* key = pair[0];
        const char* value = pair[1];
        std::uint64_t number = 0;
        if (std::strcmp(key, "st_ifmt") == 0) {
            // Any other file type leaves kind as Other.
            if (std::strcmp(value, "S_IFREG") == 0)
                found.kind = AfcEntry::Kind::File;
            else if (std::strcmp(value, "S_IFDIR") == 0)
                found.kind = AfcEntry::Kind::Folder;
            else if (std::strcmp(value, "S_IFLNK") == 0)
                found.kind = AfcEntry::Kind::Link;
        } else if (std::strcmp(key, "st_size") == 0 && ParseNumber(value, &number)) {
            found.size = number;
        } else if (std::strcmp(key, "st_mtime") == 0 && ParseNumber(value, &number)) {
            // st_mtime arrives in nanoseconds: 1700000000123456789 becomes 1700000000.
            found.modified = static_cast<std::int64_t>(number / 1000000000u); // nanoseconds
        }
    }
    *entry = found;
    return true;
}

bool AfcConnection::List(const std::string& path, std::vector<std::string>* names, std::size_t maxNames)
{
    char** raw = nullptr;
    const afc_error_t error = afc_read_directory(client_, path.c_str(), &raw);
    Note(error);
    AfcDictionary listing(raw);
    if (error != AFC_E_SUCCESS || raw == nullptr)
        return false;
    names->clear();
    for (char** name = raw; *name != nullptr; ++name) {
        // "." and ".." are skipped before the limit check, so they do not count toward maxNames.
        if (std::strcmp(*name, ".") == 0 || std::strcmp(*name, "..") == 0)
            continue;
        // At the limit the whole listing is refused, with names already holding maxNames entries.
        if (names->size() >= maxNames)
            return false;
        names->emplace_back(*name);
    }
    return true;
}

afc_error_t AfcConnection::Read(const std::string& path, std::uint32_t blockBytes,
                                const std::function<bool(const char*, std::size_t)>& sink)
{
    FileHandle file{client_};
    afc_error_t error = afc_file_open(client_, path.c_str(), AFC_FOPEN_RDONLY, &file.handle);
    Note(error);
    if (error != AFC_E_SUCCESS) {
        // Zeroed so that FileHandle does not close a handle that was never opened.
        file.handle = 0;
        return error;
    }
    std::unique_ptr<char[]> buffer(new char[blockBytes]);
    for (;;) {
        std::uint32_t got = 0;
        error = afc_file_read(client_, file.handle, buffer.get(), blockBytes, &got);
        Note(error);
        if (error != AFC_E_SUCCESS)
            return error;
        // A read of zero bytes marks the end of the file.
        if (got == 0)
            return AFC_E_SUCCESS;
        // got is clamped to the buffer size in case the library reports more than was asked for.
        if (!sink(buffer.get(), std::min<std::size_t>(got, blockBytes)))
            return AFC_E_OP_INTERRUPTED;
    }
}

bool AfcConnection::ReadPrefix(const std::string& path, std::size_t maxBytes, std::string* bytes)
{
    bytes->clear();
    FileHandle file{client_};
    afc_error_t error = afc_file_open(client_, path.c_str(), AFC_FOPEN_RDONLY, &file.handle);
    Note(error);
    if (error != AFC_E_SUCCESS) {
        file.handle = 0;
        return false;
    }
    // The string is sized to maxBytes up front and read into directly, then shrunk to what
    // arrived: a 300-byte file with maxBytes 4096 ends at 300 bytes.
    bytes->resize(maxBytes);
    std::size_t filled = 0;
    while (filled < maxBytes) {
        std::uint32_t got = 0;
        error = afc_file_read(client_, file.handle, &(*bytes)[filled],
                              static_cast<std::uint32_t>(maxBytes - filled), &got);
        Note(error);
        if (error != AFC_E_SUCCESS)
            return false;
        if (got == 0)
            break;
        // The same clamp keeps filled from passing maxBytes.
        filled += std::min<std::size_t>(got, maxBytes - filled);
    }
    bytes->resize(filled);
    // A file shorter than maxBytes still succeeds; only a read error returns false.
    return true;
}

} // namespace devicekit
