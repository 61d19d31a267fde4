// The main window on the demo devices: start-up and the first detection, the
// selector and the navigation tree, a failing device, picking another device,
// switching views, the live language switch, resizing and closing.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "app/base/app_registry.h"
#include "app/base/language.h"
#include "app/base/product_paths.h"
#include "device/device_table.h"
#include "device/thread_events.h"
#include "device/worker_threads.h"
#include "support/gui_test.h"
#include "support/main_window_session.h"
#include "support/temp_home.h"
#include "window/base/message_box.h"
#include "window/base/sk_title_bar.h"
#include "window/client/client.h"
#include "window/client/content_list_ctrl.h"
#include "window/client/device_content_view.h"
#include "window/client/device_info_view.h"
#include "window/client/left_pane.h"
#include "window/client/navigation_tree_ctrl_data.h"
#include "window/client/no_device_view.h"
#include "window/client/picture_icon_view.h"
#include "window/client/right_pane.h"
#include "window/client/selection_combo_box_data.h"
#include "window/client/tw_kind_message_window.h"
#include "window/status_bar.h"
#include "window/tool_bar.h"
#include "window/transfer_frame.h"

// Sizes in failure messages as a person reads them.
inline void PrintTo(const wxSize& size, std::ostream* out)
{
    *out << size.x << " x " << size.y;
}

namespace {

// Each device name is appended straight onto this prefix, so the trailing slash is needed:
// Build({"iphone"}) loads the folder HANDOVER_STAGE_DIR "/demo-devices/iphone".
const std::string kDemo = HANDOVER_STAGE_DIR "/demo-devices/";
// The exact stdout line, newline included, printed each time detection runs. The start-up test
// counts it in captured output to show that detection ran once, even after extra idle events.
const char* const kDetectLine = "TransferFrame::OnIdle detect device: \n";

// One message box as the fixture's handler saw it. Boxes are kept in the order they were raised,
// so tests can check both how many appeared and what each said.
struct ShownBox {
    wxString message;
    wxString caption;
};

// Walks only the direct children of parent, in tree order, with the wxTreeCtrl cookie iteration.
// Grandchildren are not included, and a node without children gives an empty vector.
std::vector<wxString> ChildLabels(wxTreeCtrl* tree, const wxTreeItemId& parent)
{
    std::vector<wxString> labels;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk();
         child = tree->GetNextChild(parent, cookie))
        labels.push_back(tree->GetItemText(child));
    return labels;
}

// Test texts are UTF-8; wxString would read a plain char* in the C library's encoding.
std::vector<wxString> Texts(std::initializer_list<const char*> utf8)
{
    std::vector<wxString> texts;
    for (const char* text : utf8)
        texts.push_back(wxString::FromUTF8(text));
    return texts;
}

// Keeps the combo box order, so comparing with an expected vector checks the order of the devices
// as well as their names.
std::vector<wxString> SelectorEntries(wxComboBox* selector)
{
    std::vector<wxString> entries;
    for (unsigned i = 0; i < selector->GetCount(); ++i)
        entries.push_back(selector->GetString(i));
    return entries;
}

// Reads the table's current slot under its mutex, because the detection thread writes the table.
// The value is a slot index, not a selector position: with a failed device in slot 1, picking
// selector entry 1 gives 2.
int CurrentIndex()
{
    wxMutexLocker lock(deviceTable.deviceTableMutex);
    return deviceTable.currentIndex;
}

