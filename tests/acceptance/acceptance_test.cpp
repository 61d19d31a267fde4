// Acceptance: a user's session on the demo iPhone through the real window and
// the real pointer and keyboard. Every node of the tree is visited; rows,
// icons and list rows of every kind are ticked and exported into a temporary
// folder; the search box and the genre filter narrow the music; the language
// is switched to German and back through the Advanced menu. What arrives is
// checked against the device's own files: names, bytes, the packed book's
// entries and the rows of the pages.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/splitter.h>
#include <wx/srchctrl.h>
#include <wx/treectrl.h>
#include <wx/zipstrm.h>

#include <devicekit/devicekit.h>

#include "content/navigation_nodes.h"
#include "content/picture_icon_view_data.h"
#include "support/gui_test.h"
#include "support/pointer_script.h"
#include "user_session.h"
#include "window/base/sk_button.h"
#include "window/base/sk_menu_bar.h"
#include "window/base/sk_menu_button.h"
#include "window/client/content_list_ctrl.h"
#include "window/client/device_content_view.h"
#include "window/client/left_pane.h"
#include "window/client/navigation_tree_ctrl_data.h"
#include "window/client/picture_icon_view.h"
#include "window/client/right_pane.h"
#include "window/tool_bar.h"

namespace fs = std::filesystem;

namespace {

// The data of every tree node is taken to be NavigationTreeCtrlData; a node without data gives
// null, which the tests assert against before using it.
const NavigationTreeCtrlData* NodeData(wxTreeCtrl* tree, const wxTreeItemId& node)
{
    return static_cast<const NavigationTreeCtrlData*>(tree->GetItemData(node));
}

// Depth-first and pre-order: a node comes before its children, so called on the root, nodes[0] is
// the root and nodes[1] its first child.
void CollectNodes(wxTreeCtrl* tree, const wxTreeItemId& node, std::vector<wxTreeItemId>& nodes)
{
    nodes.push_back(node);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(node, cookie); child.IsOk();
         child = tree->GetNextChild(node, cookie))
        CollectNodes(tree, child, nodes);
}

// The sub-view of the content view a node's kind shows.
int SubViewOfKind(Category kind)
{
    // Every kind not listed here, such as music, playlists and book shelves, falls to the media
    // panel; the device kind is handled by the caller before this is reached.
    switch (kind) {
    case Category::CameraRoll:
        return DeviceContentView::kCameraRollIcons;
    case Category::Photos:
        return DeviceContentView::kPhotoIcons;
    case Category::Contacts:
        return DeviceContentView::kContacts;
    case Category::Messages:
        return DeviceContentView::kMessagePanel;
    case Category::Notes:
        return DeviceContentView::kNotes;
    case Category::Bookmarks:
        return DeviceContentView::kBookmarks;
    default:
        return DeviceContentView::kMediaPanel;
    }
}

// Each byte goes through unsigned char before tolower, since a negative char value is undefined
// there; only the bytes tolower maps are changed, the rest pass through as they are.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The file a user expects for an exported item: the name shown for it with
// the extension of its file on the device.
std::string ExpectedName(const wxString& shownName, const wxString& devicePath)
{
    // Only the last path component is searched for a dot, so a dot in a folder name is ignored;
    // for example "Song A" with "/Music/F01/abc.mp3" gives "Song A.mp3", and a device file without
    // a dot gives the shown name alone.
    const wxString file = devicePath.AfterLast('/');
    const size_t dot = file.rfind('.');
    return (shownName + (dot == wxString::npos ? wxString() : file.substr(dot))).utf8_string();
}

fs::path DeviceFile(const wxString& devicePath)
{
    // Device paths begin with '/', so they land below the demo device's "files" folder; the path
    // is built from UTF-8 so non-ASCII names stay intact.
    return fs::u8path(UserSession::DeviceFolder() + "/files" + devicePath.utf8_string());
}

