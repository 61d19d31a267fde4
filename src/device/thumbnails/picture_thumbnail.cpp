#include "device/thumbnails/picture_thumbnail.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include <devicekit/devicekit.h>
#include <wx/filename.h>

#include "app/base/product_paths.h"
#include "app/base/trace.h"
#include "common/thumbnail_decoder.h"
#include "common/video_marks.h"
#include "device/device_table.h"
#include "device/thumbnails/load_picture_info.h"
#include "device/thumbnails/picture_loader_kind.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCopyTries = 3;

// The device's small picture of an item is cached beside the item's own
// name with this added, so the two never take each other's place.
const char kDeviceThumbnailSuffix[] = ".thumbnail";

fs::path ToPath(const wxString& path)
{
    return fs::u8path(path.utf8_string());
}

bool IsPlainName(const wxString& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == wxString::npos;
}

// Anything at the path, a link included and not followed.
bool SomethingExistsAt(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// The cache folder of the chosen device, made when missing; empty when there
// is no usable one. Call with deviceTableMutex held.
wxString CacheFolder(const DeviceSlot& slot, const char* cacheFolder)
{
    // The id names a folder of ours, so it must be one plain component too.
    if (!IsPlainName(slot.deviceId))
        return wxString();
    const wxString folder = GetUserFilesDir() + "/" + slot.deviceId + "/" + cacheFolder;
    if (!wxFileName::DirExists(folder) && !wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL))
        return wxString();
    return folder;
}

// Gives up a thumbnail's copy as soon as the file proves larger than any
// picture the loader decodes; the library then leaves nothing behind.
int RefuseOversizedPicture(std::uint64_t total, std::uint64_t done)
{
    return std::max(total, done) > kMaxThumbnailSourceBytes ? POD_COPY_ABANDONED : 0;
}

// Removes an earlier copy at the local path, so that a thumbnail is always
// made from a fresh one; false when something stays in the way (a folder is
// left alone).
bool RemoveOldCopy(const fs::path& local)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(local, error);
    if (fs::is_directory(status))
        return false;
    return !fs::exists(status) || fs::remove(local, error);
}

// Copies the picture into localFile; false when no copy arrived, or one too
// large to keep. Call with deviceTableMutex held (the device stays open).
bool CopyPicture(PodDevice* device, const wxString& devicePath, const wxString& localFile)
{
    const fs::path local = ToPath(localFile);
    const wxScopedCharBuffer source = devicePath.utf8_str();
    const wxScopedCharBuffer target = localFile.utf8_str();
    for (int attempt = 0; attempt < kCopyTries && !SomethingExistsAt(local); ++attempt) {
        TraceLine("ExportFile begin");
        const int result = device->CopyFileToLocal(device, source, target, &RefuseOversizedPicture);
        TraceLine("ExportFile end");
        if (result == POD_COPY_ABANDONED)
            return false; // too large: every further try would be refused too
    }
    std::error_code error;
    const fs::file_status status = fs::symlink_status(local, error);
    if (!fs::is_regular_file(status))
        return false;
    // A copy that arrived larger than it may be is not kept.
    if (fs::file_size(local, error) > kMaxThumbnailSourceBytes || error) {
        fs::remove(local, error);
        return false;
    }
    return true;
}

// Asks the device for its own small picture of the item (a JPEG or PNG) at
// localFile; false when it has none, or one no smaller than the budget. Call
// with deviceTableMutex held (the device stays open).
bool CopyDeviceThumbnail(PodDevice* device, const wxString& devicePath, const wxString& localFile)
{
    if (device->CopyThumbnailToLocal == nullptr)
        return false;
    const fs::path local = ToPath(localFile);
    if (!RemoveOldCopy(local))
        return false;
    TraceLine("ExportThumbnail begin");
    const int result = device->CopyThumbnailToLocal(device, devicePath.utf8_str(), localFile.utf8_str());
    TraceLine("ExportThumbnail end");
    std::error_code error;
    if (result != POD_COPY_OK || !fs::is_regular_file(fs::symlink_status(local, error)))
        return false;
    if (fs::file_size(local, error) > kMaxThumbnailSourceBytes || error) {
        fs::remove(local, error);
        return false;
    }
    return true;
}

