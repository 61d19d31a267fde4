/*
 * Reads typed members of libplist dicts. DictMember returns a member only when the node is a dict
 * and the member has the asked type, and each other reader builds on it. A miss becomes an empty
 * string, false, or the caller's default.
 */
#include "device/plist_fields.h"

#include <cstdint>

plist_t DictMember(plist_t dict, const char* key, plist_type type)
{
    if (dict == nullptr || plist_get_node_type(dict) != PLIST_DICT)
        return nullptr;
    plist_t item = plist_dict_get_item(dict, key);
    if (item == nullptr || plist_get_node_type(item) != type)
        return nullptr;
    return item;
}

wxString DictString(plist_t dict, const char* key)
{
    plist_t item = DictMember(dict, key, PLIST_STRING);
    if (item == nullptr)
        return wxString();
    // The library's own buffer: nothing to copy out and release.
    std::uint64_t length = 0;
    const char* text = plist_get_string_ptr(item, &length);
    // A null pointer or a zero length gives an empty wxString.
    if (text == nullptr || length == 0)
        return wxString();
    // Most texts are plain ASCII, which needs no decoding.
    for (std::uint64_t i = 0; i < length; ++i) {
        // A single byte at 0x80 or above switches to UTF-8 decoding of the whole length; otherwise
        // the faster ASCII conversion is used.
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return wxString::FromUTF8(text, static_cast<size_t>(length));
    }
    return wxString::FromAscii(text, static_cast<size_t>(length));
}

bool DictHasString(plist_t dict, const char* key)
{
    return DictMember(dict, key, PLIST_STRING) != nullptr;
}

bool DictUint(plist_t dict, const char* key, std::uint64_t& value)
{
    value = 0;
    plist_t item = DictMember(dict, key, PLIST_UINT);
    if (item == nullptr)
        return false;
    std::uint64_t number = 0;
    plist_get_uint_val(item, &number);
    // For example, -1 stored as 0xFFFFFFFFFFFFFFFF is refused here, and value stays 0.
    if (number > static_cast<std::uint64_t>(INT64_MAX))
        return false;
    value = number;
    return true;
}

bool DictBool(plist_t dict, const char* key, bool missing)
{
    plist_t node = DictMember(dict, key, PLIST_BOOLEAN);
    if (node == nullptr)
        return missing;
    uint8_t value = 0;
    plist_get_bool_val(node, &value);
    // Any nonzero byte counts as true.
    return value != 0;
}