// Every exported file is named as the user expects and holds exactly the
// bytes of the device's file.
void ExpectCopies(const fs::path& folder, const std::map<std::string, wxString>& expected)
{
    // Names are collected in the map's sorted order, so the final comparison expects FileNames to
    // list the folder in that same order, with no file beyond the expected ones.
    std::vector<std::string> names;
    for (const auto& [name, devicePath] : expected) {
        names.push_back(name);
        const std::string copied = FileBytes(folder / fs::u8path(name));
        const std::string original = FileBytes(DeviceFile(devicePath));
        // An empty original is reported on its own, so two empty byte strings are never taken for
        // a correct copy.
        EXPECT_FALSE(original.empty()) << devicePath;
        // EXPECT_TRUE with the sizes as the message, rather than EXPECT_EQ, so a failure does not
        // print both files' whole contents.
        EXPECT_TRUE(copied == original)
            << name << ": " << copied.size() << " bytes, the device has " << original.size();
    }
    EXPECT_EQ(FileNames(folder), names);
}

// Rows are positions among the rows shown now, so the list must show the same rows as when they
// were ticked; rows whose expected names coincide keep only the last one's path.
std::map<std::string, wxString> TickedRows(ContentListCtrl* list, const std::vector<unsigned>& rows)
{
    std::map<std::string, wxString> expected;
    for (unsigned row : rows) {
        const ContentRow& shown = list->Model().ShownRow(row);
        expected[ExpectedName(shown.texts[0], shown.path)] = shown.path;
    }
    return expected;
}

// The entries of a ZIP file: name -> size.
std::map<std::string, size_t> ZipEntries(const fs::path& file)
{
    // The whole file is read into memory and walked entry by entry; each entry returned by
    // GetNextEntry belongs to the caller and is deleted after use.
    const std::string bytes = FileBytes(file);
    wxMemoryInputStream memory(bytes.data(), bytes.size());
    wxZipInputStream zip(memory);
    std::map<std::string, size_t> entries;
    while (wxZipEntry* entry = zip.GetNextEntry()) {
        // Folder entries are skipped, matching FolderFiles, which lists only regular files; an
        // entry's size is counted from the bytes actually read out of it, not taken from its
        // header.
        if (!entry->IsDir()) {
            std::string content;
            char buffer[4096];
            // LastRead gives the count of the Read just made; it is zero at the end of the entry,
            // which ends the loop.
            while (zip.Read(buffer, sizeof buffer).LastRead() > 0)
                content.append(buffer, zip.LastRead());
            // Names in Unix form, so they compare equal to the generic, slash-separated paths of
            // FolderFiles.
            entries[entry->GetName(wxPATH_UNIX).utf8_string()] = content.size();
        }
        delete entry;
    }
    return entries;
}

// The files below a folder: path relative to it -> size.
std::map<std::string, size_t> FolderFiles(const fs::path& folder)
{
    std::map<std::string, size_t> files;
    // Recursive, with only regular files recorded; the relative generic path uses '/' on every
    // platform, e.g. "OEBPS/page.html".
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).generic_u8string()] = entry.file_size();
    return files;
}

// The test expects the exported page to hold record texts in this escaped form; a null text gives
// an empty string, and a single quote is left as it is.
std::string EscapedHtml(const char* text)
{
    std::string escaped;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
        switch (*c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += *c;
            break;
        }
    }
    return escaped;
}

// Counts the records of a singly linked chain by following next until null; a null first record
// gives zero.
template <typename Record, typename Next>
size_t ChainLength(const Record* first, Next next)
{
    size_t length = 0;
    for (const Record* record = first; record != nullptr; record = next(record))
        ++length;
    return length;
}

} // namespace

