/*
 * Reads one connected device through its file service, using AFC connections that Lease borrows
 * from a small pool. Databases are copied into a working folder and turned into the lists the
 * program reads. Initialize must succeed first: until it does, connection_ is null and the list,
 * copy and info methods return null, empty or failed results. The media library read and its byte
 * totals, the photo library copy and the newest backup are cached under mutex_. The pool has its
 * own filesMutex_, so parallel stats never wait on the media lock.
 */
#include "usb_source.h"

#include "afc_connection.h"
#include "afc_copier.h"
#include "backup/apple_time.h"
#include "backup/photo_library.h"
#include "backup/voice_memo_library.h"
#include "book_catalog.h"
#include "device_file.h"
#include "exif_thumbnail.h"
#include "file_descriptor.h"
#include "media_library.h"
#include "picture_list.h"
#include "temporary_name.h"
#include "voice_memo_list.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>

namespace devicekit {

namespace {

// Paths as the file service sees them, rooted at the device's media folder.
constexpr const char* kMediaLibrary = "/iTunes_Control/iTunes/MediaLibrary.sqlitedb";
constexpr const char* kPhotoLibrary = "/PhotoData/Photos.sqlite";
constexpr const char* kRecordingsDatabase = "/Recordings/Recordings.db";
constexpr const char* kCameraRoll = "/DCIM";
constexpr const char* kSyncedPhotos = "/PhotoData/Sync";
constexpr const char* kRecordings = "/Recordings";
constexpr const char* kDeviceThumbnails = "/PhotoData/Thumbnails/V2";
// The idle file-service connections kept for the next copy.
constexpr std::size_t kMaxIdleConnections = 4;
// A device's own thumbnail larger than this is no thumbnail.
constexpr std::uint64_t kMaxThumbnailBytes = 4u * 1024u * 1024u;

// Gives 0 for a null dict, a missing key or a node that is not an unsigned integer, so callers
// cannot tell absent from zero.
std::uint64_t UintOf(plist_t dict, const char* key)
{
    plist_t node = dict ? plist_dict_get_item(dict, key) : nullptr;
    std::uint64_t value = 0;
    if (node != nullptr && plist_get_node_type(node) == PLIST_UINT)
        plist_get_uint_val(node, &value);
    return value;
}

// Bytes of the items of a media list.
std::uint64_t ListBytes(const PlistPtr& list)
{
    // Sums each item's "size"; a null list or one without an "item" array counts as 0 bytes.
    plist_t items = list ? plist_dict_get_item(list.get(), "item") : nullptr;
    if (items == nullptr || plist_get_node_type(items) != PLIST_ARRAY)
        return 0;
    std::uint64_t bytes = 0;
    for (uint32_t i = 0; i < plist_array_get_size(items); ++i)
        bytes += UintOf(plist_array_get_item(items, i), "size");
    return bytes;
}

// Matches deviceClass exactly, or productType by prefix: "iPhone12,1" gives "iPhone". Otherwise
// deviceClass is returned as it is, possibly empty, which GetDeviceInfo's text() then skips.
std::string ClassOf(const DeviceValues& values)
{
    for (const char* kind : {"iPhone", "iPad", "iPod"}) {
        if (values.deviceClass == kind || values.productType.rfind(kind, 0) == 0)
            return kind;
    }
    return values.deviceClass;
}

std::string Join(const std::string& folder, const std::string& name)
{
    // Avoids a doubled slash at the root: Join("/", "DCIM") is "/DCIM", and Join("/DCIM",
    // "100APPLE") is "/DCIM/100APPLE".
    return folder == "/" ? "/" + name : folder + "/" + name;
}

bool HasJpegExtension(const std::string& path)
{
    const std::string extension = DeviceFile::Extension(path);
    return extension == "jpg" || extension == "jpeg";
}

// Writes bytes as a new file at target, through a temporary name.
int WriteWhole(const std::string& bytes, const std::string& target)
{
    const std::string temporary = TemporaryName::Beside(target);
    // O_EXCL and O_NOFOLLOW make the open fail rather than reuse or follow anything already at the
    // temporary name. The rename then makes target appear only once complete.
    FileDescriptor out(open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!out.IsOpen())
        return POD_COPY_FAILED;
    const bool written = FileDescriptor::WriteAll(out.Get(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                                  bytes.size());
    // Close comes first in the condition, so the descriptor is closed whether or not the write
    // succeeded. On any failure the temporary file is removed and target is left as it was.
    if (out.Close() && written && rename(temporary.c_str(), target.c_str()) == 0)
        return POD_COPY_OK;
    unlink(temporary.c_str());
    return POD_COPY_FAILED;
}

} // namespace

// Borrows one connection from the owner's pool and hands it back on destruction. A moved-from
// Lease holds null, so only the last holder gives the connection back.
class UsbSource::Lease {
public:
    Lease(const UsbSource* owner, std::unique_ptr<AfcConnection> files) : owner_(owner), files_(std::move(files))
    {
    }
    Lease(Lease&&) = default;
    ~Lease()
    {
        if (files_)
            owner_->GiveBack(std::move(files_));
    }
    AfcConnection* operator->() const { return files_.get(); }
    AfcConnection& operator*() const { return *files_; }
    explicit operator bool() const { return files_ != nullptr; }

private:
    const UsbSource* owner_;
    std::unique_ptr<AfcConnection> files_;
};

// Only records the device; no connection exists until Initialize.
UsbSource::UsbSource(const ConnectedDevice& device) : device_(device)
{
}

UsbSource::~UsbSource()
{
    // The pooled idle connections are closed before the working folder goes.
    idle_.clear();
    if (ownsWorkingFolder_ && !workingFolder_.empty()) {
        // Our own private folder, made by mkdtemp and written only by us.
        std::error_code ignored;
        std::filesystem::remove_all(workingFolder_, ignored);
    }
}

bool UsbSource::IsSafeDevicePath(const char* path)
{
    return path != nullptr && DeviceFile::IsPlainPath(path);
}

int UsbSource::Initialize(const char* workingFolder)
{
    // Once the connection is open, a further call returns at once and leaves the working folder as
    // it is.
    if (connection_)
        return POD_INIT_READY;
    const int result = DeviceConnection::Open(device_, &connection_);
    if (result != POD_INIT_READY)
        return result;
    struct stat folder {};
    // A given folder is used only when stat shows a directory. It is not owned, so the destructor
    // leaves it in place.
    if (workingFolder != nullptr && *workingFolder != '\0' && stat(workingFolder, &folder) == 0 &&
        S_ISDIR(folder.st_mode)) {
        workingFolder_ = workingFolder;
    } else {
        // No usable folder given (or it could not be made): a private one of
        // our own, so the lists are read all the same.
        const char* temp = getenv("TMPDIR");
        // With TMPDIR unset this is "/tmp/handover-device-XXXXXX"; mkdtemp overwrites the X's in
        // place through the writable data() buffer.
        std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/handover-device-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            return -1;
        workingFolder_ = pattern;
        ownsWorkingFolder_ = true;
    }
    return POD_INIT_READY;
}

// Hands out the most recently returned idle connection first, and otherwise starts a new one. The
// lease tests false when there is no connection.
UsbSource::Lease UsbSource::Files() const
{
    std::lock_guard<std::mutex> lock(filesMutex_);
    if (!idle_.empty()) {
        std::unique_ptr<AfcConnection> files = std::move(idle_.back());
        idle_.pop_back();
        return Lease(this, std::move(files));
    }
    return Lease(this, connection_ ? connection_->StartFiles() : nullptr);
}

void UsbSource::GiveBack(std::unique_ptr<AfcConnection> files) const
{
    std::lock_guard<std::mutex> lock(filesMutex_);
    // A connection that reports itself unhealthy, or one beyond the four idle kept, is dropped
    // here and destroyed with its unique_ptr.
    if (files->Healthy() && idle_.size() < kMaxIdleConnections)
        idle_.push_back(std::move(files));
}

// Copies the main file and then its -wal and -shm, returning the local path of the main copy. Only
// a failed main copy gives an empty string; missing sidecars are normal.
std::string UsbSource::CopyDatabase(const char* devicePath, const char* localName) const
{
    Lease files = Files();
    if (!files || workingFolder_.empty())
        return std::string();
    const std::string local = workingFolder_ + "/" + localName;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string target = local + suffix;
        // Removing the old copy first keeps a -wal from an earlier read from sitting beside a
        // newer database when the device no longer has one.
        unlink(target.c_str()); // an earlier copy of ours
        AfcCopier copier(*files, nullptr);
        const int result = copier.CopyFile(std::string(devicePath) + suffix, target);
        if (result != POD_COPY_OK && *suffix == '\0')
            return std::string();
    }
    return local;
}

// The caller holds mutex_. Each call replaces media_ with a fresh read, but the byte totals are
// computed only once, right after the first read and before MediaList can move any list out. Audio
// is music, podcasts, audiobooks and ringtones, video is movies and TV shows, and playlists are
// not counted. For example, songs of 3,000,000 and 5,000,000 bytes plus a 1,000,000-byte podcast
// give audio 9,000,000.
void UsbSource::ReadMediaLocked() const
{
    const std::string database = connection_ ? CopyDatabase(kMediaLibrary, "MediaLibrary.sqlitedb") : "";
    media_ = std::make_unique<MediaLibraryLists>(database.empty() ? MediaLibraryLists{}
                                                                  : MediaLibrary::Read(database));
    if (!mediaBytes_) {
        const MediaLibraryLists& media = *media_;
        mediaBytes_ = MediaBytes{ListBytes(media.music) + ListBytes(media.podcasts) + ListBytes(media.audiobooks) +
                                     ListBytes(media.ringtones),
                                 ListBytes(media.movies) + ListBytes(media.tvShows)};
    }
}

UsbSource::MediaBytes UsbSource::MediaSizes() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The first call pays for the whole media read, and the lists it reads stay in media_ for
    // MediaList.
    if (!mediaBytes_)
        ReadMediaLocked();
    return *mediaBytes_;
}