// Every test builds its own session. Message boxes are captured instead of shown, so a warning
// raised during detection cannot block the test, and its text can still be checked.
class MainWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Installed before any Build, so boxes raised by the first detection are also recorded.
        // Answering wxOK stands in for the user dismissing the box.
        handler = std::make_unique<ScopedMessageBoxHandler>(
            [this](const wxString& message, const wxString& caption, long, wxWindow*) {
                boxes.push_back({message, caption});
                return wxOK;
            });
    }

    // A detection still running would report to the destroyed pane.
    void TearDown() override { EXPECT_TRUE(session.Close()); }

    // Builds the frame over the given demo devices, without showing it.
    void Build(const std::vector<std::string>& devices)
    {
        // Turns the short device names into demo folder paths, in the order given. That order
        // becomes the order of the device table slots.
        std::vector<std::string> folders;
        for (const std::string& device : devices)
            folders.push_back(kDemo + device);
        // The cached pointers below come from the session and are only usable until session.Close
        // in TearDown.
        session.Build(MainWindowSession::DeviceList(folders));
        frame = session.Frame();
        leftPane = session.Left();
        rightPane = session.Right();
        tree = leftPane->GetNavigationTree();
        selector = leftPane->GetDeviceSelector();
    }

    // Shows the frame and waits until its first idle moment has started detection.
    bool ShowAndStart() { return session.ShowAndStart(); }

    bool WaitForDetection() { return session.WaitForDetection(); }

    // Builds, shows and waits for the first detection to finish. After it returns, the selector,
    // the tree and any warning boxes reflect the finished detection.
    void Start(const std::vector<std::string>& devices)
    {
        Build(devices);
        ASSERT_TRUE(ShowAndStart());
        ASSERT_TRUE(WaitForDetection());
    }

    // SetSelection on its own does not send a wxEVT_COMBOBOX event, so one is built by hand and
    // processed synchronously. This lets the checks right after the call see the rebuilt tree.
    // SetInt carries the index, as a real pick would.
    void PickDevice(int index)
    {
        selector->SetSelection(index);
        wxCommandEvent picked(wxEVT_COMBOBOX, selector->GetId());
        picked.SetEventObject(selector);
        picked.SetInt(index);
        selector->GetEventHandler()->ProcessEvent(picked);
    }

    // The static_cast relies on every navigation node carrying NavigationTreeCtrlData.
    const NavigationTreeCtrlData* DataOf(const wxTreeItemId& item) const
    {
        return static_cast<const NavigationTreeCtrlData*>(tree->GetItemData(item));
    }

    MainWindowSession session;
    std::vector<ShownBox> boxes;
    // Declared after boxes, so it is destroyed first. Its lambda pushes into boxes through this,
    // and this order means the vector outlives the handler.
    std::unique_ptr<ScopedMessageBoxHandler> handler;
    TransferFrame* frame = nullptr;
    LeftPane* leftPane = nullptr;
    RightPane* rightPane = nullptr;
    wxTreeCtrl* tree = nullptr;
    wxComboBox* selector = nullptr;
};

} // namespace

