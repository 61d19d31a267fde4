// The tool bar inside the real main window on the demo iPhone: the menus and
// the language items, the search box over the music list, the view toggles
// and the selection summaries in the status bar.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/srchctrl.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "app/base/app_registry.h"
#include "app/base/domain_option.h"
#include "app/base/language.h"
#include "app/base/product_paths.h"
#include "common/image_util.h"
#include "content/selection_summary_text.h"
#include "device/export/export_run.h"
#include "device/export/file_export.h"
#include "support/gui_test.h"
#include "support/main_window_session.h"
#include "support/pointer_script.h"
#include "support/program_run.h"
#include "support/temp_home.h"
#include "window/about_dialog.h"
#include "window/base/sk_menu_bar.h"
#include "window/base/sk_menu_button.h"
#include "window/base/tw_word_button.h"
#include "window/client/client.h"
#include "window/client/content_list_ctrl.h"
#include "window/client/content_list_model.h"
#include "window/client/device_content_view.h"
#include "window/client/left_pane.h"
#include "window/client/picture_icon_view.h"
#include "window/client/right_pane.h"
#include "window/export_command.h"
#include "window/status_bar.h"
#include "window/tool_bar.h"
#include "window/transfer_frame.h"
#include "window/tw_progress_dialog.h"

namespace {

// Returns the title buttons' labels in their order on the menu bar.
std::vector<wxString> TitleLabels(SKMenuBar* bar)
{
    std::vector<wxString> labels;
    for (SkMenuButton* button : bar->GetButtons())
        labels.push_back(button->GetLabel());
    return labels;
}

// Each test opens the real main window on DeviceFolder(). Subclasses override that method to build
// a device of their own. An empty result skips the test.
class ToolBarTest : public testing::Test {
protected:
    // The folder device the window finds.
    virtual std::string DeviceFolder() { return MainWindowSession::DemoDevice("iphone"); }

    void SetUp() override
    {
        const std::string device = DeviceFolder();
        if (device.empty())
            GTEST_SKIP() << "no device for this test";
        // detectionTimeoutMs is read here, so a subclass has to set it in its constructor, as
        // LargeDeviceExportTest does.
        ASSERT_TRUE(session.Open(device, detectionTimeoutMs));
        frame = session.Frame();
        leftPane = session.Left();
        rightPane = session.Right();
        toolBar = session.Tools();
    }

    void TearDown() override { EXPECT_TRUE(session.Close(detectionTimeoutMs)); }

    // Selects category node 0 and expects the device content view. It returns that view's media
    // list, which the tests use as the music list.
    ContentListCtrl* ShowMusic()
    {
        leftPane->GetNavigationTree()->SelectItem(leftPane->GetCategoryNode(0));
        EXPECT_EQ(rightPane->GetShownView(), RightPane::kDeviceContent);
        return rightPane->GetDeviceContentView()->GetMediaList();
    }

    // Sends a command to the tool bar as if it came from its own control, and handles it
    // synchronously. Any modal dialog the handler opens has ended by the time this returns.
    void Command(wxEventType type, int id)
    {
        wxCommandEvent event(type, id);
        event.SetEventObject(toolBar);
        toolBar->ProcessWindowEvent(event);
    }

    wxString Status() const { return frame->GetStatusBarPanel()->GetStatusText(); }

    int detectionTimeoutMs = kGuiWaitTimeoutMs;
    MainWindowSession session;
    TransferFrame* frame = nullptr;
    LeftPane* leftPane = nullptr;
    RightPane* rightPane = nullptr;
    ToolBar* toolBar = nullptr;
};

} // namespace

TEST_F(ToolBarTest, MenusHoldTheirCommandsAndTheUntranslatedLanguages)
{
    EXPECT_EQ(TitleLabels(toolBar->GetMenuBar()), (std::vector<wxString>{"File", "Edit", "Advanced", "Help"}));
    EXPECT_EQ(GetRegisteredEditMenu(), toolBar->GetEditMenu());
    ASSERT_NE(toolBar->GetEditMenu()->FindItem(ToolBar::ID_EXPORT_MENU), nullptr);

    wxMenu* languages = toolBar->GetLanguageMenu();
    // Seven items, in the order of GetLanguageEntries. The loop indexes that table from 0 to 6.
    ASSERT_EQ(languages->GetMenuItemCount(), 7u);
    const LanguageEntry* entries = GetLanguageEntries();
    for (size_t i = 0; i < 7; ++i) {
        wxMenuItem* item = languages->FindItemByPosition(i);
        EXPECT_EQ(item->GetId(), entries[i].code);
        EXPECT_EQ(item->GetItemLabelText(), wxString::FromUTF8(entries[i].label));
        // Drawn as radio items, one of them marked.
        EXPECT_TRUE(gtk_check_menu_item_get_draw_as_radio(GTK_CHECK_MENU_ITEM(item->GetMenuItem())));
        // Only English is marked, since SetUp started the window in English.
        EXPECT_EQ(item->IsChecked(), entries[i].code == kLanguageEnglish) << entries[i].code;
    }

    // Social items appear only with their addresses; without them the menu
    // ends with the separator after "About".
    const DomainOption links(GetProductLinksPath());
    wxMenu* help = toolBar->GetHelpMenu();
    // Each non-empty address adds one. For example, two addresses set means 10 items are expected.
    const size_t social = !links.GetFacebookUrl().empty() + !links.GetTwitterUrl().empty() +
                          !links.GetGooglePlusUrl().empty();
    ASSERT_EQ(help->GetMenuItemCount(), 8u + social);
    // About and its separator sit at positions 6 and 7 whatever the count, so the social items
    // come after them.
    EXPECT_EQ(help->FindItemByPosition(6)->GetId(), wxID_ABOUT);
    EXPECT_TRUE(help->FindItemByPosition(7)->IsSeparator());

    // A detection disables the device commands; its end enables them again.
    toolBar->EnableCommands(false);
    EXPECT_FALSE(toolBar->GetFileMenu()->IsEnabled(wxID_EXIT));
    EXPECT_FALSE(languages->IsEnabled(kLanguageGerman));
    EXPECT_FALSE(help->IsEnabled(ToolBar::ID_CHECK_UPDATE));
    EXPECT_TRUE(help->IsEnabled(ToolBar::ID_SUPPORT));
    toolBar->EnableCommands(true);
    EXPECT_TRUE(languages->IsEnabled(kLanguageGerman));
    EXPECT_TRUE(toolBar->GetExportButton()->IsEnabled());
}

