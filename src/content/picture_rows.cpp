/*
 * Walks the "item" array of a picture category dict and turns each dict element into a list-view
 * row or an icon-view record, skipping elements that are not dicts. PictureCount sizes the
 * reservation from the whole array, so it can exceed the number of results when some elements are
 * not dicts.
 */
#include "content/picture_rows.h"

#include <cstdint>

#include "app/base/text_format.h"
#include "content/display_name.h"
#include "device/plist_fields.h"

namespace {

// Calls visit(item) for each dict of the category's "item" array.
template <typename Visit>
void ForEachPicture(plist_t category, Visit visit)
{
    ForEachArrayElement(DictMember(category, "item", PLIST_ARRAY), [&](plist_t item) {
        if (plist_get_node_type(item) == PLIST_DICT)
            visit(item);
    });
}

size_t PictureCount(plist_t category)
{
    plist_t items = DictMember(category, "item", PLIST_ARRAY);
    return items != nullptr ? plist_array_get_size(items) : 0;
}

} // namespace

std::vector<PictureRow> BuildPictureRows(plist_t category)
{
    std::vector<PictureRow> rows;
    rows.reserve(PictureCount(category));
    ForEachPicture(category, [&](plist_t item) {
        PictureRow row;
        row.record.path = DictString(item, "path");
        row.texts[0] = DisplayNameOfPath(row.record.path);
        row.texts[1] = DictString(item, "time");
        // The size cell gets text only when DictUint reports a size; otherwise it stays empty.
        if (DictUint(item, "size", row.record.size))
            row.texts[2] = FormatSize(row.record.size);
        rows.push_back(std::move(row));
    });
    return rows;
}

std::vector<PictureIconViewData> BuildPictureIcons(plist_t category, int firstImageIndex)
{
    std::vector<PictureIconViewData> icons;
    icons.reserve(PictureCount(category));
    ForEachPicture(category, [&](plist_t item) {
        PictureIconViewData icon;
        // Image indexes run on from firstImageIndex in the order records are pushed, so a skipped
        // non-dict element takes no index: with firstImageIndex 5, the three kept items get 5, 6
        // and 7.
        icon.imageIndex = firstImageIndex + static_cast<int>(icons.size());
        DictUint(item, "size", icon.size);
        icon.path = DictString(item, "path");
        icon.name = DisplayNameOfPath(icon.path);
        icon.time = DictString(item, "time");
        icons.push_back(std::move(icon));
    });
    return icons;
}
