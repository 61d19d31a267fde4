// The message at the end of an export that failed, as the user meets it in
// the main window on the demo iPhone: one box with the counts and the first
// reason when something failed, whole files for what was written, and no box
// at all for an export that went through.
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include "app/base/language.h"
#include "app/base/product_paths.h"
#include "device/export/file_export.h"
#include "support/gui_test.h"
#include "support/main_window_session.h"
#include "support/read_only_folder.h"
#include "support/scoped_tmpfs.h"
#include "support/temp_home.h"
#include "window/base/message_box.h"
#include "window/client/client.h"
#include "window/client/content_list_ctrl.h"
#include "window/client/content_list_model.h"
#include "window/client/device_content_view.h"
#include "window/client/left_pane.h"
#include "window/client/right_pane.h"
#include "window/export_command.h"
#include "window/tool_bar.h"
#include "window/transfer_frame.h"

namespace {

// The demo device's folder, used both to open the window and to read the original song files.
const std::string kDevice = MainWindowSession::DemoDevice("iphone");

struct ShownBox {
    wxString message;
    wxString caption;
    long style = 0;
};

// The GTK message dialog on screen, or null.
GtkWidget* ShownGtkMessageDialog()
{
    // Keeps the last mapped message dialog among the toplevels; g_list_free frees only the list,
    // not the windows in it.
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next)
        if (GTK_IS_MESSAGE_DIALOG(item->data) && gtk_widget_get_mapped(GTK_WIDGET(item->data)))
            found = GTK_WIDGET(item->data);
    g_list_free(windows);
    return found;
}

// With HANDOVER_SCREENSHOTS set, shows the box for real, exactly as the
// program does, leaves a picture of it over the window and closes it.
void PictureOfTheRealBox(const ShownBox& box, wxWindow* parent, const char* name)
{
    // Without HANDOVER_SCREENSHOTS nothing is shown, so normal runs never block on a real box.
    if (std::getenv("HANDOVER_SCREENSHOTS") == nullptr)
        return;
    // With no handler in place, ShowMessageBox shows the real dialog instead of calling a test
    // answer.
    ScopedMessageBoxHandler onScreen(nullptr);
    wxTimer closer;
    // ShowMessageBox blocks in its modal loop, so a 50 ms timer polls for the mapped dialog, then
    // stops, saves the picture and answers OK, which closes the box and lets ShowMessageBox
    // return.
    closer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        GtkWidget* dialog = ShownGtkMessageDialog();
        if (dialog == nullptr)
            return;
        closer.Stop();
        SaveScreenshot(parent, name, true);
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    });
    closer.Start(50);
    ShowMessageBox(box.message, box.caption, box.style, parent);
}

class ExportFailureMessageTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.Open(kDevice));
        frame = window.Frame();
        leftPane = window.Left();
        rightPane = window.Right();
    }

    void TearDown() override { EXPECT_TRUE(window.Close()); }

    ContentListCtrl* ShowCategory(int node)
    {
        leftPane->GetNavigationTree()->SelectItem(leftPane->GetCategoryNode(node));
        EXPECT_EQ(rightPane->GetShownView(), RightPane::kDeviceContent);
        // Contacts use their own list; every other category is shown in the media list.
        return rightPane->GetDeviceContentView()->ShownSubView() == DeviceContentView::kContacts
                   ? rightPane->GetDeviceContentView()->GetContactList()
                   : rightPane->GetDeviceContentView()->GetMediaList();
    }

    // Runs the export command into `folder` and returns the boxes it showed.
    std::vector<ShownBox> ExportInto(const std::string& folder)
    {
        // The chooser returns the folder at once, so no folder dialog opens.
        ScopedExportFolderChooser chooser([&](wxWindow*) { return wxString::FromUTF8(folder); });
        std::vector<ShownBox> boxes;
        ScopedMessageBoxHandler answer(
            [&](const wxString& message, const wxString& caption, long style, wxWindow*) {
                boxes.push_back({message, caption, style});
                return wxOK;
            });
        // A button event with the tool bar as its object is processed at once, so every box has
        // been recorded when this returns.
        wxCommandEvent event(wxEVT_BUTTON, ToolBar::ID_EXPORT_BUTTON);
        ToolBar* toolBar = frame->GetToolBarPanel();
        event.SetEventObject(toolBar);
        toolBar->ProcessWindowEvent(event);
        return boxes;
    }

    MainWindowSession window;
    TransferFrame* frame = nullptr;
    LeftPane* leftPane = nullptr;
    RightPane* rightPane = nullptr;
};

std::set<std::string> FilesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().u8string());
    return names;
}

} // namespace

