#pragma once
// How the window asks for an encrypted backup's password: the password
// dialog over the main frame, through an asker that tests can replace (a
// modal dialog runs its own loop, which a test on the same thread could not
// answer otherwise).

#include <functional>

#include <wx/string.h>

class wxWindow;

// True once the backup is unlocked, false when the user gave up.
using BackupPasswordAsker =
    std::function<bool(wxWindow* parent, const wxString& deviceId, const wxString& backupName)>;

// While it lives, every question goes to the asker instead of the screen.
class ScopedBackupPasswordAsker {
public:
    explicit ScopedBackupPasswordAsker(BackupPasswordAsker asker);
    ~ScopedBackupPasswordAsker();
    ScopedBackupPasswordAsker(const ScopedBackupPasswordAsker&) = delete;
    ScopedBackupPasswordAsker& operator=(const ScopedBackupPasswordAsker&) = delete;

private:
    BackupPasswordAsker previous_;
};

bool AskBackupPassword(wxWindow* parent, const wxString& deviceId, const wxString& backupName);