PlistPtr UsbSource::MediaList(PlistPtr MediaLibraryLists::*list) const
{
    // Each list is handed out once as read (a detection asks for each list
    // once, and a copy of 50,000 songs costs as much as reading them); one
    // asked for again is read again.
    std::lock_guard<std::mutex> lock(mutex_);
    // Trace: Music first reads, then moves music out. Movies next takes its list from the same
    // read. Music again is found taken, whose member is now null after the move, so the library is
    // read again and the record restarts with music.
    const bool taken = std::find(mediaTaken_.begin(), mediaTaken_.end(), list) != mediaTaken_.end();
    if (!media_ || taken) {
        ReadMediaLocked();
        mediaTaken_.clear();
    }
    mediaTaken_.push_back(list);
    return std::move((*media_).*list);
}

// Spreads the stats over several leased connections. An atomic counter hands each index to exactly
// one thread, and each answer lands at its own index, so the order matches paths. found uses char
// rather than bool because std::vector<bool> packs bits that threads cannot write separately. An
// index no thread reached stays 0.
std::vector<AfcEntry> UsbSource::StatAll(const std::vector<std::string>& paths, std::vector<char>* found) const
{
    std::vector<AfcEntry> entries(paths.size());
    found->assign(paths.size(), 0);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        Lease afc = Files();
        if (!afc)
            return;
        for (std::size_t i = next++; i < paths.size(); i = next++)
            (*found)[i] = afc->Stat(paths[i], &entries[i]) ? 1 : 0;
    };
    // Each answer costs a round trip to the device: a few connections at
    // once keep the cable busy while each waits.
    const std::size_t helpers = std::min<std::size_t>(kListingConnections - 1, paths.size() / 256);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < helpers; ++i)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
    return entries;
}

