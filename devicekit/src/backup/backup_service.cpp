// The backup entries of the public interface: the folders searched for
// backups and unlocking an encrypted one for the session.

#include "devicekit/devicekit.h"

#include "backup/backup_locator.h"
#include "backup/backup_session_keys.h"

extern "C" void SetBackupFolders(const char* folders)
{
    devicekit::BackupLocator::SetFolders(folders ? folders : "");
}

extern "C" int UnlockBackup(const char* deviceId, const char* password)
{
    devicekit::BackupEntry entry;
    if (!password || !devicekit::BackupLocator::Find(deviceId, &entry))
        return POD_UNLOCK_FAILED;
    return devicekit::BackupSessionKeys::Unlock(entry, password);
}
