/*
 * Helpers shared by the list builders: wrapping an items array, clipping texts, bounding numbers
 * and checking a size against ListBudget's limits.
 */
#include "item_list.h"

#include "utf8_text.h"

#include <algorithm>
#include <cstdint>

namespace devicekit {

PlistPtr ItemList::Of(plist_t items)
{
    plist_t list = plist_new_dict();
    plist_dict_set_item(list, "number", plist_new_uint(plist_array_get_size(items)));
    plist_dict_set_item(list, "item", items);
    return PlistPtr(list);
}

PlistPtr ItemList::OfAnyItems(plist_t items)
{
    if (plist_array_get_size(items) == 0) {
        plist_free(items);
        return PlistPtr();
    }
    return Of(items);
}

std::string ItemList::Text(const std::string& text)
{
    // The byte cap is applied before the UTF-8 check, so a 5000-byte text keeps at most its first
    // 4096 bytes.
    return text.substr(0, Utf8Text::ValidPrefixLength(text.data(), std::min(text.size(), kMaxTextBytes)));
}

std::string ItemList::Text(const std::optional<std::string>& text)
{
    return text ? Text(*text) : std::string();
}

std::uint64_t ItemList::Number(std::uint64_t value)
{
    // INT64_MAX itself passes through unchanged, while 2^63 becomes 0.
    return value > static_cast<std::uint64_t>(INT64_MAX) ? 0 : value;
}

bool ItemList::Fits(const ListSize& size)
{
    // Both limits are inclusive, so a list exactly at either limit still fits.
    return size.nodes <= ListBudget::kMaxListNodes && size.textBytes <= ListBudget::kMaxListTextBytes;
}

} // namespace devicekit
