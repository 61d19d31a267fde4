/*
 * Turns the plist lists a device reader hands out into plain ListItem values for test assertions,
 * and checks a list against what ListShapes::Build makes of it. ItemsOf reads each dict of the
 * "item" array through Text and Number, GroupsOf applies ItemsOf to each group of an array, and
 * ExpectExactShape compares the XML text of a list with that of its rebuild.
 */
#include "list_checks.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

std::string Text(plist_t dict, const char* key)
{
    // A missing key, or a node of any other type (a number included), reads as the empty string.
    plist_t node = plist_dict_get_item(dict, key);
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return std::string();
    char* text = nullptr;
    plist_get_string_val(node, &text);
    std::string result = text ? text : "";
    // The text copy belongs to the caller, so it is freed once result holds it.
    std::free(text);
    return result;
}

std::uint64_t Number(plist_t dict, const char* key)
{
    plist_t node = plist_dict_get_item(dict, key);
    std::uint64_t value = 0;
    // Only an unsigned integer node is read, so a string "time" yields 0 here while Text yields
    // its text, and the reverse for a numeric "time".
    if (node && plist_get_node_type(node) == PLIST_UINT)
        plist_get_uint_val(node, &value);
    return value;
}

std::string Xml(plist_t node)
{
    // A null node gets its own marker, so two nulls compare equal and a null against a real list
    // fails with readable text.
    if (!node)
        return "<null>";
    char* xml = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(node, &xml, &length);
    std::string result(xml, length);
    std::free(xml);
    return result;
}

} // namespace

std::vector<ListItem> ItemsOf(plist_t list)
{
    std::vector<ListItem> items;
    // A null list, one the reader left out, has no items and is not a failure.
    if (!list)
        return items;
    plist_t array = plist_dict_get_item(list, "item");
    if (!array || plist_get_node_type(array) != PLIST_ARRAY) {
        ADD_FAILURE() << "no item array";
        return items;
    }
    for (std::uint32_t i = 0; i < plist_array_get_size(array); ++i) {
        plist_t node = plist_array_get_item(array, i);
        ListItem item;
        item.title = Text(node, "title");
        item.genre = Text(node, "genre");
        item.artist = Text(node, "artist");
        item.album = Text(node, "album");
        item.path = Text(node, "path");
        item.name = Text(node, "name");
        item.time = Text(node, "time");
        item.duration = Number(node, "time");
        item.size = Number(node, "size");
        items.push_back(item);
    }
    // The count the list declares must equal the items it carries.
    EXPECT_EQ(Number(list, "number"), items.size());
    return items;
}

std::vector<ListGroup> GroupsOf(plist_t array, const char* nameKey)
{
    std::vector<ListGroup> groups;
    for (std::uint32_t i = 0; array && i < plist_array_get_size(array); ++i) {
        plist_t group = plist_array_get_item(array, i);
        groups.push_back({Text(group, nameKey), ItemsOf(group)});
    }
    return groups;
}

void ExpectExactShape(plist_t list, devicekit::ListShapes::Shape shape)
{
    const devicekit::PlistPtr rebuilt = devicekit::ListShapes::Build(shape, list);
    // Comparing XML text makes any difference in keys, order or node types show in the failure
    // message.
    EXPECT_EQ(Xml(list), Xml(static_cast<plist_t>(rebuilt.get())));
}
