#pragma once
// What a node of the navigation tree carries: its category, the count in its
// label and the content the loaders read. Owned by the tree, one per node;
// the content belongs to the DeviceTable (or to the selector entry's slot
// copy, for the contact vector) and is valid until the next detection.

#include <wx/treebase.h>

#include "device/category.h"
#include "device/category_content.h"

class NavigationTreeCtrlData : public wxTreeItemData {
public:
    NavigationTreeCtrlData(Category kind, int count, const NodeContent& content)
        : count(count), kind(kind), content(content)
    {
    }

    int count;
    Category kind;
    NodeContent content;
};
