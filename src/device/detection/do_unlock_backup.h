#pragma once
// Unlocking an encrypted backup on a worker: the library derives the key
// from the password, which takes seconds by design. The answer comes back
// as a queued wxEVT_THREAD event with id ID_UNLOCK_DONE: int = the
// POD_UNLOCK_* result, string = the backup's id. The receiver must stay
// until that event has arrived (the password dialog cannot close before).

#include <string>

#include <wx/string.h>

#include "device/worker_thread.h"

class wxEvtHandler;

class DoUnlockBackup : public WorkerThread {
public:
    DoUnlockBackup(const wxString& deviceId, std::string password, wxEvtHandler* receiver);
    ~DoUnlockBackup() override;

protected:
    ExitCode Entry() override;

private:
    std::string deviceId_;
    std::string password_;   // overwritten once the library has it
    wxEvtHandler* receiver_; // not owned; lives on the user-interface thread
};

// Starts the unlock; false when the thread could not run (then no event comes).
bool StartBackupUnlock(const wxString& deviceId, const wxString& password, wxEvtHandler* receiver);