TEST_F(ExportFailureMessageTest, ReadOnlyFolderEndsWithOneBoxSayingNothingWasWritten)
{
    ReadOnlyFolder readOnly("gui-read-only");
    if (!readOnly.Ready())
        GTEST_SKIP() << "no read-only folder: " << readOnly.Why();

    // Songs as files, then contacts as a page: the same box for both kinds of export.
    ContentListCtrl* music = ShowCategory(0);
    // Every shown song fails, so both the failed count and the first failure come from this list.
    const size_t songs = music->Model().ShownCount();
    ASSERT_GT(songs, 1u);
    const wxString firstSong = music->Model().ShownRow(0).texts[0];
    const std::vector<ShownBox> songBoxes = ExportInto(readOnly.Path());
    ASSERT_EQ(songBoxes.size(), 1u);
    EXPECT_EQ(songBoxes[0].message, wxString::Format("Nothing was exported.\n\nWritten: 0\nFailed: %zu\n\n"
                                                     "First failure: %s\nThe folder cannot be written to.",
                                                     songs, firstSong));
    EXPECT_EQ(songBoxes[0].caption, "Export");
    // A write that fails entirely is shown with the error icon; a partly failed one, further down,
    // with a warning icon.
    EXPECT_TRUE(songBoxes[0].style & wxICON_ERROR);
    PictureOfTheRealBox(songBoxes[0], frame, "export-failure");

    ShowCategory(11);
    // The next assertion makes sure this node shows the contacts page.
    ASSERT_EQ(rightPane->GetDeviceContentView()->ShownSubView(), DeviceContentView::kContacts);
    const std::vector<ShownBox> pageBoxes = ExportInto(readOnly.Path());
    ASSERT_EQ(pageBoxes.size(), 1u);
    // The contacts page is one file, so a failed page export counts one failure, named
    // Contacts.html.
    EXPECT_EQ(pageBoxes[0].message, "Nothing was exported.\n\nWritten: 0\nFailed: 1\n\n"
                                    "First failure: Contacts.html\nThe folder cannot be written to.");
    EXPECT_TRUE(FilesIn(readOnly.Path()).empty());
}

TEST_F(ExportFailureMessageTest, FullDiskSaysHowManyWereWrittenAndKeepsThemWhole)
{
    // Room for a song or two of the demo device, not for all of them.
    ScopedTmpfs disk("gui-full-disk", "size=192k");
    if (!disk.Mounted())
        GTEST_SKIP() << "no small file system: " << disk.Why();
    ContentListCtrl* music = ShowCategory(0);
    const ContentListModel& model = music->Model();
    const std::vector<ShownBox> boxes = ExportInto(disk.Path());

    const std::set<std::string> written = FilesIn(disk.Path());
    ASSERT_FALSE(written.empty());
    // The small disk must hold some songs but not all of them, or the partial case is not tested.
    ASSERT_LT(written.size(), model.ShownCount());
    size_t checked = 0;
    for (size_t row = 0; row < model.ShownCount(); ++row) {
        const ContentRow& shown = model.ShownRow(row);
        // The expected file name is built with the same stem and extension functions as the
        // export.
        const std::string name =
            (ExportFileStem(shown.texts[0], shown.path) + ExportExtension(shown.path)).utf8_string();
        if (written.count(name) == 0)
            continue;
        // Each written file must equal the device's file, so a file cut short by the full disk
        // would fail here.
        EXPECT_EQ(ReadTextFile(disk.Path() + "/" + name),
                  ReadTextFile(kDevice + "/files" + shown.path.utf8_string()))
            << name;
        ++checked;
    }
    EXPECT_EQ(checked, written.size()); // nothing else (no half-written temporary) is there

    ASSERT_EQ(boxes.size(), 1u);
    const wxString counts = wxString::Format("Written: %zu\nFailed: %zu", written.size(),
                                             model.ShownCount() - written.size());
    EXPECT_TRUE(
        boxes[0].message.StartsWith("Some items could not be exported.\n\n" + counts + "\n\nFirst failure: "))
        << boxes[0].message;
    EXPECT_TRUE(boxes[0].message.EndsWith("\nThe disk is full.")) << boxes[0].message;
    EXPECT_TRUE(boxes[0].style & wxICON_WARNING);
}

TEST_F(ExportFailureMessageTest, CompleteExportShowsNoBox)
{
    const std::string folder = MakeTempFolder("gui-complete");
    ShowCategory(11);
    // A complete export shows no box and writes only the contacts page.
    EXPECT_TRUE(ExportInto(folder).empty());
    EXPECT_EQ(FilesIn(folder), std::set<std::string>{"Contacts.html"});
}
