/*
 * Writes a large device: a media library of kSongs songs plus one film of kBigFilmBytes and
 * kPlaylists playlists, then a camera roll of kPictures pictures with their rows in Photos.sqlite.
 * Only a few template songs and pictures are real files, and the rest are LinkFile'd to them, so
 * the device takes little disk space. The exception is the benchmark folder, where every picture
 * is its own padded JPEG. LargeUsbDevice::Write sets the identity, writes the lockdown, then the
 * library, then the camera roll, and returns device.Ok().
 */
#include "large_usb_device.h"

#include "demo_backup/backup_content.h"
#include "demo_device/canvas.h"
#include "demo_device/demo_random.h"
#include "demo_device/media_writer.h"
#include "demo_device/picture_writer.h"
#include "media_library_database.h"
#include "usb_device_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

// "Rock" and "rock" differ only in case.
const char* const kGenres[] = {"Rock", "rock",  "Pop",   "Jazz",    "Classical", "Electronic", "J-Pop", "Hip-Hop",
                               "Folk", "Blues", "Metal", "Ambient", "Latin",     "Soundtrack", "Funk"};
constexpr int kGenreCount = sizeof kGenres / sizeof kGenres[0];
// Songs 0 to 7 are real MP3 files; every later song is a link to song i % 8.
constexpr int kSongTemplates = 8;
constexpr int kPictureTemplates = 8;
constexpr std::int64_t kFirstShot = 1577836800; // 2020-01-01