// Walks breadth-first one level per pass. It lists each folder of the level, keeps names that are
// wanted or could be folders, then stats them all in parallel. Folders within maxDepth become the
// next level, and wanted files are collected with size and modification time. Both the candidate
// paths and the files stop at kMaxListedFiles.
std::vector<DeviceFile> UsbSource::ListFiles(const std::string& folder, std::size_t maxDepth,
                                             bool (*wanted)(const std::string& name)) const
{
    std::vector<DeviceFile> files;
    // Folders only by their own type: links are never followed, so a link
    // back up the tree cannot make the walk loop.
    std::vector<std::string> level{folder};
    for (std::size_t depth = 0; !level.empty() && files.size() < kMaxListedFiles; ++depth) {
        std::vector<std::string> paths;
        {
            // The lease lives only inside this block, so its connection is back in the pool before
            // StatAll borrows connections for its threads.
            Lease afc = Files();
            if (!afc)
                break;
            std::vector<std::string> names;
            for (const std::string& current : level) {
                if (!afc->List(current, &names, kMaxListedFiles))
                    continue;
                for (const std::string& name : names) {
                    // A name holding '/' or NUL could reach outside the folder being listed, so it
                    // is skipped.
                    if (name.find('\0') != std::string::npos || name.find('/') != std::string::npos)
                        continue;
                    // What the list leaves out anyway (the edit files beside
                    // each photo) costs no round trip; a name without an
                    // extension may be a folder.
                    if (!wanted(name) && (depth >= maxDepth || !DeviceFile::Extension(name).empty()))
                        continue;
                    if (paths.size() < kMaxListedFiles)
                        paths.push_back(Join(current, name));
                }
            }
        }
        std::vector<char> found;
        const std::vector<AfcEntry> entries = StatAll(paths, &found);
        level.clear();
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (!found[i])
                continue;
            // With maxDepth 3 from "/DCIM", folders found at depths 0 to 2 are walked; folders
            // found at depth 3 are dropped.
            if (entries[i].kind == AfcEntry::Kind::Folder && depth < maxDepth)
                level.push_back(paths[i]);
            else if (entries[i].kind == AfcEntry::Kind::File && wanted(paths[i]) && files.size() < kMaxListedFiles)
                files.push_back(DeviceFile{paths[i], entries[i].size, entries[i].modified});
        }
    }
    return files;
}