TEST_F(MainWindowTest, StartUpDetectsOnceShowingGettingStartedMeanwhile)
{
    // Capturing starts before Build, so any detection line printed from construction onward is
    // counted.
    testing::internal::CaptureStdout();
    Build({"iphone", "ipad"});
    EXPECT_EQ(GetRegisteredWindow(kLeftPaneSlot), leftPane);
    EXPECT_EQ(GetRegisteredWindow(kStatusBarSlot), frame->GetStatusBarPanel());
    EXPECT_EQ(rightPane->GetShownView(), RightPane::kNoView);

    // Idle moments before the frame is shown start nothing.
    wxIdleEvent idle;
    // An idle event before Show must not start detection. Only idle moments of a shown frame begin
    // it.
    frame->ProcessWindowEvent(idle);
    EXPECT_FALSE(frame->IsDetectionStarted());

    StatusBar* statusBar = frame->GetStatusBarPanel();
    {
        // The detection thread waits for the table while we look at the window.
        wxMutexLocker hold(deviceTable.deviceTableMutex);
        // The test holds the table mutex, so the detection thread stalls on the table. The
        // getting-started state can then be inspected deterministically, before any device is
        // listed.
        ASSERT_TRUE(ShowAndStart());
        EXPECT_EQ(rightPane->GetShownView(), RightPane::kNoDevice);
        EXPECT_TRUE(rightPane->GetNoDeviceView()->IsShownOnScreen());
        EXPECT_EQ(statusBar->GetStatusText(), "Detecting ...");
        EXPECT_TRUE(statusBar->GetGauge()->IsShown());
        EXPECT_FALSE(leftPane->GetRefreshButton()->IsEnabled());
        EXPECT_EQ(selector->GetCount(), 0u);
        EXPECT_EQ(tree->GetCount(), 0u);
        SaveScreenshot(frame, "getting-started-en");
    }
    // The lock was released at the closing brace, so detection can now fill the table and the
    // window.
    ASSERT_TRUE(WaitForDetection());
    // Extra idle moments after detection. If idle handling restarted detection, a second detect
    // line would appear and the count below would be 2.
    for (int i = 0; i < 3; ++i)
        frame->ProcessWindowEvent(idle);
    PumpPendingEvents();

    const std::string out = testing::internal::GetCapturedStdout();
    size_t lines = 0;
    // Searching again from at + 1 counts every occurrence of the line in the captured output.
    for (size_t at = out.find(kDetectLine); at != std::string::npos; at = out.find(kDetectLine, at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << out;
    EXPECT_TRUE(boxes.empty());

    EXPECT_EQ(SelectorEntries(selector), (std::vector<wxString>{"Anna's iPhone", "Anna's iPad"}));
    EXPECT_EQ(selector->GetSelection(), 0);
    EXPECT_EQ(statusBar->GetStatusText(), "");
    EXPECT_FALSE(statusBar->GetGauge()->IsShown());
    EXPECT_EQ(statusBar->GetGauge()->GetValue(), 0);

    // The device node, selected, with every category and its count.
    const wxTreeItemId root = tree->GetRootItem();
    ASSERT_TRUE(root.IsOk());
    EXPECT_EQ(tree->GetItemText(root), "Anna's iPhone");
    // The expected image index for an iPhone root node is 1. The iPad root in the next test
    // expects 0.
    EXPECT_EQ(tree->GetItemImage(root), 1);
    EXPECT_EQ(tree->GetSelection(), root);
    EXPECT_EQ(ChildLabels(tree, root),
              (std::vector<wxString>{"Music (40)", "Movies (3)", "TV Shows (4)", "Podcasts (4)", "Audiobooks (1)",
                                     "Books (2)", "Ringtones (3)", "Playlists (2)", "Voice Memos (3)",
                                     "Camera Roll (64)", "Photos (30)", "Contacts (15)", "Messages (5)",
                                     "Notes (5)", "Safari (8)"}));
    // Category positions follow the label order above: 5 is Books and 7 is Playlists. Their
    // children are the shelves and playlists with their own item counts.
    EXPECT_EQ(ChildLabels(tree, leftPane->GetCategoryNode(5)), (std::vector<wxString>{"Books (4)", "PDFs (2)"}));
    EXPECT_EQ(ChildLabels(tree, leftPane->GetCategoryNode(7)),
              (std::vector<wxString>{"Road Trip (8)", "Late Night Jazz (6)"}));
    EXPECT_TRUE(tree->IsExpanded(leftPane->GetCategoryNode(5)));
    // Every category but the call history, which only backups have.
    for (int i = 0; i < kTopLevelCategoryCount - 1; ++i)
        EXPECT_EQ(tree->GetItemImage(leftPane->GetCategoryNode(i)), 4 + i) << i;
    // Category::Calls has a fixed top-level position, but no node exists there for a device, so
    // its id is invalid.
    EXPECT_FALSE(leftPane->GetCategoryNode(TopLevelPosition(Category::Calls)).IsOk());

    // The device node brings up the device summary with this device's information.
    EXPECT_EQ(rightPane->GetShownView(), RightPane::kDeviceInfo);
    {
        // Slots are written by the detection thread, so the device name is read under the same
        // mutex.
        wxMutexLocker lock(deviceTable.deviceTableMutex);
        EXPECT_EQ(rightPane->GetDeviceInfoView()->GetNameText(), deviceTable.slots[0].deviceName);
    }
    SaveScreenshot(frame, "tree-en");
}

TEST_F(MainWindowTest, FailingDeviceIsReportedAndTheOthersStayListed)
{
    // The locked device sits between two good ones. It raises exactly one warning and must not
    // shift or hide the entries after it.
    Start({"iphone", "locked-iphone", "ipad"});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, "Device is protected by passcode,unlock it first.");
    EXPECT_EQ(boxes[0].caption, "Warn!");

    ASSERT_EQ(SelectorEntries(selector), (std::vector<wxString>{"Anna's iPhone", "Anna's iPad"}));
    // The client object of each selector entry maps its position to a table slot. Position 1 maps
    // to slot 2, because slot 1 failed and has no entry.
    EXPECT_EQ(static_cast<SelectionComboBoxData*>(selector->GetClientObject(0))->slotIndex, 0);
    EXPECT_EQ(static_cast<SelectionComboBoxData*>(selector->GetClientObject(1))->slotIndex, 2);
    EXPECT_EQ(CurrentIndex(), 0);

    // Picking the iPad rebuilds the tree for it: only its categories.
    PickDevice(1);
    EXPECT_EQ(CurrentIndex(), 2);
    const wxTreeItemId root = tree->GetRootItem();
    ASSERT_TRUE(root.IsOk());
    EXPECT_EQ(tree->GetItemText(root), "Anna's iPad");
    EXPECT_EQ(tree->GetItemImage(root), 0);
    EXPECT_EQ(tree->GetSelection(), root);
    const std::vector<wxString> labels = ChildLabels(tree, root);
    EXPECT_EQ(labels.front(), "Music (12)");
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Camera Roll (20)"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Photos (10)"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Notes (2)"), labels.end());
    // Category positions stay fixed per category: a category the device lacks leaves an invalid
    // node at its position instead of moving the others up.
    EXPECT_FALSE(leftPane->GetCategoryNode(12).IsOk()); // no messages on the iPad
    // Every category node that does exist hangs directly under the new root, with nothing left
    // over from the iPhone's tree.
    for (int i = 0; i < kTopLevelCategoryCount; ++i) {
        const wxTreeItemId node = leftPane->GetCategoryNode(i);
        if (node.IsOk()) {
            EXPECT_EQ(tree->GetItemParent(node), root);
        }
    }
    // Held to the end of the test, so the slot name and the picture path are read while detection
    // cannot change the table.
    wxMutexLocker lock(deviceTable.deviceTableMutex);
    EXPECT_EQ(rightPane->GetDeviceInfoView()->GetNameText(), deviceTable.slots[2].deviceName);
    EXPECT_EQ(rightPane->GetDeviceInfoView()->GetPicturePath(), "image/client/device-info/ipad.png");
}

TEST_F(MainWindowTest, NoUsableDeviceLeavesGettingStartedAndEverythingEnabled)
{
    // With the only device failing, the window stays in its getting-started state. Refresh is
    // enabled again, so the user can retry.
    Start({"locked-iphone"});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(selector->GetCount(), 0u);
    EXPECT_FALSE(tree->GetRootItem().IsOk());
    EXPECT_EQ(rightPane->GetShownView(), RightPane::kNoDevice);
    EXPECT_TRUE(leftPane->GetRefreshButton()->IsEnabled());
    EXPECT_EQ(frame->GetStatusBarPanel()->GetStatusText(), "");
}

TEST_F(MainWindowTest, RefreshEmptiesSelectorAndTreeBeforeDetecting)
{
    Start({"iphone"});
    ASSERT_TRUE(tree->GetRootItem().IsOk());
    // The assertion below relies on SelectItem reaching the pane's selection handler, just as a
    // click would.
    tree->SelectItem(leftPane->GetCategoryNode(0));
    ASSERT_EQ(rightPane->GetShownView(), RightPane::kDeviceContent);
    {
        // Holding the table mutex keeps the new detection from finishing, so the emptied state
        // just after the click can be checked.
        wxMutexLocker hold(deviceTable.deviceTableMutex);
        // A button event sent synchronously to the refresh button. The pane's click handler runs
        // before the checks that follow.
        wxCommandEvent click(wxEVT_BUTTON, LeftPane::ID_REFRESH_BUTTON);
        click.SetEventObject(leftPane->GetRefreshButton());
        leftPane->GetRefreshButton()->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(selector->GetCount(), 0u);
        EXPECT_EQ(tree->GetCount(), 0u);
        for (int i = 0; i < kTopLevelCategoryCount; ++i)
            EXPECT_FALSE(leftPane->GetCategoryNode(i).IsOk());
        EXPECT_EQ(rightPane->GetShownView(), RightPane::kNoDevice);
        EXPECT_FALSE(leftPane->GetRefreshButton()->IsEnabled());
    }
    ASSERT_TRUE(WaitForDetection());
    EXPECT_EQ(SelectorEntries(selector), std::vector<wxString>{"Anna's iPhone"});
    EXPECT_EQ(tree->GetItemText(tree->GetRootItem()), "Anna's iPhone");
}

TEST_F(MainWindowTest, EveryNodeShowsItsView)
{
    Start({"iphone"});
    // A contentPanel of -1 skips the sub-view check. The device node shows the summary, which has
    // no sub-view.
    struct Case {
        int category;     // -1: the device node
        int view;         // RightPane::ShownView
        int contentPanel; // sub-view of the content view
    };
    // Sub-views by category position: media-style categories (0, 4, 5, 8) share sub-view 0. Camera
    // Roll is 1, Photos 3, Contacts 5, Messages 6, Notes 7 and Safari 8.
    const Case cases[] = {
        {0, RightPane::kDeviceContent, 0},  {4, RightPane::kDeviceContent, 0},  {5, RightPane::kDeviceContent, 0},
        {8, RightPane::kDeviceContent, 0},  {9, RightPane::kDeviceContent, 1},  {10, RightPane::kDeviceContent, 3},
        {11, RightPane::kDeviceContent, 5}, {12, RightPane::kDeviceContent, 6}, {13, RightPane::kDeviceContent, 7},
        {14, RightPane::kDeviceContent, 8}, {-1, RightPane::kDeviceInfo, -1},
    };
    DeviceContentView* content = rightPane->GetDeviceContentView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        // A negative category selects the root device node instead of a category node.
        tree->SelectItem(c.category < 0 ? tree->GetRootItem() : leftPane->GetCategoryNode(c.category));
        EXPECT_EQ(rightPane->GetShownView(), c.view);
        if (c.contentPanel >= 0) {
            EXPECT_EQ(content->ShownSubView(), c.contentPanel);
        }
    }

    // Each node fills its list; Messages also shows the first conversation.
    tree->SelectItem(leftPane->GetCategoryNode(0));
    EXPECT_EQ(content->GetMediaList()->Model().ShownCount(), 40u);
    EXPECT_EQ(content->GetGenreList()->GetItemCount() > 1, true);
    tree->SelectItem(leftPane->GetCategoryNode(11));
    EXPECT_EQ(content->GetContactList()->Model().ShownCount(), 15u);
    tree->SelectItem(leftPane->GetCategoryNode(12));
    EXPECT_EQ(content->GetMessageList()->Model().ShownCount(), 5u);
    EXPECT_FALSE(content->GetMessageWindow()->GetBubbles().empty());
    tree->SelectItem(leftPane->GetCategoryNode(13));
    EXPECT_EQ(content->GetNoteList()->Model().ShownCount(), 5u);
    // Camera Roll and Photos were filled when the loop visited them. They still hold their items
    // while Notes is shown, so lists keep their contents when another node is shown.
    EXPECT_EQ(content->GetCameraRollList()->Model().ShownCount(), 64u);
    EXPECT_EQ(content->GetPhotoIconView()->GetItemCount(), 30);

    // A shelf and a playlist are media lists too.
    wxTreeItemIdValue cookie;
    // Camera Roll is shown first, so the following selection has to switch back to sub-view 0
    // rather than find it already shown.
    tree->SelectItem(leftPane->GetCategoryNode(9));
    tree->SelectItem(tree->GetFirstChild(leftPane->GetCategoryNode(5), cookie));
    EXPECT_EQ(DataOf(tree->GetSelection())->kind, Category::BookShelf);
    EXPECT_EQ(content->ShownSubView(), 0);
    EXPECT_EQ(content->GetMediaList()->Model().ShownCount(), 4u);
    tree->SelectItem(leftPane->GetCategoryNode(9));
    tree->SelectItem(tree->GetFirstChild(leftPane->GetCategoryNode(7), cookie));
    EXPECT_EQ(DataOf(tree->GetSelection())->kind, Category::Playlist);
    EXPECT_EQ(rightPane->GetShownView(), RightPane::kDeviceContent);
    EXPECT_EQ(content->ShownSubView(), 0);

    // Views outside the table hide all three.
    rightPane->ShowView(static_cast<RightPanePage>(13));
    EXPECT_EQ(rightPane->GetShownView(), RightPane::kNoView);
}

