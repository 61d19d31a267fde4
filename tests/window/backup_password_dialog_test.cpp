// The password dialog of an encrypted backup over a fake unlock: a wrong
// password asks again in the same dialog, the right one ends it; the wait
// shows while the unlock runs on its worker, and the dialog cannot go then;
// Cancel and the close box give up without trying.
#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/textctrl.h>

#include "app/base/language.h"
#include "device/worker_threads.h"
#include "support/fake_device_service.h"
#include "support/gui_test.h"
#include "window/backup_password_dialog.h"
#include "window/base/button_click.h"

namespace {

const char kBackupId[] = "backup-0123456789abcdef";
const char kBackupName[] = "Anna's iPhone (2026-12-01 10:15)";

// Holds the fake unlock on its worker until the test lets it go.
class UnlockGate {
public:
    // The predicate guards against spurious wakeups and also returns at once if Open already ran.
    void Wait()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // The worker that runs the fake unlock blocks here until the test has looked at the
        // waiting state.
        opened_.wait(lock, [this] { return open_; });
    }
    void Open()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

class BackupPasswordDialogTest : public testing::Test {
protected:
    // English is installed so texts can be compared literally. One encrypted backup with a known
    // password is registered in the fake device services.
    void SetUp() override
    {
        InstallLocale(kLanguageEnglish);
        world_ = &InstallFakeDeviceServices();
        FakeDeviceSpec backup(kBackupId, "backup", "Anna's iPhone");
        backup.backupDate = "2026-12-01 10:15";
        backup.password = "hunter2";
        world_->devices.push_back(backup);
    }
    void TearDown() override
    {
        // Worker threads are joined within the GUI timeout before the fakes are removed, so no
        // unlock is left running against services that are gone.
        EXPECT_TRUE(WorkerThreads::Get().JoinAll(kGuiWaitTimeoutMs));
        UninstallFakeDeviceServices();
    }

    FakeDeviceWorld* world_ = nullptr;
};

} // namespace