PlistPtr UsbSource::Pictures(const std::string& folder) const
{
    if (!connection_)
        return PlistPtr();
    std::string library;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The photo library is copied once per source. An empty result is cached too, so a failed
        // copy is not retried. The copy is made under mutex_, and the listing runs outside it.
        if (!photoLibrary_)
            photoLibrary_ = CopyDatabase(kPhotoLibrary, "Photos.sqlite");
        library = *photoLibrary_;
    }
    const std::vector<DeviceFile> files = ListFiles(folder, 3, &DeviceFile::IsPicture);
    if (files.empty())
        return PlistPtr();
    return PictureList::Build(files, library.empty() ? std::unordered_map<std::string, PhotoAsset>()
                                                     : PhotoLibrary::Read(library));
}

PlistPtr UsbSource::VoiceMemos() const
{
    if (!connection_)
        return PlistPtr();
    // Only the recordings folder and one level below it are walked. The database is copied on
    // every call, and only when some recording exists.
    const std::vector<DeviceFile> files = ListFiles(kRecordings, 1, &DeviceFile::IsRecording);
    if (files.empty())
        return PlistPtr();
    const std::string database = CopyDatabase(kRecordingsDatabase, "Recordings.db");
    return VoiceMemoList::Build(files, database.empty() ? std::unordered_map<std::string, VoiceMemoInfo>()
                                                        : VoiceMemoLibrary::Read(database));
}

PlistPtr UsbSource::Books() const
{
    if (!connection_)
        return PlistPtr();
    // The first catalog name that copies wins. The sidecar copies simply fail for a plist.
    for (const char* name : {"iBooksData2.plist", "Books.plist"}) {
        const std::string database = CopyDatabase((std::string("/Books/") + name).c_str(), name);
        if (!database.empty())
            return BookCatalog::Read(database);
    }
    return PlistPtr();
}

const DeviceBackup& UsbSource::Backup() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The newest backup is looked up once. The returned reference points at the cached value.
    if (!backup_)
        backup_ = DeviceBackupFinder::Newest(device_.udid);
    return *backup_;
}

