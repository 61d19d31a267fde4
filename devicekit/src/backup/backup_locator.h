#ifndef DEVICEKIT_BACKUP_BACKUP_LOCATOR_H
#define DEVICEKIT_BACKUP_BACKUP_LOCATOR_H
// Finds the backups a computer holds of handhelds: a folder is a backup when
// it holds a Manifest.db. Looked for, in this order, each found once:
//   - the folders named in HANDOVER_DEVICES that are backups;
//   - the folders the program gives (SetFolders): each a backup, or a folder
//     whose subfolders are backups (the program's own backup folder, and the
//     ones the user opened);
//   - the standard places, folders of backups: MobileSync/Backup under the
//     home folder's Library/Application Support (macOS), under %APPDATA%\Apple
//     Computer and under %USERPROFILE%\Apple (Windows).
// Every call looks afresh.
#include <string>
#include <vector>

namespace devicekit {

struct BackupEntry {
    std::string folder; // canonical
    std::string id;     // "backup-" + 16 hex digits of the folder's path
};

class BackupLocator {
public:
    static constexpr const char* kBackupType = "backup";
    // Subfolders of one folder looked at, at most: a folder of backups holds
    // a handful, and a wrongly chosen folder must not cost a walk of the disk.
    static constexpr std::size_t kMaxSubfolders = 4096;

    static std::vector<BackupEntry> List();
    static bool Find(const char* id, BackupEntry* entry);

    // The folders the program names, separated by ':' (replaces the earlier
    // ones).
    static void SetFolders(const std::string& folders);
    // The standard places of this computer's environment.
    static std::vector<std::string> StandardPlaces();
};

} // namespace devicekit

#endif
