#pragma once
// What the navigation tree shows for one device, worked out without a window:
// the device node, its categories in their fixed order with their counts, the
// book shelves and playlists below them, the icon of every node and the view
// the right pane shows when a node is selected.
//
// A node only points at its content (a plist, a record list or the contact
// vector of the slot it was built from); the DeviceTable owns all of it, so
// the nodes are valid until the next detection starts.

#include <vector>

#include <plist/plist.h>
#include <wx/string.h>

#include "device/category.h"
#include "device/category_content.h"

struct DeviceSlot;

// Icons of the tree's image list, in list order: the four device pictures,
// then one per top-level category.
constexpr int kNavigationIconCount = 4 + kTopLevelCategoryCount;
// File name below "image/client/navigation/" of icon `index`.
const char* NavigationIconFile(int index);

// The theme image of a category's rows, the same picture the navigation tree
// shows for it: "image/client/navigation/music.png" for music. Empty for the
// device node and numbers outside the table.
wxString TypeIconPath(Category category);

struct NavigationNode {
    Category kind = Category::Device;
    int icon = 0;
    int count = 0;
    NodeContent content; // shared, never owned (see above)
    wxString label;      // device name, shelf or playlist label; empty for categories
    std::vector<NavigationNode> children;
};

// The device node with its categories and their children for a slot (the
// contacts node points at the slot's own sortedContacts vector, so pass the
// copy that outlives the nodes). A category whose list is null has no node.
NavigationNode BuildDeviceNode(DeviceSlot& slot);

// The icon of the device node by its type text: iPad 0, iPhone 1, iPod 2,
// anything else 3, tested in that order, case-sensitive.
int DeviceIconIndex(const wxString& type);

// The "Type" string of the device information, empty when missing.
wxString DeviceTypeOf(plist_t deviceInfo);

// Position 0 to 15 of a category among the sixteen, -1 for other kinds.
int CategoryIndex(Category kind);

// The English category name of a top-level kind (the message id of its
// label), null for other kinds.
const char* CategoryName(Category kind);

// "Music (40)": the translated category name and the count.
wxString CategoryLabel(Category kind, int count);

// The right pane's page for a selected node of this kind, None for none.
RightPanePage ViewForKind(Category kind);
