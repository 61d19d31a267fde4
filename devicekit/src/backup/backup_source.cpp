/*
 * Presents a backup folder as a device source. Initialize refuses an encrypted backup whose keys
 * are not in BackupSessionKeys, then calls Load. Load runs its body once under mutex_: it builds
 * the BackupFiles reader with those keys, gets a private decrypted copy of Manifest.db and parses
 * it into manifest_. Every reader calls Load first, directly or through Database, and gets nothing
 * if it failed; Database asks BackupFiles for a private copy of one database, which a record
 * reader parses into the caller's arena. GetDeviceInfo needs no manifest: it comes from the
 * description and a cached folder size.
 */
#include "backup/backup_source.h"

#include "backup/apple_time.h"
#include "backup/backup_session_keys.h"
#include "backup/bookmarks_database.h"
#include "backup/call_history_database.h"
#include "backup/contacts_database.h"
#include "backup/messages_database.h"
#include "backup/notes_database.h"
#include "backup/photo_library.h"
#include "backup/voice_memo_library.h"
#include "device_file.h"
#include "item_list.h"
#include "library_log.h"
#include "usb/voice_memo_list.h"

#include <filesystem>

namespace devicekit {

namespace {

// The time a list shows: the file's own when nothing better is known.
std::string FileTime(const MbFile& info)
{
    // Birth time is preferred over modification time. A missing or non-positive one falls through,
    // and with neither the time is empty.
    if (info.birth && *info.birth > 0)
        return AppleTime::LocalTextOfUnix(*info.birth);
    if (info.lastModified && *info.lastModified > 0)
        return AppleTime::LocalTextOfUnix(*info.lastModified);
    return std::string();
}

std::uint64_t FolderBytes(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::uint64_t total = 0;
    std::error_code error;
    // The loop stops at the first error of the walk itself, while an error reading one entry only
    // leaves that file out. Since is_regular_file follows links, the is_symlink test keeps a link
    // from counting its target's size.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        std::error_code statError;
        if (it->is_regular_file(statError) && !it->is_symlink(statError)) {
            const std::uintmax_t size = it->file_size(statError);
            if (!statError)
                total += size;
        }
    }
    return total;
}

} // namespace

BackupSource::BackupSource(const std::string& folder, const std::string& id)
    : folder_(folder), id_(id), description_(BackupDescription::Read(folder))
{
}

int BackupSource::Initialize(const char* workingFolder)
{
    // This is checked before Load, which marks itself done even when it fails. So a locked backup
    // can give this answer again and open normally once it is unlocked.
    if (description_.encrypted && !BackupSessionKeys::Find(id_))
        return POD_INIT_PASSWORD_NEEDED;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The working folder is only taken before the first Load, which hands it to BackupFiles
        // once; after that it would have no effect.
        if (workingFolder && *workingFolder && !loaded_)
            workingParent_ = workingFolder;
    }
    return Load() ? POD_INIT_READY : kInitializeFailed;
}

bool BackupSource::Load() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // loaded_ is set before the work, so a failed Load is not tried again and every later call
    // gives false.
    if (loaded_)
        return manifest_.has_value();
    loaded_ = true;
    std::shared_ptr<const BackupKeys> keys;
    if (description_.encrypted) {
        keys = BackupSessionKeys::Find(id_);
        if (!keys)
            return false; // locked: nothing can be read before the password
    }
    files_ = std::make_unique<BackupFiles>(folder_, keys);
    if (!workingParent_.empty())
        files_->SetWorkingParent(workingParent_);
    std::string problem;
    // An empty copy means failure, with the reason in problem.
    const std::string copy = files_->ManifestCopy(description_.manifestKey, &problem);
    if (copy.empty()) {
        LibraryLog::Refused(folder_ + "/Manifest.db", "cannot be read: " + problem);
        return false;
    }
    manifest_ = BackupManifest::Read(copy, &problem);
    if (!manifest_) {
        LibraryLog::Refused(folder_ + "/Manifest.db", "is not a backup's manifest: " + problem);
        return false;
    }
    // Rows the manifest refused are only reported; the backup still opens without them.
    if (manifest_->RefusedRows() > 0)
        LibraryLog::Refused(folder_ + "/Manifest.db", "names " + std::to_string(manifest_->RefusedRows()) +
                                                          " files by unsafe paths or ids; they are left out");
    return true;
}

std::string BackupSource::Database(const Place& place) const
{
    if (!Load())
        return std::string();
    return files_->DatabaseCopy(*manifest_, place.domain, place.path);
}

PlistPtr BackupSource::GetDeviceInfo() const
{
    plist_t info = plist_new_dict();
    const auto text = [info](const char* key, const std::string& value) {
        if (!value.empty())
            plist_dict_set_item(info, key, plist_new_string(value.c_str()));
    };
    text("DeviceName", description_.deviceName);
    text("Type", description_.DeviceClass().empty() ? description_.productType : description_.DeviceClass());
    text("Version", description_.productVersion);
    text("SerialNumber", description_.serialNumber);
    // Only the first 16 characters of the local time text are shown.
    if (description_.date)
        text("BackupDate", AppleTime::LocalTextOfUnix(*description_.date).substr(0, 16));
    plist_dict_set_item(info, "BackupComplete", plist_new_bool(description_.complete));
    plist_dict_set_item(info, "BackupEncrypted", plist_new_bool(description_.encrypted));
    std::uint64_t size = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The folder is walked once and its size cached. This happens under the mutex, since
        // GetDeviceInfo is const and may run on several threads.
        if (!sizeOnDisk_)
            sizeOnDisk_ = FolderBytes(folder_);
        size = *sizeOnDisk_;
    }
    plist_dict_set_item(info, "BackupSize", plist_new_uint(size));
    return PlistPtr(info);
}

