/*
 * Routes every backup-password question through one replaceable asker, which by default shows
 * BackupPasswordDialog modally and answers true only when it ends with wxID_OK.
 * ScopedBackupPasswordAsker swaps in another asker and restores the one it replaced when it ends,
 * so scopes nest.
 */
#include "window/backup_password_command.h"

#include <utility>

#include "window/backup_password_dialog.h"

namespace {

bool AskOnScreen(wxWindow* parent, const wxString& deviceId, const wxString& backupName)
{
    BackupPasswordDialog dialog(deviceId, backupName);
    // A failed Create answers false without showing anything.
    return dialog.Create(parent) && dialog.ShowModal() == wxID_OK;
}

// User-interface thread only.
BackupPasswordAsker& CurrentAsker()
{
    static BackupPasswordAsker asker = AskOnScreen;
    return asker;
}

} // namespace

ScopedBackupPasswordAsker::ScopedBackupPasswordAsker(BackupPasswordAsker asker)
    : previous_(std::exchange(CurrentAsker(), std::move(asker)))
{
}

ScopedBackupPasswordAsker::~ScopedBackupPasswordAsker()
{
    CurrentAsker() = std::move(previous_);
}

bool AskBackupPassword(wxWindow* parent, const wxString& deviceId, const wxString& backupName)
{
    return CurrentAsker()(parent, deviceId, backupName);
}