TEST_F(MainWindowTest, GermanRelabelsWithoutReloadingTheDevice)
{
    Start({"iphone"});
    tree->SelectItem(leftPane->GetCategoryNode(11));
    const wxTreeItemId root = tree->GetRootItem();
    // Kept to show later that the selector entry was not recreated by the language switch.
    const wxClientData* entry = selector->GetClientObject(0);

    // The event is allocated with new because wxQueueEvent takes ownership of it and delivers it
    // later from the event loop.
    auto* change = new wxCommandEvent(EVT_LANGUAGE_CHANGED);
    change->SetInt(kLanguageGerman);
    wxQueueEvent(frame, change);
    // The refresh label changing shows that the queued language event has been handled.
    ASSERT_TRUE(WaitFor([this] { return leftPane->GetRefreshButton()->GetLabel() == "Aktualisieren"; }));

    // The switch is also persisted: the language file now holds the text written for German.
    EXPECT_EQ(ReadTextFile(GetLanguageFilePath().utf8_string()), "89");
    EXPECT_EQ(ChildLabels(tree, root),
              Texts({"Musik (40)", "Filme (3)", "TV-Sendungen (4)", "Podcasts (4)", "Hörbücher (1)", "Bücher (2)",
                     "Klingeltöne (3)", "Wiedergabelisten (2)", "Sprachmemos (3)", "Aufnahmen (64)", "Fotos (30)",
                     "Kontakte (15)", "Nachrichten (5)", "Notizen (5)", "Safari (8)"}));
    // Shelf names are the device's own.
    EXPECT_EQ(ChildLabels(tree, leftPane->GetCategoryNode(5)), (std::vector<wxString>{"Books (4)", "PDFs (2)"}));
    EXPECT_EQ(rightPane->GetNoDeviceView()->GetTitleLabel()->GetLabel(), "Erste Schritte");
    // The device summary and the lists relabel too.
    EXPECT_EQ(rightPane->GetDeviceInfoView()->GetCapacityCaption(), wxString::FromUTF8("Kapazität: "));
    EXPECT_EQ(rightPane->GetDeviceContentView()->GetMediaList()->GetColumn(4)->GetTitle(),
              wxString::FromUTF8("Größe"));

    // Same device, same nodes, same view: nothing was loaded again.
    EXPECT_EQ(tree->GetRootItem(), root);
    EXPECT_EQ(selector->GetClientObject(0), entry);
    EXPECT_EQ(tree->GetSelection(), leftPane->GetCategoryNode(11));
    EXPECT_EQ(rightPane->GetShownView(), RightPane::kDeviceContent);
    tree->SelectItem(root);
    SaveScreenshot(frame, "tree-de");
}