TEST_F(UserSession, EveryNodeOfTheTreeShowsItsView)
{
    wxTreeCtrl* tree = leftPane->GetNavigationTree();
    std::vector<wxTreeItemId> nodes;
    CollectNodes(tree, tree->GetRootItem(), nodes);
    // The demo device's tree must have more than sixteen nodes, so that every category is present
    // to visit.
    ASSERT_GT(nodes.size(), 16u);
    // Start away from the root so that its visit is a change too.
    ASSERT_TRUE(Visit(nodes[1]));

    for (const wxTreeItemId& node : nodes) {
        const NavigationTreeCtrlData* data = NodeData(tree, node);
        ASSERT_NE(data, nullptr);
        // Every failure inside this iteration carries the node's text.
        SCOPED_TRACE(tree->GetItemText(node).utf8_string());
        ASSERT_TRUE(Visit(node));
        // The device node shows the device summary in the right pane instead of the content view,
        // so it has no sub-view to check.
        if (data->kind == Category::Device) {
            EXPECT_EQ(rightPane->GetShownView(), RightPane::kDeviceInfo);
            continue;
        }
        EXPECT_EQ(rightPane->GetShownView(), RightPane::kDeviceContent);
        const int subView = SubViewOfKind(data->kind);
        EXPECT_EQ(ContentView()->ShownSubView(), subView);
        EXPECT_TRUE(ContentView()->GetSubView(subView)->IsShownOnScreen());

        size_t shown = 0;
        switch (subView) {
        case DeviceContentView::kCameraRollIcons:
            shown = ContentView()->GetCameraRollIconView()->GetItemCount();
            break;
        case DeviceContentView::kPhotoIcons:
            shown = ContentView()->GetPhotoIconView()->GetItemCount();
            break;
        case DeviceContentView::kContacts:
            shown = ContentView()->GetContactList()->Model().ShownCount();
            break;
        case DeviceContentView::kMessagePanel:
            shown = ContentView()->GetMessageList()->Model().ShownCount();
            break;
        case DeviceContentView::kNotes:
            shown = ContentView()->GetNoteList()->Model().ShownCount();
            break;
        case DeviceContentView::kBookmarks:
            shown = ContentView()->GetBookmarkList()->Model().ShownCount();
            break;
        default:
            shown = ContentView()->GetMediaList()->Model().ShownCount();
            break;
        }
        // Only emptiness is compared: a node with a count of zero must show nothing, and one with
        // any count must show at least one item.
        EXPECT_EQ(shown > 0, data->count > 0) << shown << " rows for a count of " << data->count;
    }
}

TEST_F(UserSession, MusicPlaylistAndBookShelfExportTheTickedItems)
{
    wxTreeCtrl* tree = leftPane->GetNavigationTree();
    ContentListCtrl* media = ContentView()->GetMediaList();

    // Two songs of the music list.
    ASSERT_TRUE(Visit(leftPane->GetCategoryNode(0)));
    // More than five rows, so that rows 1 and 4 exist.
    ASSERT_GT(media->Model().ShownCount(), 5u);
    ASSERT_TRUE(Tick(media, 1));
    ASSERT_TRUE(Tick(media, 4));
    const fs::path music = Target("music");
    ASSERT_TRUE(ExportInto(music));
    ExpectCopies(music, TickedRows(media, {1, 4}));

    // The first song of the first playlist.
    std::vector<wxTreeItemId> nodes;
    CollectNodes(tree, tree->GetRootItem(), nodes);
    wxTreeItemId playlist;
    wxTreeItemId shelfWithFolderBook;
    // The first playlist in tree order that holds at least one song, so that its row 0 can be
    // ticked.
    for (const wxTreeItemId& node : nodes) {
        const NavigationTreeCtrlData* data = NodeData(tree, node);
        if (data->kind == Category::Playlist && !playlist.IsOk() && data->count > 0)
            playlist = node;
    }
    ASSERT_TRUE(playlist.IsOk());
    ASSERT_TRUE(Visit(playlist));
    ASSERT_TRUE(Tick(media, 0));
    const fs::path fromPlaylist = Target("playlist");
    ASSERT_TRUE(ExportInto(fromPlaylist));
    ExpectCopies(fromPlaylist, TickedRows(media, {0}));

    // A book that is a folder on the device arrives packed into one file
    // holding every file of that folder.
    unsigned folderRow = 0;
    // Shelves are visited in tree order until one shows a row whose device path is a folder; the
    // break ends only the row loop, and the IsOk check skips every later shelf, so the shelf found
    // stays shown and folderRow refers to its list.
    for (const wxTreeItemId& node : nodes) {
        if (NodeData(tree, node)->kind != Category::BookShelf || shelfWithFolderBook.IsOk())
            continue;
        ASSERT_TRUE(Visit(node));
        for (unsigned row = 0; row < media->Model().ShownCount(); ++row) {
            if (fs::is_directory(DeviceFile(media->Model().ShownRow(row).path))) {
                shelfWithFolderBook = node;
                folderRow = row;
                break;
            }
        }
    }
    ASSERT_TRUE(shelfWithFolderBook.IsOk()) << "the demo device has no book stored as a folder";
    ASSERT_TRUE(Tick(media, folderRow));
    // A reference into the shown rows; it stays valid as long as the list is not reloaded.
    const ContentRow& book = media->Model().ShownRow(folderRow);
    const fs::path books = Target("books");
    ASSERT_TRUE(ExportInto(books));
    const std::string name = ExpectedName(book.texts[0], book.path);
    EXPECT_EQ(FileNames(books), std::vector<std::string>{name});
    // The packed file's entries, each with its size, must equal the files below the book's folder
    // on the device, paths relative to that folder.
    const std::map<std::string, size_t> packed = ZipEntries(books / fs::u8path(name));
    EXPECT_FALSE(packed.empty());
    EXPECT_EQ(packed, FolderFiles(DeviceFile(book.path)));
}