PlistPtr BackupSource::GetList(DeviceList list) const
{
    switch (list) {
    case DeviceList::CameraRoll:
        return CameraRoll();
    case DeviceList::VoiceMemos:
        return VoiceMemos();
    default:
        return PlistPtr(); // music, films and books are not in backups
    }
}

PlistPtr BackupSource::CameraRoll() const
{
    if (!Load())
        return PlistPtr();
    const std::vector<const BackupFile*> files = manifest_->FilesUnder(kCameraRoll.domain, kCameraRoll.path);
    // A camera roll with no files gives a null list, not an empty one.
    if (files.empty())
        return PlistPtr();
    const std::string library = Database(kPhotoLibrary);
    // Without a copy of the photo library, every picture falls back to its file's time and none is
    // treated as trashed.
    const auto assets = library.empty() ? decltype(PhotoLibrary::Read(library))() : PhotoLibrary::Read(library);
    plist_t items = plist_new_array();
    for (const BackupFile* file : files) {
        if (!DeviceFile::IsPicture(file->relativePath))
            continue;
        const MbFile info = file->Info();
        std::string time;
        // The library names assets below Media/.
        const auto asset = assets.find(file->relativePath.substr(std::string("Media/").size()));
        // The lookup drops the 6 characters of Media/, so Media/DCIM/100APPLE/IMG_0001.JPG is
        // found as DCIM/100APPLE/IMG_0001.JPG. A trashed asset is left out, and an asset's
        // creation time wins over the file's.
        if (asset != assets.end()) {
            if (asset->second.trashed)
                continue;
            if (asset->second.created > 0)
                time = AppleTime::LocalTextOfUnix(asset->second.created);
        }
        if (time.empty())
            time = FileTime(info);
        plist_t item = plist_new_dict();
        plist_dict_set_item(item, "path", plist_new_string(file->DevicePath().c_str()));
        plist_dict_set_item(item, "time", plist_new_string(time.c_str()));
        plist_dict_set_item(item, "size", plist_new_uint(info.size.value_or(0)));
        plist_array_append_item(items, item);
    }
    return ItemList::Of(items);
}

PlistPtr BackupSource::VoiceMemos() const
{
    if (!Load())
        return PlistPtr();
    // Recordings from the media folder and from the shared app group are listed together. The memo
    // database is the media one if a copy of it exists, else the shared one.
    std::vector<const BackupFile*> files = manifest_->FilesUnder(kRecordings.domain, kRecordings.path);
    std::string database = Database(kRecordingsDatabase);
    const std::vector<const BackupFile*> shared = manifest_->FilesUnder(kSharedRecordings.domain,
                                                                        kSharedRecordings.path);
    files.insert(files.end(), shared.begin(), shared.end());
    if (database.empty())
        database = Database(kSharedRecordingsDatabase);
    const auto memos = database.empty() ? decltype(VoiceMemoLibrary::Read(database))()
                                        : VoiceMemoLibrary::Read(database);
    std::vector<DeviceFile> recordings;
    for (const BackupFile* file : files) {
        if (DeviceFile::IsRecording(file->relativePath))
            recordings.push_back({file->DevicePath(), file->Info().size.value_or(0), 0});
    }
    return VoiceMemoList::Build(recordings, memos);
}

int BackupSource::CopyFileToLocal(const char* devicePath, const char* localPath,
                                  PodProgressCallback progress) const
{
    // A null destination or a backup that cannot be loaded fails before any lookup, and so does a
    // device path the manifest does not know.
    if (!localPath || !Load())
        return POD_COPY_FAILED;
    const BackupFile* file = manifest_->FindByDevicePath(devicePath);
    return file ? files_->CopyOut(*file, localPath, progress) : POD_COPY_FAILED;
}

int BackupSource::CopyFolderToLocal(const char*, const char*, PodProgressCallback) const
{
    return POD_COPY_FAILED; // a backup lists files only
}

bool BackupSource::IsFolder(const char*) const
{
    return false;
}

HandoverContact* BackupSource::Contacts(RecordArena* arena, int* count) const
{
    *count = 0;
    // The count is zeroed before anything can fail, so a missing address book gives null with 0.
    // An empty images copy makes the reader skip pictures.
    const std::string addressBook = Database(kAddressBook);
    if (addressBook.empty())
        return nullptr;
    return ContactsDatabase::Read(addressBook, Database(kAddressBookImages), arena, count);
}

HandoverConversation* BackupSource::Messages(RecordArena* arena, int* count, const HandoverContact* contacts) const
{
    *count = 0;
    const std::string messages = Database(kMessages);
    return messages.empty() ? nullptr : MessagesDatabase::Read(messages, arena, count, contacts);
}

HandoverNote* BackupSource::Notes(RecordArena* arena, int* count) const
{
    *count = 0;
    // The current notes store is read when a copy of it exists; the legacy one is read only when
    // it does not.
    const std::string notes = Database(kNotes);
    if (!notes.empty())
        return NotesDatabase::Read(notes, arena, count);
    const std::string legacy = Database(kLegacyNotes);
    return legacy.empty() ? nullptr : NotesDatabase::ReadLegacy(legacy, arena, count);
}

HandoverBookmark* BackupSource::Bookmarks(RecordArena* arena, int* count) const
{
    *count = 0;
    const std::string bookmarks = Database(kBookmarks);
    return bookmarks.empty() ? nullptr : BookmarksDatabase::Read(bookmarks, arena, count);
}

HandoverCall* BackupSource::Calls(RecordArena* arena, int* count, const HandoverContact* contacts) const
{
    *count = 0;
    const std::string calls = Database(kCallHistory);
    return calls.empty() ? nullptr : CallHistoryDatabase::Read(calls, arena, count, contacts);
}

} // namespace devicekit