TEST_F(ToolBarTest, LanguageItemSwitchesToGermanAndBack)
{
    ContentListCtrl* music = ShowMusic();
    const size_t songs = music->Model().ShownCount();
    ASSERT_GT(songs, 1u);

    // The menu id of a language item is its language code.
    Command(wxEVT_MENU, kLanguageGerman);
    // The relabelling does not happen inside the handler, so WaitFor polls the Refresh button's
    // label until it changes.
    ASSERT_TRUE(WaitFor([this] { return leftPane->GetRefreshButton()->GetLabel() == "Aktualisieren"; }));
    // The language file is rewritten on each switch, and its content is compared as raw text.
    EXPECT_EQ(ReadTextFile(GetLanguageFilePath().utf8_string()), "89");
    EXPECT_EQ(toolBar->GetLanguageCode(), kLanguageGerman);
    EXPECT_EQ(TitleLabels(toolBar->GetMenuBar()),
              (std::vector<wxString>{"Datei", "Bearbeiten", "Erweitert", "Hilfe"}));
    EXPECT_TRUE(toolBar->GetLanguageMenu()->IsChecked(kLanguageGerman));
    EXPECT_FALSE(toolBar->GetLanguageMenu()->IsChecked(kLanguageEnglish));
    // The Chinese item keeps its own script under German, so the language names are never
    // translated.
    EXPECT_EQ(toolBar->GetLanguageMenu()->GetLabelText(kLanguageChineseSimplified),
              wxString::FromUTF8("中文简体"));
    EXPECT_EQ(toolBar->GetExportButton()->GetLabel(), "Exportieren");
    EXPECT_EQ(toolBar->GetSearchBox()->GetDescriptiveText(), "Suchen");
    // The word is a hint: the music list is not filtered by it.
    EXPECT_EQ(toolBar->GetSearchBox()->GetValue(), "");
    EXPECT_EQ(music->Model().ShownCount(), songs);
    SaveScreenshot(frame, "tool-bar-de", true);

    Command(wxEVT_MENU, kLanguageEnglish);
    ASSERT_TRUE(WaitFor([this] { return leftPane->GetRefreshButton()->GetLabel() == "Refresh"; }));
    EXPECT_EQ(ReadTextFile(GetLanguageFilePath().utf8_string()), "58");
    EXPECT_EQ(TitleLabels(toolBar->GetMenuBar()), (std::vector<wxString>{"File", "Edit", "Advanced", "Help"}));
    EXPECT_TRUE(toolBar->GetLanguageMenu()->IsChecked(kLanguageEnglish));
    EXPECT_FALSE(toolBar->GetLanguageMenu()->IsChecked(kLanguageGerman));

    // Choosing the language already marked still relabels (and keeps the mark).
    Command(wxEVT_MENU, kLanguageEnglish);
    ASSERT_TRUE(WaitFor([this] { return toolBar->GetLanguageMenu()->IsChecked(kLanguageEnglish); }));
}

// Advanced > Language > English while English is marked, chosen in the real
// menu with the keyboard: the toolkit's own activation of the item, which
// drops a radio item that is already on.
TEST_F(ToolBarTest, ChoosingTheMarkedLanguageInTheMenuRewritesTheFileAndRelabels)
{
    // A language file and a label that say otherwise show whether the file
    // is written and the texts are built again.
    WriteLanguage(kLanguageGerman);
    // The stale label only changes back if the texts are really rebuilt.
    leftPane->GetRefreshButton()->SetLabel("stale");
    ASSERT_TRUE(toolBar->GetLanguageMenu()->IsChecked(kLanguageEnglish));

    // Real input events, so GTK activates the item itself rather than the test calling the
    // handler.
    wxUIActionSimulator simulator;
    SkMenuButton* advanced = toolBar->GetMenuBar()->FindButton(ToolBar::ID_ADVANCED_TITLE);
    wxMenu* menu = toolBar->GetAdvancedMenu();
    // The steps run in order. Each step's action runs only once its condition holds. The last step
    // has no action and only waits for the relabel. StuckAt names the step whose condition never
    // held.
    PointerScript script({
        {"Advanced opens", [] { return true; },
         [&] {
             simulator.MouseMove(ScreenCentre(advanced));
             simulator.MouseClick();
         }},
        {"Advanced open", [&] { return IsOnScreen(menu); },
         [&] {
             // Language, its submenu, then English, the fourth entry.
             simulator.Char(WXK_DOWN);
             simulator.Char(WXK_RIGHT);
             // Three more downs from the submenu's first entry reach the fourth entry.
             for (int i = 0; i < 3; ++i)
                 simulator.Char(WXK_DOWN);
             simulator.Char(WXK_RETURN);
         }},
        {"relabelled", [&] { return leftPane->GetRefreshButton()->GetLabel() == "Refresh"; }, nullptr},
    });
    ASSERT_TRUE(script.Run()) << "stuck at " << script.StuckAt();
    // The file is rewritten even though English was already marked.
    EXPECT_EQ(ReadTextFile(GetLanguageFilePath().utf8_string()), "58");

    // English is still marked, and only English.
    const LanguageEntry* entries = GetLanguageEntries();
    for (int i = 0; i < GetLanguageEntryCount(); ++i)
        EXPECT_EQ(toolBar->GetLanguageMenu()->IsChecked(entries[i].code), entries[i].code == kLanguageEnglish)
            << entries[i].code;
    EXPECT_EQ(toolBar->GetLanguageCode(), kLanguageEnglish);
}