TEST_F(UserSession, PicturesExportFromTheIconViewAndTheListView)
{
    // Two icons of the camera roll, the second added with Ctrl.
    ASSERT_TRUE(Visit(leftPane->GetCategoryNode(9)));
    // Category node 9 must show the camera roll's icons, and node 10 below the photos' icons.
    ASSERT_EQ(ContentView()->ShownSubView(), DeviceContentView::kCameraRollIcons);
    PictureIconView* icons = ContentView()->GetCameraRollIconView();
    ASSERT_GT(icons->GetItemCount(), 5);
    // The last argument holds Ctrl, so icon 3 joins icon 0 instead of replacing it; the count of
    // two checks exactly that.
    ASSERT_TRUE(SelectIcon(icons, 0, false));
    ASSERT_TRUE(SelectIcon(icons, 3, true));
    EXPECT_EQ(icons->GetSelectedItemCount(), 2);
    std::map<std::string, wxString> expected;
    for (long item : {0L, 3L})
        expected[ExpectedName(icons->Record(item)->name, icons->Record(item)->path)] = icons->Record(item)->path;
    const fs::path cameraRoll = Target("camera-roll");
    ASSERT_TRUE(ExportInto(cameraRoll));
    ExpectCopies(cameraRoll, expected);

    // The photos as a list (the tool bar's list-view button), two rows ticked.
    ASSERT_TRUE(Visit(leftPane->GetCategoryNode(10)));
    ASSERT_EQ(ContentView()->ShownSubView(), DeviceContentView::kPhotoIcons);
    ClickCentre(toolBar->GetListViewButton());
    // Two waits: first for the content view to switch to the photo list, then for the list to be
    // on screen, since ticking a row clicks at its place on the screen.
    ASSERT_TRUE(WaitFor([this] { return ContentView()->ShownSubView() == DeviceContentView::kPhotoList; }));
    ContentListCtrl* photos = ContentView()->GetPhotoList();
    ASSERT_TRUE(WaitFor([photos] { return photos->IsShownOnScreen(); }));
    ASSERT_TRUE(Tick(photos, 1));
    ASSERT_TRUE(Tick(photos, 2));
    const fs::path fromPhotos = Target("photos");
    ASSERT_TRUE(ExportInto(fromPhotos));
    ExpectCopies(fromPhotos, TickedRows(photos, {1, 2}));
}

