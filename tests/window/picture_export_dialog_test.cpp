// The picture export dialog: it opens on the remembered folder and HEIC
// choice, keeps both when Export is pressed and nothing on Cancel, says when
// the folder is not there, fills the folder from Choose..., fits every
// language; and, asked by the Export button over the demo iPhone's camera
// roll, exports with the choice made in it.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "app/base/language.h"
#include "app/base/option_store.h"
#include "app/base/product_paths.h"
#include "support/gui_test.h"
#include "support/main_window_session.h"
#include "support/temp_home.h"
#include "window/base/button_click.h"
#include "window/client/device_content_view.h"
#include "window/client/left_pane.h"
#include "window/client/picture_icon_view.h"
#include "window/client/right_pane.h"
#include "window/picture_export_dialog.h"
#include "window/tool_bar.h"
#include "window/transfer_frame.h"

namespace fs = std::filesystem;

namespace {

// Collects the names of the entries directly inside folder, without recursing. A sorted set makes
// comparisons ignore the order the directory lists them in. The directory_iterator constructor
// throws filesystem_error if the folder is not there.
std::set<std::string> FilesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().u8string());
    return names;
}

// Each test starts in English with no option store file. Any remembered folder or HEIC choice
// therefore comes only from what the test itself writes. TearDown deletes the file again so the
// choices made here do not reach later tests.
class PictureExportDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        InstallLocale(kLanguageEnglish);
        fs::remove(GetOptionStorePath().utf8_string());
    }
    void TearDown() override { fs::remove(GetOptionStorePath().utf8_string()); }
};

// Runs the dialog modally; `act` is called once on its first idle moment.
int RunDialog(PictureExportDialog& dialog, const std::function<void()>& act)
{
    // Idle events keep arriving for as long as the modal loop runs, so this flag is what makes act
    // run exactly once.
    bool acted = false;
    const auto once = [&](wxIdleEvent& event) {
        // Skip lets any other idle handlers of the dialog still see the event.
        event.Skip();
        if (!acted) {
            acted = true;
            act();
        }
    };
    dialog.Bind(wxEVT_IDLE, once);
    // ShowModal runs its own event loop and returns only when the dialog ends. act runs inside
    // that loop, so it must end the dialog, for example by clicking a button, or this call never
    // returns.
    const int answer = dialog.ShowModal();
    // The handler captures acted and act by reference, so it is unbound before they go out of
    // scope while the dialog itself lives on.
    dialog.Unbind(wxEVT_IDLE, once);
    return answer;
}

} // namespace

TEST_F(PictureExportDialogTest, OpensOnTheRememberedChoiceAndKeepsTheNewOne)
{
    // Both folders really exist, so the dialog's existence check passes for either of them.
    const std::string last = MakeTempFolder("last-pictures");
    const std::string next = MakeTempFolder("next-pictures");
    // Only the folder is stored. The HEIC option stays absent, and the next check shows the dialog
    // treats an absent option as off.
    ASSERT_TRUE(WriteTextOption(kPictureFolderOption, wxString::FromUTF8(last)));
    TestFrame frame(wxSize(700, 500));
    ASSERT_TRUE(frame.ShowAndWait());

    // The constructor argument is the item count that appears in the message text.
    PictureExportDialog dialog(12);
    ASSERT_TRUE(dialog.Create(frame.Get()));
    EXPECT_EQ(dialog.GetTitle(), "Export Pictures");
    EXPECT_EQ(dialog.GetMessageText(), "Export 12 items to this folder:");
    EXPECT_EQ(dialog.GetFolderCtrl()->GetValue(), wxString::FromUTF8(last));
    EXPECT_FALSE(dialog.GetConvertHeicBox()->GetValue()); // nothing stored: off
    EXPECT_EQ(RunDialog(dialog,
                        [&] {
                            SaveScreenshot(frame.Get(), "picture-export-dialog", true);
                            // ChangeValue sets the text without raising a text event. The dialog
                            // therefore has to read the control itself when Export is pressed.
                            dialog.GetFolderCtrl()->ChangeValue(wxString::FromUTF8(next));
                            dialog.GetConvertHeicBox()->SetValue(true);
                            SendButtonClick(dialog.GetExportButton());
                        }),
              wxID_OK);
    EXPECT_EQ(dialog.GetFolder(), wxString::FromUTF8(next));
    EXPECT_TRUE(dialog.GetConvertHeic());
    // Export writes both choices to the option store, not only to the dialog's getters.
    EXPECT_TRUE(ReadBoolOption(kConvertHeicOption, false));
    EXPECT_EQ(ReadTextOption(kPictureFolderOption), wxString::FromUTF8(next));

    // The next one opens on them; Cancel keeps them as they were.
    PictureExportDialog again(1);
    ASSERT_TRUE(again.Create(frame.Get()));
    // A count of 1 takes the singular "item".
    EXPECT_EQ(again.GetMessageText(), "Export 1 item to this folder:");
    EXPECT_EQ(again.GetFolderCtrl()->GetValue(), wxString::FromUTF8(next));
    EXPECT_TRUE(again.GetConvertHeicBox()->GetValue());
    EXPECT_EQ(RunDialog(again,
                        [&] {
                            // These edits are made before Cancel, and the checks after the dialog
                            // show that none of them reach the store.
                            again.GetConvertHeicBox()->SetValue(false);
                            again.GetFolderCtrl()->ChangeValue(wxString::FromUTF8(last));
                            SendButtonClick(again.GetCancelButton());
                        }),
              wxID_CANCEL);
    // The store still holds what the first dialog's Export wrote.
    EXPECT_TRUE(ReadBoolOption(kConvertHeicOption, false));
    EXPECT_EQ(ReadTextOption(kPictureFolderOption), wxString::FromUTF8(next));
}