TEST_F(ToolBarTest, SearchBoxFiltersTheMusicListInAnyCase)
{
    ContentListCtrl* music = ShowMusic();
    const size_t songs = music->Model().ShownCount();
    wxSearchCtrl* box = toolBar->GetSearchBox();

    box->SetValue("fErRy"); // typing raises a text event like this
    // "fErRy" matches "Last Ferry", so the match ignores case.
    ASSERT_EQ(music->Model().ShownCount(), 1u);
    EXPECT_EQ(music->Model().ShownRow(0).texts[0], "Last Ferry");

    box->SetValue("no such song anywhere");
    EXPECT_EQ(music->Model().ShownCount(), 0u);

    // The cancel button clears the box and brings every row back.
    wxCommandEvent cancel(wxEVT_SEARCHCTRL_CANCEL_BTN, ToolBar::ID_SEARCH_BOX);
    cancel.SetEventObject(box);
    // The cancel button's event is handled by the box and clears it, and with it the filter.
    box->ProcessWindowEvent(cancel);
    EXPECT_EQ(box->GetValue(), "");
    EXPECT_EQ(music->Model().ShownCount(), songs);

    // Nothing to search while the device summary is shown.
    leftPane->GetNavigationTree()->SelectItem(leftPane->GetNavigationTree()->GetRootItem());
    // With the root selected the device summary is shown, and the music list count stays as it
    // was.
    box->SetValue("ferry");
    EXPECT_EQ(music->Model().ShownCount(), songs);
}

// What the box shows is what the list is filtered by, across a language
// switch: the query stays, only the hint inside an empty box changes language.
TEST_F(ToolBarTest, SearchQueryAndItsRowsSurviveALanguageSwitch)
{
    ContentListCtrl* music = ShowMusic();
    const size_t songs = music->Model().ShownCount();
    wxSearchCtrl* box = toolBar->GetSearchBox();
    box->SetValue("fErRy");
    ASSERT_EQ(music->Model().ShownCount(), 1u);

    Command(wxEVT_MENU, kLanguageGerman);
    ASSERT_TRUE(WaitFor([this] { return leftPane->GetRefreshButton()->GetLabel() == "Aktualisieren"; }));
    // The query text survives the relabel, and so do its filtered rows.
    EXPECT_EQ(box->GetValue(), "fErRy");
    ASSERT_EQ(music->Model().ShownCount(), 1u);
    EXPECT_EQ(music->Model().ShownRow(0).texts[0], "Last Ferry");
    EXPECT_EQ(box->GetDescriptiveText(), "Suchen");

    // Emptied, the box shows the hint and the list every song.
    wxCommandEvent cancel(wxEVT_SEARCHCTRL_CANCEL_BTN, ToolBar::ID_SEARCH_BOX);
    cancel.SetEventObject(box);
    box->ProcessWindowEvent(cancel);
    EXPECT_EQ(music->Model().ShownCount(), songs);
    Command(wxEVT_MENU, kLanguageEnglish);
    ASSERT_TRUE(WaitFor([this] { return leftPane->GetRefreshButton()->GetLabel() == "Refresh"; }));
    EXPECT_EQ(box->GetValue(), "");
    EXPECT_EQ(music->Model().ShownCount(), songs);
}

TEST_F(ToolBarTest, TogglesSplitAndUnsplitTheMediaPanelOnce)
{
    ShowMusic();
    // The splitter is looked up through the registry slot it was stored under.
    auto* splitter = FindRegistered<wxSplitterWindow>(kMediaSplitterSlot);
    ASSERT_NE(splitter, nullptr);
    ASSERT_TRUE(splitter->IsSplit());

    Command(wxEVT_BUTTON, ToolBar::ID_LIST_VIEW);
    EXPECT_FALSE(splitter->IsSplit());
    // A second list-view press leaves the panel unsplit: the button sets a state rather than
    // flipping it.
    Command(wxEVT_BUTTON, ToolBar::ID_LIST_VIEW);
    EXPECT_FALSE(splitter->IsSplit());

    Command(wxEVT_BUTTON, ToolBar::ID_FILTER_VIEW);
    ASSERT_TRUE(splitter->IsSplit());
    const int sash = splitter->GetSashPosition();
    // A second filter-view press neither unsplits the panel nor moves the sash.
    Command(wxEVT_BUTTON, ToolBar::ID_FILTER_VIEW);
    EXPECT_TRUE(splitter->IsSplit());
    EXPECT_EQ(splitter->GetSashPosition(), sash);
}

