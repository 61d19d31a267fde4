// The navigation tree's model: which nodes a device slot gives, their counts,
// icons, labels and views, built from hand-made plists.
#include <climits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <plist/plist.h>

#include "app/base/language.h"
#include "content/navigation_nodes.h"
#include "device/device_slot.h"

namespace {

using PlistPtr = std::unique_ptr<void, decltype(&plist_free)>;

// Wraps a plist in a unique_ptr whose deleter is plist_free, so each tree a test builds is
// released when the test ends; freeing the top node also frees every item added to it.
PlistPtr Hold(plist_t node)
{
    return PlistPtr(node, &plist_free);
}

// Builds the smallest shape a media category reads: a dictionary whose "number" becomes the node's
// count, with an empty "item" array, because these tests check the tree and not the rows.
plist_t MediaList(uint64_t number)
{
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "number", plist_new_uint(number));
    plist_dict_set_item(dict, "item", plist_new_array());
    return dict;
}

// Builds an array with one dictionary per pair, holding the name under nameKey and the count under
// "number"; the callers pass "catalog" for book shelves and "name" for playlists.
plist_t Shelves(const std::vector<std::pair<const char*, uint64_t>>& shelves, const char* nameKey)
{
    plist_t array = plist_new_array();
    for (const auto& [name, number] : shelves) {
        plist_t shelf = plist_new_dict();
        plist_dict_set_item(shelf, nameKey, plist_new_string(name));
        plist_dict_set_item(shelf, "number", plist_new_uint(number));
        plist_array_append_item(array, shelf);
    }
    return array;
}

// A device-information dictionary holding only "Type", the text from which the device node's icon
// is chosen.
plist_t DeviceInfo(const char* type)
{
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "Type", plist_new_string(type));
    return dict;
}

// Collects the kinds of a node's direct children in order, so a test can compare which categories
// appeared and in what order, ignoring grandchildren.
std::vector<Category> Kinds(const NavigationNode& node)
{
    std::vector<Category> kinds;
    for (const NavigationNode& child : node.children)
        kinds.push_back(child.kind);
    return kinds;
}

} // namespace

// Fills every slot field so that all fifteen top-level categories appear, then checks the root and
// each child against a table kept in tree order.
TEST(NavigationNodes, EveryCategoryInTreeOrderWithItsCountAndIcon)
{
    auto info = Hold(DeviceInfo("iPhone"));
    std::vector<PlistPtr> lists;
    // The vector owns each list for the whole test and the lambda hands out the raw pointer; that
    // pointer stays valid when the vector grows, because only the owning pointers move.
    auto list = [&](uint64_t number) {
        lists.push_back(Hold(MediaList(number)));
        return lists.back().get();
    };
    // The shelves hold 12 and 3, yet the Books node expects a count of 2, the number of shelves
    // rather than the sum of their numbers; Playlists likewise counts 1 for one playlist.
    auto books = Hold(Shelves({{"Books", 12}, {"PDFs", 3}}, "catalog"));
    auto playlists = Hold(Shelves({{"Road Trip", 8}}, "name"));
    // These records are value-initialised and only their addresses matter: the nodes carry them as
    // content, while the counts come from the separate count fields, as contactCount 15 with a
    // single contact shows.
    HandoverConversation conversation{};
    HandoverNote note{};
    HandoverBookmark bookmark{};
    HandoverContact contact{};

    DeviceSlot slot;
    slot.deviceName = "Anna's iPhone";
    slot.deviceInfo = info.get();
    slot.music = list(40);
    slot.movies = list(3);
    slot.tvShows = list(4);
    slot.podcasts = list(5);
    slot.audiobooks = list(1);
    slot.books = books.get();
    slot.ringtones = list(2);
    slot.playlists = playlists.get();
    slot.voiceMemos = list(6);
    slot.cameraRoll = list(62);
    slot.photos = list(30);
    slot.contacts = &contact;
    // The Contacts node carries sortedContacts, not contacts, as its content (see
    // &slot.sortedContacts in the table).
    slot.sortedContacts = {&contact};
    slot.contactCount = 15;
    slot.messages = &conversation;
    slot.messageCount = 5;
    slot.notes = &note;
    slot.noteCount = 7;
    slot.bookmarks = &bookmark;
    slot.bookmarkCount = 8;

    // The root takes its label from deviceName, carries the device-information plist as content
    // and gets icon 1 from the "Type" text, by the rule tested in DeviceIconByTypeText.
    const NavigationNode root = BuildDeviceNode(slot);
    EXPECT_EQ(root.kind, Category::Device);
    EXPECT_EQ(root.label, "Anna's iPhone");
    EXPECT_EQ(root.icon, 1);
    EXPECT_EQ(root.content, NodeContent(slot.deviceInfo));

    struct Expected {
        Category kind;
        int icon, count;
        NodeContent content;
    };
    // Each child's icon is 4 plus its place in the tree, e.g. Music at 0 has 4 and Bookmarks at 14
    // has 18; counts come from a list's "number", from the size of a shelf array, or from the
    // slot's count fields.
    const Expected expected[] = {
        {Category::Music, 4, 40, slot.music},           {Category::Movies, 5, 3, slot.movies},
        {Category::TvShows, 6, 4, slot.tvShows},        {Category::Podcasts, 7, 5, slot.podcasts},
        {Category::Audiobooks, 8, 1, slot.audiobooks},  {Category::Books, 9, 2, slot.books},
        {Category::Ringtones, 10, 2, slot.ringtones},   {Category::Playlists, 11, 1, slot.playlists},
        {Category::VoiceMemos, 12, 6, slot.voiceMemos}, {Category::CameraRoll, 13, 62, slot.cameraRoll},
        {Category::Photos, 14, 30, slot.photos},        {Category::Contacts, 15, 15, &slot.sortedContacts},
        {Category::Messages, 16, 5, &conversation},     {Category::Notes, 17, 7, &note},
        {Category::Bookmarks, 18, 8, &bookmark},
    };
    ASSERT_EQ(root.children.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const NavigationNode& node = root.children[i];
        EXPECT_EQ(node.kind, expected[i].kind);
        EXPECT_EQ(node.icon, expected[i].icon);
        EXPECT_EQ(node.count, expected[i].count);
        EXPECT_EQ(node.content, expected[i].content);
        // CategoryIndex must match the position in the tree, which holds here only because every
        // category is present.
        EXPECT_EQ(CategoryIndex(node.kind), static_cast<int>(i));
    }

    // Shelves and playlists below their categories, labelled "name (number)".
    const NavigationNode& booksNode = root.children[5];
    // Books sits at index 5 and Playlists at 7 only because every earlier category is present;
    // when lists are absent the positions shift, as the next test shows.
    ASSERT_EQ(booksNode.children.size(), 2u);
    EXPECT_EQ(booksNode.children[0].label, "Books (12)");
    EXPECT_EQ(booksNode.children[1].label, "PDFs (3)");
    // A shelf child has kind BookShelf, takes its count from its own "number", reuses the Books
    // icon 9, and carries the shelf dictionary itself as content.
    EXPECT_EQ(booksNode.children[1].kind, Category::BookShelf);
    EXPECT_EQ(booksNode.children[1].count, 3);
    EXPECT_EQ(booksNode.children[1].icon, 9);
    EXPECT_EQ(booksNode.children[1].content, NodeContent(plist_array_get_item(slot.books, 1)));
    const NavigationNode& playlistsNode = root.children[7];
    ASSERT_EQ(playlistsNode.children.size(), 1u);
    EXPECT_EQ(playlistsNode.children[0].label, "Road Trip (8)");
    // Playlist children likewise reuse their parent's icon, 11.
    EXPECT_EQ(playlistsNode.children[0].kind, Category::Playlist);
    EXPECT_EQ(playlistsNode.children[0].icon, 11);
}

