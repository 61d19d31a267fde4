/*
 * Presents a local folder as a device. Its lists come from lists/<name>.plist files, its records
 * from records/<name>.plist, its state from an info file at the top, and file copies go through
 * files_, which opens device paths inside the folder. GetList parses a list file and passes the
 * result to the ListShapes reshaper for that list's kind, so callers always get a newly built
 * tree.
 */
#include "folder_device.h"

#include "file_descriptor.h"
#include "list_shapes.h"
#include "local_copier.h"

namespace devicekit {

namespace {

// Gives the file stem for each list; an enum value outside these cases falls through to an empty
// name.
const char* ListFileName(FolderDevice::List list)
{
    switch (list) {
    case FolderDevice::List::Music: return "music";
    case FolderDevice::List::Playlists: return "playlists";
    case FolderDevice::List::Movies: return "movies";
    case FolderDevice::List::Podcasts: return "podcasts";
    case FolderDevice::List::TvShows: return "tv_shows";
    case FolderDevice::List::Audiobooks: return "audiobooks";
    case FolderDevice::List::VoiceMemos: return "voice_memos";
    case FolderDevice::List::Ringtones: return "ringtones";
    case FolderDevice::List::Photos: return "photos";
    case FolderDevice::List::Books: return "books";
    case FolderDevice::List::CameraRoll: return "camera_roll";
    }
    return "";
}

} // namespace

FolderDevice::FolderDevice(const std::string& folder)
    : folder_(folder), files_(folder)
{
}

std::string FolderDevice::ListPath(const std::string& folder, List list)
{
    return folder + "/lists/" + ListFileName(list) + ".plist";
}

std::string FolderDevice::RecordPath(const std::string& folder, const char* name)
{
    return folder + "/records/" + name + ".plist";
}

int FolderDevice::Initialize(const char* workingFolder) const
{
    if (!workingFolder)
        return -1;
    PlistPtr info = PlistFile::Read(folder_ + "/" + kInfoFile);
    // Starts at POD_INIT_READY and is returned as is unless GetUint stores the info file's value
    // under kInitializeResultKey. A null working folder is refused with -1 before the file is
    // read.
    std::uint64_t result = POD_INIT_READY;
    PlistFile::GetUint(info.get(), kInitializeResultKey, &result);
    return static_cast<int>(result);
}

PlistPtr FolderDevice::GetDeviceInfo() const
{
    PlistPtr info = PlistFile::Read(folder_ + "/" + kInfoFile);
    return ListShapes::DeviceInfo(info.get());
}

PlistPtr FolderDevice::GetList(List list) const
{
    PlistPtr source = PlistFile::Read(ListPath(folder_, list));
    // Photos and CameraRoll share the Pictures shape. Every list without a case of its own, such
    // as Music, Movies or Audiobooks, is read as Media.
    switch (list) {
    case List::Playlists: return ListShapes::Playlists(source.get());
    case List::Books: return ListShapes::Books(source.get());
    case List::VoiceMemos: return ListShapes::VoiceMemos(source.get());
    case List::Photos:
    case List::CameraRoll: return ListShapes::Pictures(source.get());
    default: return ListShapes::Media(source.get());
    }
}

int FolderDevice::CopyFileToLocal(const char* devicePath, const char* localPath,
                                  PodProgressCallback progress) const
{
    FileDescriptor source(files_.Open(devicePath, ConfinedOpen::Want::File));
    // A device path that cannot be opened as a file inside the folder and a null local path both
    // give POD_COPY_FAILED before the local side is touched.
    if (!source.IsOpen() || !localPath)
        return POD_COPY_FAILED;
    return LocalCopier(progress).CopyFile(source.Get(), localPath);
}

int FolderDevice::CopyFolderToLocal(const char* devicePath, const char* localFolder,
                                    PodProgressCallback progress) const
{
    std::vector<std::string> components;
    // The path is split once, and the same components serve both the confined open here and the
    // copier's walk below it.
    if (!DevicePathResolver::Split(devicePath, &components) || !localFolder)
        return POD_COPY_FAILED;
    FileDescriptor source(files_.Open(components, ConfinedOpen::Want::Folder));
    if (!source.IsOpen())
        return POD_COPY_FAILED;
    return LocalCopier(progress).CopyFolder(files_, components, source.Get(), localFolder);
}

bool FolderDevice::IsFolder(const char* devicePath) const
{
    FileDescriptor folder(files_.Open(devicePath, ConfinedOpen::Want::Folder));
    return folder.IsOpen();
}

} // namespace devicekit