TEST_F(ToolBarTest, TickedSongsAreSummarisedInTheStatusBar)
{
    ContentListCtrl* music = ShowMusic();
    auto tick = [music](unsigned row, bool on) {
        // Ticking is done by setting column 0 of the given shown row.
        music->GetModel()->ChangeValue(wxVariant(on), music->Model().GetItem(row), 0);
    };
    tick(0, true);
    EXPECT_TRUE(Status().StartsWith("Select 1 item")) << Status();
    // Exactly one tick gives the singular wording.
    EXPECT_FALSE(Status().StartsWith("Select 1 items"));
    tick(1, true);
    EXPECT_TRUE(Status().StartsWith("Select 2 items")) << Status();
    tick(0, false);
    tick(1, false);
    // With no ticks left, the status text is empty.
    EXPECT_EQ(Status(), "");
}

TEST_F(ToolBarTest, SelectedPicturesAreSummarisedInTheStatusBar)
{
    leftPane->GetNavigationTree()->SelectItem(leftPane->GetCategoryNode(9));
    PictureIconView* icons = rightPane->GetDeviceContentView()->GetCameraRollIconView();
    ASSERT_EQ(rightPane->GetDeviceContentView()->ShownIconView(), icons);
    ASSERT_TRUE(WaitForShown(icons));
    // Sends a synthetic mouse event straight to the grid's handler. With control set, the click
    // adds to the selection instead of replacing it.
    auto press = [icons](wxEventType type, const wxPoint& point, bool control) {
        wxMouseEvent event(type);
        event.SetEventObject(icons);
        event.SetPosition(point);
        event.SetControlDown(control);
        icons->ProcessWindowEvent(event);
    };
    // EnsureVisible runs first so that GetItemRect returns a rectangle on screen.
    auto centre = [icons](long item) {
        icons->EnsureVisible(item);
        wxRect rect;
        EXPECT_TRUE(icons->GetItemRect(item, rect));
        return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
    };
    // The record sizes feed the expected totals. For example, pictures 0 and 3 sum to first +
    // fourth bytes.
    const std::uint64_t first = icons->Record(0)->size;
    const std::uint64_t fourth = icons->Record(3)->size;

    press(wxEVT_LEFT_DOWN, centre(0), false);
    EXPECT_EQ(Status(), FormatSelectionSummary({1, first}, true));
    press(wxEVT_LEFT_DOWN, centre(3), true);
    EXPECT_TRUE(Status().StartsWith("Select 2 items, total ")) << Status();
    EXPECT_EQ(Status(), FormatSelectionSummary({2, first + fourth}, true));

    wxKeyEvent all(wxEVT_KEY_DOWN);
    all.SetEventObject(icons);
    all.m_keyCode = 'A';
    all.SetControlDown(true);
    // Ctrl+A selects the whole grid, which is 64 pictures.
    icons->ProcessWindowEvent(all);
    EXPECT_TRUE(Status().StartsWith("Select 64 items, total ")) << Status();

    // Another list's ticks take the status bar; back on the camera roll, it
    // shows the grid's selection again.
    ContentListCtrl* music = ShowMusic();
    // Ticking a song hands the status bar to the music list.
    music->GetModel()->ChangeValue(wxVariant(true), music->Model().GetItem(0), 0);
    EXPECT_TRUE(Status().StartsWith("Select 1 item")) << Status();
    leftPane->GetNavigationTree()->SelectItem(leftPane->GetCategoryNode(9));
    // Returning to the camera roll shows its selection again, which was kept while another list
    // was shown.
    EXPECT_TRUE(Status().StartsWith("Select 64 items, total ")) << Status();

    // A click beside the pictures selects none.
    wxRect rect;
    icons->EnsureVisible(0);
    ASSERT_TRUE(icons->GetItemRect(0, rect));
    // A point 3 pixels right of item 0's right edge is beside the pictures, not on them.
    press(wxEVT_LEFT_DOWN, wxPoint(rect.GetRight() + 3, rect.y + rect.height / 2), false);
    EXPECT_EQ(icons->GetSelectedItemCount(), 0);
    EXPECT_EQ(Status(), "");
}

namespace {

// Names directly inside folder, as a sorted set.
std::set<std::string> FilesIn(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().u8string());
    return names;
}

} // namespace

TEST_F(ToolBarTest, ExportOfTwoTickedSongsWritesExactlyThoseFiles)
{
    const std::filesystem::path folder = std::filesystem::path(std::getenv("HOME")) / "export-two-songs";
    std::filesystem::create_directories(folder);
    // Counts how many times the export folder question is asked.
    int questions = 0;
    ScopedExportFolderChooser chooser([&](wxWindow*) {
        ++questions;
        return wxString::FromUTF8(folder.u8string());
    });

    ContentListCtrl* music = ShowMusic();
    ASSERT_GT(music->Model().ShownCount(), 3u);
    const unsigned picked[] = {1, 3};
    std::set<std::string> expected;
    std::set<std::string> second;
    for (unsigned row : picked) {
        music->GetModel()->ChangeValue(wxVariant(true), music->Model().GetItem(row), 0);
        const ContentRow& shown = music->Model().ShownRow(row);
        // The expected name is the export stem plus the extension. For example, stem "Song" and
        // ".mp3" give "Song.mp3", and the second export's name is "Song(1).mp3".
        const wxString stem = ExportFileStem(shown.texts[0], shown.path);
        const wxString extension = ExportExtension(shown.path);
        expected.insert((stem + extension).utf8_string());
        second.insert((stem + "(1)" + extension).utf8_string());
    }

    Command(wxEVT_BUTTON, ToolBar::ID_EXPORT_BUTTON);
    // One export asks for the folder once.
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(FilesIn(folder), expected);
    for (const std::string& name : expected)
        EXPECT_GT(std::filesystem::file_size(folder / std::filesystem::u8path(name)), 0u) << name;

    // A second export never overwrites: the names take the first free number.
    Command(wxEVT_MENU, ToolBar::ID_EXPORT_MENU);
    std::set<std::string> both = expected;
    both.insert(second.begin(), second.end());
    EXPECT_EQ(FilesIn(folder), both);

    // A cancelled folder question exports nothing.
    ScopedExportFolderChooser cancel([&](wxWindow*) { return wxString(); });
    Command(wxEVT_BUTTON, ToolBar::ID_EXPORT_BUTTON);
    // Still the four files: two from the first export and two numbered ones.
    EXPECT_EQ(FilesIn(folder).size(), 4u);
    SaveScreenshot(frame, "tool-bar-en", true);
    std::filesystem::remove_all(folder);
}