TEST(NavigationNodes, AbsentListsHaveNoNodeAndOddShapesGiveZero)
{
    auto music = Hold(MediaList(3));
    // Books that are not an array, a list without "number", a huge count,
    // and a count beyond INT64_MAX: a negative number in the file, as
    // libplist keeps it, which counts as none.
    auto books = Hold(MediaList(7));
    // A dictionary without "number": the Movies node still appears, with count 0.
    auto movies = Hold(plist_new_dict());
    auto photos = Hold(MediaList(uint64_t(1) << 40));
    // The first number is INT64_MAX: its label keeps the full digits but its count is clamped to
    // INT_MAX. The second reads as negative, so both its label and its count show 0.
    auto playlists = Hold(Shelves({{"", 9223372036854775807ull}, {"Minus one", 18446744073709551615ull}}, "name"));

    DeviceSlot slot;
    slot.music = music.get();
    slot.books = books.get();
    slot.movies = movies.get();
    slot.photos = photos.get();
    slot.playlists = playlists.get();

    // Children follow tree order, not the order in which the fields were set, and a category whose
    // slot pointer is null gets no node at all.
    const NavigationNode root = BuildDeviceNode(slot);
    EXPECT_EQ(root.icon, 3); // no device information: unknown type
    EXPECT_EQ(Kinds(root), (std::vector<Category>{Category::Music, Category::Movies, Category::Books,
                                                  Category::Playlists, Category::Photos}));
    // Books was given as a dictionary instead of an array, so its node has count 0 and no shelf
    // children.
    EXPECT_EQ(root.children[1].count, 0);
    EXPECT_EQ(root.children[2].count, 0);
    EXPECT_TRUE(root.children[2].children.empty());
    EXPECT_EQ(root.children[3].children[0].label, " (9223372036854775807)");
    EXPECT_EQ(root.children[3].children[0].count, INT_MAX);
    EXPECT_EQ(root.children[3].children[1].label, "Minus one (0)");
    EXPECT_EQ(root.children[3].children[1].count, 0);
    // 2^40 does not fit in an int, so the Photos count saturates at INT_MAX instead of wrapping.
    EXPECT_EQ(root.children[4].count, INT_MAX);
}