PlistPtr UsbSource::GetDeviceInfo() const
{
    plist_t info = plist_new_dict();
    // Without a connection the dict is returned empty rather than null.
    if (!connection_)
        return PlistPtr(info);
    const DeviceValues& values = connection_->Values();
    auto text = [info](const char* key, const std::string& value) {
        if (!value.empty())
            plist_dict_set_item(info, key, plist_new_string(value.c_str()));
    };
    text("DeviceName", values.name);
    text("Type", ClassOf(values));
    text("Version", values.version);
    text("SerialNumber", values.serial);

    plist_t usage = values.diskUsage.get();
    std::uint64_t capacity = UintOf(usage, "TotalDiskCapacity");
    if (capacity == 0)
        capacity = UintOf(usage, "TotalDataCapacity") + UintOf(usage, "TotalSystemCapacity");
    std::uint64_t available = UintOf(usage, "TotalDataAvailable");
    if (available == 0)
        available = UintOf(usage, "AmountDataAvailable");
    // Clamping keeps used from wrapping: capacity 64,000,000,000 with 70,000,000,000 reported
    // available gives used 0.
    available = std::min(available, capacity);
    // This may read the whole media library when it is the first request for sizes.
    const MediaBytes media = MediaSizes();
    const std::uint64_t audio = media.audio;
    const std::uint64_t video = media.video;
    const std::uint64_t photos = UintOf(usage, "PhotoUsage") + UintOf(usage, "CameraUsage");
    const std::uint64_t used = capacity - available;
    const std::uint64_t known = audio + video + photos;
    plist_dict_set_item(info, "Catacity", plist_new_uint(capacity));
    plist_dict_set_item(info, "Audio", plist_new_uint(audio));
    plist_dict_set_item(info, "Video", plist_new_uint(video));
    plist_dict_set_item(info, "Photos", plist_new_uint(photos));
    // Others is what the known kinds do not explain, floored at 0. For example, used
    // 40,000,000,000 minus audio 10,000,000,000, video 5,000,000,000 and photos 8,000,000,000
    // gives 17,000,000,000.
    plist_dict_set_item(info, "Others", plist_new_uint(used > known ? used - known : 0));
    plist_dict_set_item(info, "Available", plist_new_uint(available));
    text("Connection", device_.network ? "Network" : "USB");
    const DeviceBackup& backup = Backup();
    if (backup.source && backup.date > 0)
        text("RecordsBackupDate", AppleTime::LocalTextOfUnix(backup.date).substr(0, 16));
    return PlistPtr(info);
}

PlistPtr UsbSource::GetList(DeviceList list) const
{
    switch (list) {
    case DeviceList::Music:
        return MediaList(&MediaLibraryLists::music);
    case DeviceList::Playlists:
        return MediaList(&MediaLibraryLists::playlists);
    case DeviceList::Movies:
        return MediaList(&MediaLibraryLists::movies);
    case DeviceList::Podcasts:
        return MediaList(&MediaLibraryLists::podcasts);
    case DeviceList::TvShows:
        return MediaList(&MediaLibraryLists::tvShows);
    case DeviceList::Audiobooks:
        return MediaList(&MediaLibraryLists::audiobooks);
    case DeviceList::Ringtones:
        return MediaList(&MediaLibraryLists::ringtones);
    case DeviceList::VoiceMemos:
        return VoiceMemos();
    case DeviceList::Photos:
        // Synced photos and the camera roll share one builder and differ only in the folder
        // walked.
        return Pictures(kSyncedPhotos);
    case DeviceList::Books:
        return Books();
    case DeviceList::CameraRoll:
        return Pictures(kCameraRoll);
    }
    return PlistPtr();
}

int UsbSource::CopyFileToLocal(const char* devicePath, const char* localPath, PodProgressCallback progress) const
{
    // The device path must pass DeviceFile::IsPlainPath. Each copy leases its own connection, so
    // copies can run side by side.
    if (!IsSafeDevicePath(devicePath) || localPath == nullptr)
        return POD_COPY_FAILED;
    Lease files = Files();
    if (!files)
        return POD_COPY_FAILED;
    AfcCopier copier(*files, progress);
    return copier.CopyFile(devicePath, localPath);
}