TEST_F(ToolBarTest, NothingTickedExportsTheWholeList)
{
    const std::filesystem::path folder = std::filesystem::path(std::getenv("HOME")) / "export-all-songs";
    std::filesystem::create_directories(folder);
    ScopedExportFolderChooser chooser([&](wxWindow*) { return wxString::FromUTF8(folder.u8string()); });
    ContentListCtrl* music = ShowMusic();
    // The search filters first. ExportRowsOf then returns every shown row when nothing is ticked,
    // so filtered-out songs are not exported.
    toolBar->GetSearchBox()->SetValue("northern");
    const size_t shown = music->Model().ShownCount();
    ASSERT_GT(shown, 1u);
    EXPECT_EQ(ExportRowsOf(*music).size(), shown);

    Command(wxEVT_BUTTON, ToolBar::ID_EXPORT_BUTTON);
    EXPECT_EQ(FilesIn(folder).size(), shown);
    std::filesystem::remove_all(folder);
}

TEST_F(ToolBarTest, ContactsWithTheSecondRowTickedExportThatContactToAPage)
{
    const std::filesystem::path folder = std::filesystem::path(std::getenv("HOME")) / "export-contacts";
    std::filesystem::create_directories(folder);
    ScopedExportFolderChooser chooser([&](wxWindow*) { return wxString::FromUTF8(folder.u8string()); });
    leftPane->GetNavigationTree()->SelectItem(leftPane->GetCategoryNode(11));
    ContentListCtrl* contacts = rightPane->GetDeviceContentView()->GetContactList();
    ASSERT_EQ(rightPane->GetDeviceContentView()->ShownSubView(), DeviceContentView::kContacts);
    ASSERT_GT(contacts->Model().ShownCount(), 2u);
    contacts->GetModel()->ChangeValue(wxVariant(true), contacts->Model().GetItem(1), 0);
    // ExportRowsOf gives the positions of the ticked shown rows, here just row 1.
    EXPECT_EQ(ExportRowsOf(*contacts), std::vector<unsigned>{1});

    Command(wxEVT_BUTTON, ToolBar::ID_EXPORT_BUTTON);
    // Contacts go to a single page rather than to one file per contact.
    EXPECT_EQ(FilesIn(folder), std::set<std::string>{"Contacts.html"});
    const std::string page = ReadTextFile((folder / "Contacts.html").string());
    EXPECT_NE(page.find(contacts->Model().ShownRow(1).texts[0].utf8_string()), std::string::npos);
    // An unticked contact's name is absent from the page.
    EXPECT_EQ(page.find(contacts->Model().ShownRow(2).texts[0].utf8_string()), std::string::npos);
    std::filesystem::remove_all(folder);
}

TEST_F(ToolBarTest, CommandLineWritesWhatTheWindowsExportWrites)
{
    namespace fs = std::filesystem;
    // The window writes to byWindow and the command line to byCommand, and the two results are
    // compared.
    const fs::path byWindow = fs::path(std::getenv("HOME")) / "export-by-window";
    const fs::path byCommand = fs::path(std::getenv("HOME")) / "export-by-command";
    fs::create_directories(byWindow);
    ScopedExportFolderChooser chooser([&](wxWindow*) { return wxString::FromUTF8(byWindow.u8string()); });

    // The whole music list, every picture of the camera roll and every
    // contact, each exported from the window with nothing ticked.
    ShowMusic();
    Command(wxEVT_BUTTON, ToolBar::ID_EXPORT_BUTTON);
    leftPane->GetNavigationTree()->SelectItem(leftPane->GetCategoryNode(9));
    PictureIconView* icons = rightPane->GetDeviceContentView()->GetCameraRollIconView();
    ASSERT_EQ(rightPane->GetDeviceContentView()->ShownIconView(), icons);
    // Deselects every picture, so the whole camera roll is exported.
    for (long item = 0; item < icons->GetItemCount(); ++item)
        icons->Select(item, false);
    Command(wxEVT_BUTTON, ToolBar::ID_EXPORT_BUTTON);
    leftPane->GetNavigationTree()->SelectItem(leftPane->GetCategoryNode(11));
    Command(wxEVT_BUTTON, ToolBar::ID_EXPORT_BUTTON);

    // Runs the staged program against the demo device folder, with English set through LANGUAGE.
    const ProgramResult command = RunProgram(
        {HANDOVER_STAGE_DIR "/bin/" HANDOVER_PROGRAM_NAME, "export", "Anna's iPhone", "music", "camera-roll",
         "contacts", "--to", byCommand.string()},
        {{"DISPLAY", ""}, {"HANDOVER_DEVICES", MainWindowSession::DemoDevice("iphone")}, {"LANGUAGE", "en"}});
    ASSERT_EQ(command.status, 0) << command.err;

    const std::set<std::string> names = FilesIn(byWindow);
    // More than 20 files, so the comparison covers all three categories.
    EXPECT_GT(names.size(), 20u);
    EXPECT_EQ(FilesIn(byCommand), names);
    // Same names and same bytes for every file.
    for (const std::string& name : names)
        EXPECT_EQ(ReadTextFile((byCommand / fs::u8path(name)).string()),
                  ReadTextFile((byWindow / fs::u8path(name)).string()))
            << name;
    fs::remove_all(byWindow);
    fs::remove_all(byCommand);
}

