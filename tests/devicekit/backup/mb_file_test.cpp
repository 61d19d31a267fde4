// The members of archived MBFile records: keyed archives built here with
// libplist as Manifest.db holds them, with members missing or of the wrong
// type, references outside the objects, loops of references, and bytes that
// are no such archive.

#include "backup/mb_file.h"

#include <gtest/gtest.h>

#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using devicekit::MbFile;
using devicekit::MbFileReader;

// A protection class (3, little-endian) and a 40-byte wrapped key.
const std::string kWrappedKey = std::string("\x03\x00\x00\x00", 4) + std::string(40, '\x5a');

plist_t ClassDict(const char* name, const std::vector<const char*>& classes)
{
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "$classname", plist_new_string(name));
    plist_t list = plist_new_array();
    for (const char* c : classes)
        plist_array_append_item(list, plist_new_string(c));
    plist_dict_set_item(dict, "$classes", list);
    return dict;
}

// The MBFile of a file in an encrypted backup, with its objects: $null, the
// MBFile (1), its path (2), its key as NSMutableData (3) and the two classes.
struct Archive {
    plist_t root = plist_new_dict();
    plist_t objects = plist_new_array();
    plist_t file = plist_new_dict();
    plist_t top = plist_new_dict();

    Archive()
    {
        plist_dict_set_item(root, "$version", plist_new_uint(100000));
        plist_dict_set_item(root, "$archiver", plist_new_string("NSKeyedArchiver"));
        plist_dict_set_item(top, "root", plist_new_uid(1));
        plist_dict_set_item(root, "$top", top);
        plist_array_append_item(objects, plist_new_string("$null"));
        plist_dict_set_item(file, "Size", plist_new_uint(1234567));
        plist_dict_set_item(file, "Mode", plist_new_uint(0100644));
        plist_dict_set_item(file, "LastModified", plist_new_uint(1700000000));
        plist_dict_set_item(file, "Birth", plist_new_uint(1600000000));
        plist_dict_set_item(file, "LastStatusChange", plist_new_uint(1700000001));
        plist_dict_set_item(file, "ProtectionClass", plist_new_uint(3));
        plist_dict_set_item(file, "InodeNumber", plist_new_uint(912345));
        plist_dict_set_item(file, "UserID", plist_new_uint(501));
        plist_dict_set_item(file, "RelativePath", plist_new_uid(2));
        plist_dict_set_item(file, "EncryptionKey", plist_new_uid(3));
        plist_dict_set_item(file, "$class", plist_new_uid(5));
        plist_array_append_item(objects, file);
        plist_array_append_item(objects, plist_new_string("Library/SMS/sms.db"));
        plist_t key = plist_new_dict();
        plist_dict_set_item(key, "NS.data", plist_new_data(kWrappedKey.data(), kWrappedKey.size()));
        plist_dict_set_item(key, "$class", plist_new_uid(4));
        plist_array_append_item(objects, key);
        plist_array_append_item(objects, ClassDict("NSMutableData", {"NSMutableData", "NSData", "NSObject"}));
        plist_array_append_item(objects, ClassDict("MBFile", {"MBFile", "NSObject"}));
        plist_dict_set_item(root, "$objects", objects);
    }
    ~Archive() { plist_free(root); }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    plist_t Object(std::uint32_t index) const { return plist_array_get_item(objects, index); }

    std::string Binary() const
    {
        char* bytes = nullptr;
        std::uint32_t length = 0;
        plist_to_bin(root, &bytes, &length);
        std::string binary(bytes, length);
        std::free(bytes);
        return binary;
    }

    std::optional<MbFile> Read() const
    {
        const std::string binary = Binary();
        return MbFileReader::Read(reinterpret_cast<const unsigned char*>(binary.data()), binary.size());
    }
};

std::optional<MbFile> Read(const std::string& bytes)
{
    return MbFileReader::Read(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

} // namespace

TEST(MbFile, ReadsEveryMember)
{
    const Archive archive;
    const std::optional<MbFile> file = archive.Read();
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->size, 1234567u);
    EXPECT_EQ(file->mode, 0100644u);
    EXPECT_EQ(file->lastModified, 1700000000);
    EXPECT_EQ(file->birth, 1600000000);
    EXPECT_EQ(file->protectionClass, 3u);
    EXPECT_EQ(file->encryptionKey, kWrappedKey);
}

TEST(MbFile, ReadsMembersStoredInOtherForms)
{
    Archive archive;
    // The key as a plain NSData object, a time before 1970, the largest size
    // and a number archived as an object of its own.
    plist_array_set_item(archive.objects, plist_new_data(kWrappedKey.data(), 20), 3);
    plist_dict_set_item(archive.file, "LastModified", plist_new_uint(static_cast<std::uint64_t>(-86400)));
    plist_dict_set_item(archive.file, "Size", plist_new_uint(INT64_MAX));
    plist_array_append_item(archive.objects, plist_new_uint(0100755));
    plist_dict_set_item(archive.file, "Mode", plist_new_uid(6));
    const std::optional<MbFile> file = archive.Read();
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->encryptionKey, kWrappedKey.substr(0, 20));
    EXPECT_EQ(file->lastModified, -86400);
    EXPECT_EQ(file->size, static_cast<std::uint64_t>(INT64_MAX));
    EXPECT_EQ(file->mode, 0100755u);
}

