#include "device/thumbnails/picture_thumbnail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include <devicekit/devicekit.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "app/base/product_paths.h"
#include "app/base/trace.h"
#include "common/png_header.h"
#include "common/reduced_jpeg_decoder.h"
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

// The file's bytes, when it is a regular file (not followed through a link)
// of 1 to kMaxThumbnailSourceBytes bytes.
bool ReadPictureFile(const wxString& localFile, std::vector<unsigned char>& bytes)
{
    const int fd = open(localFile.utf8_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
              static_cast<std::uint64_t>(info.st_size) <= kMaxThumbnailSourceBytes;
    if (ok) {
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t filled = 0;
        while (filled < bytes.size()) {
            const ssize_t n = read(fd, bytes.data() + filled, bytes.size() - filled);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            filled += static_cast<size_t>(n);
        }
        bytes.resize(filled); // a file that shrank meanwhile gives what it has
        ok = filled > 0;
    }
    close(fd);
    return ok;
}

bool IsPng(const wxString& name)
{
    return name.Lower().EndsWith(".png");
}

bool IsJpeg(const wxString& name)
{
    return name.Lower().EndsWith(".jpg");
}

// The signature a PNG file starts with; anything else is read as a JPEG.
bool StartsLikePng(const std::vector<unsigned char>& bytes)
{
    static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return bytes.size() >= sizeof kSignature &&
           std::equal(kSignature, kSignature + sizeof kSignature, bytes.begin());
}

// Asks the device for its own small picture of the item (JPEG or PNG) at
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

// A PNG is decoded whole, so its declared size must be within the budget
// before the decoder is let at it.
bool DecodePng(const std::vector<unsigned char>& bytes, wxImage& image)
{
    PngSize size;
    if (!ReadPngSize(bytes.data(), bytes.size(), size) ||
        static_cast<std::uint64_t>(size.width) * size.height > kThumbnailPixelBudget)
        return false;
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    return image.LoadFile(stream, wxBITMAP_TYPE_PNG) && image.IsOk();
}

// A JPEG decodes at a half, quarter or eighth of its size for a fraction of
// the work. The picture is halved while a side is above eight thumbnails,
// which leaves enough pixels for a sharp thumbnail, but never so far that a
// side of a long narrow picture falls below the thumbnail's.
bool DecodeJpeg(const std::vector<unsigned char>& bytes, wxImage& image)
{
    JpegReduction reduction;
    reduction.smallestSide = kThumbnailSize;
    reduction.reduceAbove = 8 * kThumbnailSize;
    reduction.pixelBudget = kThumbnailPixelBudget;
    return DecodeReducedJpeg(bytes.data(), bytes.size(), reduction, image);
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
    return IsPng(name) || IsJpeg(name);
}

namespace {

// The shared end of both decoders: the picture's bytes, decoded as a PNG or
// a JPEG within the budgets and scaled to the thumbnail's size.
bool DecodeBytes(std::vector<unsigned char> bytes, bool png, wxImage& thumbnail)
{
    wxLogNull quiet;
    wxImage image;
    if (!(png ? DecodePng(bytes, image) : DecodeJpeg(bytes, image)))
        return false;
    bytes = std::vector<unsigned char>(); // the file's bytes are no longer needed while scaling
    thumbnail = image.Scale(kThumbnailSize, kThumbnailSize, wxIMAGE_QUALITY_NORMAL);
    return thumbnail.IsOk();
}

} // namespace

bool DecodeThumbnail(const wxString& localFile, wxImage& thumbnail)
{
    if (!IsThumbnailPicture(localFile))
        return false;
    std::vector<unsigned char> bytes;
    if (!ReadPictureFile(localFile, bytes))
        return false;
    const bool png = IsPng(localFile);
    return DecodeBytes(std::move(bytes), png, thumbnail);
}

bool DecodeDeviceThumbnail(const wxString& localFile, wxImage& thumbnail)
{
    std::vector<unsigned char> bytes;
    if (!ReadPictureFile(localFile, bytes))
        return false;
    const bool png = StartsLikePng(bytes);
    return DecodeBytes(std::move(bytes), png, thumbnail);
}

void LoadThumbnail(const PictureLoaderKind& kind, LoadPictureInfo& info)
{
    info.thumbnail.reset();
    info.bitmapReady = false;
    const wxString name = ThumbnailCacheName(info.devicePath);
    if (name.empty())
        return;

    // The device's own small picture first: a few kilobytes instead of the
    // whole photo, and there for pictures the decoder cannot read (HEIC).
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