TEST_F(ToolBarTest, IconViewExportsTheSelectedPictures)
{
    const std::filesystem::path folder = std::filesystem::path(std::getenv("HOME")) / "export-pictures";
    std::filesystem::create_directories(folder);
    ScopedExportFolderChooser chooser([&](wxWindow*) { return wxString::FromUTF8(folder.u8string()); });
    leftPane->GetNavigationTree()->SelectItem(leftPane->GetCategoryNode(10));
    DeviceContentView* view = rightPane->GetDeviceContentView();
    ASSERT_EQ(view->ShownSubView(), DeviceContentView::kPhotoIcons);
    PictureIconView* icons = view->GetPhotoIconView();
    ASSERT_GT(icons->GetItemCount(), 3);
    icons->Select(0, false);
    icons->Select(2);
    icons->Select(3);

    Command(wxEVT_BUTTON, ToolBar::ID_EXPORT_BUTTON);
    EXPECT_EQ(FilesIn(folder).size(), 2u);
    std::filesystem::remove_all(folder);
}

TEST_F(ToolBarTest, DeviceSummaryExportsAllMusic)
{
    const std::filesystem::path folder = std::filesystem::path(std::getenv("HOME")) / "export-device-music";
    std::filesystem::create_directories(folder);
    ScopedExportFolderChooser chooser([&](wxWindow*) { return wxString::FromUTF8(folder.u8string()); });
    const size_t songs = ShowMusic()->Model().ShownCount();
    leftPane->GetNavigationTree()->SelectItem(leftPane->GetNavigationTree()->GetRootItem());
    ASSERT_EQ(rightPane->GetShownView(), RightPane::kDeviceInfo);

    Command(wxEVT_BUTTON, ToolBar::ID_EXPORT_BUTTON);
    EXPECT_EQ(FilesIn(folder).size(), songs);
    std::filesystem::remove_all(folder);
}

namespace {

// A folder device whose music list starts with a long recording, a sparse
// 1 GiB file (no disk space on the device's side), before two short songs:
// copying it takes long enough to be stopped in the middle.
class ExportStopTest : public ToolBarTest {
protected:
    // 1 << 30 is 1,073,741,824 bytes.
    static constexpr std::uintmax_t kLongBytes = std::uintmax_t(1) << 30;

    // Builds the device under HOME before SetUp opens the session. Removing it first keeps
    // leftovers from an earlier run out of the lists.
    std::string DeviceFolder() override
    {
        device_ = std::filesystem::path(std::getenv("HOME")) / "stop-device";
        std::filesystem::remove_all(device_);
        const struct {
            const char* title;
            const char* path;
            std::uintmax_t bytes;
        } songs[] = {
            {"Aria (long take)", "/iTunes_Control/Music/F00/aria.m4a", kLongBytes},
            {"Ballad", "/iTunes_Control/Music/F00/ballad.mp3", 300 * 1024},
            {"Coda", "/iTunes_Control/Music/F01/coda.mp3", 200 * 1024},
        };
        std::string items;
        for (const auto& song : songs) {
            const std::filesystem::path file = device_ / ("files" + std::string(song.path));
            std::filesystem::create_directories(file.parent_path());
            // A few bytes are written, and resize_file then extends the file to its full size.
            std::ofstream(file, std::ios::binary) << "ID3";
            std::filesystem::resize_file(file, song.bytes);
            // One plist dict per song. Its size entry equals the file's bytes.
            items += std::string("<dict><key>title</key><string>") + song.title +
                     "</string><key>genre</key><string>Classical</string>"
                     "<key>artist</key><string>Quartet</string><key>album</key><string>Stops</string>"
                     "<key>path</key><string>" +
                     song.path +
                     "</string><key>time</key><integer>60000</integer>"
                     "<key>size</key><integer>" +
                     std::to_string(song.bytes) + "</integer></dict>";
        }
        const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
        std::filesystem::create_directories(device_ / "lists");
        std::ofstream(device_ / "device.plist")
            << header << "<dict><key>DeviceName</key><string>Stop iPhone</string>"
            << "<key>Type</key><string>iPhone</string><key>Version</key><string>9.1</string></dict></plist>";
        // The number entry, 3, matches the three items.
        std::ofstream(device_ / "lists" / "music.plist")
            << header << "<dict><key>number</key><integer>3</integer><key>item</key><array>" << items
            << "</array></dict></plist>";
        return device_.string();
    }

    void TearDown() override
    {
        // The base TearDown closes the session first, and only then is the device folder removed.
        ToolBarTest::TearDown();
        std::filesystem::remove_all(device_);
    }

