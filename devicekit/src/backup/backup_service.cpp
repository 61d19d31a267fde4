// The backup entries of the public interface: the folders searched for
// backups and unlocking an encrypted one for the session.

#include "devicekit/devicekit.h"

extern "C" void SetBackupFolders(const char* /*folders*/)
{}

extern "C" int UnlockBackup(const char* /*deviceId*/, const char* /*password*/)
{
    return POD_UNLOCK_FAILED;
}
