#ifndef DEVICEKIT_USB_USB_SOURCE_H
#define DEVICEKIT_USB_USB_SOURCE_H
// A device connected by cable (or reached over the network) through usbmuxd.
// Initialize makes the lockdown session; the lists come from the device's
// own databases, copied over its file service into the working folder
// (with their -wal and -shm, where the newest rows often are) and from
// listings of its picture folders. Contacts, messages, notes and bookmarks
// are not reachable that way: they come from the device's newest backup.
#include "afc_connection.h"
#include "device_backup.h"
#include "device_connection.h"
#include "device_source.h"
#include "media_library.h"
#include "usb_device_list.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace devicekit {

class AfcConnection;
struct AfcEntry;
struct DeviceFile;

class UsbSource : public DeviceSource {
public:
    explicit UsbSource(const ConnectedDevice& device);
    ~UsbSource() override;

    int Initialize(const char* workingFolder) override;
    PlistPtr GetDeviceInfo() const override;
    PlistPtr GetList(DeviceList list) const override;
    int CopyFileToLocal(const char* devicePath, const char* localPath,
                        PodProgressCallback progress) const override;
    int CopyFolderToLocal(const char* devicePath, const char* localFolder,
                          PodProgressCallback progress) const override;
    bool IsFolder(const char* devicePath) const override;
    int CopyThumbnailToLocal(const char* devicePath, const char* localPath) const override;

    HandoverContact* Contacts(RecordArena* arena, int* count) const override;
    HandoverConversation* Messages(RecordArena* arena, int* count, const HandoverContact* contacts) const override;
    HandoverNote* Notes(RecordArena* arena, int* count) const override;
    HandoverBookmark* Bookmarks(RecordArena* arena, int* count) const override;
    HandoverCall* Calls(RecordArena* arena, int* count, const HandoverContact* contacts) const override;

    // Files listed below one picture folder, at most (a guard, not a format rule).
    static constexpr std::size_t kMaxListedFiles = 500000;
    // File-service connections a listing uses at once.
    static constexpr std::size_t kListingConnections = 4;
    // A device path we pass on: absolute, UTF-8, no empty, "." or ".." component.
    static bool IsSafeDevicePath(const char* path);

private:
    // A file-service connection lent to one caller at a time; given back
    // to the idle ones when healthy.
    class Lease;
    Lease Files() const;
    void GiveBack(std::unique_ptr<AfcConnection> files) const;

    // Copies a device database with its -wal and -shm into the working
    // folder; the local path, or empty when the device has none.
    std::string CopyDatabase(const char* devicePath, const char* localName) const;
    // Bytes of the audio and of the video the media library lists.
    struct MediaBytes {
        std::uint64_t audio = 0;
        std::uint64_t video = 0;
    };
    MediaBytes MediaSizes() const;
    PlistPtr MediaList(PlistPtr MediaLibraryLists::*list) const;
    void ReadMediaLocked() const; // with mutex_ held
    // The files below a device folder that `wanted` takes by their name.
    std::vector<DeviceFile> ListFiles(const std::string& folder, std::size_t maxDepth,
                                      bool (*wanted)(const std::string& name)) const;
    // Each path's entry, asked on several connections at once; found[i] is
    // 0 where the device did not answer.
    std::vector<AfcEntry> StatAll(const std::vector<std::string>& paths, std::vector<char>* found) const;
    PlistPtr Pictures(const std::string& folder) const;
    PlistPtr VoiceMemos() const;
    PlistPtr Books() const;
    const DeviceBackup& Backup() const;

    ConnectedDevice device_;
    std::unique_ptr<DeviceConnection> connection_;
    std::string workingFolder_;
    bool ownsWorkingFolder_ = false;

    mutable std::mutex filesMutex_; // the idle connections and the lockdown client
    mutable std::vector<std::unique_ptr<AfcConnection>> idle_;

    mutable std::mutex mutex_; // what is filled in lazily below
    mutable std::unique_ptr<MediaLibraryLists> media_;
    mutable std::vector<PlistPtr MediaLibraryLists::*> mediaTaken_; // handed out since the last read
    mutable std::optional<MediaBytes> mediaBytes_;
    mutable std::optional<std::string> photoLibrary_;
    mutable std::optional<DeviceBackup> backup_;
};

} // namespace devicekit

#endif
