#include "hostile_usb_device.h"

#include "demo_backup/backup_content.h"
#include "demo_device/demo_pictures.h"
#include "demo_device/media_writer.h"
#include "media_library_database.h"
#include "usb_device_writer.h"

#include <plist/plist.h>

#include <cstdint>
#include <memory>

namespace {

constexpr std::int64_t kAdded = 1709251200; // 2024-03-01

void WriteLockdown(const UsbDeviceWriter& device, const std::string& udid)
{
    UsbIdentity id;
    // Bell, escape sequences, a newline, delete and a right-to-left override.
    id.deviceName = "Anna\x07\x1b[31m's\r\niPhone\x7f\x01\xe2\x80\xae";
    id.productType = "iPhone15,2/../../..";
    id.productVersion = "17.3.1\t; rm -rf /";
    id.deviceClass = "iPhone";
    id.serialNumber = std::string(4096, 'S');
    id.buildVersion = "21D61";
    id.udid = udid;
    UsbDiskUsage usage;
    usage.totalDisk = 64ull * 1000 * 1000 * 1000;
    usage.totalSystem = 6ull * 1000 * 1000 * 1000;
    // More free than there is room, and more pictures than the disk holds.
    usage.dataAvailable = 900ull * 1000 * 1000 * 1000;
    usage.dataReserved = 0;
    usage.photos = UINT64_MAX;
    usage.camera = 1;
    plist_t lockdown = UsbDeviceWriter::LockdownDict(id, usage, "ready", "USB");
    // A disk usage value that is no number, and a lockdown value that is no
    // string.
    plist_t disk = plist_dict_get_item(lockdown, "DiskUsage");
    plist_dict_set_item(disk, "CameraUsage", plist_new_string("lots"));
    plist_dict_set_item(plist_dict_get_item(lockdown, "Values"), "HardwareModel", plist_new_uint(42));
    device.WriteLockdownPlist(lockdown);
}

LibraryItem Song(const std::string& title, const std::string& folder, const std::string& location)
{
    LibraryItem item;
    item.title = title;
    item.artist = "Hostile";
    item.albumArtist = "Hostile";
    item.album = "Hostile";
    item.genre = "Rock";
    item.totalTimeMs = 180000;
    item.year = 2024;
    item.trackNumber = 1;
    item.folder = folder;
    item.location = location;
    return item;
}

void WriteLibrary(const UsbDeviceWriter& device)
{
    MediaLibrary library;
    const std::string folder = "iTunes_Control/Music/F00";
    // One honest song whose file is there.
    LibraryItem honest = Song("Honest Song", folder, "HNST.mp3");
    device.Check(MediaWriter::Mp3(device.LocalPath("/" + folder + "/HNST.mp3"), 4, honest.title, honest.artist,
                                  honest.album, honest.genre));
    honest.fileSize = static_cast<std::int64_t>(device.FileSize("/" + folder + "/HNST.mp3"));
    library.items.push_back(honest);
    // Paths out of the media folder.
    library.items.push_back(Song("Climbs out", folder, "../../../../etc/passwd"));
    library.items.push_back(Song("Starts at the root", "/etc", "passwd"));
    library.items.push_back(Song("Through a subfolder", folder, "sub/../../../../../etc/shadow"));
    library.items.push_back(Song("Absolute location", folder, "/etc/passwd"));
    library.items.push_back(Song("No location", folder, ""));
    library.items.push_back(Song("Dot dot", "..", ".."));
    // Names made of separators and climbs.
    LibraryItem separators = Song("../../AC/DC: Back\\In|Black?*<>\"", folder, "SEPS.mp3");
    separators.album = "../../..";
    separators.artist = "/";
    separators.albumArtist = "C:\\Windows\\System32";
    separators.genre = "a\nb\tc";
    library.items.push_back(separators);
    // A title of 300,000 bytes (with right-to-left overrides), in a file name
    // too long for any file system.
    std::string longTitle;
    while (longTitle.size() < HostileUsbDevice::kLongTitleBytes)
        longTitle += "Very long title \xe2\x80\xae";
    longTitle.resize(HostileUsbDevice::kLongTitleBytes);
    library.items.push_back(Song(longTitle, folder, std::string(4000, 'L') + ".mp3"));
    // Negative numbers, and numbers far past anything real.
    LibraryItem negative = Song("Negative", folder, "NEGA.mp3");
    negative.totalTimeMs = -180000;
    negative.fileSize = -1;
    negative.trackNumber = -5;
    negative.discNumber = -1;
    negative.year = -2024;
    library.items.push_back(negative);
    LibraryItem absurd = Song("Absurd", folder, "ABSD.mp3");
    absurd.totalTimeMs = INT64_MAX;
    absurd.fileSize = INT64_MAX;
    absurd.trackNumber = INT64_MIN;
    absurd.discNumber = 4000000000ll;
    absurd.year = 99999999;
    library.items.push_back(absurd);
    // Kinds no reader lists.
    LibraryItem combined = Song("Song and film at once", folder, "BOTH.m4v");
    combined.mediaType = MediaType::kSong | MediaType::kFilm;
    library.items.push_back(combined);
    LibraryItem unknown = Song("Unknown kind", folder, "UNKN.mp3");
    unknown.mediaType = -1;
    library.items.push_back(unknown);

    library.containers = {
        {"../../Playlist/with/slashes", 0, false, {0, 1, 2, 0, 8}},
        {std::string(70000, 'P'), 0, false, {9, 10}},
    };
    // Rows no phone writes: values of the wrong type (an integer column that
    // holds text, a title that is a blob of invalid UTF-8, a real where an
    // integer belongs), keys that point nowhere, and playlist entries for
    // items that do not exist or with absurd positions.
    library.extraSql =
        "INSERT INTO item (item_pid, media_type, album_pid, item_artist_pid, genre_id, track_number, "
        "base_location_id) VALUES (1001, 'song', 1, 1, 1, 'one', 987654321);"
        "INSERT INTO item_extra (item_pid, title, total_time_ms, location, file_size) VALUES "
        "(1001, 'Text kind', 'long', 'TEXT.mp3', 'big');"
        "INSERT INTO item (item_pid, media_type, album_pid, item_artist_pid, genre_id, track_number, "
        "base_location_id) VALUES (1002, 8, -7, 123456789, 42, 1e300, -1);"
        "INSERT INTO item_extra (item_pid, title, total_time_ms, year, location, file_size) VALUES "
        "(1002, x'fffe0041c0af2e2e2f', 1.5e300, 'nineteen', x'2e2e2f2e2e2f6574632f706173737764', -1e300);"
        "INSERT INTO item (item_pid, media_type) VALUES (1003, 8);"
        "INSERT INTO container (container_pid, distinguished_kind, name, is_hidden) VALUES "
        "(2001, 'none', NULL, 'maybe');"
        "INSERT INTO container_item (container_item_pid, container_pid, item_pid, position) VALUES "
        "(90001, 2001, 424242, -9223372036854775808), (90002, 2001, 1001, 9223372036854775807), "
        "(90003, 2001, 1001, 'first'), (90004, 777, 1002, 0);";
    MediaLibraryDatabase::Write(device.LocalPath("/iTunes_Control/iTunes/MediaLibrary.sqlitedb"), library);
}

void WriteCameraRoll(const UsbDeviceWriter& device)
{
    // One real picture, so that the folder is not only traps.
    device.Check(DemoPictures::WritePicture(device.LocalPath("/DCIM/100APPLE/IMG_0001.JPG"), 1, false));
    // A link back to the parent (a loop for a walker that follows links), a
    // link out of the device, and a folder that is a link to /etc.
    device.Symlink("..", "/DCIM/100APPLE/loop");
    device.Symlink("/etc/passwd", "/DCIM/100APPLE/IMG_6666.JPG");
    device.Symlink("/etc", "/DCIM/101APPLE");
    // Names with a newline, a right-to-left override ("IMG_0003<RLO>GPJ.exe"
    // shows as "IMG_0003exe.JPG"), a tab and a carriage return.
    device.WriteFile("/DCIM/100APPLE/IMG_0002\n.JPG", "not a picture\n");
    device.WriteFile("/DCIM/100APPLE/IMG_0003\xe2\x80\xaeGPJ.exe", "MZ not a picture either\n");
    device.WriteFile("/DCIM/100APPLE/IMG\t0004\r.JPG", std::string("\xff\xd8\xff\xd9", 4));
    // The device's thumbnail of the real picture is a link to /etc/passwd.
    device.Symlink("/etc/passwd", "/PhotoData/Thumbnails/V2/DCIM/100APPLE/IMG_0001.JPG/5005.JPG");
    // A camera-roll database that is no database.
    device.WriteFile("/PhotoData/Photos.sqlite", "This is not an SQLite database.\n" + std::string(8192, '\x5a'));
    // A synced photo that is a link out of the device.
    device.Symlink("/etc/hostname", "/PhotoData/Sync/100SYNCF/IMG_0001.JPG");
}

// Books.plist in binary form, with the wrong types where a reader expects
// strings and dictionaries, and paths that climb out of /Books.
void WriteBooks(const UsbDeviceWriter& device)
{
    plist_t books = plist_new_array();
    plist_array_append_item(books, plist_new_string("not a dictionary"));
    plist_array_append_item(books, plist_new_uint(7));
    plist_t wrongTypes = plist_new_dict();
    plist_dict_set_item(wrongTypes, "Name", plist_new_uint(42));
    plist_dict_set_item(wrongTypes, "Artist", plist_new_bool(1));
    plist_dict_set_item(wrongTypes, "Path", plist_new_array());
    plist_dict_set_item(wrongTypes, "Genre", plist_new_data("\x00\x01", 2));
    plist_array_append_item(books, wrongTypes);
    auto book = [&](const char* name, const char* path) {
        plist_t entry = plist_new_dict();
        plist_dict_set_item(entry, "Name", plist_new_string(name));
        plist_dict_set_item(entry, "Artist", plist_new_string("Hostile"));
        plist_dict_set_item(entry, "Path", plist_new_string(path));
        plist_array_append_item(books, entry);
    };
    book("Climbs out", "../../../../etc/passwd");
    book("Starts at the root", "/etc/passwd");
    book("Not a zip", "Not a zip.epub");
    book("Link out", "Link out.epub");
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "Books", books);
    // A second list under a name a reader might also look at, of the wrong type.
    plist_dict_set_item(root, "Purchases", plist_new_string("none"));
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    plist_free(root);
    std::unique_ptr<char, decltype(&free)> owner(bytes, &free);
    device.Check(bytes && device.WriteFile("/Books/Books.plist", std::string(bytes, length)));
    device.WriteFile("/Books/Not a zip.epub", "PK\x03\x04 but nothing after");
    device.Symlink("/etc/passwd", "/Books/Link out.epub");
}

void WriteRecordings(const UsbDeviceWriter& device)
{
    const std::vector<RecordingRecord> memos = {
        {"../../../../etc/passwd", "Climbs out", kAdded, -5},
        {"/etc/shadow", std::string(100000, 'R'), INT64_MAX / 2, 1e300},
    };
    ContentDatabases::WriteRecordings(device.LocalPath("/Recordings/Recordings.db"), memos);
}

} // namespace

bool HostileUsbDevice::Write(const std::string& folder, const std::string& udid)
{
    UsbDeviceWriter device(folder);
    WriteLockdown(device, udid);
    WriteLibrary(device);
    WriteCameraRoll(device);
    WriteBooks(device);
    WriteRecordings(device);
    return device.Ok();
}
