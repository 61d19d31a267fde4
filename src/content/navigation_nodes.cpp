#include "content/navigation_nodes.h"

#include <climits>
#include <cstdint>

#include <wx/intl.h>

#include "app/base/text_format.h"
#include "common/shown_text.h"
#include "device/device_slot.h"
#include "device/plist_fields.h"

namespace {

const char* const kDeviceIconFiles[] = {"ipad.png", "iphone.png", "ipod.png", "unknow.png"};
constexpr int kDeviceIconCount = static_cast<int>(sizeof(kDeviceIconFiles) / sizeof(kDeviceIconFiles[0]));

// The tree icon of a category's nodes: after the device pictures, one per
// top-level category; a shelf or playlist shows its parent's.
int CategoryIcon(Category kind)
{
    const CategoryRow* row = FindCategoryRow(kind);
    return row != nullptr ? kDeviceIconCount + TopLevelPosition(row->parent) : 0;
}

std::uint64_t UintMember(plist_t dict, const char* key)
{
    std::uint64_t value = 0;
    DictUint(dict, key, value);
    return value;
}

// Counts are shown as int; a device that claims more cannot be shown truthfully
// anyway, so the count stops at the largest int instead of wrapping negative.
int ToCount(std::uint64_t value)
{
    return value > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(value);
}

int ArraySize(plist_t array)
{
    if (array == nullptr || plist_get_node_type(array) != PLIST_ARRAY)
        return 0;
    return ToCount(plist_array_get_size(array));
}

// One child per element of a books or playlists array: "name (number)".
void AddArrayChildren(NavigationNode& parent, plist_t array, Category childKind)
{
    const char* nameKey = FindCategoryRow(childKind)->groupKey;
    ForEachArrayElement(array, [&](plist_t element) {
        const std::uint64_t number = UintMember(element, "number");
        NavigationNode child;
        child.kind = childKind;
        child.icon = parent.icon;
        child.count = ToCount(number);
        child.content = element;
        child.label = wxString::Format("%s (%llu)", ShownText(DictString(element, nameKey)),
                                       static_cast<unsigned long long>(number));
        parent.children.push_back(std::move(child));
    });
}

// The shelf or playlist category below a category, the category itself when
// it has none.
Category ChildCategoryOf(Category kind)
{
    for (const CategoryRow* row = CategoryRows(); row != CategoryRows() + kCategoryRowCount; ++row) {
        if (row->parent == kind && row->category != kind)
            return row->category;
    }
    return kind;
}

// What the node of a top-level category points at, and its count; empty when
// the slot has none of it.
NodeContent SlotContent(DeviceSlot& slot, const CategoryRow& row, int& count)
{
    if (row.slotList != nullptr) {
        plist_t list = slot.*row.slotList;
        count = ChildCategoryOf(row.category) != row.category ? ArraySize(list)
                                                              : ToCount(UintMember(list, "number"));
        return list != nullptr ? NodeContent(list) : NodeContent();
    }
    if (row.slotRecords != nullptr) {
        count = slot.*row.recordCount;
        return row.slotRecords(slot);
    }
    return NodeContent();
}

} // namespace

const char* NavigationIconFile(int index)
{
    if (index >= 0 && index < kDeviceIconCount)
        return kDeviceIconFiles[index];
    if (index >= kDeviceIconCount && index < kNavigationIconCount)
        return CategoryIconFile(TopLevelCategory(index - kDeviceIconCount));
    return nullptr;
}

wxString TypeIconPath(Category category)
{
    const char* file = CategoryIconFile(category);
    return file != nullptr ? wxString("image/client/navigation/") + file : wxString();
}

NavigationNode BuildDeviceNode(DeviceSlot& slot)
{
    NavigationNode root;
    root.kind = Category::Device;
    root.icon = DeviceIconIndex(DeviceTypeOf(slot.deviceInfo));
    root.content = slot.deviceInfo;
    root.label = slot.deviceName;

    for (int position = 0; position < kTopLevelCategoryCount; ++position) {
        const Category kind = TopLevelCategory(position);
        int count = 0;
        NodeContent content = SlotContent(slot, *FindCategoryRow(kind), count);
        if (HoldsNothing(content))
            continue;
        NavigationNode node;
        node.kind = kind;
        node.icon = CategoryIcon(kind);
        node.count = count;
        node.content = content;
        const Category childKind = ChildCategoryOf(kind);
        if (childKind != kind)
            AddArrayChildren(node, PlistOf(content), childKind);
        root.children.push_back(std::move(node));
    }
    return root;
}

int DeviceIconIndex(const wxString& type)
{
    if (type.Contains("iPad"))
        return 0;
    if (type.Contains("iPhone"))
        return 1;
    if (type.Contains("iPod"))
        return 2;
    return 3;
}

wxString DeviceTypeOf(plist_t deviceInfo)
{
    return DictString(deviceInfo, "Type");
}

int CategoryIndex(Category kind)
{
    return TopLevelPosition(kind);
}

const char* CategoryName(Category kind)
{
    const CategoryRow* row = FindCategoryRow(kind);
    return row != nullptr ? row->label : nullptr;
}

wxString CategoryLabel(Category kind, int count)
{
    const char* name = CategoryName(kind);
    if (name == nullptr)
        return wxString();
    return wxString::Format("%s (%d)", wxGetTranslation(name), count);
}

RightPanePage ViewForKind(Category kind)
{
    return PageOfCategory(kind);
}
