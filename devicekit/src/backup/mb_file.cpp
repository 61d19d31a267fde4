#include "backup/mb_file.h"

#include "binary_plist_guard.h"
#include "plist_file.h"

#include <plist/plist.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace devicekit {

namespace {

// An MBFile record is a few hundred bytes; its extended attributes can make
// it some kilobytes. These bounds leave room for far more and still keep a
// hostile record cheap.
PlistLimits RecordLimits()
{
    PlistLimits limits;
    limits.maxBinaryFileBytes = 1u * 1024u * 1024u;
    limits.maxDepth = 16;
    limits.maxNodes = 16u * 1024u;
    limits.maxTextBytes = 1u * 1024u * 1024u;
    return limits;
}

// The `$objects` of an archive, with libplist's array turned into a vector
// once: parsed arrays have no index in libplist 2.2, so each look-up by
// number would walk the array.
class ArchiveObjects {
public:
    explicit ArchiveObjects(plist_t array)
    {
        plist_array_iter iterator = nullptr;
        plist_array_new_iter(array, &iterator);
        for (plist_t item = nullptr;;) {
            plist_array_next_item(array, iterator, &item);
            if (!item)
                break;
            objects_.push_back(item);
        }
        std::free(iterator);
    }

    // The node itself, or for a UID the object it refers to (following UIDs
    // that refer to UIDs a few times at most, so a loop of them ends). Null
    // for a reference outside the objects.
    plist_t Resolve(plist_t node) const
    {
        for (int hop = 0; node && plist_get_node_type(node) == PLIST_UID; ++hop) {
            if (hop == kMaxHops)
                return nullptr;
            std::uint64_t index = 0;
            plist_get_uid_val(node, &index);
            node = index < objects_.size() ? objects_[static_cast<std::size_t>(index)] : nullptr;
        }
        return node;
    }

    std::size_t Count() const { return objects_.size(); }

private:
    static constexpr int kMaxHops = 4;
    std::vector<plist_t> objects_; // nodes owned by the parsed archive
};

std::optional<std::uint64_t> Unsigned(plist_t node)
{
    if (!node || plist_get_node_type(node) != PLIST_UINT)
        return std::nullopt;
    std::uint64_t value = 0;
    plist_get_uint_val(node, &value);
    return value;
}

std::optional<std::uint32_t> Small(plist_t node)
{
    const std::optional<std::uint64_t> value = Unsigned(node);
    if (!value || *value > UINT32_MAX)
        return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

// Times are integers; libplist keeps a negative one as its two's complement.
std::optional<std::int64_t> Signed(plist_t node)
{
    const std::optional<std::uint64_t> value = Unsigned(node);
    if (!value)
        return std::nullopt;
    std::int64_t result = 0;
    std::memcpy(&result, &*value, sizeof result);
    return result;
}

// Sizes are never negative: a value beyond INT64_MAX is a negative number in
// the archive, not a size.
std::optional<std::uint64_t> Size(plist_t node)
{
    const std::optional<std::uint64_t> value = Unsigned(node);
    if (!value || *value > static_cast<std::uint64_t>(INT64_MAX))
        return std::nullopt;
    return value;
}

std::optional<std::string> Bytes(plist_t node)
{
    if (!node || plist_get_node_type(node) != PLIST_DATA)
        return std::nullopt;
    std::uint64_t length = 0;
    const char* bytes = plist_get_data_ptr(node, &length);
    return bytes ? std::string(bytes, static_cast<std::size_t>(length)) : std::string();
}

} // namespace

std::optional<MbFile> MbFileReader::Read(const unsigned char* data, std::size_t size)
{
    const PlistLimits limits = RecordLimits();
    std::string problem;
    if (!data || size > limits.maxBinaryFileBytes || !BinaryPlistGuard::Accepts(data, size, limits, &problem))
        return std::nullopt;
    plist_t parsed = nullptr;
    plist_from_bin(reinterpret_cast<const char*>(data), static_cast<std::uint32_t>(size), &parsed);
    const PlistPtr archive(parsed);
    if (!archive || plist_get_node_type(archive.get()) != PLIST_DICT)
        return std::nullopt;

    plist_t objectArray = PlistFile::GetTyped(archive.get(), "$objects", PLIST_ARRAY);
    plist_t top = PlistFile::GetTyped(archive.get(), "$top", PLIST_DICT);
    if (!objectArray || !top)
        return std::nullopt;
    plist_t rootUid = plist_dict_get_item(top, "root");
    if (!rootUid || plist_get_node_type(rootUid) != PLIST_UID)
        return std::nullopt;
    const ArchiveObjects objects(objectArray);
    plist_t root = objects.Resolve(rootUid);
    if (!root || plist_get_node_type(root) != PLIST_DICT)
        return std::nullopt;

    // Members are numbers in the dict itself; a writer may also store them
    // as objects, which Resolve follows.
    auto member = [&](const char* key) { return objects.Resolve(plist_dict_get_item(root, key)); };
    MbFile file;
    file.size = Size(member("Size"));
    file.mode = Small(member("Mode"));
    file.lastModified = Signed(member("LastModified"));
    file.birth = Signed(member("Birth"));
    file.protectionClass = Small(member("ProtectionClass"));
    // The key is an NSData, or an NSMutableData archived as a dict whose
    // "NS.data" holds the bytes.
    plist_t key = member("EncryptionKey");
    if (key && plist_get_node_type(key) == PLIST_DICT)
        key = objects.Resolve(plist_dict_get_item(key, "NS.data"));
    file.encryptionKey = Bytes(key);
    return file;
}

} // namespace devicekit
