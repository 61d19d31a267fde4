#pragma once
// What the tests of a connected device's list readers share: the items of a
// list read back as plain values, and the check that a list already has the
// exact shape the program reads (the folder device's reshaping changes
// nothing in it).

#include "folder/list_shapes.h"

#include <plist/plist.h>

#include <cstdint>
#include <string>
#include <vector>

// The string and number members of one item, by key ("" and 0 when absent).
struct ListItem {
    std::string title, genre, artist, album, path, name, time;
    std::uint64_t duration = 0; // the number "time" of media and voice-memo items
    std::uint64_t size = 0;
};

// The items of a dict {"number", "item"}; fails the test when "number" is
// not their count.
std::vector<ListItem> ItemsOf(plist_t list);

// The groups of an array of groups (playlists, book shelves): each one's
// name (under nameKey) and items.
struct ListGroup {
    std::string name;
    std::vector<ListItem> items;
};
std::vector<ListGroup> GroupsOf(plist_t array, const char* nameKey);

// Fails the test unless list (null or not) comes out of ListShapes::Build
// unchanged.
void ExpectExactShape(plist_t list, devicekit::ListShapes::Shape shape);
