/*
 * Turns a property list file or buffer into an owned libplist tree within PlistLimits, and reads
 * typed members from parsed dicts. Read opens the path without following links, checks that it is
 * a regular file within maxFileBytes, and reads a first 64 KiB piece whose leading bytes choose
 * the path: a binary plist is read whole and handed to Parse, which checks it with
 * BinaryPlistGuard before libplist decodes it, while XML is fed piece by piece to XmlPlistReader.
 * Each refusal from Read is logged through LibraryLog with its reason; a missing file is not.
 */
#include "plist_file.h"

#include "binary_plist_guard.h"
#include "confined_open.h"
#include "file_descriptor.h"
#include "library_log.h"
#include "xml_plist_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace devicekit {

namespace {

constexpr const char kBinaryMagic[] = "bplist00";
constexpr size_t kBinaryMagicSize = 8;
constexpr size_t kPieceBytes = 64 * 1024;

// Reads up to size bytes (fewer only at the end of the file); -1 on an error.
ssize_t ReadFully(int fd, char* buffer, size_t size)
{
    // Retries interrupted reads and stops early only at end of file, so a short count means the
    // file ended.
    size_t done = 0;
    while (done < size) {
        const ssize_t got = read(fd, buffer + done, size - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

bool IsBinary(const char* data, size_t size)
{
    return size >= kBinaryMagicSize && std::memcmp(data, kBinaryMagic, kBinaryMagicSize) == 0;
}

std::string TooLarge(const PlistLimits& limits)
{
    return "is larger than " + std::to_string(limits.maxFileBytes) + " bytes";
}

std::string TooLargeBinary(const PlistLimits& limits)
{
    return "is larger than " + std::to_string(limits.maxBinaryFileBytes) +
           " bytes, the most a binary plist may have";
}

PlistPtr ParseBinary(const char* data, size_t size, const PlistLimits& limits, std::string* problem)
{
    // plist_from_bin takes a 32-bit length, so a size beyond UINT32_MAX is refused even under a
    // larger limit.
    if (size > limits.maxBinaryFileBytes || size > UINT32_MAX) {
        *problem = TooLargeBinary(limits);
        return PlistPtr();
    }
    // The guard checks the binary structure against the limits before libplist builds anything
    // from it.
    if (!BinaryPlistGuard::Accepts(reinterpret_cast<const unsigned char*>(data), size, limits, problem))
        return PlistPtr();
    plist_t root = nullptr;
    plist_from_bin(data, static_cast<uint32_t>(size), &root);
    if (!root)
        *problem = "is not a valid binary property list";
    return PlistPtr(root);
}

} // namespace

PlistPtr PlistFile::Parse(const char* data, size_t size, const PlistLimits& limits, std::string* problem)
{
    problem->clear();
    if (size == 0) {
        *problem = "is empty";
        return PlistPtr();
    }
    if (size > limits.maxFileBytes) {
        *problem = TooLarge(limits);
        return PlistPtr();
    }
    if (IsBinary(data, size))
        return ParseBinary(data, size, limits, problem);
    XmlPlistReader reader(limits);
    reader.Feed(data, size, true);
    *problem = reader.Problem();
    return reader.Take();
}

PlistPtr PlistFile::Read(const std::string& path, const PlistLimits& limits)
{
    // Nonblocking, so a FIFO put in place of a list cannot stall us.
    FileDescriptor file(ConfinedOpen::WithoutLinks(path, ConfinedOpen::Want::File));
    if (file.Get() < 0) {
        // ENOENT and ENOTDIR mean the file or a folder above it is absent, which is not reported.
        if (errno != ENOENT && errno != ENOTDIR)
            LibraryLog::Refused(path, std::string("cannot be opened: ") + std::strerror(errno));
        return PlistPtr();
    }
    struct stat info {};
    if (fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        LibraryLog::Refused(path, "is not a regular file");
        return PlistPtr();
    }
    // The size is checked before any byte is read; the XML loop checks again as it reads, since
    // the file can grow.
    if (info.st_size < 0 || static_cast<std::uint64_t>(info.st_size) > limits.maxFileBytes) {
        LibraryLog::Refused(path, TooLarge(limits));
        return PlistPtr();
    }

    std::vector<char> bytes(kPieceBytes);
    ssize_t got = ReadFully(file.Get(), bytes.data(), bytes.size());
    if (got <= 0) {
        // A first read of zero bytes means the file was empty when read, even if fstat saw bytes.
        LibraryLog::Refused(path, got < 0 ? std::string("cannot be read: ") + std::strerror(errno) : "is empty");
        return PlistPtr();
    }
    std::string problem;
    PlistPtr root;
    if (IsBinary(bytes.data(), static_cast<size_t>(got))) {
        // Objects refer to each other anywhere in the file: read it whole.
        // One byte more than its size tells a file that grew meanwhile.
        if (static_cast<std::uint64_t>(info.st_size) > limits.maxBinaryFileBytes) {
            LibraryLog::Refused(path, TooLargeBinary(limits));
            return PlistPtr();
        }
        // Example: st_size 100 asks for 101 bytes; reading 100 and then end of file passes, while
        // a 101st byte means the file grew and is refused. A first piece already past st_size + 1
        // is refused the same way.
        const size_t wanted = static_cast<size_t>(info.st_size) + 1;
        const size_t have = static_cast<size_t>(got);
        if (have < wanted) {
            bytes.resize(wanted);
            const ssize_t rest = ReadFully(file.Get(), bytes.data() + have, wanted - have);
            if (rest < 0) {
                LibraryLog::Refused(path, std::string("cannot be read: ") + std::strerror(errno));
                return PlistPtr();
            }
            bytes.resize(have + static_cast<size_t>(rest));
        } else {
            bytes.resize(have);
        }
        if (bytes.size() >= wanted) {
            LibraryLog::Refused(path, "changed while it was read");
            return PlistPtr();
        }
        root = Parse(bytes.data(), bytes.size(), limits, &problem);
    } else {
        XmlPlistReader reader(limits);
        std::uint64_t total = 0;
        for (;;) {
            total += static_cast<std::uint64_t>(got);
            // Counted per piece, so a file that grows after fstat still stops at maxFileBytes.
            if (total > limits.maxFileBytes) {
                LibraryLog::Refused(path, TooLarge(limits));
                return PlistPtr();
            }
            // ReadFully returns a short piece only at end of file; a file of exactly 128 KiB gives
            // two full pieces and then an empty last one, which still tells the reader the input
            // has ended.
            const bool last = static_cast<size_t>(got) < bytes.size();
            // A false answer from Feed stops the reading; what the reader then gives through
            // Problem and Take decides the result.
            if (!reader.Feed(bytes.data(), static_cast<size_t>(got), last) || last)
                break;
            got = ReadFully(file.Get(), bytes.data(), bytes.size());
            if (got < 0) {
                LibraryLog::Refused(path, std::string("cannot be read: ") + std::strerror(errno));
                return PlistPtr();
            }
        }
        problem = reader.Problem();
        root = reader.Take();
    }
    // A null tree without a reason from the reader is still reported, with a generic one.
    if (!root)
        LibraryLog::Refused(path, problem.empty() ? "is not a property list" : problem);
    return root;
}

plist_t PlistFile::GetTyped(plist_t dict, const char* key, plist_type type)
{
    // A null or non-dict container gives null, so the getters can be chained on missing parents.
    if (!dict || plist_get_node_type(dict) != PLIST_DICT)
        return nullptr;
    plist_t node = plist_dict_get_item(dict, key);
    return node && plist_get_node_type(node) == type ? node : nullptr;
}

void PlistFile::ForEachDict(plist_t array, const std::function<void(plist_t)>& visit)
{
    if (!array || plist_get_node_type(array) != PLIST_ARRAY)
        return;
    plist_array_iter iterator = nullptr;
    plist_array_new_iter(array, &iterator);
    if (!iterator)
        return;
    // The walk ends at the first null element, and elements that are not dicts are skipped.
    for (;;) {
        plist_t element = nullptr;
        plist_array_next_item(array, iterator, &element);
        if (!element)
            break;
        if (plist_get_node_type(element) == PLIST_DICT)
            visit(element);
    }
    free(iterator);
}

bool PlistFile::HasString(plist_t dict, const char* key)
{
    return GetTyped(dict, key, PLIST_STRING) != nullptr;
}

std::string PlistFile::GetString(plist_t dict, const char* key, const std::string& fallback)
{
    plist_t node = GetTyped(dict, key, PLIST_STRING);
    if (!node)
        return fallback;
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    // The copy uses the stored length, so the string is taken whole even if it holds a zero byte.
    return text ? std::string(text, static_cast<size_t>(length)) : fallback;
}

bool PlistFile::GetUint(plist_t dict, const char* key, std::uint64_t* value)
{
    plist_t node = GetTyped(dict, key, PLIST_UINT);
    if (!node)
        return false;
    uint64_t number = 0;
    plist_get_uint_val(node, &number);
    if (number > static_cast<std::uint64_t>(INT64_MAX))
        return false;
    *value = number;
    return true;
}

PlistFile::IntRead PlistFile::GetInt(plist_t dict, const char* key, int* value)
{
    plist_t node = GetTyped(dict, key, PLIST_UINT);
    if (!node)
        return IntRead::Missing;
    uint64_t bits = 0;
    plist_get_uint_val(node, &bits);
    // Two's complement back to the signed number the file wrote.
    const std::int64_t number = bits > static_cast<std::uint64_t>(INT64_MAX)
                                    ? -static_cast<std::int64_t>(~bits) - 1
                                    : static_cast<std::int64_t>(bits);
    // Complementing before negating avoids overflow: bits of all ones give ~bits = 0 and so -1,
    // while a value outside int, such as -3,000,000,000, gives OutOfRange without writing value.
    if (number < INT_MIN || number > INT_MAX)
        return IntRead::OutOfRange;
    *value = static_cast<int>(number);
    return IntRead::Valid;
}

bool PlistFile::GetFlag(plist_t dict, const char* key)
{
    if (plist_t node = GetTyped(dict, key, PLIST_BOOLEAN))
        return plist_bool_val_is_true(node) != 0;
    // A missing key or a member of any other type leaves bits at 0, so it reads as false.
    plist_t number = GetTyped(dict, key, PLIST_UINT);
    uint64_t bits = 0;
    if (number)
        plist_get_uint_val(number, &bits);
    return bits != 0;
}

} // namespace devicekit