TEST_F(MainWindowTest, GermanFromTheStartShowsGettingStartedInGerman)
{
    // Written before Build, so the frame reads German while it is being constructed.
    WriteLanguage(kLanguageGerman);
    Build({"iphone"});
    EXPECT_EQ(leftPane->GetRefreshButton()->GetLabel(), "Aktualisieren");
    // Held to the end of the test, so the frame stays in its detecting state while the German
    // texts are checked.
    wxMutexLocker hold(deviceTable.deviceTableMutex);
    ASSERT_TRUE(ShowAndStart());
    EXPECT_EQ(frame->GetStatusBarPanel()->GetStatusText(), wxString::FromUTF8("Erkennung läuft ..."));
    EXPECT_EQ(rightPane->GetNoDeviceView()->GetTitleLabel()->GetLabel(), "Erste Schritte");
    SaveScreenshot(frame, "getting-started-de");
}

TEST_F(MainWindowTest, ResizingGrowsOnlyTheClientAndStopsAtTheFittedSize)
{
    Start({"iphone"});
    // Right after start, the frame's size is its fitted size, and that is also its minimum.
    const wxSize fitted = frame->GetSize();
    EXPECT_EQ(frame->GetMinSize(), fitted);
    EXPECT_GE(fitted.x, 810);
    // The expected height includes the title bar (20), tool bar (42) and status bar (30), whose
    // heights are checked below.
    EXPECT_GE(fitted.y, 5 + 20 + 42 + 450 + 30 + 5);
    const wxSize clientBefore = frame->GetClient()->GetSize();
    const int leftBefore = leftPane->GetSize().x;

    const wxSize grown = fitted + wxSize(300, 200);
    frame->SetSize(grown);
    // The client gains exactly the 300 x 200 added to the frame, so the chrome around it keeps a
    // fixed size.
    ASSERT_TRUE(WaitFor([&] { return frame->GetClient()->GetSize() == clientBefore + wxSize(300, 200); }));
    EXPECT_EQ(frame->GetTitleBar()->GetSize().y, 20);
    EXPECT_EQ(frame->GetToolBarPanel()->GetSize().y, 42);
    EXPECT_EQ(frame->GetStatusBarPanel()->GetSize().y, 30);
    EXPECT_EQ(frame->GetToolBarPanel()->GetSize().x, clientBefore.x + 300);
    // Of the width gained, a fifth goes to the navigation pane.
    EXPECT_TRUE(WaitFor([&] { return std::abs(leftPane->GetSize().x - (leftBefore + 60)) <= 1; }))
        << leftPane->GetSize().x << " from " << leftBefore;

    // Neither the chrome's own resizing nor the toolkit's goes below the fitted size.
    const wxRect before = frame->GetRect();
    // SetFrameRect is the chrome's own resize path. Asking for one pixel less in either dimension
    // is refused, and the rectangle stays as it was.
    frame->SetFrameRect(before.GetPosition(), fitted - wxSize(1, 0));
    frame->SetFrameRect(before.GetPosition(), fitted - wxSize(0, 1));
    EXPECT_EQ(frame->GetRect(), before);
    // A toolkit request far below the minimum is clamped up to the fitted size.
    frame->SetSize(wxSize(300, 200));
    PumpPendingEvents();
    EXPECT_GE(frame->GetSize().x, fitted.x);
    EXPECT_GE(frame->GetSize().y, fitted.y);
}