TEST_F(BackupPasswordDialogTest, WrongPasswordAsksAgainRightOneEndsIt)
{
    UnlockGate gate;
    // The unlock hook parks the worker on the gate, which keeps the dialog in its unlocking state
    // until step 1 has checked it.
    world_->duringUnlock = [&gate] { gate.Wait(); };
    TestFrame frame(wxSize(700, 500));
    ASSERT_TRUE(frame.ShowAndWait());
    BackupPasswordDialog dialog(kBackupId, kBackupName);
    ASSERT_TRUE(dialog.Create(frame.Get()));
    EXPECT_EQ(dialog.GetTitle(), "Encrypted Backup");
    EXPECT_NE(dialog.GetMessageText().Find(kBackupName), wxNOT_FOUND);
    EXPECT_TRUE(dialog.GetPasswordCtrl()->HasFlag(wxTE_PASSWORD));

    int step = 0;
    bool closeRefused = false;
    // Idle events arrive many times while the dialog is modal, so step works as a state machine.
    // Step 0 submits a wrong password, step 1 waits for the unlock to start, and step 2 waits for
    // it to finish. event.Skip lets other idle handlers still run.
    dialog.Bind(wxEVT_IDLE, [&](wxIdleEvent& event) {
        event.Skip();
        if (step == 0) {
            step = 1;
            dialog.GetPasswordCtrl()->ChangeValue("hunter3");
            SendButtonClick(dialog.GetAcceptButton());
        } else if (step == 1 && dialog.IsUnlocking()) {
            step = 2;
            // The wait: nothing to press, the field off, the dialog stays.
            EXPECT_EQ(dialog.GetProblemText(), "Checking the password...");
            EXPECT_FALSE(dialog.GetPasswordCtrl()->IsEnabled());
            EXPECT_FALSE(dialog.GetAcceptButton()->IsEnabled());
            EXPECT_FALSE(dialog.GetCancelButton()->IsEnabled());
            SaveScreenshot(frame.Get(), "backup-password-checking", true);
            // Closing is attempted in the middle of the unlock, and the dialog must still be modal
            // afterwards.
            dialog.Close();
            closeRefused = dialog.IsModal();
            // The gate opens only after the checks. If it stayed shut, the worker would never
            // finish and the join in TearDown would fail.
            gate.Open();
        } else if (step == 2 && !dialog.IsUnlocking()) {
            step = 3;
            EXPECT_EQ(dialog.GetProblemText(), "Wrong password. Try again.");
            EXPECT_TRUE(dialog.GetPasswordCtrl()->IsEnabled());
            EXPECT_TRUE(dialog.GetPasswordCtrl()->GetValue().empty());
            SaveScreenshot(frame.Get(), "backup-password-wrong", true);
            dialog.GetPasswordCtrl()->ChangeValue("hunter2");
            // Enter in the field does what OK does.
            wxCommandEvent enter(wxEVT_TEXT_ENTER, BackupPasswordDialog::ID_PASSWORD);
            enter.SetEventObject(dialog.GetPasswordCtrl());
            dialog.GetPasswordCtrl()->GetEventHandler()->ProcessEvent(enter);
        }
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(step, 3);
    EXPECT_TRUE(closeRefused);
    // Both attempts are recorded in order, each as the backup id, a colon and the password tried.
    EXPECT_EQ(FakeUnlockAttempts(), (std::vector<std::string>{std::string(kBackupId) + ":hunter3",
                                                              std::string(kBackupId) + ":hunter2"}));
}

TEST_F(BackupPasswordDialogTest, CancelAndTheCloseBoxGiveUpWithoutTrying)
{
    TestFrame frame;
    ASSERT_TRUE(frame.ShowAndWait());
    // Each pass ends a fresh dialog with either Cancel or the title close button, and both must
    // give wxID_CANCEL.
    for (const int id : {int(wxID_CANCEL), int(AboutDialogBase::ID_TITLE_CLOSE)}) {
        BackupPasswordDialog dialog(kBackupId, kBackupName);
        ASSERT_TRUE(dialog.Create(frame.Get()));
        // Idle events keep coming, so this flag makes sure the password is typed and the button
        // pressed only once.
        bool pressed = false;
        dialog.Bind(wxEVT_IDLE, [&](wxIdleEvent& event) {
            event.Skip();
            if (pressed)
                return;
            pressed = true;
            dialog.GetPasswordCtrl()->ChangeValue("hunter2");
            SendButtonClick(dialog.FindWindow(id));
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL) << id;
    }
    // Neither way out may start an unlock, even though a password was entered.
    EXPECT_TRUE(FakeUnlockAttempts().empty());
}

TEST_F(BackupPasswordDialogTest, EveryLanguageFitsTheDialog)
{
    TestFrame frame;
    ASSERT_TRUE(frame.ShowAndWait());
    const LanguageEntry* entries = GetLanguageEntries();
    for (int i = 0; i < GetLanguageEntryCount(); ++i) {
        InstallLocale(entries[i].code);
        BackupPasswordDialog dialog(kBackupId, kBackupName);
        ASSERT_TRUE(dialog.Create(frame.Get()));
        // Every control inside the dialog, below its header band.
        for (wxWindow* control :
             {static_cast<wxWindow*>(dialog.GetPasswordCtrl()), static_cast<wxWindow*>(dialog.GetAcceptButton()),
              static_cast<wxWindow*>(dialog.GetCancelButton())}) {
            const wxRect rect = control->GetRect();
            // Every control must lie wholly inside the client area in each language, so a longer
            // translation that pushes a control out fails here.
            EXPECT_TRUE(wxRect(dialog.GetClientSize()).Contains(rect)) << entries[i].code;
            EXPECT_GE(rect.y, 29) << entries[i].code;
        }
        EXPECT_NE(dialog.GetMessageText().Find(kBackupName), wxNOT_FOUND) << entries[i].code;
    }
    InstallLocale(kLanguageEnglish);
}
