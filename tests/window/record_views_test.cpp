// The main window over a device whose records carry what backups know: the
// call history has its node and its list, and a group chat shows its members,
// the senders of received messages, attachments and reactions.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/treectrl.h>

#include "device/category.h"
#include "support/fake_device_service.h"
#include "support/gui_test.h"
#include "support/main_window_session.h"
#include "support/temp_home.h"
#include "window/client/content_list_ctrl.h"
#include "window/client/device_content_view.h"
#include "window/client/left_pane.h"
#include "window/client/right_pane.h"
#include "window/client/tw_kind_message_window.h"
#include "window/export_command.h"
#include "window/transfer_frame.h"

namespace {

// The records of the one fake device, linked in their constructor.
struct BackupRecords {
    // The calls form a list through their last field: made points to taken, taken to missed, and
    // missed to null. The device receives the head and a count of 3. The expected rows show the
    // number fields at work. Duration 75 s is shown as "1:15", and 3725 s as "1:02:05", that is 1
    // h 2 min 5 s. The field pairs 0,0 / 0,1 / 1,1 show as Missed / Incoming / Outgoing.
    HandoverCall missed{"+1 555 0199", nullptr, "2024-03-08 07:00:00", 0, 0, 0, "FaceTime Audio", nullptr};
    HandoverCall taken{"+1 555 0142", "Bob Stone", "2024-03-09 18:30:00", 3725, 0, 1, "FaceTime Video", &missed};
    HandoverCall made{"+1 555 0100", "Ann Lee", "2024-03-10 09:00:00", 75, 1, 1, "Phone", &taken};

    // The messages form a list through their fourth field: hello, then photo, then reply, then
    // null. Only reply has the third field set to 1. Its sender is null, and its bubble shows an
    // empty sender.
    HandoverMessage reply{"On my way, see you at the wall!",
                          "2024-03-10 08:05:00",
                          1,
                          nullptr,
                          nullptr,
                          nullptr,
                          "Liked by Bob Stone"};
    // The reaction text holds two lines separated by a newline, and the bubble is expected to hold
    // two reaction lines.
    HandoverMessage photo{"Look at this route",
                          "2024-03-10 08:00:00",
                          0,
                          &reply,
                          "Bob Stone",
                          "IMG_0001.JPG (image/jpeg)",
                          "Loved by Ann Lee\nLaughed at by Chen Wu"};
    HandoverMessage hello{"Who is in on Saturday?", "2024-03-10 07:55:00", 0, &photo, "Chen Wu", nullptr, nullptr};
    // The conversation points at its first message, hello. Its last field becomes the conversation
    // list's text.
    HandoverConversation group{"chat424242", nullptr, &hello, nullptr, "Ann Lee, Bob Stone, Chen Wu"};

    // The note's text field is null and its last field is 1. The list shows "Locked" in the second
    // column.
    HandoverNote locked{"Door codes",          nullptr, "text/plain", nullptr, "Private", "2024-01-02 03:04:05",
                        "2024-02-03 04:05:06", 1};
};

class RecordViewsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The fake services are installed before the window opens, so detection finds only the
        // device pushed here.
        FakeDeviceWorld& world = InstallFakeDeviceServices();
        FakeDeviceSpec backup{"backup-0123456789abcdef", "iPhone", "Ann's Backup", POD_INIT_READY, false,
                              {"Ann Lee", "Bob Stone"}};
        // The spec takes each record list as a head pointer plus a count.
        backup.calls = &records.made;
        backup.callCount = 3;
        backup.messages = &records.group;
        backup.messageCount = 1;
        backup.notes = &records.locked;
        backup.noteCount = 1;
        world.devices.push_back(backup);
        ASSERT_TRUE(window.Open(""));
        leftPane = window.Left();
        content = window.ContentView();
        tree = leftPane->GetNavigationTree();
    }

    void TearDown() override
    {
        // The window is closed before the fake services are removed, so it stops using them first.
        EXPECT_TRUE(window.Close());
        UninstallFakeDeviceServices();
    }

    // records is declared before window, so it is built before, and destroyed after, the session
    // whose lists point into it.
    BackupRecords records;
    MainWindowSession window;
    LeftPane* leftPane = nullptr;
    DeviceContentView* content = nullptr;
    wxTreeCtrl* tree = nullptr;
};

// Reads the first columns of a shown row, which is a position after any search filter, as UTF-8
// strings.
std::vector<std::string> RowTexts(ContentListCtrl* list, size_t row, int columns)
{
    std::vector<std::string> texts;
    for (int column = 0; column < columns; ++column)
        texts.push_back(list->Model().ShownRow(row).texts[column].utf8_string());
    return texts;
}

} // namespace