TEST(MbFile, LeavesOutMissingAndUnusableMembers)
{
    {
        // A folder of an unencrypted backup has no size and no key.
        Archive archive;
        plist_dict_remove_item(archive.file, "Size");
        plist_dict_remove_item(archive.file, "EncryptionKey");
        plist_dict_remove_item(archive.file, "Birth");
        const std::optional<MbFile> file = archive.Read();
        ASSERT_TRUE(file.has_value());
        EXPECT_FALSE(file->size || file->birth || file->encryptionKey);
        EXPECT_EQ(file->mode, 0100644u);
        EXPECT_EQ(file->lastModified, 1700000000);
    }
    {
        Archive archive;
        plist_dict_set_item(archive.file, "Size", plist_new_uint(static_cast<std::uint64_t>(-1))); // negative
        plist_dict_set_item(archive.file, "Mode", plist_new_string("0644"));
        plist_dict_set_item(archive.file, "LastModified", plist_new_real(1700000000.5));
        plist_dict_set_item(archive.file, "Birth", plist_new_bool(1));
        plist_dict_set_item(archive.file, "ProtectionClass", plist_new_uint(std::uint64_t(1) << 32));
        plist_dict_set_item(archive.Object(3), "NS.data", plist_new_string("not data"));
        const std::optional<MbFile> file = archive.Read();
        ASSERT_TRUE(file.has_value());
        EXPECT_FALSE(file->size || file->mode || file->lastModified || file->birth || file->protectionClass ||
                     file->encryptionKey);
    }
    {
        // References outside the objects, and references that go round.
        Archive archive;
        plist_dict_set_item(archive.file, "EncryptionKey", plist_new_uid(99));
        plist_dict_set_item(archive.file, "Mode", plist_new_uid(UINT64_MAX));
        plist_array_append_item(archive.objects, plist_new_uid(6)); // object 6 refers to itself
        plist_dict_set_item(archive.file, "Size", plist_new_uid(6));
        const std::optional<MbFile> file = archive.Read();
        ASSERT_TRUE(file.has_value());
        EXPECT_FALSE(file->encryptionKey || file->mode || file->size);
        EXPECT_EQ(file->protectionClass, 3u);
    }
    {
        // A key whose data refers back to the key itself.
        Archive archive;
        plist_dict_set_item(archive.Object(3), "NS.data", plist_new_uid(3));
        const std::optional<MbFile> file = archive.Read();
        ASSERT_TRUE(file.has_value());
        EXPECT_FALSE(file->encryptionKey);
        EXPECT_EQ(file->size, 1234567u);
    }
}

TEST(MbFile, RefusesWhatIsNoKeyedArchive)
{
    const auto refused = [](const char* name, void (*change)(Archive&)) {
        SCOPED_TRACE(name);
        Archive archive;
        change(archive);
        EXPECT_EQ(archive.Read(), std::nullopt);
    };
    refused("root outside the objects", [](Archive& a) { plist_dict_set_item(a.top, "root", plist_new_uid(6)); });
    refused("root refers to itself", [](Archive& a) {
        plist_array_append_item(a.objects, plist_new_uid(6));
        plist_dict_set_item(a.top, "root", plist_new_uid(6));
    });
    refused("root is no UID", [](Archive& a) { plist_dict_set_item(a.top, "root", plist_new_uint(1)); });
    refused("root is no dict", [](Archive& a) { plist_dict_set_item(a.top, "root", plist_new_uid(2)); });
    refused("no $top", [](Archive& a) { plist_dict_remove_item(a.root, "$top"); });
    refused("no $objects", [](Archive& a) { plist_dict_remove_item(a.root, "$objects"); });
    refused("$objects is a dict", [](Archive& a) { plist_dict_set_item(a.root, "$objects", plist_new_dict()); });

    // A plist that is not a dict, XML, and a binary plist whose only object
    // contains itself (which no tree can be written as).
    plist_t array = plist_new_array();
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(array, &bytes, &length);
    const std::string binaryArray(bytes, length);
    std::free(bytes);
    Archive archive;
    plist_to_xml(archive.root, &bytes, &length);
    const std::string xml(bytes, length);
    std::free(bytes);
    plist_free(array);
    const std::string selfContaining = std::string("bplist00\xa1\x00\x08", 11) + std::string(6, '\0') +
                                       std::string("\x01\x01", 2) + std::string(7, '\0') + '\x01' +
                                       std::string(8, '\0') + std::string(7, '\0') + '\x0a';
    for (const std::string& bytes : {std::string(), std::string("bplist00"), binaryArray, xml, selfContaining})
        EXPECT_EQ(Read(bytes), std::nullopt) << bytes.size();
    EXPECT_EQ(MbFileReader::Read(nullptr, 0), std::nullopt);
}

TEST(MbFile, RefusesEveryArchiveCutShortOrDamaged)
{
    const Archive archive;
    const std::string binary = archive.Binary();
    // Fresh buffers, so that the sanitizers see a read past the end.
    for (std::size_t size = 0; size < binary.size(); ++size) {
        const std::vector<unsigned char> cut(binary.begin(), binary.begin() + size);
        EXPECT_EQ(MbFileReader::Read(cut.data(), cut.size()), std::nullopt) << size;
    }
    // Every byte changed in turn: anything may come out, but no crash and no
    // read outside the data.
    for (std::size_t at = 0; at < binary.size(); ++at) {
        std::vector<unsigned char> damaged(binary.begin(), binary.end());
        damaged[at] ^= 0xff;
        MbFileReader::Read(damaged.data(), damaged.size());
    }
}
