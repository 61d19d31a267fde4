#ifndef DEVICEKIT_BACKUP_BACKUP_SESSION_KEYS_H
#define DEVICEKIT_BACKUP_BACKUP_SESSION_KEYS_H
// The keys of the encrypted backups the user unlocked in this session, by
// the backup's id: kept in memory only (BackupKeys wipes them when it goes),
// never written anywhere, gone when the process ends. Opening an unlocked
// backup again (every detection does) takes its keys from here, so the
// password is asked for once and the slow derivation runs once.
#include "backup/backup_keys.h"
#include "backup/backup_locator.h"

#include <memory>
#include <string>

namespace devicekit {

class BackupSessionKeys {
public:
    // Derives the keys of the backup from its password: POD_UNLOCK_OK (kept),
    // POD_UNLOCK_WRONG_PASSWORD, or POD_UNLOCK_FAILED when the backup cannot
    // be unlocked at all (no keybag, a damaged one). A backup that is not
    // encrypted answers POD_UNLOCK_OK.
    static int Unlock(const BackupEntry& backup, const std::string& password);

    // The keys of an unlocked backup, or null.
    static std::shared_ptr<const BackupKeys> Find(const std::string& id);
};

} // namespace devicekit

#endif