TEST_F(UserSession, RecordsExportAsPagesHoldingTheTickedRows)
{
    struct Case {
        int category;
        ContentListCtrl* list;
        std::vector<unsigned> rows;
        const char* page;
    };
    // Categories 11 to 14 are contacts, messages, notes and bookmarks; each case names the single
    // page its export must produce.
    const std::vector<Case> cases = {
        {11, ContentView()->GetContactList(), {1}, "Contacts.html"},
        {12, ContentView()->GetMessageList(), {0, 2}, "Messages.html"},
        {13, ContentView()->GetNoteList(), {0, 2}, "Notes.html"},
        {14, ContentView()->GetBookmarkList(), {0, 1, 3}, "Safari.html"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        ASSERT_TRUE(Visit(leftPane->GetCategoryNode(c.category)));
        for (unsigned row : c.rows)
            ASSERT_TRUE(Tick(c.list, row));
        const fs::path folder = Target(c.page);
        ASSERT_TRUE(ExportInto(folder));
        ASSERT_EQ(FileNames(folder), std::vector<std::string>{c.page});
        const std::string page = FileBytes(folder / c.page);

        // One header row, then per ticked record its row (and, for contacts
        // and conversations, one row per property or message).
        size_t rows = 1;
        std::vector<std::string> texts;
        std::vector<std::string> absent;
        for (unsigned row = 0; row < c.list->Model().ShownCount(); ++row) {
            const bool ticked = std::find(c.rows.begin(), c.rows.end(), row) != c.rows.end();
            // Every shown row, ticked or not, must carry a record, since the expected texts are
            // read from it.
            const RowRecord& record = c.list->Model().ShownRow(row).rowRecord;
            ASSERT_FALSE(HoldsNothing(record));
            std::string text;
            size_t recordRows = 1;
            switch (c.category) {
            case 11: {
                const auto* contact = RecordAs<HandoverContact>(record);
                text = EscapedHtml(contact->name);
                recordRows += ChainLength(contact->properties, [](const HandoverProperty* p) { return p->next; });
                break;
            }
            case 12: {
                const auto* conversation = RecordAs<HandoverConversation>(record);
                // A conversation is identified by its first message's text, or by an empty text
                // when it has none; it adds one row per message.
                text = EscapedHtml(conversation->messages != nullptr ? conversation->messages->text : "");
                recordRows += ChainLength(conversation->messages,
                                          [](const HandoverMessage* m) { return m->next; });
                break;
            }
            case 13:
                text = EscapedHtml(RecordAs<HandoverNote>(record)->title);
                break;
            default:
                text = EscapedHtml(RecordAs<HandoverBookmark>(record)->url);
                break;
            }
            // Only ticked records add rows and texts that must appear; short texts of records left
            // out are not checked, since they could occur in the page by chance.
            if (ticked) {
                rows += recordRows;
                texts.push_back(text);
            } else if (text.size() >= 8) {
                absent.push_back(text);
            }
        }
        // Each "<tr>" is counted literally; e.g. ticked conversations with three messages and one
        // message give 1 + (1 + 3) + (1 + 1) = 7.
        EXPECT_EQ(Occurrences(page, "<tr>"), rows);
        for (const std::string& text : texts)
            EXPECT_NE(page.find(text), std::string::npos) << text;
        // A long text of a record left out does not appear (unless a ticked
        // record holds it too).
        for (const std::string& text : absent) {
            // A ticked text that contains the left-out text excuses it, since the page then holds
            // it legitimately.
            const bool inTicked = std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
                return t.find(text) != std::string::npos;
            });
            if (!inTicked) {
                EXPECT_EQ(page.find(text), std::string::npos) << text;
            }
        }
    }
}

TEST_F(UserSession, SearchAndGenreFilterNarrowTheMusic)
{
    ASSERT_TRUE(Visit(leftPane->GetCategoryNode(0)));
    ContentListCtrl* media = ContentView()->GetMediaList();
    const size_t all = media->Model().ShownCount();
    ASSERT_GT(all, 5u);

    // Typing narrows the list at every keystroke, in any case.
    wxSearchCtrl* search = toolBar->GetSearchBox();
    ClickCentre(search);
    // The wait accepts any focused window, not only the search box itself.
    ASSERT_TRUE(WaitFor([search] { return search->HasFocus() || wxWindow::FindFocus() != nullptr; }));
    simulator.Text("LIGHT");
    ASSERT_TRUE(WaitFor([&] { return search->GetValue() == "LIGHT"; }));
    // The count must drop below the full list, which shows that the typed text filters the list.
    ASSERT_TRUE(WaitFor([&] { return media->Model().ShownCount() < all; }));
    const size_t found = media->Model().ShownCount();
    EXPECT_GT(found, 0u);
    for (size_t row = 0; row < found; ++row) {
        const ContentRow& shown = media->Model().ShownRow(row);
        bool matches = false;
        for (const wxString& text : shown.texts)
            matches = matches || Lower(text.utf8_string()).find("light") != std::string::npos;
        EXPECT_TRUE(matches) << shown.texts[0];
    }
    // Five backspaces erase the five letters of "LIGHT"; the list must then return to its full
    // count.
    for (int i = 0; i < 5; ++i)
        simulator.Char(WXK_BACK);
    ASSERT_TRUE(WaitFor([&] { return search->GetValue().empty() && media->Model().ShownCount() == all; }));

    // The filter view: choosing a genre shows that genre's songs, whatever
    // their case.
    ClickCentre(toolBar->GetFilterViewButton());
    wxDataViewListCtrl* genres = ContentView()->GetGenreList();
    ASSERT_TRUE(WaitFor([genres] { return genres->IsShownOnScreen() && genres->GetItemCount() > 1; }));
    // A case-sensitive match on the first column; if several rows read "Rock", the last one is
    // taken.
    int rockRow = -1;
    for (int row = 0; row < genres->GetItemCount(); ++row)
        if (genres->GetTextValue(row, 0) == "Rock")
            rockRow = row;
    ASSERT_GE(rockRow, 0);
    size_t rockSongs = 0;
    // Counted over the full list, which is shown again at this point, with the genre column
    // lowercased, so songs tagged "rock" or "ROCK" count as rock too.
    for (size_t row = 0; row < all; ++row)
        rockSongs += Lower(media->Model().ShownRow(row).texts[3].utf8_string()) == "rock";
    ASSERT_TRUE(ClickCell(genres, static_cast<unsigned>(rockRow), 0));
    ASSERT_TRUE(WaitFor([&] { return media->Model().ShownCount() == rockSongs; }))
        << media->Model().ShownCount() << " songs shown, " << rockSongs << " are rock";
    for (size_t row = 0; row < rockSongs; ++row)
        EXPECT_EQ(Lower(media->Model().ShownRow(row).texts[3].utf8_string()), "rock");
}