// format must take exactly one long, and the output is cut at 127 characters.
std::string Numbered(const char* format, long number)
{
    char text[128];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

const Rgb kColours[] = {{231, 76, 60},  {52, 152, 219}, {46, 204, 113}, {241, 196, 15},
                        {155, 89, 182}, {26, 188, 156}, {230, 126, 34}, {52, 73, 94}};

Canvas SmallPicture(int number)
{
    // The colours wrap modulo 8. For number 3, the gradient runs from colour 3 to colour 6, and a
    // circle of colour 5 sits at x = 40 + 39 = 79.
    Canvas canvas(160, 120);
    canvas.DiagonalGradient(kColours[number % 8], kColours[(number * 3 + 5) % 8]);
    canvas.FillCircle(40 + number * 13 % 80, 60, 24, kColours[(number + 2) % 8]);
    canvas.DrawNumber(std::to_string(number), 8, 80, 4, {255, 255, 255});
    return canvas;
}

// A real small JPEG filled to exactly bytes with a comment segment of
// seeded noise, so every file differs and none compresses.
std::string PaddedJpeg(const std::string& jpeg, std::uint64_t bytes, std::uint64_t seed)
{
    // This requires bytes to exceed the JPEG size by at least 4, and segment - 2 to fit the 16-bit
    // length. For example, a 3000-byte JPEG padded to 10000 gives a 7000-byte segment with length
    // field 6998.
    const std::size_t segment = bytes - jpeg.size(); // marker, length and payload
    std::string comment = "\xff\xfe";
    comment += static_cast<char>((segment - 2) >> 8);
    comment += static_cast<char>((segment - 2) & 0xff);
    DemoRandom random(seed);
    while (comment.size() < segment) {
        const std::uint64_t value = random.Next();
        // Each random value gives up to eight bytes, low byte first; the last value may be used
        // only in part.
        for (int i = 0; i < 8 && comment.size() < segment; ++i)
            comment += static_cast<char>(value >> (8 * i));
    }
    // The comment segment goes right after the start-of-image marker, ahead of every other
    // segment.
    return jpeg.substr(0, 2) + comment + jpeg.substr(2);
}

void WriteLibrary(const UsbDeviceWriter& device)
{
    MediaLibrary library;
    library.items.reserve(LargeUsbDevice::kSongs + 1);
    for (int i = 0; i < LargeUsbDevice::kSongs; ++i) {
        LibraryItem item;
        // Worked case i = 1234: "Song 01234", "Artist 012", "Album 0123", genre kGenres[4]
        // "Classical", track 5, year 1994, folder F34, file S01234.mp3, linked to F02/S00002.mp3.
        item.title = Numbered("Song %05ld", i);
        item.artist = Numbered("Artist %03ld", i / 100 % 500);
        item.albumArtist = item.artist;
        item.album = Numbered("Album %04ld", i / 10);
        item.genre = kGenres[i % kGenreCount];
        item.trackNumber = i % 10 + 1;
        item.totalTimeMs = 150000 + static_cast<std::int64_t>(i) * 7919 % 240000;
        item.year = 1970 + i % 55;
        item.folder = Numbered("iTunes_Control/Music/F%02ld", i % 50);
        item.location = Numbered("S%05ld.mp3", i);
        const std::string path = "/" + item.folder + "/" + item.location;
        // Template i is written to folder F0i, since i < 8 < 50. That is the same path the link
        // source for i % 8 builds.
        if (i < kSongTemplates)
            device.Check(
                MediaWriter::Mp3(device.LocalPath(path), 4 + i, item.title, item.artist, item.album, item.genre));
        else
            device.LinkFile(Numbered("/iTunes_Control/Music/F%02ld/", i % kSongTemplates) +
                                Numbered("S%05ld.mp3", i % kSongTemplates),
                            path);
        // The size is read after the write or link, so linked songs report their template's size.
        item.fileSize = static_cast<std::int64_t>(device.FileSize(path));
        library.items.push_back(std::move(item));
    }

    // The 1 GiB film: an MPEG-4 header, then a hole.
    {
        const std::string path = device.LocalPath(LargeUsbDevice::kBigFilm);
        device.Check(MediaWriter::Mpeg4(path, "M4V ", 64 * 1024));
        // ftruncate stretches the file to kBigFilmBytes after the 64 KiB header without writing
        // the rest, which leaves a hole.
        const int file = open(path.c_str(), O_WRONLY);
        device.Check(file >= 0 && ftruncate(file, static_cast<off_t>(LargeUsbDevice::kBigFilmBytes)) == 0);
        if (file >= 0)
            close(file);
        LibraryItem film;
        film.mediaType = MediaType::kFilm;
        film.title = "The Very Long Film";
        film.artist = "Studio Kite";
        film.genre = "Documentary";
        film.totalTimeMs = 3 * 3600 * 1000 + 17 * 60 * 1000;
        film.year = 2024;
        film.folder = "iTunes_Control/Music/F00";
        film.location = "BIGF.m4v";
        film.fileSize = static_cast<std::int64_t>(LargeUsbDevice::kBigFilmBytes);
        library.items.push_back(std::move(film));
    }

    for (int p = 0; p < LargeUsbDevice::kPlaylists; ++p) {
        LibraryContainer playlist;
        playlist.name = Numbered("Playlist %02ld", p + 1);
        for (int i = 0; i < LargeUsbDevice::kPlaylistSongs; ++i)
            playlist.items.push_back(static_cast<std::size_t>((p * 2477 + i * 97) % LargeUsbDevice::kSongs));
        library.containers.push_back(std::move(playlist));
    }
    MediaLibraryDatabase::Write(device.LocalPath("/iTunes_Control/iTunes/MediaLibrary.sqlitedb"), library);
}

void WriteCameraRoll(const UsbDeviceWriter& device)
{
    // 1,000 pictures a folder, the numbers running on across folders; the
    // second folder holds the benchmark's 2,000 distinct files.
    std::vector<AssetRecord> assets;
    assets.reserve(LargeUsbDevice::kPictures);
    std::string templates[kPictureTemplates];
    const std::string scratch = device.Folder() + "/picture.tmp";
    for (int i = 0; i < LargeUsbDevice::kPictures; ++i) {
        const int benchmarkEnd = 1000 + LargeUsbDevice::kBenchmarkPictures;
        const bool benchmark = i >= 1000 && i < benchmarkEnd;
        // Pictures 0 to 999 go in folder 100, the benchmark range in 101, and each later block of
        // 1000 in 102, 103 and so on. For example, i = benchmarkEnd + 1500 goes in 103.
        const int folder = i < 1000 ? 100 : benchmark ? 101 : 102 + (i - benchmarkEnd) / 1000;
        AssetRecord asset;
        asset.directory = Numbered("DCIM/%ldAPPLE", folder);
        // The file number wraps after 9999: i = 9999 is named IMG_0001.JPG again.
        asset.filename = Numbered("IMG_%04ld.JPG", i % 9999 + 1);
        // Shots are 5400 seconds apart, that is 90 minutes.
        asset.created = kFirstShot + static_cast<std::int64_t>(i) * 5400;
        asset.width = 160;
        asset.height = 120;
        // Hidden at i = 5, 1002, 1999 and so on; trashed at i = 7, 1016 and so on.
        asset.hidden = i % 997 == 5;
        asset.trashed = i % 1009 == 7;
        const std::string path = "/" + asset.directory + "/" + asset.filename;
        if (benchmark) {
            // Each benchmark picture is encoded into the scratch file, then padded to
            // kBenchmarkPictureBytes with a seed that differs for each i, so no two files are the
            // same.
            if (PictureWriter::WriteJpeg(SmallPicture(i), scratch, 80))
                device.WriteFile(path, PaddedJpeg(UsbDeviceWriter::ReadFile(scratch),
                                                  LargeUsbDevice::kBenchmarkPictureBytes, 0xbe9c0000u + i));
            else
                device.Check(false);
        } else if (i < kPictureTemplates) {
            // The template paths fall in folder 100 and are all set before the first link; index i
            // % 8 is always 0 to 7.
            templates[i] = path;
            device.WriteFile(path, "");
            device.Check(PictureWriter::WriteJpeg(SmallPicture(i), device.LocalPath(path), 80));
        } else {
            device.LinkFile(templates[i % kPictureTemplates], path);
        }
        assets.push_back(std::move(asset));
    }
    // The scratch file is removed only after the loop, since every benchmark picture reuses it.
    std::remove(scratch.c_str());
    // Every asset gets a row, including the hidden and trashed ones and the linked copies.
    ContentDatabases::WritePhotos(device.LocalPath("/PhotoData/Photos.sqlite"), assets, PhoneEra::Ios17);
}

} // namespace

bool LargeUsbDevice::Write(const std::string& folder)
{
    UsbDeviceWriter device(folder);
    UsbIdentity id;
    id.deviceName = "Large iPhone";
    id.productType = "iPhone16,2";
    id.productVersion = "17.5.1";
    id.deviceClass = "iPhone";
    id.serialNumber = "F4LARGE00001";
    id.buildVersion = "21F90";
    id.udid = kUdid;
    UsbDiskUsage usage;
    usage.totalDisk = 512ull * 1000 * 1000 * 1000;
    usage.totalSystem = 8ull * 1000 * 1000 * 1000;
    usage.systemAvailable = 500ull * 1000 * 1000;
    usage.dataAvailable = 120ull * 1000 * 1000 * 1000;
    usage.dataReserved = 200ull * 1000 * 1000;
    usage.photos = 90ull * 1000 * 1000 * 1000;
    usage.camera = 85ull * 1000 * 1000 * 1000;
    // The lockdown comes first and uses the writer's default state and connection.
    device.WriteLockdown(id, usage);
    WriteLibrary(device);
    WriteCameraRoll(device);
    return device.Ok();
}