// Only a device whose service gave calls (a backup) has the call history,
// last in the tree, with the count the service gave.
TEST(NavigationNodes, CallHistoryComesLastAndOnlyWithCalls)
{
    HandoverContact contact{};
    HandoverCall call{};
    DeviceSlot slot;
    slot.contacts = &contact;
    slot.sortedContacts = {&contact};
    slot.contactCount = 1;
    // Without calls only Contacts appears; setting calls and callCount adds the Calls node after
    // it.
    EXPECT_EQ(Kinds(BuildDeviceNode(slot)), std::vector<Category>{Category::Contacts});

    slot.calls = &call;
    slot.callCount = 3;
    const NavigationNode root = BuildDeviceNode(slot);
    ASSERT_EQ(Kinds(root), (std::vector<Category>{Category::Contacts, Category::Calls}));
    const NavigationNode& calls = root.children[1];
    EXPECT_EQ(calls.count, 3);
    EXPECT_EQ(calls.content, NodeContent(static_cast<const HandoverCall*>(&call)));
    // Calls follows the same icon rule, 4 plus its index, and its index is the last top-level one,
    // so its icon maps to calls.png.
    EXPECT_EQ(calls.icon, 4 + kTopLevelCategoryCount - 1);
    EXPECT_STREQ(NavigationIconFile(calls.icon), "calls.png");
    EXPECT_EQ(ViewForKind(Category::Calls), RightPanePage::Calls);
    EXPECT_EQ(CategoryLabel(Category::Calls, 3), "Call History (3)");
}

TEST(NavigationNodes, HugeShelfAndPlaylistNamesAreCutBeforeTheirCount)
{
    // Two million characters, far past the 1000 that a label keeps, for both the "catalog" key and
    // the "name" key.
    const std::string huge(2000000, 'q');
    auto books = Hold(Shelves({{huge.c_str(), 2}}, "catalog"));
    auto playlists = Hold(Shelves({{huge.c_str(), 5}}, "name"));
    DeviceSlot slot;
    slot.books = books.get();
    slot.playlists = playlists.get();
    const NavigationNode root = BuildDeviceNode(slot);
    ASSERT_EQ(root.children.size(), 2u);
    // The expected text is the first 1000 characters plus a UTF-8 suffix; the " (count)" part is
    // appended after it uncut.
    const wxString shown = wxString(huge.substr(0, 1000)) + wxString::FromUTF8("\xE2\x80\xA6");
    EXPECT_EQ(root.children[0].children.at(0).label, shown + " (2)");
    EXPECT_EQ(root.children[1].children.at(0).label, shown + " (5)");
}

TEST(NavigationNodes, DeviceIconByTypeText)
{
    // The icon depends on which recognised word occurs in the type text, matched case-sensitively
    // and even without spaces; an empty or unrecognised type, or one in lower case, gives 3.
    const struct {
        const char* type;
        int icon;
    } cases[] = {
        {"iPad", 0},
        {"iPad mini iPhone", 0},
        {"Apple iPhone 15 Pro", 1},
        {"iPhoneiPod", 1},
        {"iPod touch", 2},
        {"ipad", 3},
        {"", 3},
        {"Watch", 3},
    };
    for (const auto& c : cases) {
        // Each case is checked both directly and through BuildDeviceNode reading "Type", so the
        // two paths must agree.
        EXPECT_EQ(DeviceIconIndex(c.type), c.icon) << c.type;
        auto info = Hold(DeviceInfo(c.type));
        DeviceSlot slot;
        slot.deviceInfo = info.get();
        EXPECT_EQ(BuildDeviceNode(slot).icon, c.icon) << c.type;
    }
}

TEST(NavigationNodes, ViewOfEveryKind)
{
    // Indexed by the integer value of Category from 0 to 18; values outside that range, such as 19
    // or -1, must give -1 instead of indexing past a table.
    const int views[] = {1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 6, 8, 9, 10, 11, 12};
    for (int kind = 0; kind < 19; ++kind)
        EXPECT_EQ(static_cast<int>(ViewForKind(static_cast<Category>(kind))), views[kind]) << kind;
    EXPECT_EQ(static_cast<int>(ViewForKind(static_cast<Category>(19))), -1);
    EXPECT_EQ(static_cast<int>(ViewForKind(static_cast<Category>(-1))), -1);
}

TEST(NavigationNodes, CategoryLabelsAreTranslated)
{
    // InstallLocale changes global state for later calls; the labels keep the "label (count)" form
    // even for a count of 0, and BookShelf has no label at all.
    InstallLocale(kLanguageGerman);
    EXPECT_EQ(CategoryLabel(Category::Music, 40), "Musik (40)");
    EXPECT_EQ(CategoryLabel(Category::Bookmarks, 0), "Safari (0)");
    EXPECT_EQ(CategoryLabel(Category::Calls, 2), "Anrufliste (2)");
    EXPECT_EQ(CategoryLabel(Category::BookShelf, 3), "");
    InstallLocale(kLanguageEnglish);
    EXPECT_EQ(CategoryLabel(Category::Contacts, 15), "Contacts (15)");
    EXPECT_EQ(CategoryLabel(Category::VoiceMemos, 2), "Voice Memos (2)");
}
