// The device service table and the PodDevice table, over every source of
// devices (folder devices, backups): each entry hands its call to the open
// device's DeviceSource.

#include "devicekit/devicekit.h"

#include "device_locator.h"

#include <memory>

namespace devicekit {

namespace {

// A PodDevice's impl: the open source, shared with the registry's readers
// (the content service) while the device is open.
using SourceHolder = std::shared_ptr<DeviceSource>;

// Null for a null device or a device without impl, so every entry then returns its failure value
// instead of reaching a source.
DeviceSource* Folder(PodDevice* device)
{
    return device && device->impl ? static_cast<SourceHolder*>(device->impl)->get() : nullptr;
}

plist_t ListOf(PodDevice* device, DeviceList list)
{
    DeviceSource* folder = Folder(device);
    // release hands the list's ownership to the caller; a null list from the source passes through
    // as null.
    return folder ? folder->GetList(list).release() : nullptr;
}

int Initialize(PodDevice* device, const char* workingFolder)
{
    DeviceSource* folder = Folder(device);
    // Without a source, initialization answers POD_INIT_NO_DEVICE rather than a copy code.
    return folder ? folder->Initialize(workingFolder) : POD_INIT_NO_DEVICE;
}

plist_t GetDeviceInfo(PodDevice* device)
{
    DeviceSource* folder = Folder(device);
    return folder ? folder->GetDeviceInfo().release() : nullptr;
}

int CopyFileToLocal(PodDevice* device, const char* devicePath, const char* localPath, PodProgressCallback progress)
{
    DeviceSource* folder = Folder(device);
    return folder ? folder->CopyFileToLocal(devicePath, localPath, progress) : POD_COPY_FAILED;
}

int CopyFolderToLocal(PodDevice* device, const char* devicePath, const char* localFolder,
                      PodProgressCallback progress)
{
    DeviceSource* folder = Folder(device);
    return folder ? folder->CopyFolderToLocal(devicePath, localFolder, progress) : POD_COPY_FAILED;
}

int IsFolder(PodDevice* device, const char* devicePath)
{
    DeviceSource* folder = Folder(device);
    // Any failure, a missing source included, reads as 0.
    return folder && folder->IsFolder(devicePath) ? 1 : 0;
}

int CopyThumbnailToLocal(PodDevice* device, const char* devicePath, const char* localPath)
{
    DeviceSource* folder = Folder(device);
    return folder ? folder->CopyThumbnailToLocal(devicePath, localPath) : POD_COPY_FAILED;
}

// The two int arguments are not used; the call returns the same list for any values.
plist_t GetMusic(PodDevice* d, int, int)
{
    return ListOf(d, DeviceList::Music);
}
plist_t GetPlaylists(PodDevice* d, int, int)
{
    return ListOf(d, DeviceList::Playlists);
}
plist_t GetMovies(PodDevice* d, int, int)
{
    return ListOf(d, DeviceList::Movies);
}
plist_t GetPodcasts(PodDevice* d, int, int)
{
    return ListOf(d, DeviceList::Podcasts);
}
plist_t GetTvShows(PodDevice* d, int, int)
{
    return ListOf(d, DeviceList::TvShows);
}
plist_t GetAudiobooks(PodDevice* d, int, int)
{
    return ListOf(d, DeviceList::Audiobooks);
}
plist_t GetVoiceMemos(PodDevice* d, int, int)
{
    return ListOf(d, DeviceList::VoiceMemos);
}
plist_t GetRingtones(PodDevice* d, int, int)
{
    return ListOf(d, DeviceList::Ringtones);
}
plist_t GetPhotos(PodDevice* d)
{
    return ListOf(d, DeviceList::Photos);
}
plist_t GetBooks(PodDevice* d, int, int)
{
    return ListOf(d, DeviceList::Books);
}
plist_t GetCameraRoll(PodDevice* d, int, int)
{
    return ListOf(d, DeviceList::CameraRoll);
}

// Builds a new array of dicts with string members "type" and "value", one per device the locator
// lists; the caller owns and frees it.
plist_t ListDevices()
{
    plist_t devices = plist_new_array();
    for (const DeviceEntry& entry : DeviceLocator::List()) {
        plist_t device = plist_new_dict();
        plist_dict_set_item(device, "type", plist_new_string(entry.type.c_str()));
        plist_dict_set_item(device, "value", plist_new_string(entry.id.c_str()));
        plist_array_append_item(devices, device);
    }
    return devices;
}

PodDevice* OpenDevice(const char* deviceId, const char* /*type: the source declares its own*/)
{
    DeviceEntry entry;
    // An unknown id gives null and opens nothing.
    if (!DeviceLocator::Find(deviceId, &entry))
        return nullptr;
    std::shared_ptr<DeviceSource> source = DeviceLocator::Open(entry);
    // Registered under the entry's id before the PodDevice exists; CloseDevice later unregisters
    // it by its pointer.
    DeviceLocator::Register(entry.id, source);
    // The unique_ptr frees the device if anything below throws before release hands it to the
    // caller.
    std::unique_ptr<PodDevice> device(new PodDevice{});
    device->impl = new SourceHolder(std::move(source)); // owned by the device; CloseDevice deletes it
    device->Initialize = Initialize;
    device->GetDeviceInfo = GetDeviceInfo;
    device->CopyFileToLocal = CopyFileToLocal;
    device->CopyFolderToLocal = CopyFolderToLocal;
    device->GetMusic = GetMusic;
    device->GetPlaylists = GetPlaylists;
    device->GetMovies = GetMovies;
    device->GetPodcasts = GetPodcasts;
    device->GetTvShows = GetTvShows;
    device->GetAudiobooks = GetAudiobooks;
    device->GetVoiceMemos = GetVoiceMemos;
    device->GetRingtones = GetRingtones;
    device->GetPhotos = GetPhotos;
    device->GetBooks = GetBooks;
    device->GetCameraRoll = GetCameraRoll;
    device->IsFolder = IsFolder;
    device->CopyThumbnailToLocal = CopyThumbnailToLocal;
    return device.release();
}

void CloseDevice(PodDevice* device)
{
    // Unregisters the source before deleting the holder, so it is no longer registered by the time
    // this device's shared reference is dropped; the source itself ends only once no other shared
    // owner holds it.
    if (!device)
        return;
    auto* source = static_cast<SourceHolder*>(device->impl);
    DeviceLocator::Unregister(source->get());
    delete source;
    delete device;
}

} // namespace

} // namespace devicekit

extern "C" PodDeviceService* CreatePodDeviceService(void)
{
    // The caller owns the returned table, filled with the entry points for listing, opening and
    // closing devices, and frees it with FreePodDeviceService.
    return new PodDeviceService{devicekit::ListDevices, devicekit::OpenDevice, devicekit::CloseDevice};
}

extern "C" void FreePodDeviceService(PodDeviceService* service)
{
    // Deletes the table only; devices opened through it are closed separately with CloseDevice.
    delete service;
}
