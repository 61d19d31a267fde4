#ifndef DEVICEKIT_BACKUP_BACKUP_SOURCE_H
#define DEVICEKIT_BACKUP_BACKUP_SOURCE_H
// A backup a computer made of a handheld (iTunes, Finder, idevicebackup2),
// opened as a device: its property lists describe it, its Manifest.db says
// where each of its files is, and its databases give the contacts, messages,
// notes, bookmarks, call history, camera roll and voice memos. Media a
// backup does not hold (music, films, books) are absent.
//
// An encrypted backup opens only once the user unlocked it this session
// (BackupSessionKeys); until then Initialize answers that a password is
// needed. Only what is read is decrypted: the manifest when the backup is
// first read, a database when its category is read, a picture when it is
// copied. Private copies live in a 0700 working folder that goes with this
// object. Nothing is ever written inside the backup folder.
//
// Thread-safe: the manifest is read once under a mutex and read-only after.
#include "backup/backup_description.h"
#include "backup/backup_files.h"
#include "backup/backup_manifest.h"
#include "device_source.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace devicekit {

class BackupSource : public DeviceSource {
public:
    // folder: canonical; id: the backup's id (its keys are kept under it).
    BackupSource(const std::string& folder, const std::string& id);

    static constexpr int kInitializeFailed = -1;

    int Initialize(const char* workingFolder) override;
    PlistPtr GetDeviceInfo() const override;
    PlistPtr GetList(DeviceList list) const override;
    int CopyFileToLocal(const char* devicePath, const char* localPath,
                        PodProgressCallback progress) const override;
    int CopyFolderToLocal(const char* devicePath, const char* localFolder,
                          PodProgressCallback progress) const override;
    bool IsFolder(const char* devicePath) const override;

    HandoverContact* Contacts(RecordArena* arena, int* count) const override;
    HandoverConversation* Messages(RecordArena* arena, int* count, const HandoverContact* contacts) const override;
    HandoverNote* Notes(RecordArena* arena, int* count) const override;
    HandoverBookmark* Bookmarks(RecordArena* arena, int* count) const override;
    HandoverCall* Calls(RecordArena* arena, int* count, const HandoverContact* contacts) const override;

    // Where a backup keeps what (domain, relative path).
    struct Place {
        const char* domain;
        const char* path;
    };
    static constexpr Place kAddressBook{"HomeDomain", "Library/AddressBook/AddressBook.sqlitedb"};
    static constexpr Place kAddressBookImages{"HomeDomain", "Library/AddressBook/AddressBookImages.sqlitedb"};
    static constexpr Place kMessages{"HomeDomain", "Library/SMS/sms.db"};
    static constexpr Place kNotes{"AppDomainGroup-group.com.apple.notes", "NoteStore.sqlite"};
    static constexpr Place kLegacyNotes{"HomeDomain", "Library/Notes/notes.sqlite"};
    static constexpr Place kBookmarks{"HomeDomain", "Library/Safari/Bookmarks.db"};
    static constexpr Place kCallHistory{"HomeDomain", "Library/CallHistoryDB/CallHistory.storedata"};
    static constexpr Place kCameraRoll{"CameraRollDomain", "Media/DCIM/"};
    static constexpr Place kPhotoLibrary{"CameraRollDomain", "Media/PhotoData/Photos.sqlite"};
    static constexpr Place kRecordings{"MediaDomain", "Media/Recordings/"};
    static constexpr Place kRecordingsDatabase{"MediaDomain", "Media/Recordings/Recordings.db"};
    static constexpr Place kSharedRecordings{"AppDomainGroup-group.com.apple.VoiceMemos.shared", "Recordings/"};
    static constexpr Place kSharedRecordingsDatabase{"AppDomainGroup-group.com.apple.VoiceMemos.shared",
                                                     "Recordings/CloudRecordings.db"};

private:
    // Reads the manifest on first need; false (reported) when it cannot be.
    bool Load() const;
    // Our private copy of a database, or empty.
    std::string Database(const Place& place) const;
    PlistPtr CameraRoll() const;
    PlistPtr VoiceMemos() const;

    std::string folder_;
    std::string id_;
    BackupDescription description_;

    mutable std::mutex mutex_;
    mutable std::unique_ptr<BackupFiles> files_;      // made by Load; guarded by mutex_ until then
    mutable std::optional<BackupManifest> manifest_;  // likewise
    mutable bool loaded_ = false;                     // Load ran (whatever its outcome)
    mutable std::optional<std::uint64_t> sizeOnDisk_; // guarded by mutex_
    std::string workingParent_;
};

} // namespace devicekit

#endif
