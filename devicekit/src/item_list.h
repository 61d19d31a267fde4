#ifndef DEVICEKIT_ITEM_LIST_H
#define DEVICEKIT_ITEM_LIST_H
// What the builders of a device's lists share: the dict {"number", "item"}
// around an array of items, the texts of an item (well-formed UTF-8, clipped
// so that one damaged field cannot fill a list), and the running size of a
// list being built, so a builder stops before it makes more than one list
// may hold (see ListBudget) rather than after.
#include "list_budget.h"
#include "plist_file.h"

#include <optional>
#include <string>

namespace devicekit {

class ItemList {
public:
    // {"number": count, "item": items}; takes items.
    static PlistPtr Of(plist_t items);
    // The same, or null (items freed) when there are none.
    static PlistPtr OfAnyItems(plist_t items);

    // The well-formed prefix of text (cut at its first byte that is not
    // UTF-8, or at a NUL), at most kMaxTextBytes long. Titles, names and
    // artists are never this long; a longer one is damage.
    static std::string Text(const std::string& text);
    static std::string Text(const std::optional<std::string>& text);
    static constexpr std::size_t kMaxTextBytes = 4096;

    // A size or time as a list keeps it: the shapes read a number beyond
    // INT64_MAX as a negative one, so that is 0.
    static std::uint64_t Number(std::uint64_t value);

    // The nodes a reshaped list spends on each media item (a dict of seven
    // members), picture (three) and voice memo (five), on its own wrapper dict, and on each group of an array of
    // groups (playlists, book shelves); see ListShapes.
    static constexpr std::uint64_t kMediaItemNodes = 15;
    static constexpr std::uint64_t kPictureItemNodes = 7;
    static constexpr std::uint64_t kVoiceMemoItemNodes = 11;
    static constexpr std::uint64_t kListNodes = 5;
    static constexpr std::uint64_t kGroupNodes = 7;

    // True while a list of this size is within what one list may hold.
    static bool Fits(const ListSize& size);
};

} // namespace devicekit

#endif
