#pragma once
// File > Open Backup Folder...: the user names a folder that holds a backup
// (or several, one per subfolder); it joins the remembered backup folders,
// the device library is told the new list and a detection runs. A folder
// without a backup is refused with a message and not remembered. Choosing
// the command also asks again for the passwords of backups declined before.
//
// The folder question goes through a chooser that tests can replace; the
// default one is the toolkit's folder dialog.

#include <functional>

#include <wx/string.h>

class wxWindow;

using BackupFolderChooser = std::function<wxString(wxWindow* parent)>;

// While it lives, every folder question goes to the chooser instead of the screen.
class ScopedBackupFolderChooser {
public:
    explicit ScopedBackupFolderChooser(BackupFolderChooser chooser);
    ~ScopedBackupFolderChooser();
    ScopedBackupFolderChooser(const ScopedBackupFolderChooser&) = delete;
    ScopedBackupFolderChooser& operator=(const ScopedBackupFolderChooser&) = delete;

private:
    BackupFolderChooser previous_;
};

// `parent` is the main frame. Nothing happens when the question is cancelled.
void RunOpenBackupFolderCommand(wxWindow* parent);
