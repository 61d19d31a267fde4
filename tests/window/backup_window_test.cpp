// Backups in the main window over fake device services: the questions for an
// encrypted backup's password after a detection (declined once, not asked
// again until picked), the backup opening once unlocked, File > Open Backup
// Folder..., and the summary page of a backup.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "app/base/language.h"
#include "app/base/product_paths.h"
#include "device/device_services.h"
#include "support/fake_device_service.h"
#include "support/gui_test.h"
#include "support/main_window_session.h"
#include "support/temp_home.h"
#include "window/backup_password_command.h"
#include "window/backup_password_dialog.h"
#include "window/base/button_click.h"
#include "window/base/message_box.h"
#include "window/client/device_info_view.h"
#include "window/client/left_pane.h"
#include "window/client/right_pane.h"
#include "window/open_backup_folder_command.h"
#include "window/tool_bar.h"
#include "window/transfer_frame.h"

namespace fs = std::filesystem;

namespace {

const char kBackupId[] = "backup-0123456789abcdef";
const char kBackupName[] = "Anna's iPhone (2026-12-01 10:15)";

struct Box {
    wxString message;
    wxString caption;
};

class BackupWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        world = &InstallFakeDeviceServices();
        boxes = std::make_unique<ScopedMessageBoxHandler>(
            [this](const wxString& message, const wxString& caption, long, wxWindow*) {
                shown.push_back({message, caption});
                return wxOK;
            });
    }
    void TearDown() override
    {
        EXPECT_TRUE(session.Close());
        UninstallFakeDeviceServices();
    }

    FakeDeviceSpec Backup(const std::string& password)
    {
        FakeDeviceSpec backup(kBackupId, "backup", "Anna's iPhone");
        backup.backupDate = "2026-12-01 10:15";
        backup.backupSize = std::uint64_t{3} << 30;
        backup.password = password;
        return backup;
    }
    wxComboBox* Selector() { return session.Left()->GetDeviceSelector(); }
    bool DetectionEnded() { return session.Left()->GetRefreshButton()->IsEnabled(); }
    void Pick(int index)
    {
        Selector()->SetSelection(index);
        wxCommandEvent picked(wxEVT_COMBOBOX, Selector()->GetId());
        picked.SetEventObject(Selector());
        picked.SetInt(index);
        Selector()->GetEventHandler()->ProcessEvent(picked);
    }
    void ChooseMenu(int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        session.Tools()->GetEventHandler()->ProcessEvent(command);
    }

    FakeDeviceWorld* world = nullptr;
    MainWindowSession session;
    std::vector<Box> shown;
    std::unique_ptr<ScopedMessageBoxHandler> boxes;
};

} // namespace

TEST_F(BackupWindowTest, DeclinedBackupStaysClosedUntilPickedThenOpensWithItsPassword)
{
    world->devices.push_back({"usb-00008030", "iPhone", "Ben's iPhone"});
    world->devices.push_back(Backup("hunter2"));
    std::vector<wxString> asked;
    bool giveTheRightPassword = false;
    ScopedBackupPasswordAsker asker([&](wxWindow*, const wxString& id, const wxString& name) {
        asked.push_back(name);
        if (!giveTheRightPassword)
            return false;
        return GetBackupService()->UnlockBackup(id.utf8_str(), "hunter2") == POD_UNLOCK_OK;
    });

    ASSERT_TRUE(session.Open(""));
    // Asked once after the detection; declined, it is named as a locked device is.
    ASSERT_TRUE(WaitFor([&] { return asked.size() == 1 && shown.size() == 1; }));
    EXPECT_EQ(asked[0], kBackupName);
    EXPECT_EQ(shown[0].message, "This backup is encrypted. Enter its password to open it.");
    EXPECT_EQ(shown[0].caption, "Warn!");
    // Listed, but the open phone is the one shown.
    ASSERT_EQ(Selector()->GetCount(), 2u);
    EXPECT_EQ(Selector()->GetString(1), kBackupName);
    EXPECT_EQ(Selector()->GetSelection(), 0);

    // Another detection does not ask again.
    SendButtonClick(session.Left()->GetRefreshButton());
    ASSERT_TRUE(session.WaitForDetection());
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(asked.size(), 1u);

    // Picking it asks; the right password opens it and shows it.
    giveTheRightPassword = true;
    Pick(1);
    ASSERT_TRUE(WaitFor([&] {
        return asked.size() == 2 && DetectionEnded() && Selector()->GetSelection() >= 0 &&
               Selector()->GetStringSelection() == kBackupName &&
               session.Left()->GetNavigationTree()->GetCount() > 1;
    }));
    wxTreeCtrl* tree = session.Left()->GetNavigationTree();
    EXPECT_EQ(tree->GetItemText(tree->GetRootItem()), kBackupName);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(BackupWindowTest, OpenBackupFolderRemembersOnlyAFolderWithABackup)
{
    InstallLocale(kLanguageEnglish);
    world->devices.push_back({"usb-00008030", "iPhone", "Ben's iPhone"});
    ASSERT_TRUE(session.Open(""));
    ASSERT_FALSE(world->backupFolderCalls.empty());
    const size_t callsAtStart = world->backupFolderCalls.size();
    EXPECT_EQ(world->backupFolderCalls.back(), GetOwnBackupsDir().utf8_string());
    // The command sits in the File menu.
    EXPECT_NE(session.Tools()->GetFileMenu()->FindItem(ToolBar::ID_OPEN_BACKUP_FOLDER), nullptr);

    const std::string root = MakeTempFolder("open-backup-folder");
    fs::create_directories(root + "/photos");
    WriteTextFile(root + "/backups/00008030-001A/Manifest.db", "SQLite format 3");
    wxString chosen;
    ScopedBackupFolderChooser chooser([&](wxWindow*) { return chosen; });

    chosen = wxString::FromUTF8(root + "/photos");
    ChooseMenu(ToolBar::ID_OPEN_BACKUP_FOLDER);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].message.Find("holds no backup"), wxNOT_FOUND) << shown[0].message;
    EXPECT_FALSE(fs::exists(GetBackupFolderListPath().utf8_string()));
    EXPECT_EQ(world->backupFolderCalls.size(), callsAtStart);

    // Cancelled: nothing.
    chosen.clear();
    ChooseMenu(ToolBar::ID_OPEN_BACKUP_FOLDER);
    EXPECT_EQ(shown.size(), 1u);

    chosen = wxString::FromUTF8(root + "/backups");
    ChooseMenu(ToolBar::ID_OPEN_BACKUP_FOLDER);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(ReadTextFile(GetBackupFolderListPath().utf8_string()), root + "/backups\n");
    ASSERT_EQ(world->backupFolderCalls.size(), callsAtStart + 1);
    EXPECT_EQ(world->backupFolderCalls.back(), root + "/backups:" + GetOwnBackupsDir().utf8_string());
    // And a detection runs over the new list.
    ASSERT_TRUE(session.WaitForDetection());
    EXPECT_EQ(world->opened.size(), 2u);
    fs::remove(GetBackupFolderListPath().utf8_string());
}