// A window the user has not sized fits its texts: it takes the width the
// device summary needs, the wider German texts widen it, and English gives
// the same window back, as often as the user switches. One the user has sized
// keeps that size.
TEST_F(MainWindowTest, LanguageAndBackGivesTheSameWindowBack)
{
    Start({"iphone"});
    ASSERT_EQ(rightPane->GetShownView(), RightPane::kDeviceInfo);
    // Queues a language change and waits for the refresh label as the sign it was applied. The
    // return value is what WaitFor reports.
    auto switchTo = [this](int code, const wxString& refreshLabel) {
        auto* change = new wxCommandEvent(EVT_LANGUAGE_CHANGED);
        change->SetInt(code);
        wxQueueEvent(frame, change);
        return WaitFor([&] { return leftPane->GetRefreshButton()->GetLabel() == refreshLabel; });
    };
    const wxSize english = frame->GetSize();
    // The sash position before any switch. After switching back, it must return here exactly.
    const int sash = frame->GetClient()->GetSashPosition();
    EXPECT_EQ(english, frame->GetMinSize());
    // The summary's widest row fits beside the navigation pane.
    EXPECT_GE(rightPane->GetDeviceInfoView()->GetSize().x, rightPane->GetDeviceInfoView()->GetBestSize().x);

    // Two rounds show that repeated switches do not drift in size or sash position.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(switchTo(kLanguageGerman, "Aktualisieren"));
        EXPECT_EQ(frame->GetSize(), frame->GetMinSize());
        EXPECT_GE(frame->GetSize().x, english.x);
        EXPECT_GE(rightPane->GetDeviceInfoView()->GetSize().x, rightPane->GetDeviceInfoView()->GetBestSize().x);
        ASSERT_TRUE(switchTo(kLanguageEnglish, "Refresh"));
        EXPECT_EQ(frame->GetSize(), english);
        EXPECT_EQ(frame->GetMinSize(), english);
        EXPECT_EQ(frame->GetClient()->GetSashPosition(), sash);
    }
    SaveScreenshot(frame, "summary-after-german-and-back");

    // A sash the user has dragged stays where the user left it.
    Client* client = frame->GetClient();
    // The grip is the middle of the sash, converted from client to screen coordinates. Four moves
    // of 20 pixels drag it 80 pixels right.
    const wxPoint grip = client->ClientToScreen(
        wxPoint(sash + client->GetSashSize() / 2, client->GetSize().y / 2));
    wxUIActionSimulator simulator;
    simulator.MouseMove(grip);
    simulator.MouseDown();
    for (int step = 1; step <= 4; ++step)
        simulator.MouseMove(grip + wxPoint(20 * step, 0));
    simulator.MouseUp();
    // The drag must move the sash by exactly 80 before the language round trip is tried.
    ASSERT_TRUE(WaitFor([&] { return client->GetSashPosition() == sash + 80; })) << client->GetSashPosition();
    ASSERT_TRUE(switchTo(kLanguageGerman, "Aktualisieren"));
    ASSERT_TRUE(switchTo(kLanguageEnglish, "Refresh"));
    EXPECT_EQ(client->GetSashPosition(), sash + 80);
    EXPECT_EQ(frame->GetSize(), english);

    const wxSize sized = english + wxSize(300, 100);
    frame->SetSize(sized);
    // Waits until the resize has reached the client, which is ten pixels narrower than the frame.
    ASSERT_TRUE(WaitFor([&] { return frame->GetClient()->GetSize().x == sized.x - 10; }));
    const int sizedSash = frame->GetClient()->GetSashPosition();
    // Widening a window the user has not dragged moves the sash right, since part of the gained
    // width goes to the navigation pane.
    EXPECT_GT(sizedSash, sash);
    ASSERT_TRUE(switchTo(kLanguageGerman, "Aktualisieren"));
    EXPECT_EQ(frame->GetSize(), sized);
    ASSERT_TRUE(switchTo(kLanguageEnglish, "Refresh"));
    EXPECT_EQ(frame->GetSize(), sized);
    // The minimum stays the English fitted size even after German. A user-sized window keeps its
    // size, and the minimum follows the texts.
    EXPECT_EQ(frame->GetMinSize(), english);
    EXPECT_EQ(frame->GetClient()->GetSashPosition(), sizedSash);
}

TEST_F(MainWindowTest, ClosingWhileDetectingJoinsTheWorkersBeforeTheWindowGoes)
{
    Build({"iphone", "ipad"});
    frame->Show();
    // Only Show is used here, not ShowAndStart. The close then happens while detection may still
    // be running.
    ASSERT_TRUE(WaitFor([this] { return frame->IsDetectionStarted(); }));
    // The weak reference becomes null once wx actually destroys the frame, which can happen after
    // Close returns.
    const wxWeakRef<wxWindow> closed(frame);
    frame->Close();
    // Nothing runs any more that could report to the destroyed window.
    EXPECT_EQ(WorkerThreads::Get().Running(), 0);
    EXPECT_TRUE(WaitFor([&] { return !closed; }));
    // Clears the fixture's pointer to the destroyed frame.
    frame = nullptr;
}