// The budgets of every thumbnail; the device's own small picture of an item
// is a picture, never a film.
ThumbnailLimits PictureThumbnailLimits(bool videos)
{
    ThumbnailLimits limits;
    limits.size = kThumbnailSize;
    limits.maxSourceBytes = kMaxThumbnailSourceBytes;
    limits.pixelBudget = kThumbnailPixelBudget;
    limits.videos = videos;
    return limits;
}

} // namespace

wxString ThumbnailCacheName(const wxString& devicePath)
{
    const size_t slash = devicePath.find_last_of('/');
    const wxString name = slash == wxString::npos ? devicePath : devicePath.substr(slash + 1);
    return IsPlainName(name) ? name : wxString();
}

bool IsThumbnailPicture(const wxString& name)
{
    static const char* const kExtensions[] = {".png", ".jpg", ".heic", ".heif", ".mov", ".mp4", ".m4v"};
    const wxString lower = name.Lower();
    return std::any_of(std::begin(kExtensions), std::end(kExtensions),
                       [&lower](const char* extension) { return lower.EndsWith(extension); });
}

bool IsFilmName(const wxString& name)
{
    const wxString lower = name.Lower();
    return lower.EndsWith(".mov") || lower.EndsWith(".mp4") || lower.EndsWith(".m4v");
}

bool DecodeThumbnail(const wxString& localFile, wxImage& thumbnail)
{
    return IsThumbnailPicture(localFile) &&
           DecodeThumbnailFile(localFile.utf8_string(), PictureThumbnailLimits(true), thumbnail);
}

bool DecodeDeviceThumbnail(const wxString& localFile, wxImage& thumbnail)
{
    return DecodeThumbnailFile(localFile.utf8_string(), PictureThumbnailLimits(false), thumbnail);
}

void LoadThumbnail(const PictureLoaderKind& kind, LoadPictureInfo& info)
{
    info.thumbnail.reset();
    info.bitmapReady = false;
    const wxString name = ThumbnailCacheName(info.devicePath);
    if (name.empty())
        return;

    // The device's own small picture first: a few kilobytes instead of the
    // whole photo or film.
    wxString smallFile;
    {
        wxMutexLocker lock(deviceTable.deviceTableMutex);
        const DeviceSlot* slot = CurrentSlot(deviceTable);
        if (slot == nullptr || slot->device == nullptr)
            return;
        const wxString folder = CacheFolder(*slot, kind.cacheFolder);
        if (folder.empty())
            return;
        smallFile = folder + "/" + name + kDeviceThumbnailSuffix;
        if (!CopyDeviceThumbnail(slot->device, info.devicePath, smallFile))
            smallFile.clear();
    }
    if (!smallFile.empty()) {
        auto thumbnail = std::make_unique<wxImage>();
        if (DecodeDeviceThumbnail(smallFile, *thumbnail)) {
            // The device's picture of a film is a plain frame: it gets the
            // film mark a frame of our own has (its running time is not
            // known without the film).
            if (IsFilmName(name))
                DrawVideoMarks(*thumbnail, -1);
            info.thumbnail = std::move(thumbnail);
            info.bitmapReady = true;
            return;
        }
    }

    // The whole picture: the device has no small one, or it did not decode.
    wxString localFile;
    {
        wxMutexLocker lock(deviceTable.deviceTableMutex);
        const DeviceSlot* slot = CurrentSlot(deviceTable);
        if (slot == nullptr || slot->device == nullptr)
            return;
        const wxString folder = CacheFolder(*slot, kind.cacheFolder);
        if (folder.empty())
            return;
        localFile = folder + "/" + name;
        // An old copy goes whatever the file is; only pictures the decoder
        // reads are fetched again.
        if (!RemoveOldCopy(ToPath(localFile)) || !IsThumbnailPicture(name))
            return;
        if (!CopyPicture(slot->device, info.devicePath, localFile))
            return;
    }
    // The copy is ours now: it is decoded without holding up the table.
    auto thumbnail = std::make_unique<wxImage>();
    if (DecodeThumbnail(localFile, *thumbnail)) {
        info.thumbnail = std::move(thumbnail);
        info.bitmapReady = true;
    }
}
