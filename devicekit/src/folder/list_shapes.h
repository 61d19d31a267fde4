#ifndef DEVICEKIT_LIST_SHAPES_H
#define DEVICEKIT_LIST_SHAPES_H
// Rebuilds the lists read from a folder device into exactly the shapes the
// program reads, so that a hand-edited or damaged file can never hand it a
// node of the wrong type. Build takes the parsed file (or null) and returns
// a fresh tree the caller owns, or null when the root is unusable; Measure
// walks the same way without building and says how large that tree would
// be, so a list can be refused before any of it is made.
//
// Rules: a root of the wrong type gives null; an element of an item array
// that is not a dict is dropped; a string member that is missing or of
// another type becomes ""; a number member that is missing, of another type
// or negative becomes 0; "number" is always the count of the items actually
// returned.

#include "list_budget.h"
#include "plist_file.h"

namespace devicekit {

class ListShapes {
public:
    enum class Shape {
        // dict {"number", "item": [{title, genre, artist, album, path; time, size}]}
        Media,
        // array of {"name", "number", "item": [media items]}
        Playlists,
        // array of {"catalog", "number", "item": [{title, genre, artist, album, path}]}
        Books,
        // dict {"number", "item": [{name, title, path; time, size}]}
        VoiceMemos,
        // dict {"number", "item": [{path, time (string); size}]}
        Pictures,
        // dict with the ten device-information keys that are present with
        // the right type; an unusable root gives an empty dict, never null.
        DeviceInfo,
    };

    static PlistPtr Build(Shape shape, plist_t source);
    // Nodes and string bytes of what Build makes of source, exactly.
    static ListSize Measure(Shape shape, plist_t source);
};

} // namespace devicekit

#endif
