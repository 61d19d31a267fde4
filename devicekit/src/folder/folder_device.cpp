/*
 * Serves a folder device through the DeviceSource interface. The constructor reads device.plist
 * once into reshaped information and an initialisation result; lists are read from lists/ on each
 * request, files are opened through the confined resolver and copied with LocalCopier, and records
 * come from a fresh RecordReader each call. Every list, and the device information itself, passes
 * through Reshape, which measures it against the shared budget before building it, so a list too
 * large is refused before any of its nodes is made.
 */
#include "folder/folder_device.h"

#include "file_descriptor.h"
#include "folder/list_shapes.h"
#include "folder/record_reader.h"
#include "library_log.h"
#include "local_copier.h"

namespace devicekit {

namespace {

// The file stem of each list below lists/, e.g. TvShows gives "tv_shows" and so
// lists/tv_shows.plist; a value outside the enum gives an empty stem.
const char* ListFileName(FolderDevice::List list)
{
    switch (list) {
    case FolderDevice::List::Music:
        return "music";
    case FolderDevice::List::Playlists:
        return "playlists";
    case FolderDevice::List::Movies:
        return "movies";
    case FolderDevice::List::Podcasts:
        return "podcasts";
    case FolderDevice::List::TvShows:
        return "tv_shows";
    case FolderDevice::List::Audiobooks:
        return "audiobooks";
    case FolderDevice::List::VoiceMemos:
        return "voice_memos";
    case FolderDevice::List::Ringtones:
        return "ringtones";
    case FolderDevice::List::Photos:
        return "photos";
    case FolderDevice::List::Books:
        return "books";
    case FolderDevice::List::CameraRoll:
        return "camera_roll";
    }
    return "";
}

} // namespace

FolderDevice::FolderDevice(const std::string& folder) : folder_(folder), files_(folder)
{
    // Read once: a large device.plist read again for every entry made one
    // detection of several devices read each of them dozens of times.
    const std::string path = folder_ + "/" + kInfoFile;
    PlistPtr source = PlistFile::Read(path);
    // The device information is charged to the same budget the lists later draw from.
    info_ = Reshape(path, source.get(), ListShapes::Shape::DeviceInfo);
    // Missing, unreadable or over-budget information falls back to the information shape built
    // from no source rather than leaving info_ null.
    if (!info_)
        info_ = ListShapes::Build(ListShapes::Shape::DeviceInfo, nullptr);
    int result = POD_INIT_READY;
    // A missing key means ready; a value GetInt reports out of range fails the device; otherwise
    // the declared number is kept as it stands, unchecked against the POD_INIT_* values.
    switch (PlistFile::GetInt(source.get(), kInitializeResultKey, &result)) {
    case PlistFile::IntRead::Missing:
        initializeResult_ = POD_INIT_READY;
        break;
    case PlistFile::IntRead::OutOfRange:
        initializeResult_ = kInitializeFailed;
        break;
    case PlistFile::IntRead::Valid:
        initializeResult_ = result;
        break;
    }
}

PlistPtr FolderDevice::Reshape(const std::string& path, plist_t source, ListShapes::Shape shape) const
{
    std::string refusal;
    // Measuring walks the shape without making nodes, so an oversized file costs no allocation
    // before it is refused.
    if (!budget_.Take(ListShapes::Measure(shape, source), &refusal)) {
        LibraryLog::Refused(path, refusal);
        return PlistPtr();
    }
    return ListShapes::Build(shape, source);
}

std::string FolderDevice::ListPath(const std::string& folder, List list)
{
    return folder + "/lists/" + ListFileName(list) + ".plist";
}

std::string FolderDevice::RecordPath(const std::string& folder, const char* name)
{
    return folder + "/records/" + name + ".plist";
}

int FolderDevice::Initialize(const char* workingFolder)
{
    // A null working folder fails whatever the folder declares.
    if (!workingFolder)
        return kInitializeFailed;
    return initializeResult_;
}

PlistPtr FolderDevice::GetDeviceInfo() const
{
    // A copy for each caller, so threads never share or free info_ itself.
    return PlistPtr(plist_copy(static_cast<plist_t>(info_.get())));
}

PlistPtr FolderDevice::GetList(List list) const
{
    // Music, Movies, Podcasts, TvShows, Audiobooks and Ringtones keep the media shape; Photos and
    // CameraRoll share the picture shape.
    ListShapes::Shape shape = ListShapes::Shape::Media;
    switch (list) {
    case List::Playlists:
        shape = ListShapes::Shape::Playlists;
        break;
    case List::Books:
        shape = ListShapes::Shape::Books;
        break;
    case List::VoiceMemos:
        shape = ListShapes::Shape::VoiceMemos;
        break;
    case List::Photos:
    case List::CameraRoll:
        shape = ListShapes::Shape::Pictures;
        break;
    default:
        break;
    }
    const std::string path = ListPath(folder_, list);
    PlistPtr source = PlistFile::Read(path);
    // When Read gives nothing, null is returned without drawing on the budget.
    return source ? Reshape(path, source.get(), shape) : PlistPtr();
}

int FolderDevice::CopyFileToLocal(const char* devicePath, const char* localPath,
                                  PodProgressCallback progress) const
{
    FileDescriptor source(files_.Open(devicePath, ConfinedOpen::Want::File));
    if (!source.IsOpen() || !localPath)
        return POD_COPY_FAILED;
    return LocalCopier(progress).CopyFile(source.Get(), localPath);
}

int FolderDevice::CopyFolderToLocal(const char* devicePath, const char* localFolder,
                                    PodProgressCallback progress) const
{
    std::vector<std::string> components;
    // Split once, so the same components both open the folder and let the copier open what lies
    // below it through the same resolver.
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

HandoverContact* FolderDevice::Contacts(RecordArena* arena, int* count) const
{
    // A new reader per call keeps no state between calls, in keeping with one object serving
    // several threads.
    return RecordReader(folder_).Contacts(arena, count);
}

HandoverConversation* FolderDevice::Messages(RecordArena* arena, int* count, const HandoverContact* contacts) const
{
    return RecordReader(folder_).Messages(arena, count, contacts);
}

HandoverNote* FolderDevice::Notes(RecordArena* arena, int* count) const
{
    return RecordReader(folder_).Notes(arena, count);
}

HandoverBookmark* FolderDevice::Bookmarks(RecordArena* arena, int* count) const
{
    return RecordReader(folder_).Bookmarks(arena, count);
}

} // namespace devicekit
