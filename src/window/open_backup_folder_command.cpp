/*
 * Runs File > Open Backup Folder. A chooser kept in a function-local static (by default a
 * directory dialog) supplies the folder, which is remembered with forward slashes. Only when
 * remembering reports no problem are the backup folders applied and the left pane told to forget
 * declined backups and detect again. ScopedBackupFolderChooser swaps its chooser in for its
 * lifetime and restores the displaced one on destruction, so nested scopes unwind in reverse
 * order.
 */
#include "window/open_backup_folder_command.h"

#include <utility>

#include <wx/dirdlg.h>
#include <wx/intl.h>

#include "app/base/app_registry.h"
#include "app/base/product_paths.h"
#include "device/backup_folders.h"
#include "window/base/message_box.h"
#include "window/client/left_pane.h"

namespace {

wxString AskFolderOnScreen(wxWindow* parent)
{
    wxDirDialog dialog(parent, _("Choose a backup folder"), wxEmptyString,
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    // Cancel yields an empty string, which RunOpenBackupFolderCommand treats as no choice.
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

// User-interface thread only.
BackupFolderChooser& FolderChooser()
{
    static BackupFolderChooser chooser = AskFolderOnScreen;
    return chooser;
}

} // namespace

// std::exchange installs the new chooser and keeps the old one in previous_ in a single step.
ScopedBackupFolderChooser::ScopedBackupFolderChooser(BackupFolderChooser chooser)
    : previous_(std::exchange(FolderChooser(), std::move(chooser)))
{
}

ScopedBackupFolderChooser::~ScopedBackupFolderChooser()
{
    FolderChooser() = std::move(previous_);
}

void RunOpenBackupFolderCommand(wxWindow* parent)
{
    const wxString folder = FolderChooser()(parent);
    if (folder.empty())
        return;
    const RememberResult result = RememberBackupFolder(GetBackupFolderListPath(), ForwardSlashes(folder));
    const wxString problem = RememberFailureMessage(result, folder);
    if (!problem.empty()) {
        ShowMessageBox(problem, _("Open Backup Folder"), wxOK | wxICON_WARNING, parent);
        return;
    }
    ApplyBackupFolders();
    // Without a registered left pane the folder is still remembered and applied, but no detection
    // starts here.
    if (LeftPane* leftPane = FindRegistered<LeftPane>(kLeftPaneSlot)) {
        leftPane->ForgetDeclinedBackups();
        leftPane->DetectDevices();
    }
}
