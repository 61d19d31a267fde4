/*
 * Unlocks encrypted backups and keeps their keys in a process-wide map by backup id, guarded by
 * one mutex. Unlock does the slow keybag work without the lock and takes it only to store the
 * result. Find takes the lock to hand out a shared pointer, so a caller keeps the keys alive even
 * if a later Unlock replaces them.
 */
#include "backup/backup_session_keys.h"

#include "backup/backup_description.h"
#include "library_log.h"

#include "devicekit/devicekit.h"

#include <map>
#include <mutex>

namespace devicekit {

namespace {

std::mutex keysMutex;
std::map<std::string, std::shared_ptr<const BackupKeys>>& Keys()
{
    static std::map<std::string, std::shared_ptr<const BackupKeys>> keys;
    return keys;
}

} // namespace

int BackupSessionKeys::Unlock(const BackupEntry& backup, const std::string& password)
{
    const BackupDescription description = BackupDescription::Read(backup.folder);
    // An unencrypted backup needs no keys: nothing is stored, and Find later answers null for it.
    if (!description.encrypted)
        return POD_UNLOCK_OK;
    std::string problem;
    const auto bag = BackupKeyBag::Parse(reinterpret_cast<const unsigned char*>(description.keyBag.data()),
                                         description.keyBag.size(), &problem);
    if (!bag) {
        LibraryLog::Refused(backup.folder + "/Manifest.plist", "has a keybag that cannot be used: " + problem);
        return POD_UNLOCK_FAILED;
    }
    BackupKeys::UnlockResult result = BackupKeys::Unlock(*bag, password);
    // A wrong password is told apart so the caller can ask again; every other failure is logged
    // below.
    if (result.status == BackupKeys::Status::WrongPassword)
        return POD_UNLOCK_WRONG_PASSWORD;
    if (result.status != BackupKeys::Status::Unlocked) {
        LibraryLog::Refused(backup.folder + "/Manifest.plist",
                            "has a keybag no password opens: " + result.problem);
        return POD_UNLOCK_FAILED;
    }
    // The manifest's key must open with the class keys, or nothing in the
    // backup could be read.
    AesKey manifestKey;
    if (!result.keys->UnwrapFileKey(reinterpret_cast<const unsigned char*>(description.manifestKey.data()),
                                    description.manifestKey.size(), &manifestKey, &problem)) {
        LibraryLog::Refused(backup.folder + "/Manifest.plist",
                            "has a manifest key that does not open: " + problem);
        return POD_UNLOCK_FAILED;
    }
    std::lock_guard<std::mutex> lock(keysMutex);
    // Replaces any keys an earlier unlock stored for this id; holders of the old pointer keep
    // those keys until they let go.
    Keys()[backup.id] = std::shared_ptr<const BackupKeys>(std::move(result.keys));
    return POD_UNLOCK_OK;
}

std::shared_ptr<const BackupKeys> BackupSessionKeys::Find(const std::string& id)
{
    std::lock_guard<std::mutex> lock(keysMutex);
    const auto found = Keys().find(id);
    return found != Keys().end() ? found->second : nullptr;
}

} // namespace devicekit