TEST_F(PictureExportDialogTest, AFolderThatIsNotThereIsSaidAndChooseFillsIt)
{
    const std::string chosen = MakeTempFolder("chosen-pictures");
    TestFrame frame(wxSize(700, 500));
    ASSERT_TRUE(frame.ShowAndWait());
    PictureExportDialog dialog(3);
    // Replaces the folder picker that Choose... would open with one that returns the chosen
    // folder, so no native dialog appears.
    dialog.SetFolderChooser([&](wxWindow*) { return wxString::FromUTF8(chosen); });
    ASSERT_TRUE(dialog.Create(frame.Get()));
    // step advances by one per idle event. Each check therefore runs on a later pass, after the
    // previous click has been handled.
    int step = 0;
    dialog.Bind(wxEVT_IDLE, [&](wxIdleEvent& event) {
        event.Skip();
        if (step == 0) {
            step = 1;
            // A path that does not exist: Export has to refuse and leave the dialog open.
            dialog.GetFolderCtrl()->ChangeValue("/no/such/folder");
            SendButtonClick(dialog.GetExportButton());
        } else if (step == 1) {
            step = 2;
            // Still open, saying why.
            EXPECT_TRUE(dialog.IsModal());
            EXPECT_EQ(dialog.GetProblemText(), "The folder does not exist.");
            // Text made only of blanks counts as no folder at all, which gives a different message
            // from the missing folder.
            dialog.GetFolderCtrl()->ChangeValue("  ");
            SendButtonClick(dialog.GetExportButton());
        } else if (step == 2) {
            step = 3;
            EXPECT_EQ(dialog.GetProblemText(), "Choose a folder to export to");
            // Choose... fills the field and clears the problem text before SendButtonClick
            // returns, so both are checked right away.
            SendButtonClick(dialog.GetChooseButton());
            EXPECT_EQ(dialog.GetFolderCtrl()->GetValue(), wxString::FromUTF8(chosen));
            EXPECT_TRUE(dialog.GetProblemText().empty());
            // This Export succeeds and ends the modal loop with wxID_OK. step stays 3, so later
            // idle events do nothing.
            SendButtonClick(dialog.GetExportButton());
        }
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(step, 3);
    EXPECT_EQ(dialog.GetFolder(), wxString::FromUTF8(chosen));
    // The default passed in is true, so reading false proves a false value was stored, rather than
    // no value at all.
    EXPECT_FALSE(ReadBoolOption(kConvertHeicOption, true)); // stored as it was left: off
}

TEST_F(PictureExportDialogTest, EveryLanguageFitsTheDialog)
{
    TestFrame frame;
    ASSERT_TRUE(frame.ShowAndWait());
    const LanguageEntry* entries = GetLanguageEntries();
    for (int i = 0; i < GetLanguageEntryCount(); ++i) {
        InstallLocale(entries[i].code);
        // A two-digit count widens the message text. The Find("64") check below also confirms that
        // each translation places the number.
        PictureExportDialog dialog(64);
        ASSERT_TRUE(dialog.Create(frame.Get()));
        for (wxWindow* control :
             {static_cast<wxWindow*>(dialog.GetFolderCtrl()), static_cast<wxWindow*>(dialog.GetChooseButton()),
              static_cast<wxWindow*>(dialog.GetConvertHeicBox()), static_cast<wxWindow*>(dialog.GetExportButton()),
              static_cast<wxWindow*>(dialog.GetCancelButton())}) {
            const wxRect rect = control->GetRect();
            // Every control must lie wholly inside the client area, which catches labels that grow
            // too long in some translation.
            EXPECT_TRUE(wxRect(dialog.GetClientSize()).Contains(rect)) << entries[i].code;
            EXPECT_GE(rect.y, 29) << entries[i].code;
        }
        EXPECT_NE(dialog.GetMessageText().Find("64"), wxNOT_FOUND) << entries[i].code;
        // Every catalogue has the dialog's texts.
        if (entries[i].code != kLanguageEnglish) {
            // A catalogue without these entries would fall back to the English text and fail this
            // comparison.
            EXPECT_NE(dialog.GetTitle(), "Export Pictures") << entries[i].code;
            EXPECT_NE(dialog.GetConvertHeicBox()->GetLabel(), "Convert HEIC pictures to JPEG") << entries[i].code;
        }
    }
    // Puts English back so the tests that follow start in it.
    InstallLocale(kLanguageEnglish);
}

TEST_F(PictureExportDialogTest, TheExportButtonAsksAndExportsAsAnswered)
{
    MainWindowSession session;
    ASSERT_TRUE(session.Open(MainWindowSession::DemoDevice("iphone")));
    LeftPane* leftPane = session.Left();
    DeviceContentView* view = session.ContentView();
    // The ASSERT below confirms that category node 9 shows the camera roll grid.
    leftPane->GetNavigationTree()->SelectItem(leftPane->GetCategoryNode(9));
    PictureIconView* icons = view->GetCameraRollIconView();
    ASSERT_EQ(view->ShownIconView(), icons);
    // The still and the film of the Live Photo, and a picture before them.
    for (long item = 0; item < icons->GetItemCount(); ++item)
        icons->Select(item, false);
    // The loop above deselects every item first, so exactly these three are selected.
    for (long item : {0L, 62L, 63L})
        icons->Select(item);

    const std::string folder = MakeTempFolder("pictures-by-window");
    int asked = 0;
    // The dialog is created inside the export command, so there is no dialog object to bind to
    // beforehand. Instead this app-level idle handler searches the top-level windows for a modal
    // export dialog, answers it once, and ignores it after that (asked > 0).
    const auto answer = [&](wxIdleEvent& event) {
        event.Skip();
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<PictureExportDialog*>(window);
            if (dialog == nullptr || !dialog->IsModal() || asked > 0)
                continue;
            ++asked;
            EXPECT_EQ(dialog->GetMessageText(), "Export 3 items to this folder:");
            dialog->GetFolderCtrl()->ChangeValue(wxString::FromUTF8(folder));
            dialog->GetConvertHeicBox()->SetValue(true);
            SendButtonClick(dialog->GetExportButton());
        }
    };
    // Bound on the app only for as long as the command runs.
    wxTheApp->Bind(wxEVT_IDLE, answer);
    // The Export button's command is sent straight to the tool bar, as a click would send it.
    wxCommandEvent exportCommand(wxEVT_BUTTON, ToolBar::ID_EXPORT_BUTTON);
    exportCommand.SetEventObject(session.Tools());
    // Processed synchronously: the call returns only after the dialog has been answered and the
    // export has finished.
    session.Tools()->ProcessWindowEvent(exportCommand);
    wxTheApp->Unbind(wxEVT_IDLE, answer);

    EXPECT_EQ(asked, 1);
    // The set must match exactly, so any extra or missing file fails the test.
    EXPECT_EQ(FilesIn(folder), (std::set<std::string>{"IMG_0001.JPG", "IMG_0063.jpg", "IMG_0063.MOV"}));
    // The still and its film keep the time the list gives them alike.
    struct stat still {};
    struct stat film {};
    ASSERT_EQ(stat((folder + "/IMG_0063.jpg").c_str(), &still), 0);
    ASSERT_EQ(stat((folder + "/IMG_0063.MOV").c_str(), &film), 0);
    // Equal modification times on the pair's two files.
    EXPECT_EQ(still.st_mtime, film.st_mtime);
    // The tool bar's export path also stores the choice made in the dialog.
    EXPECT_TRUE(ReadBoolOption(kConvertHeicOption, false));
    EXPECT_TRUE(session.Close());
}
