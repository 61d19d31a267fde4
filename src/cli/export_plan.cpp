/*
 * Reads the words of an export command against the navigation tree built from a device slot and
 * turns each chosen node into a PlannedExport holding the rows or pictures the window would list
 * for it. PlanExports sorts the words into categories and playlist names, walks the top-level
 * categories in tree order, then the named playlists, passing each node through PlanNode and then
 * Narrow. The first unknown word, refused format or missing playlist stops planning and sets the
 * plan's error.
 */
#include "cli/export_plan.h"

#include <algorithm>

#include <wx/intl.h>

#include "content/content_list.h"
#include "content/navigation_nodes.h"
#include "content/node_rows.h"
#include "content/picture_rows.h"
#include "content/public_list_view_copy.h"
#include "device/plist_fields.h"

namespace {

// A word that starts with this names one playlist; the rest of the word is its name, compared
// exactly.
const char kPlaylistPrefix[] = "playlist:";

std::string Text(const wxString& text)
{
    return text.utf8_string();
}

// Looks only at the root's direct children, so it finds top-level categories and nothing deeper;
// null when the device has no node of that kind.
const NavigationNode* FindNode(const NavigationNode& root, Category category)
{
    for (const NavigationNode& node : root.children)
        if (node.kind == category)
            return &node;
    return nullptr;
}

// The rows the search box would leave in the list of this category.
void Narrow(PlannedExport& planned, const std::string& search)
{
    ContentList list;
    // An empty search keeps every row; so does a category with no list definition.
    if (search.empty() || !ListOfCategory(planned.category, list))
        return;
    PublicListViewCopy copy;
    copy.Assign(list, wxString(), planned.rows);
    std::vector<ContentRow> kept;
    // Search answers indices into planned.rows, since the copy was filled from those rows, so each
    // kept row is looked up by its index.
    for (size_t row : copy.Search(wxString::FromUTF8(search)))
        kept.push_back(planned.rows[row]);
    planned.rows = std::move(kept);
}

PlannedExport PlanNode(const NavigationNode& node, const wxString& title)
{
    PlannedExport planned;
    planned.category = node.kind;
    planned.title = title;
    const CategoryRow* row = FindCategoryRow(node.kind);
    planned.page = row != nullptr && row->htmlFileWord != nullptr;
    // These two categories plan pictures from the node's plist list and leave rows empty; every
    // other category gets rows and no pictures.
    if (node.kind == Category::CameraRoll || node.kind == Category::Photos) {
        if (const plist_t* list = std::get_if<plist_t>(&node.content))
            planned.pictures = BuildPictureIcons(*list);
    } else {
        planned.rows = BuildNodeRows(node.kind, node.content);
    }
    return planned;
}

} // namespace

std::vector<std::string> CategoryWords()
{
    std::vector<std::string> words;
    for (int position = 0; position < kTopLevelCategoryCount; ++position)
        words.push_back(FindCategoryRow(TopLevelCategory(position))->commandWord);
    return words;
}

ExportPlan PlanExports(DeviceSlot& slot, const std::vector<std::string>& words, const std::string& format,
                       const std::string& search)
{
    ExportPlan plan;
    const NavigationNode root = BuildDeviceNode(slot);
    std::vector<Category> chosen;
    std::vector<Category> named; // by their own word, not through "all"
    std::vector<std::string> playlists;
    for (const std::string& word : words) {
        // "all" adds every top-level category but not to named, so categories the device lacks are
        // passed over quietly below.
        if (word == "all") {
            for (int position = 0; position < kTopLevelCategoryCount; ++position)
                chosen.push_back(TopLevelCategory(position));
            continue;
        }
        if (word.rfind(kPlaylistPrefix, 0) == 0) {
            // sizeof counts the closing NUL, so one less is the prefix length: "playlist:Road
            // Trip" gives "Road Trip".
            playlists.push_back(word.substr(sizeof kPlaylistPrefix - 1));
            continue;
        }
        bool known = false;
        for (int position = 0; position < kTopLevelCategoryCount && !known; ++position) {
            const Category category = TopLevelCategory(position);
            if (word == FindCategoryRow(category)->commandWord) {
                chosen.push_back(category);
                named.push_back(category);
                known = true;
            }
        }
        if (!known) {
            plan.error = Text(wxString::Format(_("Unknown category \"%s\"."), wxString::FromUTF8(word)));
            return plan;
        }
    }

    // Walking the categories rather than the words yields at most one export per category, in tree
    // order, however often or in whatever order it was asked for: "music all music" plans music
    // once.
    for (int position = 0; position < kTopLevelCategoryCount; ++position) {
        const Category category = TopLevelCategory(position);
        bool wanted = false;
        for (Category c : chosen)
            wanted = wanted || c == category;
        if (!wanted)
            continue;
        const CategoryRow* row = FindCategoryRow(category);
        const bool page = row->htmlFileWord != nullptr;
        // Only page categories check the format; for file categories the format word is not looked
        // at here.
        if (page && !format.empty() && format != "html") {
            plan.error = Text(
                wxString::Format(_("The %s format is not available yet."), wxString::FromUTF8(format)));
            return plan;
        }
        const NavigationNode* node = FindNode(root, category);
        if (node == nullptr) {
            // The device has none of it: said for a category asked for by
            // name, passed over within "all".
            if (std::find(named.begin(), named.end(), category) != named.end()) {
                // An export with no rows and no pictures stands for a named category the device
                // lacks.
                PlannedExport nothing;
                nothing.category = category;
                nothing.title = wxGetTranslation(row->label);
                plan.exports.push_back(std::move(nothing));
            }
            continue;
        }
        PlannedExport planned = PlanNode(*node, wxGetTranslation(row->label));
        Narrow(planned, search);
        plan.exports.push_back(std::move(planned));
    }

    const NavigationNode* playlistsNode = FindNode(root, Category::Playlists);
    // Each playlist child's dict is matched on the Playlist row's group key; the first child whose
    // value equals the name exactly is taken.
    const char* groupKey = FindCategoryRow(Category::Playlist)->groupKey;
    for (const std::string& name : playlists) {
        const NavigationNode* found = nullptr;
        for (size_t i = 0; playlistsNode != nullptr && i < playlistsNode->children.size() && !found; ++i) {
            const NavigationNode& child = playlistsNode->children[i];
            const plist_t* dict = std::get_if<plist_t>(&child.content);
            if (dict != nullptr && DictString(*dict, groupKey) == wxString::FromUTF8(name))
                found = &child;
        }
        if (found == nullptr) {
            plan.error = Text(wxString::Format(_("The device has no playlist \"%s\"."), wxString::FromUTF8(name)));
            return plan;
        }
        PlannedExport planned = PlanNode(*found, wxString::FromUTF8(name));
        Narrow(planned, search);
        plan.exports.push_back(std::move(planned));
    }
    return plan;
}
