#ifndef DEVICEKIT_DEVICE_SOURCE_H
#define DEVICEKIT_DEVICE_SOURCE_H
// One kind of device the library can open: a folder that holds a whole
// device, a backup a computer made of one. The device service's PodDevice
// table and the content service reach every kind through this interface, so
// the program never asks where a device came from.
//
// A source is read-only once open and may serve several threads at once (the
// detection, the thumbnail loaders and an export): each implementation guards
// whatever it fills in lazily.
#include "devicekit/devicekit.h"
#include "plist_file.h"
#include "record_arena.h"

namespace devicekit {

// The content lists of the PodDevice table, in its order.
enum class DeviceList {
    Music,
    Playlists,
    Movies,
    Podcasts,
    TvShows,
    Audiobooks,
    VoiceMemos,
    Ringtones,
    Photos,
    Books,
    CameraRoll
};

class DeviceSource {
public:
    virtual ~DeviceSource() = default;

    // A POD_INIT_* result; workingFolder is the program's folder for this
    // device (may be null).
    virtual int Initialize(const char* workingFolder) = 0;
    virtual PlistPtr GetDeviceInfo() const = 0;
    // The list in the exact shape the program reads; null when absent.
    virtual PlistPtr GetList(DeviceList list) const = 0;
    virtual int CopyFileToLocal(const char* devicePath, const char* localPath,
                                PodProgressCallback progress) const = 0;
    virtual int CopyFolderToLocal(const char* devicePath, const char* localFolder,
                                  PodProgressCallback progress) const = 0;
    virtual bool IsFolder(const char* devicePath) const = 0;
    // A small picture of a picture item without reading the whole original;
    // POD_COPY_FAILED when the source keeps none.
    virtual int CopyThumbnailToLocal(const char* devicePath, const char* localPath) const
    {
        (void)devicePath;
        (void)localPath;
        return POD_COPY_FAILED;
    }

    // Records, built into the arena given; a null head and a count of 0 when
    // the device has none.
    virtual HandoverContact* Contacts(RecordArena* arena, int* count) const = 0;
    virtual HandoverConversation* Messages(RecordArena* arena, int* count,
                                           const HandoverContact* contacts) const = 0;
    virtual HandoverNote* Notes(RecordArena* arena, int* count) const = 0;
    virtual HandoverBookmark* Bookmarks(RecordArena* arena, int* count) const = 0;
    virtual HandoverCall* Calls(RecordArena* arena, int* count, const HandoverContact* contacts) const
    {
        (void)arena;
        (void)contacts;
        *count = 0;
        return nullptr;
    }
};

} // namespace devicekit

#endif