TEST_F(BackupWindowTest, SummaryOfABackupShowsItsFactsAndWarnsWhenIncomplete)
{
    FakeDeviceSpec backup = Backup("");
    backup.backupComplete = false;
    world->devices.push_back(backup);
    ASSERT_TRUE(session.Open(""));
    DeviceInfoView* info = session.Right()->GetDeviceInfoView();
    ASSERT_TRUE(WaitFor([&] { return session.Right()->GetShownView() == RightPane::kDeviceInfo; }));

    const std::vector<DeviceSummaryRow> rows = info->GetShownRows();
    const char* expected[][2] = {{"Type: ", "backup"},
                                 {"Backup date: ", "2026-12-01 10:15"},
                                 {"Complete: ", "No"},
                                 {"Encrypted: ", "No"},
                                 {"Size on disk: ", "3.00GB"},
                                 {"Version: ", "17.2"},
                                 {"Serial number: ", "F2LXK0AAHG7F"}};
    ASSERT_EQ(rows.size(), 7u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].caption, expected[i][0]);
        EXPECT_EQ(rows[i].value, expected[i][1]);
    }
    EXPECT_EQ(info->GetWarningText(), "This backup is incomplete: some content may be missing.");
    EXPECT_FALSE(info->IsStorageShown());
    EXPECT_EQ(info->GetNameText(), "Anna's iPhone");
    SaveScreenshot(session.Frame(), "backup-summary");

    // A phone after it gets its bar back and no backup rows.
    world->devices[0] = FakeDeviceSpec("usb-00008030", "iPhone", "Ben's iPhone");
    SendButtonClick(session.Left()->GetRefreshButton());
    ASSERT_TRUE(session.WaitForDetection());
    ASSERT_TRUE(WaitFor([&] { return info->GetNameText() == "Ben's iPhone"; }));
    EXPECT_TRUE(info->IsStorageShown());
    EXPECT_TRUE(info->GetWarningText().empty());
    EXPECT_EQ(info->GetShownRows().size(), 4u);
}

TEST_F(BackupWindowTest, PasswordDialogComesUpOverTheWindow)
{
    world->devices.push_back(Backup("hunter2"));
    wxRect dialogRect;
    wxWindow* dialogParent = nullptr;
    // The window's own dialog, answered with Cancel once it is up.
    ScopedBackupPasswordAsker asker([&](wxWindow* parent, const wxString& id, const wxString& name) {
        BackupPasswordDialog dialog(id, name);
        if (!dialog.Create(parent))
            return false;
        bool answered = false;
        dialog.Bind(wxEVT_IDLE, [&](wxIdleEvent& event) {
            event.Skip();
            if (answered || !dialog.IsShownOnScreen())
                return;
            answered = true;
            dialogRect = dialog.GetScreenRect();
            dialogParent = dialog.GetParent();
            dialog.GetPasswordCtrl()->ChangeValue("secret");
            SaveScreenshot(session.Frame(), "backup-password-over-window", true);
            SendButtonClick(dialog.GetCancelButton());
        });
        return dialog.ShowModal() == wxID_OK;
    });
    ASSERT_TRUE(session.Open(""));
    ASSERT_TRUE(WaitFor([&] { return shown.size() == 1; }));
    EXPECT_EQ(dialogParent, session.Frame());
    EXPECT_TRUE(session.Frame()->GetScreenRect().Contains(dialogRect));
    // Nothing tried, nothing open: the selector lists the closed backup alone.
    EXPECT_TRUE(FakeUnlockAttempts().empty());
    ASSERT_EQ(Selector()->GetCount(), 1u);
    EXPECT_EQ(session.Right()->GetShownView(), RightPane::kNoDevice);
}