TEST_F(RecordViewsTest, CallHistoryNodeListsTheCalls)
{
    const wxTreeItemId node = leftPane->GetCategoryNode(TopLevelPosition(Category::Calls));
    ASSERT_TRUE(node.IsOk());
    EXPECT_EQ(tree->GetItemParent(node), tree->GetRootItem());
    EXPECT_EQ(tree->GetItemText(node), "Call History (3)");
    // Call History is the last top-level node.
    EXPECT_EQ(tree->GetLastChild(tree->GetRootItem()), node);

    tree->SelectItem(node);
    EXPECT_EQ(window.Right()->GetShownView(), RightPane::kDeviceContent);
    EXPECT_EQ(content->ShownSubView(), DeviceContentView::kCalls);
    ContentListCtrl* calls = content->GetCallList();
    ASSERT_EQ(content->ShownList(), calls);
    ASSERT_EQ(calls->Model().ShownCount(), 3u);
    const std::vector<std::vector<std::string>> expected = {
        {"Ann Lee", "+1 555 0100", "2024-03-10 09:00:00", "1:15", "Outgoing", "Phone"},
        {"Bob Stone", "+1 555 0142", "2024-03-09 18:30:00", "1:02:05", "Incoming", "FaceTime Video"},
        {"+1 555 0199", "+1 555 0199", "2024-03-08 07:00:00", "0:00", "Missed", "FaceTime Audio"},
    };
    for (size_t row = 0; row < expected.size(); ++row)
        EXPECT_EQ(RowTexts(calls, row, 6), expected[row]) << row;
    // The row keeps a pointer to the fixture's own record: the pointers are equal.
    EXPECT_EQ(RecordAs<HandoverCall>(calls->Model().ShownRow(0).rowRecord), &records.made);

    // The search box acts on the calls like on the other record lists.
    content->Search("missed");
    // Only the missed call's row holds the word, and the match ignores case.
    EXPECT_EQ(calls->Model().ShownCount(), 1u);
    content->Search("");
    EXPECT_EQ(calls->Model().ShownCount(), 3u);
    SaveScreenshot(window.Frame(), "call-history");

    // Export with the missed call ticked: a page of that call alone.
    const std::filesystem::path folder = std::filesystem::path(std::getenv("HOME")) / "export-calls";
    std::filesystem::create_directories(folder);
    // For the rest of this scope, the export folder question is answered with this folder.
    ScopedExportFolderChooser chooser([&](wxWindow*) { return wxString::FromUTF8(folder.u8string()); });
    // Setting column 0 of shown row 2 to true ticks the missed call.
    calls->GetModel()->ChangeValue(wxVariant(true), calls->Model().GetItem(2), 0);
    RunExportCommand(window.Frame());
    // One page holds the ticked calls, and the call is numbered 1 on it.
    const std::string page = ReadTextFile((folder / "Calls.html").string());
    EXPECT_NE(page.find("<td>1</td><td>+1 555 0199</td>"), std::string::npos);
    EXPECT_NE(page.find("<td>Missed</td>"), std::string::npos);
    // A name found only in other calls is absent, which shows the unticked rows were left out.
    EXPECT_EQ(page.find("Ann Lee"), std::string::npos);
}

TEST_F(RecordViewsTest, GroupChatShowsMembersSendersAttachmentsAndReactions)
{
    tree->SelectItem(leftPane->GetCategoryNode(TopLevelPosition(Category::Messages)));
    EXPECT_EQ(content->ShownSubView(), DeviceContentView::kMessagePanel);
    ContentListCtrl* conversations = content->GetMessageList();
    ASSERT_EQ(conversations->Model().ShownCount(), 1u);
    EXPECT_EQ(conversations->Model().ShownRow(0).texts[0], "Ann Lee, Bob Stone, Chen Wu");

    TwKindMessageWindow* messages = content->GetMessageWindow();
    // The bubbles follow the message list order: hello, photo, reply.
    ASSERT_EQ(messages->GetBubbles().size(), 3u);
    ASSERT_FALSE(messages->GetMemberLines().empty());
    // The first member line is labelled "Members" before its colon.
    EXPECT_EQ(messages->GetMemberLines()[0].BeforeFirst(':'), "Members");
    const MessageBubble& hello = *messages->GetBubbles()[0];
    const MessageBubble& photo = *messages->GetBubbles()[1];
    const MessageBubble& reply = *messages->GetBubbles()[2];
    EXPECT_EQ(hello.sender, "Chen Wu");
    EXPECT_EQ(photo.sender, "Bob Stone");
    EXPECT_EQ(reply.sender, "");
    EXPECT_FALSE(photo.attachmentLines.empty());
    EXPECT_EQ(photo.reactionLines.size(), 2u);
    EXPECT_EQ(reply.reactionLines, std::vector<wxString>{"Liked by Bob Stone"});
    // The bubbles do not overlap what is drawn around them.
    EXPECT_LT(hello.extentBottom, photo.senderY);
    EXPECT_LT(photo.extentBottom, reply.senderY);
    SaveScreenshot(window.Frame(), "group-messages");
    // The attachment and the reactions, scrolled into view.
    messages->Scroll(0, photo.senderY - 10);
    EXPECT_TRUE(WaitFor([&] { return messages->GetViewStart().y > 0; }));
    SaveScreenshot(window.Frame(), "group-messages-attachments");
}

TEST_F(RecordViewsTest, LockedNoteHidesItsTextAndShowsItsFolderAndDates)
{
    tree->SelectItem(leftPane->GetCategoryNode(TopLevelPosition(Category::Notes)));
    ContentListCtrl* notes = content->GetNoteList();
    ASSERT_EQ(notes->Model().ShownCount(), 1u);
    // The text column shows "Locked", and the folder and both dates follow it.
    EXPECT_EQ(RowTexts(notes, 0, 6), (std::vector<std::string>{"Door codes", "Locked", "text/plain", "Private",
                                                               "2024-01-02 03:04:05", "2024-02-03 04:05:06"}));
    SaveScreenshot(window.Frame(), "locked-note");
}
