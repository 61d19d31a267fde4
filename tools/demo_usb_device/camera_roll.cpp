/*
 * Writes a USB demo device's camera roll under /DCIM/100APPLE/ together with its photo database.
 * For each shot, Write draws the picture for its number and picks the file form by extension or
 * the exifPreview flag. When deviceThumbnail is set it adds a thumbnail JPEG, and it records an
 * AssetRecord for every shot. Photos.sqlite is written once after the loop from all records.
 * Failures go into device.Check, and both writers return device.Ok().
 */
#include "camera_roll.h"

#include "demo_backup/backup_content.h"
#include "demo_device/demo_pictures.h"
#include "demo_device/media_writer.h"
#include "demo_device/picture_writer.h"
#include "exif_jpeg.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace {

constexpr char kRoll[] = "/DCIM/100APPLE/";

// Exact, case-sensitive comparison: "heic" does not match "HEIC".
bool Is(const CameraShot& shot, const char* extension)
{
    return std::string(shot.extension) == extension;
}

// The size a HEIC or a film claims: the drawn picture's shape, the long side
// as the camera records it.
void ClaimedSize(const Canvas& canvas, int longSide, int* width, int* height)
{
    // Keeps the aspect ratio with integer math, so an 800x600 canvas and 4032 give 4032x3024.
    const int longest = std::max(canvas.Width(), canvas.Height());
    *width = canvas.Width() * longSide / longest;
    *height = canvas.Height() * longSide / longest;
}

// Passes the rounded-up ratio of long side to target: 800 and 160 give 5, and 1000 and 256 give 4
// rather than 3.
Canvas Thumbnail(const Canvas& canvas, int longSide)
{
    const int longest = std::max(canvas.Width(), canvas.Height());
    return canvas.ScaledDown((longest + longSide - 1) / longSide);
}

// UTC, in the Exif date layout.
std::string ExifTime(std::int64_t seconds)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y:%m:%d %H:%M:%S", &parts);
    return text;
}

// A JPEG of the canvas in memory, by way of a scratch file in the device
// folder (outside afc/).
std::string JpegBytes(const UsbDeviceWriter& device, const Canvas& canvas, int quality)
{
    // Returns an empty string when the JPEG cannot be written. The scratch file is removed either
    // way, and its fixed name means calls must not overlap.
    const std::string scratch = device.Folder() + "/picture.tmp";
    const bool written = PictureWriter::WriteJpeg(canvas, scratch, quality);
    const std::string bytes = written ? UsbDeviceWriter::ReadFile(scratch) : std::string();
    std::remove(scratch.c_str());
    return bytes;
}

} // namespace

// Number 12 with HEIC gives IMG_0012.HEIC.
std::string CameraRoll::Name(const CameraShot& shot)
{
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%04d.%s", shot.number, shot.extension);
    return name;
}

bool CameraRoll::Write(const UsbDeviceWriter& device, const std::vector<CameraShot>& shots,
                       const std::string& model, const std::string& software)
{
    std::vector<AssetRecord> assets;
    for (const CameraShot& shot : shots) {
        const std::string name = Name(shot);
        const std::string path = kRoll + name;
        const Canvas canvas = DemoPictures::Draw(shot.number);
        AssetRecord asset;
        asset.directory = "DCIM/100APPLE";
        asset.filename = name;
        asset.created = shot.taken;
        asset.width = canvas.Width();
        asset.height = canvas.Height();
        asset.trashed = shot.trashed;
        asset.hidden = shot.hidden;
        std::filesystem::create_directories(std::filesystem::path(device.LocalPath(path)).parent_path());
        // Films and HEIC pictures are only ftyp/mdat shells sized from the shot number, so their
        // asset size is the claimed camera size rather than the canvas size.
        if (Is(shot, "MOV")) {
            asset.kind = 1;
            asset.duration = 8.5 + shot.number;
            ClaimedSize(canvas, 1920, &asset.width, &asset.height);
            device.Check(MediaWriter::Mpeg4(device.LocalPath(path), "qt  ", 600 * 1024 + shot.number * 4096));
        } else if (Is(shot, "HEIC")) {
            ClaimedSize(canvas, 4032, &asset.width, &asset.height);
            device.Check(MediaWriter::Mpeg4(device.LocalPath(path), "heic", 200 * 1024 + shot.number * 1024));
        } else if (Is(shot, "PNG")) {
            device.Check(PictureWriter::WritePng(canvas, device.LocalPath(path)));
        } else if (shot.exifPreview) {
            ExifFields fields;
            fields.model = model;
            fields.software = software;
            fields.taken = ExifTime(shot.taken);
            fields.width = static_cast<unsigned>(canvas.Width());
            fields.height = static_cast<unsigned>(canvas.Height());
            const std::string withPreview = ExifJpeg::WithThumbnail(
                JpegBytes(device, canvas, 85), JpegBytes(device, Thumbnail(canvas, 160), 80), fields);
            // An empty result from WithThumbnail counts as a failure.
            device.Check(!withPreview.empty() && device.WriteFile(path, withPreview));
        } else {
            device.Check(PictureWriter::WriteJpeg(canvas, device.LocalPath(path), 85));
        }
        if (shot.deviceThumbnail) {
            const std::string thumbnail = "/PhotoData/Thumbnails/V2/DCIM/100APPLE/" + name + "/5005.JPG";
            std::filesystem::create_directories(std::filesystem::path(device.LocalPath(thumbnail)).parent_path());
            device.Check(PictureWriter::WriteJpeg(Thumbnail(canvas, 256), device.LocalPath(thumbnail), 80));
        }
        assets.push_back(asset);
    }
    // Written once, after every shot has its record.
    ContentDatabases::WritePhotos(device.LocalPath("/PhotoData/Photos.sqlite"), assets, PhoneEra::Ios17);
    return device.Ok();
}

bool CameraRoll::WriteSynced(const UsbDeviceWriter& device, int count)
{
    // Synced pictures are drawn from 501 onwards and named from IMG_0001.JPG upward.
    for (int i = 1; i <= count; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "/PhotoData/Sync/100SYNCF/IMG_%04d.JPG", i);
        device.Check(DemoPictures::WritePicture(device.LocalPath(path), 500 + i, false));
    }
    return device.Ok();
}