TEST_F(UserSession, LanguageChosenInTheMenuRelabelsTheWindowAndBack)
{
    // Advanced > Language > the n-th language, by the keyboard once the menu
    // is open.
    auto chooseLanguage = [this](int position, const wxString& refreshLabel) {
        // The Advanced title button is found by its command id, so the lookup does not depend on
        // its translated label.
        SkMenuButton* advanced = toolBar->GetMenuBar()->FindButton(ToolBar::ID_ADVANCED_TITLE);
        wxMenu* menu = toolBar->GetAdvancedMenu();
        wxButton* refresh = leftPane->GetRefreshButton();
        // Each step here pairs a name, a condition and an action that runs once the condition
        // holds; the last step only waits. The keys go down to the first item, right into its
        // submenu, then down position times, and Return picks that language.
        PointerScript script({
            {"Advanced opens", [] { return true; },
             [&] {
                 simulator.MouseMove(ScreenCentre(advanced));
                 simulator.MouseClick();
             }},
            {"Advanced open", [&] { return IsOnScreen(menu); },
             [&] {
                 simulator.Char(WXK_DOWN);
                 simulator.Char(WXK_RIGHT);
                 for (int i = 0; i < position; ++i)
                     simulator.Char(WXK_DOWN);
                 simulator.Char(WXK_RETURN);
             }},
            {"relabelled", [&] { return refresh->GetLabel() == refreshLabel; }, nullptr},
        });
        // An empty string on success, otherwise the name of the step that never came true, so a
        // failed EXPECT_EQ prints where it stuck.
        return script.Run() ? wxString() : wxString(script.StuckAt());
    };

    auto advancedTitle = [this] {
        return toolBar->GetMenuBar()->FindButton(ToolBar::ID_ADVANCED_TITLE)->GetLabel();
    };
    // The session starts in English.
    ASSERT_EQ(leftPane->GetRefreshButton()->GetLabel(), "Refresh");
    // Deutsch is the third entry, English the fourth.
    EXPECT_EQ(chooseLanguage(2, "Aktualisieren"), wxString());
    EXPECT_EQ(advancedTitle(), "Erweitert");
    EXPECT_EQ(toolBar->GetSearchBox()->GetDescriptiveText(), wxGetTranslation("Search"));
    // The translation must differ from the source text, so the check before it proves a German
    // catalogue is loaded rather than comparing two untranslated strings.
    EXPECT_NE(wxGetTranslation("Search"), "Search");
    // Choosing English must restore the original labels, both the left pane's and the menu bar's.
    EXPECT_EQ(chooseLanguage(3, "Refresh"), wxString());
    EXPECT_EQ(advancedTitle(), "Advanced");
}