    std::filesystem::path device_;
};

// A folder device whose camera roll holds two pictures of the same name in
// two folders, the one listed first taken last: the grid shows it second.
class SameNamedPicturesTest : public ToolBarTest {
protected:
    std::string DeviceFolder() override
    {
        device_ = std::filesystem::path(std::getenv("HOME")) / "same-names-device";
        std::filesystem::remove_all(device_);
        const struct {
            const char* path;
            const char* time;
            const char* bytes;
        } pictures[] = {
            {"/DCIM/100APPLE/IMG_0001.JPG", "2024-05-01 10:00:00", "listed first"},
            {"/DCIM/101APPLE/IMG_0001.JPG", "2024-01-01 10:00:00", "listed second"},
        };
        std::string items;
        for (const auto& picture : pictures) {
            const std::filesystem::path file = device_ / ("files" + std::string(picture.path));
            std::filesystem::create_directories(file.parent_path());
            // Each file's content is its own label, so reading an exported file tells which
            // picture it was. The listed size is that label's length.
            std::ofstream(file, std::ios::binary) << picture.bytes;
            items += std::string("<dict><key>path</key><string>") + picture.path +
                     "</string><key>time</key><string>" + picture.time + "</string><key>size</key><integer>" +
                     std::to_string(std::strlen(picture.bytes)) + "</integer></dict>";
        }
        const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
        std::filesystem::create_directories(device_ / "lists");
        std::ofstream(device_ / "device.plist")
            << header << "<dict><key>DeviceName</key><string>Twin iPhone</string>"
            << "<key>Type</key><string>iPhone</string><key>Version</key><string>9.1</string></dict></plist>";
        std::ofstream(device_ / "lists" / "camera_roll.plist")
            << header << "<dict><key>number</key><integer>2</integer><key>item</key><array>" << items
            << "</array></dict></plist>";
        return device_.string();
    }

    void TearDown() override
    {
        ToolBarTest::TearDown();
        std::filesystem::remove_all(device_);
    }

    std::filesystem::path device_;
};

// Returns the first modal progress dialog among the top-level windows, or null.
TwProgressDialog* ShownProgressDialog()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<TwProgressDialog*>(window); dialog != nullptr && dialog->IsModal())
            return dialog;
    return nullptr;
}

} // namespace

TEST_F(SameNamedPicturesTest, GridExportsInTheDevicesOrderAsTheCommandLineDoes)
{
    namespace fs = std::filesystem;
    const fs::path byWindow = fs::path(std::getenv("HOME")) / "twins-by-window";
    const fs::path byCommand = fs::path(std::getenv("HOME")) / "twins-by-command";
    fs::create_directories(byWindow);
    ScopedExportFolderChooser chooser([&](wxWindow*) { return wxString::FromUTF8(byWindow.u8string()); });
    leftPane->GetNavigationTree()->SelectItem(leftPane->GetCategoryNode(9));
    PictureIconView* icons = rightPane->GetDeviceContentView()->GetCameraRollIconView();
    ASSERT_EQ(rightPane->GetDeviceContentView()->ShownIconView(), icons);
    ASSERT_EQ(icons->GetItemCount(), 2);
    // The later-listed picture, with the earlier time, comes first in the grid.
    ASSERT_EQ(icons->Record(0)->path, "/DCIM/101APPLE/IMG_0001.JPG");
    icons->SelectAll();
    Command(wxEVT_BUTTON, ToolBar::ID_EXPORT_BUTTON);

    const ProgramResult command = RunProgram(
        {HANDOVER_STAGE_DIR "/bin/" HANDOVER_PROGRAM_NAME, "export", "Twin iPhone", "camera-roll", "--to",
         byCommand.string()},
        {{"DISPLAY", ""}, {"HANDOVER_DEVICES", device_.string()}, {"LANGUAGE", "en"}});
    ASSERT_EQ(command.status, 0) << command.err;
    const std::set<std::string> names = FilesIn(byWindow);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(FilesIn(byCommand), names);
    for (const std::string& name : names)
        EXPECT_EQ(ReadTextFile((byWindow / fs::u8path(name)).string()),
                  ReadTextFile((byCommand / fs::u8path(name)).string()))
            << name;
    // The unnumbered name holds the first-listed picture, which is the device's order, even though
    // the grid shows it second.
    EXPECT_EQ(ReadTextFile((byWindow / "IMG_0001.JPG").string()), "listed first");
    fs::remove_all(byWindow);
    fs::remove_all(byCommand);
}