int UsbSource::CopyFolderToLocal(const char* devicePath, const char* localFolder,
                                 PodProgressCallback progress) const
{
    if (!IsSafeDevicePath(devicePath) || localFolder == nullptr)
        return POD_COPY_FAILED;
    Lease files = Files();
    if (!files)
        return POD_COPY_FAILED;
    AfcCopier copier(*files, progress);
    return copier.CopyFolder(devicePath, localFolder);
}

bool UsbSource::IsFolder(const char* devicePath) const
{
    // False as well when no connection can be leased or the stat fails.
    if (!IsSafeDevicePath(devicePath))
        return false;
    Lease files = Files();
    AfcEntry entry;
    return files && files->Stat(devicePath, &entry) && entry.kind == AfcEntry::Kind::Folder;
}

int UsbSource::CopyThumbnailToLocal(const char* devicePath, const char* localPath) const
{
    if (!IsSafeDevicePath(devicePath) || localPath == nullptr)
        return POD_COPY_FAILED;
    Lease files = Files();
    if (!files)
        return POD_COPY_FAILED;
    const std::string path(devicePath);
    // The device keeps its own thumbnails of the camera roll in a folder
    // named like each picture.
    if (path.rfind(std::string(kCameraRoll) + "/", 0) == 0) {
        const std::string folder = kDeviceThumbnails + path;
        std::vector<std::string> names;
        if (files->List(folder, &names, 64)) {
            std::sort(names.begin(), names.end());
            for (const std::string& name : names) {
                AfcEntry entry;
                const std::string thumbnail = folder + "/" + name;
                if (!HasJpegExtension(name) || !files->Stat(thumbnail, &entry) ||
                    entry.kind != AfcEntry::Kind::File || entry.size == 0 || entry.size > kMaxThumbnailBytes)
                    continue;
                AfcCopier copier(*files, nullptr);
                if (copier.CopyFile(thumbnail, localPath) == POD_COPY_OK)
                    return POD_COPY_OK;
            }
        }
    }
    // A camera's JPEG carries a preview in its first bytes.
    std::string start;
    std::string preview;
    // Only the first ExifThumbnail::kPrefixBytes are read from the device, and a preview found
    // there is written through a temporary name.
    if (HasJpegExtension(path) && files->ReadPrefix(path, ExifThumbnail::kPrefixBytes, &start) &&
        ExifThumbnail::Find(start, &preview))
        return WriteWhole(preview, localPath);
    return POD_COPY_FAILED;
}

// Each record reader first sets the count to 0, so with no backup the caller gets null and zero.
// Otherwise the call passes to the newest backup's source.
HandoverContact* UsbSource::Contacts(RecordArena* arena, int* count) const
{
    *count = 0;
    const DeviceBackup& backup = Backup();
    return backup.source ? backup.source->Contacts(arena, count) : nullptr;
}

HandoverConversation* UsbSource::Messages(RecordArena* arena, int* count, const HandoverContact* contacts) const
{
    *count = 0;
    const DeviceBackup& backup = Backup();
    return backup.source ? backup.source->Messages(arena, count, contacts) : nullptr;
}

HandoverNote* UsbSource::Notes(RecordArena* arena, int* count) const
{
    *count = 0;
    const DeviceBackup& backup = Backup();
    return backup.source ? backup.source->Notes(arena, count) : nullptr;
}

HandoverBookmark* UsbSource::Bookmarks(RecordArena* arena, int* count) const
{
    *count = 0;
    const DeviceBackup& backup = Backup();
    return backup.source ? backup.source->Bookmarks(arena, count) : nullptr;
}

HandoverCall* UsbSource::Calls(RecordArena* arena, int* count, const HandoverContact* contacts) const
{
    *count = 0;
    const DeviceBackup& backup = Backup();
    return backup.source ? backup.source->Calls(arena, count, contacts) : nullptr;
}

} // namespace devicekit
