/*
 * Unlocks a backup on a worker: Entry calls the backup service's UnlockBackup, overwrites its copy
 * of the password, then queues an ID_UNLOCK_DONE event carrying the result and the device id.
 */
#include "device/detection/do_unlock_backup.h"

#include <memory>
#include <utility>

#include <wx/event.h>

#include "device/device_services.h"
#include "device/thread_events.h"
#include "device/worker_threads.h"

DoUnlockBackup::DoUnlockBackup(const wxString& deviceId, std::string password, wxEvtHandler* receiver)
    : deviceId_(deviceId.utf8_string()), password_(std::move(password)), receiver_(receiver)
{
}

DoUnlockBackup::~DoUnlockBackup()
{
    // Overwritten here too, so a thread that never ran does not leave the password behind in freed
    // memory.
    password_.assign(password_.size(), '\0');
}

wxThread::ExitCode DoUnlockBackup::Entry()
{
    BackupService* service = GetBackupService();
    // With no backup service the unlock counts as POD_UNLOCK_FAILED, so the receiver still gets
    // its event.
    const int result = service != nullptr ? service->UnlockBackup(deviceId_.c_str(), password_.c_str())
                                          : POD_UNLOCK_FAILED;
    password_.assign(password_.size(), '\0');
    auto* done = new wxThreadEvent(wxEVT_THREAD, ID_UNLOCK_DONE);
    done->SetInt(result);
    done->SetString(wxString::FromUTF8(deviceId_));
    wxQueueEvent(receiver_, done);
    return 0;
}

bool StartBackupUnlock(const wxString& deviceId, const wxString& password, wxEvtHandler* receiver)
{
    // The derivation cannot be interrupted; the owner waits for it at exit.
    return WorkerThreads::Get().Start(
        std::make_unique<DoUnlockBackup>(deviceId, password.utf8_string(), receiver));
}