TEST_F(ExportStopTest, ClosingTheProgressDialogMidCopyStopsWithoutAPartialFile)
{
    const std::filesystem::path folder = std::filesystem::path(std::getenv("HOME")) / "export-stopped";
    std::filesystem::create_directories(folder);
    ScopedExportFolderChooser chooser([&](wxWindow*) { return wxString::FromUTF8(folder.u8string()); });
    ContentListCtrl* music = ShowMusic();
    ASSERT_EQ(music->Model().ShownCount(), 3u);
    ASSERT_EQ(music->Model().ShownRow(0).texts[0], "Aria (long take)");

    // The user's close box while the long recording is being copied: the
    // close asks for the stop and waits for the worker, and the dialog stays
    // until the worker's completion event ends it.
    int percentAtClose = -1;
    wxString textAtClose;
    bool shownAfterClose = false;
    wxTimer watcher;
    // The timer fires every 5 ms, inside the progress dialog's modal loop.
    watcher.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        TwProgressDialog* dialog = ShownProgressDialog();
        // percentAtClose starts at -1. Any value of 0 or more means the close has already
        // happened.
        if (dialog == nullptr || percentAtClose >= 0)
            return;
        const int percent = dialog->Progress().GetPercent();
        // Waits until the copy is strictly between 0 and 100 percent, that is, in the middle of
        // it.
        if (percent <= 0 || percent >= 100)
            return;
        percentAtClose = percent;
        textAtClose = dialog->Progress().GetText();
        dialog->Close();
        // Read right after Close returns, while the worker is still finishing.
        shownAfterClose = dialog->IsShown() && dialog->IsModal();
        watcher.Stop();
    });
    watcher.Start(5);
    // Returns only after the export has ended.
    Command(wxEVT_BUTTON, ToolBar::ID_EXPORT_BUTTON);
    watcher.Stop();

    EXPECT_GT(percentAtClose, 0);
    EXPECT_LT(percentAtClose, 100);
    // The text names the first of the three items.
    EXPECT_EQ(textAtClose, "Exporting 1 of 3 items: Aria (long take)");
    EXPECT_TRUE(shownAfterClose);
    EXPECT_EQ(ShownProgressDialog(), nullptr);
    EXPECT_FALSE(IsExportRunning());
    // The abandoned copy left nothing behind, and the songs after it were not copied.
    EXPECT_EQ(FilesIn(folder), std::set<std::string>());
    std::filesystem::remove_all(folder);
}

TEST_F(ToolBarTest, AboutShowsTheAboutDialogUntilItsCloseButton)
{
    wxString shownTitle;
    wxSize shownSize;
    // Runs inside the dialog's modal loop (again until the dialog is there).
    std::function<void()> closeAbout = [&] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* about = dynamic_cast<AboutDialog*>(window); about != nullptr && about->IsModal()) {
                shownTitle = about->GetTitle();
                shownSize = about->GetSize();
                SaveScreenshot(frame, "about-over-main-window", true);
                // The dialog's own title close control.
                wxWindow* close = about->FindWindow(AboutDialogBase::ID_TITLE_CLOSE);
                // Enter, then down, then up, the sequence the control sees from a real click.
                SendMouse(close, wxEVT_ENTER_WINDOW);
                SendMouse(close, wxEVT_LEFT_DOWN);
                SendMouse(close, wxEVT_LEFT_UP);
                return;
            }
        // The dialog is not up yet, so this tries again on a later pass of the event loop.
        toolBar->CallAfter(closeAbout);
    };
    // Queued before the command, so it runs inside the About dialog's modal loop.
    toolBar->CallAfter(closeAbout);
    Command(wxEVT_MENU, wxID_ABOUT);
    EXPECT_EQ(shownTitle, "About");
    // The dialog has the size of its background bitmap.
    EXPECT_EQ(shownSize, GetThemeBitmap(kAboutBackgroundName).GetSize());
    // The close left no About dialog behind.
    for (wxWindow* window : wxTopLevelWindows)
        EXPECT_EQ(dynamic_cast<AboutDialog*>(window), nullptr);
}

namespace {

// The large synthetic device (make -C build demo-device-large), when
// HANDOVER_LARGE_DEVICE names it; skipped otherwise.
class LargeDeviceExportTest : public ToolBarTest {
protected:
    // Set in the constructor so SetUp already uses the longer timeout for the large device.
    LargeDeviceExportTest() { detectionTimeoutMs = 300000; }

    std::string DeviceFolder() override
    {
        // An unset variable gives an empty folder, and SetUp then skips the test.
        const char* folder = std::getenv("HANDOVER_LARGE_DEVICE");
        return folder != nullptr ? folder : "";
    }
};

} // namespace

TEST_F(LargeDeviceExportTest, ProgressDialogShowsTheRunningExportOfAllSongsUntilItIsStopped)
{
    const std::filesystem::path folder = std::filesystem::path(std::getenv("HOME")) / "export-large";
    std::filesystem::create_directories(folder);
    ScopedExportFolderChooser chooser([&](wxWindow*) { return wxString::FromUTF8(folder.u8string()); });
    const size_t songs = ShowMusic()->Model().ShownCount();
    ASSERT_GT(songs, 1000u);

    // Once the dialog shows a few percent of the export, leave a picture and close it.
    wxString shownText;
    wxTimer watcher;
    watcher.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        TwProgressDialog* dialog = ShownProgressDialog();
        // Waits for a non-zero percent and an "Exporting " text before acting.
        if (dialog == nullptr || !shownText.empty() || dialog->GetShownPercent() == 0 ||
            !dialog->GetShownText().StartsWith("Exporting "))
            return;
        watcher.Stop();
        shownText = dialog->GetShownText();
        SaveScreenshot(frame, "progress-dialog-large-device", true);
        dialog->Close();
    });
    watcher.Start(50);
    Command(wxEVT_BUTTON, ToolBar::ID_EXPORT_BUTTON);
    watcher.Stop();

    EXPECT_TRUE(shownText.StartsWith("Exporting ")) << shownText;
    // The text counts every song of the list.
    EXPECT_NE(shownText.Find(wxString::Format(" of %zu items: ", songs)), wxNOT_FOUND) << shownText;
    EXPECT_FALSE(IsExportRunning());
    // Stopped early, so fewer files than songs.
    EXPECT_LT(FilesIn(folder).size(), songs);
    std::filesystem::remove_all(folder);
}
