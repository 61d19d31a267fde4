/*
 * Builds the keyed-archive binary plist for one Manifest.db file row with libplist. The indexes of
 * the $objects entries are fixed in advance: the MBFile dictionary refers to its path, its key and
 * its class by UID, and $top's root points at index 1. The objects must therefore be appended in
 * exactly the order those indexes assume. Without a key the array is $null, MBFile, path, MBFile
 * class. With a key it is $null, MBFile, path, key data, NSMutableData class, MBFile class.
 */
#include "mb_file_archive.h"

#include <plist/plist.h>

#include <cstdlib>
#include <memory>

namespace {

// Gives the class name together with its chain of class names, from the class itself up to
// NSObject.
plist_t ClassRecord(const char* name, std::initializer_list<const char*> classes)
{
    plist_t record = plist_new_dict();
    plist_dict_set_item(record, "$classname", plist_new_string(name));
    plist_t list = plist_new_array();
    for (const char* each : classes)
        plist_array_append_item(list, plist_new_string(each));
    plist_dict_set_item(record, "$classes", list);
    return record;
}

// Negative times are kept as their two's complement, as the archiver writes them.
plist_t Integer(std::int64_t value)
{
    // For example, -1 is stored as 18446744073709551615.
    return plist_new_uint(static_cast<std::uint64_t>(value));
}

} // namespace

std::string MbFileArchive::Archive(const MbFileFields& fields)
{
    // The archive owns every node once it is set into it, so this one free releases the whole
    // tree, objects and top included.
    std::unique_ptr<void, decltype(&plist_free)> archive(plist_new_dict(), &plist_free);
    plist_t objects = plist_new_array();
    plist_array_append_item(objects, plist_new_string("$null"));

    const bool keyed = fields.encryptionKey.has_value();
    const std::uint64_t pathIndex = 2;
    const std::uint64_t keyIndex = 3;
    // Without a key the class record is at index 3. With a key, indexes 3 and 4 are taken by the
    // key data and its class, which moves the class record to 5.
    const std::uint64_t classIndex = keyed ? 5 : 3;

    plist_t file = plist_new_dict();
    plist_dict_set_item(file, "LastModified", Integer(fields.lastModified));
    plist_dict_set_item(file, "Flags", plist_new_uint(0));
    plist_dict_set_item(file, "GroupID", plist_new_uint(501));
    plist_dict_set_item(file, "LastStatusChange", Integer(fields.lastStatusChange));
    plist_dict_set_item(file, "Birth", Integer(fields.birth));
    plist_dict_set_item(file, "Size", plist_new_uint(fields.size));
    plist_dict_set_item(file, "InodeNumber", plist_new_uint(fields.inode));
    plist_dict_set_item(file, "Mode", plist_new_uint(fields.mode));
    plist_dict_set_item(file, "UserID", plist_new_uint(501));
    plist_dict_set_item(file, "ProtectionClass", plist_new_uint(fields.protectionClass));
    plist_dict_set_item(file, "RelativePath", plist_new_uid(pathIndex));
    if (keyed)
        plist_dict_set_item(file, "EncryptionKey", plist_new_uid(keyIndex));
    plist_dict_set_item(file, "$class", plist_new_uid(classIndex));
    plist_array_append_item(objects, file);
    plist_array_append_item(objects, plist_new_string(fields.relativePath.c_str()));
    if (keyed) {
        plist_t key = plist_new_dict();
        plist_dict_set_item(key, "NS.data",
                            plist_new_data(fields.encryptionKey->data(), fields.encryptionKey->size()));
        // UID 4 is the NSMutableData class record appended right after this dictionary.
        plist_dict_set_item(key, "$class", plist_new_uid(4));
        plist_array_append_item(objects, key);
        plist_array_append_item(objects, ClassRecord("NSMutableData", {"NSMutableData", "NSData", "NSObject"}));
    }
    plist_array_append_item(objects, ClassRecord("MBFile", {"MBFile", "NSObject"}));

    plist_t top = plist_new_dict();
    plist_dict_set_item(top, "root", plist_new_uid(1));
    plist_dict_set_item(archive.get(), "$version", plist_new_uint(100000));
    plist_dict_set_item(archive.get(), "$objects", objects);
    plist_dict_set_item(archive.get(), "$archiver", plist_new_string("NSKeyedArchiver"));
    plist_dict_set_item(archive.get(), "$top", top);

    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(archive.get(), &bytes, &length);
    // If serialising yields no buffer, the result is an empty string.
    std::string out(bytes ? bytes : "", bytes ? length : 0);
    std::free(bytes);
    return out;
}
