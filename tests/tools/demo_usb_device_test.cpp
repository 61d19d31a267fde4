// The emulated devices as a reader meets them: lockdown values and disk
// usage, a music library whose kinds, files and playlists agree and whose
// newest songs are only in the log, a camera roll whose database matches its
// files with the device's thumbnails and one Exif preview, books and voice
// memos that name their files, and the hostile device with its traps.

#include "read_only_database.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <jpeglib.h>
#include <plist/plist.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The UDID the emulated phone and the demo backup's Info.plist must share.
const char kIPhoneUdid[] = "00008120-001A2C3E4F5A6B7C";
// Media library database path inside a device folder, starting at its afc tree.
const char kLibrary[] = "/afc/iTunes_Control/iTunes/MediaLibrary.sqlitedb";

std::string DeviceFolder(const std::string& name)
{
    return std::string(HANDOVER_STAGE_DIR) + "/demo-devices/usb/" + name;
}

using PlistPtr = std::unique_ptr<void, decltype(&plist_free)>;

// Parses the file's bytes as a plist. An empty or missing file gives a null pointer without
// calling the parser.
PlistPtr ReadPlist(const std::string& path)
{
    const std::string bytes = ReadTextFile(path);
    plist_t node = nullptr;
    if (!bytes.empty())
        plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &node);
    return PlistPtr(node, &plist_free);
}

std::string String(plist_t dict, const char* key)
{
    plist_t node = dict ? plist_dict_get_item(dict, key) : nullptr;
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return "<none>";
    char* value = nullptr;
    plist_get_string_val(node, &value);
    const std::string text = value ? value : "";
    free(value);
    return text;
}

// Only unsigned integer nodes give a value; anything else gives nullopt.
std::optional<std::uint64_t> Number(plist_t dict, const char* key)
{
    plist_t node = dict ? plist_dict_get_item(dict, key) : nullptr;
    if (!node || plist_get_node_type(node) != PLIST_UINT)
        return std::nullopt;
    std::uint64_t value = 0;
    plist_get_uint_val(node, &value);
    return value;
}

// ok is set only after every scan line decoded without a warning.
struct DecodedJpeg {
    bool ok = false;
    unsigned width = 0, height = 0;
};

// manager is the first member, so the library's err pointer can be cast back to the whole struct
// to reach jump.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Decodes every scan line, so a broken file fails here.
DecodedJpeg DecodeJpeg(const std::string& bytes)
{
    DecodedJpeg result;
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    // Jumps back into DecodeJpeg instead of taking libjpeg's default error exit, which ends the
    // process.
    errors.manager.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<JpegErrors*>(common->err)->jump, 1);
    };
    // Warnings are not printed, but they are still counted in num_warnings.
    errors.manager.output_message = [](j_common_ptr) {};
    jpeg_create_decompress(&info);
    // setjmp gives 0 on the direct call and 1 after a longjmp from error_exit. The second case
    // skips to the cleanup with result still not ok.
    if (setjmp(errors.jump) == 0) {
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK) {
            jpeg_start_decompress(&info);
            // One row buffer, output_width times components bytes; for example, 4032 pixels with 3
            // components take 12096 bytes.
            std::vector<unsigned char> row(static_cast<std::size_t>(info.output_width) * info.output_components);
            while (info.output_scanline < info.output_height) {
                JSAMPROW rows[1] = {row.data()};
                jpeg_read_scanlines(&info, rows, 1);
            }
            jpeg_finish_decompress(&info);
            // The width and height reported are the image's stored size, not a scaled output size.
            result = {errors.manager.num_warnings == 0, info.image_width, info.image_height};
        }
    }
    jpeg_destroy_decompress(&info);
    return result;
}

// Reads count bytes, most significant first; for example, bytes 01 02 with count 2 give 258. at
// throws std::out_of_range if a read runs past the end.
unsigned BigEndian(const std::string& bytes, std::size_t at, int count)
{
    unsigned value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
    return value;
}

// The preview an Exif segment carries in its IFD1, read as a reader would:
// the segment right after the start of the image, a big-endian TIFF header,
// the offset of the second directory after the first, and tags 0x201/0x202.
std::string ExifPreview(const std::string& jpeg)
{
    // The 20-byte minimum keeps the fixed header reads below in range.
    if (jpeg.size() < 20 || BigEndian(jpeg, 0, 2) != 0xffd8 || BigEndian(jpeg, 2, 2) != 0xffe1 ||
        jpeg.compare(6, 6, std::string("Exif\0\0", 6)) != 0)
        return std::string();
    // The segment length at offset 4 counts itself and the six-byte Exif marker, so the TIFF data
    // starts at 12 and is length minus 8 bytes long; a length of 1000 gives 992.
    const std::string tiff = jpeg.substr(12, BigEndian(jpeg, 4, 2) - 8);
    if (tiff.compare(0, 4, std::string("MM\0\x2a", 4)) != 0)
        return std::string();
    // Offset of the first directory, measured from the start of the TIFF header.
    const unsigned first = BigEndian(tiff, 4, 4);
    // A directory is a two-byte count followed by 12-byte entries, and the next four bytes hold
    // the next directory's offset. First at 8 with 10 entries reads at 8 + 2 + 120 = 130.
    const unsigned second = BigEndian(tiff, first + 2 + 12 * BigEndian(tiff, first, 2), 4);
    unsigned offset = 0, length = 0;
    for (unsigned i = 0, count = BigEndian(tiff, second, 2); i < count; ++i) {
        const std::size_t entry = second + 2 + 12 * i;
        // Each entry has its tag at byte 0 and its single four-byte value at byte 8.
        if (BigEndian(tiff, entry, 2) == 0x0201)
            offset = BigEndian(tiff, entry + 8, 4);
        if (BigEndian(tiff, entry, 2) == 0x0202)
            length = BigEndian(tiff, entry + 8, 4);
    }
    // A zero offset or length, or a range past the end of the TIFF data, means no preview.
    return offset && length && offset + length <= tiff.size() ? tiff.substr(offset, length) : std::string();
}

// A database copied into a fresh folder, with its log and index or without.
std::string CopyDatabase(const std::string& path, bool withLog, const std::string& hint)
{
    // A fresh folder is needed because copy_file, without overwrite options, throws when the
    // target exists. With withLog set, a missing -wal or -shm also throws.
    const std::string folder = MakeTempFolder(hint);
    const std::string target = folder + "/" + fs::path(path).filename().string();
    fs::copy_file(path, target);
    if (withLog) {
        fs::copy_file(path + "-wal", target + "-wal");
        fs::copy_file(path + "-shm", target + "-shm");
    }
    return target;
}

std::map<std::string, std::string> CountsByKind(const Database& library)
{
    std::map<std::string, std::string> counts;
    // Each distinct media_type is pasted into the next query as text. The map is keyed by that
    // string, so keys sort as strings, with 1024 before 2.
    const auto kinds = library.Column("SELECT DISTINCT media_type FROM item ORDER BY media_type");
    for (const std::string& kind : kinds.value_or(std::vector<std::string>()))
        counts[kind] = library.One("SELECT count(*) FROM item WHERE media_type = " + kind);
    return counts;
}

std::set<std::string> FilesIn(const std::string& folder)
{
    std::set<std::string> names;
    std::error_code error;
    // The error_code form makes a missing folder give an empty set instead of throwing.
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.insert(entry.path().filename().string());
    return names;
}

} // namespace

TEST(DemoUsbDevice, LockdownValuesNameEachDeviceAndItsDisk)
{
    const struct {
        const char* folder;
        const char* deviceClass;
        const char* state;
        const char* connection;
    } cases[] = {
        {"iphone", "iPhone", "ready", "USB"},
        {"ipad-network", "iPad", "ready", "Network"},
        {"locked-iphone", "iPhone", "locked", "USB"},
    };
    std::set<std::string> udids;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const PlistPtr lockdown = ReadPlist(DeviceFolder(c.folder) + "/lockdown.plist");
        ASSERT_TRUE(lockdown && plist_get_node_type(lockdown.get()) == PLIST_DICT);
        // The lockdown file is stored as XML, not in binary form.
        EXPECT_EQ(ReadTextFile(DeviceFolder(c.folder) + "/lockdown.plist").compare(0, 5, "<?xml"), 0);
        plist_t values = plist_dict_get_item(lockdown.get(), "Values");
        EXPECT_EQ(String(values, "DeviceClass"), c.deviceClass);
        EXPECT_EQ(String(lockdown.get(), "State"), c.state);
        EXPECT_EQ(String(lockdown.get(), "Connection"), c.connection);
        for (const char* key : {"DeviceName", "ProductType", "ProductVersion", "SerialNumber", "BuildVersion"})
            EXPECT_NE(String(values, key), "<none>") << key;
        udids.insert(String(values, "UniqueDeviceID"));

        plist_t disk = plist_dict_get_item(lockdown.get(), "DiskUsage");
        for (const char* key :
             {"TotalDiskCapacity", "TotalDataCapacity", "TotalDataAvailable", "TotalSystemCapacity",
              "TotalSystemAvailable", "AmountDataAvailable", "AmountDataReserved", "PhotoUsage", "CameraUsage"})
            EXPECT_TRUE(Number(disk, key).has_value()) << key;
        // Total capacity splits exactly into data and system capacity, and available data splits
        // into available and reserved amounts.
        EXPECT_EQ(*Number(disk, "TotalDiskCapacity"),
                  *Number(disk, "TotalDataCapacity") + *Number(disk, "TotalSystemCapacity"));
        EXPECT_LT(*Number(disk, "TotalDataAvailable"), *Number(disk, "TotalDataCapacity"));
        EXPECT_EQ(*Number(disk, "AmountDataAvailable") + *Number(disk, "AmountDataReserved"),
                  *Number(disk, "TotalDataAvailable"));
    }
    // Three distinct UDIDs mean no two devices share one.
    EXPECT_EQ(udids.size(), 3u);

    // Anna's iPhone is the phone of the demo backup, by its UDID.
    const PlistPtr iphone = ReadPlist(DeviceFolder("iphone") + "/lockdown.plist");
    plist_t values = plist_dict_get_item(iphone.get(), "Values");
    EXPECT_EQ(String(values, "UniqueDeviceID"), kIPhoneUdid);
    EXPECT_EQ(String(values, "DeviceName"), "Anna's iPhone");
    EXPECT_EQ(String(values, "ProductType"), "iPhone15,2");
    EXPECT_EQ(String(values, "ProductVersion"), "17.3.1");
    const PlistPtr backup = ReadPlist(std::string(HANDOVER_STAGE_DIR) + "/demo-devices/backups/backup/Info.plist");
    EXPECT_EQ(String(backup.get(), "Unique Identifier"), kIPhoneUdid);
    // Available data in whole units of 10^9 bytes, by integer division, must lie between 35 and
    // 45.
    const std::uint64_t free = *Number(plist_dict_get_item(iphone.get(), "DiskUsage"), "TotalDataAvailable") /
                               1000000000;
    EXPECT_GE(free, 35u);
    EXPECT_LE(free, 45u);
}

TEST(DemoUsbDevice, MediaLibraryListsEachKindWithItsFile)
{
    const std::string device = DeviceFolder("iphone");
    const Database library(CopyDatabase(device + kLibrary, true, "library"));
    // Counts are strings because One returns the cell as text.
    const std::map<std::string, std::string> expected = {
        {"2", "1"}, {"4", "2"}, {"8", "15"}, {"512", "1"}, {"1024", "1"}, {"2048", "2"}, {"16384", "2"},
    };
    EXPECT_EQ(CountsByKind(library), expected);

    // Every item's file is where base_location and location say, of the size
    // the row gives.
    const auto files = library.Column(
        "SELECT '/' || b.path || '/' || e.location || '|' || e.file_size FROM item i "
        "JOIN item_extra e ON e.item_pid = i.item_pid JOIN base_location b ON b.base_location_id = "
        "i.base_location_id");
    ASSERT_TRUE(files.has_value());
    // 24 is the sum of the expected counts: 1 + 2 + 15 + 1 + 1 + 2 + 2.
    ASSERT_EQ(files->size(), 24u);
    std::uint64_t largest = 0;
    for (const std::string& file : *files) {
        SCOPED_TRACE(file);
        // Each row packs path and size as path|size, split at the bar.
        const std::string path = file.substr(0, file.find('|'));
        std::error_code error;
        const std::uintmax_t size = fs::file_size(device + "/afc" + path, error);
        EXPECT_FALSE(error);
        EXPECT_EQ(std::to_string(size), file.substr(file.find('|') + 1));
        largest = std::max<std::uint64_t>(largest, size);
        EXPECT_TRUE(path.rfind("/iTunes_Control/Music/F", 0) == 0 ||
                    path.rfind("/iTunes_Control/Ringtones/", 0) == 0);
    }
    // At least 3 MiB less 64 KiB, that is 3080192 bytes.
    EXPECT_GE(largest, 3u * 1024 * 1024 - 64 * 1024);
    // Every song has an album, an artist and a genre to group by.
    EXPECT_EQ(library.One("SELECT count(*) FROM item i JOIN album a ON a.album_pid = i.album_pid "
                          "JOIN item_artist r ON r.item_artist_pid = i.item_artist_pid "
                          "JOIN genre g ON g.genre_id = i.genre_id WHERE i.media_type = 8"),
              "15");
    // The 15 songs share three albums.
    EXPECT_EQ(library.One("SELECT count(DISTINCT album_pid) FROM item WHERE media_type = 8"), "3");

    // The user's playlists, and their songs in the order of their positions
    // (stored last to first).
    const auto playlists = library.Column(
        "SELECT name FROM container WHERE distinguished_kind = 0 AND is_hidden = 0 ORDER BY name");
    EXPECT_EQ(playlists, (std::vector<std::string>{"Late Night Jazz", "Road Trip"}));
    const auto roadTrip = library.Column(
        "SELECT e.title FROM container c JOIN container_item ci ON ci.container_pid = c.container_pid "
        "JOIN item_extra e ON e.item_pid = ci.item_pid WHERE c.name = 'Road Trip' ORDER BY ci.position");
    EXPECT_EQ(roadTrip, (std::vector<std::string>{"Northern Lights", "Signal Fire", "また明日", "夜明けの街",
                                                  "Rain on Brass"}));
    // Four containers in all, so two fail the user-playlist filter above.
    EXPECT_EQ(library.One("SELECT count(*) FROM container"), "4");
}

TEST(DemoUsbDevice, NewestSongsAreOnlyInTheLog)
{
    const std::string path = DeviceFolder("iphone") + kLibrary;
    // A non-empty log is required for the with-log and alone copies to differ.
    ASSERT_GT(fs::file_size(path + "-wal"), 0u);
    const Database withLog(CopyDatabase(path, true, "with-log"));
    const Database alone(CopyDatabase(path, false, "alone"));
    EXPECT_EQ(withLog.One("SELECT count(*) FROM item WHERE media_type = 8"), "15");
    // The two extra songs seen with the log are the two titles queried next.
    EXPECT_EQ(alone.One("SELECT count(*) FROM item WHERE media_type = 8"), "13");
    const std::string newest =
        "SELECT title FROM item_extra WHERE title IN ('雨上がり', 'また明日') ORDER BY title";
    EXPECT_EQ(withLog.Column(newest)->size(), 2u);
    EXPECT_EQ(alone.Column(newest)->size(), 0u);
    // The newest song's place in a playlist is in the log with it.
    const std::string roadTrip = "SELECT count(*) FROM container c JOIN container_item ci ON ci.container_pid = "
                                 "c.container_pid WHERE c.name = 'Road Trip'";
    // The log adds one playlist entry, giving five with the log and four without.
    EXPECT_EQ(withLog.One(roadTrip), "5");
    EXPECT_EQ(alone.One(roadTrip), "4");
}

TEST(DemoUsbDevice, CameraRollRowsMatchTheFilesAndThumbnails)
{
    const struct {
        const char* folder;
        std::size_t pictures;
        // Pictures expected to have no thumbnail file on this device.
        std::set<std::string> withoutThumbnail;
        std::size_t synced;
    } cases[] = {
        {"iphone", 12, {"IMG_0004.JPG", "IMG_0009.PNG"}, 3},
        {"ipad-network", 4, {}, 0},
        {"locked-iphone", 4, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string afc = DeviceFolder(c.folder) + "/afc";
        const Database photos(afc + "/PhotoData/Photos.sqlite");
        const auto rows = photos.Column("SELECT ZDIRECTORY || '/' || ZFILENAME FROM ZASSET ORDER BY Z_PK");
        ASSERT_TRUE(rows.has_value());
        std::set<std::string> named;
        for (const std::string& row : *rows) {
            ASSERT_EQ(row.rfind("DCIM/100APPLE/", 0), 0u);
            // Drops the 14-character DCIM/100APPLE/ prefix.
            named.insert(row.substr(14));
        }
        // Set equality checks both ways: every row has a file, and every file has a row.
        EXPECT_EQ(named, FilesIn(afc + "/DCIM/100APPLE"));
        EXPECT_EQ(named.size(), c.pictures);

        for (const std::string& name : named) {
            SCOPED_TRACE(name);
            const std::string extension = name.substr(name.rfind('.') + 1);
            const std::string row = "FROM ZASSET WHERE ZFILENAME = '" + name + "'";
            // ZKIND must be 1 for MOV files and 0 for all others.
            EXPECT_EQ(photos.One("SELECT ZKIND " + row), extension == "MOV" ? "1" : "0");
            const std::string bytes = ReadTextFile(afc + "/DCIM/100APPLE/" + name);
            unsigned width = 0, height = 0;
            if (extension == "JPG") {
                const DecodedJpeg picture = DecodeJpeg(bytes);
                EXPECT_TRUE(picture.ok);
                width = picture.width;
                height = picture.height;
            } else if (extension == "PNG") {
                ASSERT_EQ(bytes.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
                // Width and height are read at offsets 16 and 20, right after the 8-byte signature
                // and the first chunk's length and type.
                width = BigEndian(bytes, 16, 4);
                height = BigEndian(bytes, 20, 4);
            } else {
                // Any other file is taken as a video whose first box, after its four-byte size, is
                // typed ftyp.
                EXPECT_EQ(bytes.substr(4, 4), "ftyp");
            }
            // width stays 0 for videos, so their dimensions go unchecked.
            if (width) {
                EXPECT_EQ(photos.One("SELECT ZWIDTH " + row), std::to_string(width));
                EXPECT_EQ(photos.One("SELECT ZHEIGHT " + row), std::to_string(height));
            }
            const std::string thumbnail = afc + "/PhotoData/Thumbnails/V2/DCIM/100APPLE/" + name + "/5005.JPG";
            if (c.withoutThumbnail.count(name)) {
                EXPECT_FALSE(fs::exists(thumbnail));
                continue;
            }
            const DecodedJpeg small = DecodeJpeg(ReadTextFile(thumbnail));
            EXPECT_TRUE(small.ok);
            // The thumbnail's longer side must be between 120 and 256 pixels.
            EXPECT_LE(std::max(small.width, small.height), 256u);
            EXPECT_GE(std::max(small.width, small.height), 120u);
        }
        // The synced folder must hold the expected number of files, and each must decode as a
        // JPEG.
        EXPECT_EQ(FilesIn(afc + "/PhotoData/Sync/100SYNCF").size(), c.synced);
        for (const std::string& name : FilesIn(afc + "/PhotoData/Sync/100SYNCF"))
            EXPECT_TRUE(DecodeJpeg(ReadTextFile(afc + "/PhotoData/Sync/100SYNCF/" + name)).ok) << name;
    }

    const Database photos(DeviceFolder("iphone") + "/afc/PhotoData/Photos.sqlite");
    EXPECT_EQ(photos.One("SELECT ZFILENAME FROM ZASSET WHERE ZTRASHEDSTATE = 1"), "IMG_0007.JPG");
    EXPECT_EQ(photos.One("SELECT ZFILENAME FROM ZASSET WHERE ZHIDDEN = 1"), "IMG_0008.JPG");
    // Twelve distinct creation dates, one for each of the phone's assets.
    EXPECT_EQ(photos.One("SELECT count(DISTINCT ZDATECREATED) FROM ZASSET"), "12");
    EXPECT_EQ(photos.One("SELECT ZUNIFORMTYPEIDENTIFIER FROM ZASSET WHERE ZFILENAME = 'IMG_0003.PNG'"),
              "public.png");
}

TEST(DemoUsbDevice, ExifPreviewIsADecodableJpegAtTheStartOfThePicture)
{
    const std::string picture = ReadTextFile(DeviceFolder("iphone") + "/afc/DCIM/100APPLE/IMG_0004.JPG");
    const DecodedJpeg whole = DecodeJpeg(picture);
    ASSERT_TRUE(whole.ok);
    // The preview and everything that leads to it sit in the first 64 KiB.
    const std::string preview = ExifPreview(picture.substr(0, 65536));
    ASSERT_FALSE(preview.empty());
    const DecodedJpeg small = DecodeJpeg(preview);
    EXPECT_TRUE(small.ok);
    // Cross-multiplying compares aspect ratios without division; for example, a 4032x3024 picture
    // with a 160x120 preview gives 483840 on both sides.
    EXPECT_EQ(small.width * whole.height, small.height * whole.width);
    EXPECT_LE(small.width, 160u);
    EXPECT_GE(small.width, 120u);
    // The other pictures carry none.
    EXPECT_TRUE(ExifPreview(ReadTextFile(DeviceFolder("iphone") + "/afc/DCIM/100APPLE/IMG_0001.JPG")).empty());
}

TEST(DemoUsbDevice, BooksAndVoiceMemosNameTheirFiles)
{
    const std::string afc = DeviceFolder("iphone") + "/afc";
    const PlistPtr list = ReadPlist(afc + "/Books/Books.plist");
    plist_t books = list ? plist_dict_get_item(list.get(), "Books") : nullptr;
    ASSERT_TRUE(books && plist_get_node_type(books) == PLIST_ARRAY);
    ASSERT_EQ(plist_array_get_size(books), 3u);
    std::set<std::string> paths;
    for (std::uint32_t i = 0; i < plist_array_get_size(books); ++i) {
        plist_t book = plist_array_get_item(books, i);
        const std::string path = String(book, "Path");
        SCOPED_TRACE(path);
        EXPECT_NE(String(book, "Name"), "<none>");
        EXPECT_NE(String(book, "Artist"), "<none>");
        const std::string bytes = ReadTextFile(afc + "/Books/" + path);
        if (path.size() > 5 && path.compare(path.size() - 5, 5, ".epub") == 0) {
            // A zip whose first entry is the stored mimetype.
            ASSERT_GT(bytes.size(), 60u);
            EXPECT_EQ(bytes.compare(0, 4, "PK\x03\x04"), 0);
            // Offset 30 is where the first entry's name starts, after the fixed local header. The
            // stored mimetype content follows the name directly.
            EXPECT_EQ(bytes.compare(30, 28, "mimetypeapplication/epub+zip"), 0);
        } else {
            EXPECT_EQ(bytes.compare(0, 5, "%PDF-"), 0);
        }
        paths.insert(path);
    }
    // The folder must hold exactly the listed books plus the list itself.
    paths.insert("Books.plist");
    EXPECT_EQ(FilesIn(afc + "/Books"), paths);

    const Database recordings(afc + "/Recordings/Recordings.db");
    const auto memos = recordings.Column("SELECT ZPATH FROM ZRECORDING ORDER BY ZDATE");
    ASSERT_TRUE(memos.has_value());
    ASSERT_EQ(memos->size(), 2u);
    std::set<std::string> names = {"Recordings.db"};
    for (const std::string& memo : *memos) {
        // Only the file name of ZPATH is used to find the memo under Recordings.
        const std::string name = fs::path(memo).filename().string();
        EXPECT_TRUE(fs::is_regular_file(afc + "/Recordings/" + name)) << memo;
        names.insert(name);
    }
    EXPECT_EQ(FilesIn(afc + "/Recordings"), names);
}

TEST(DemoUsbDevice, HostileDeviceKeepsItsTraps)
{
    const std::string device = DeviceFolder("iphone-hostile");
    const std::string afc = device + "/afc";
    const PlistPtr lockdown = ReadPlist(device + "/lockdown.plist");
    ASSERT_TRUE(lockdown);
    const std::string name = String(plist_dict_get_item(lockdown.get(), "Values"), "DeviceName");
    // The device name contains both an escape character and a newline.
    EXPECT_NE(name.find('\x1b'), std::string::npos);
    EXPECT_NE(name.find('\n'), std::string::npos);
    EXPECT_NE(String(lockdown.get(), "State"), "<none>");

    // symlink_status examines the link itself rather than what it points to; anything that is not
    // a link gives the <not a link> sentinel.
    auto linkTarget = [&](const std::string& path) {
        std::error_code error;
        return fs::is_symlink(fs::symlink_status(afc + path)) ? fs::read_symlink(afc + path, error).string()
                                                              : std::string("<not a link>");
    };
    EXPECT_EQ(linkTarget("/DCIM/100APPLE/loop"), "..");
    EXPECT_EQ(linkTarget("/DCIM/100APPLE/IMG_6666.JPG"), "/etc/passwd");
    EXPECT_EQ(linkTarget("/DCIM/101APPLE"), "/etc");
    EXPECT_EQ(linkTarget("/PhotoData/Thumbnails/V2/DCIM/100APPLE/IMG_0001.JPG/5005.JPG"), "/etc/passwd");
    const std::set<std::string> roll = FilesIn(afc + "/DCIM/100APPLE");
    // Picture names with a newline and with embedded non-ASCII bytes must survive as written.
    EXPECT_EQ(roll.count("IMG_0002\n.JPG"), 1u);
    EXPECT_EQ(roll.count("IMG_0003\xe2\x80\xaeGPJ.exe"), 1u);

    // The photo database must fail to return the ZASSET rows.
    EXPECT_FALSE(Database(afc + "/PhotoData/Photos.sqlite").Column("SELECT * FROM ZASSET").has_value());
    const std::string books = ReadTextFile(afc + "/Books/Books.plist");
    // Binary plist whose first Books entry is a string rather than a dictionary.
    EXPECT_EQ(books.compare(0, 8, "bplist00"), 0);
    const PlistPtr bookList = ReadPlist(afc + "/Books/Books.plist");
    plist_t entries = bookList ? plist_dict_get_item(bookList.get(), "Books") : nullptr;
    ASSERT_TRUE(entries && plist_get_node_type(entries) == PLIST_ARRAY);
    EXPECT_EQ(plist_get_node_type(plist_array_get_item(entries, 0)), PLIST_STRING);

    const Database library(afc + "/iTunes_Control/iTunes/MediaLibrary.sqlitedb");
    // Measured as a BLOB, so the longest title is 300000 bytes, not characters.
    EXPECT_EQ(library.One("SELECT max(length(CAST(title AS BLOB))) FROM item_extra"), "300000");
    EXPECT_EQ(library.One("SELECT count(*) FROM item_extra WHERE location = '../../../../etc/passwd'"), "1");
    EXPECT_EQ(library.One("SELECT count(*) FROM base_location WHERE path = '/etc'"), "1");
    EXPECT_EQ(library.One("SELECT count(*) FROM item_extra WHERE total_time_ms < 0 AND file_size < 0"), "1");
    // One row stores media_type as text, and another stores a title as a blob.
    EXPECT_EQ(library.One("SELECT count(*) FROM item WHERE typeof(media_type) = 'text'"), "1");
    EXPECT_EQ(library.One("SELECT count(*) FROM item_extra WHERE typeof(title) = 'blob'"), "1");
}

TEST(DemoUsbDevice, GeneratorWritesTheSameBytesEveryTime)
{
    // The log's salts, the playlist keys and the EPUB archives could all vary
    // by run.
    const std::string again = MakeTempFolder("again");
    const std::string command = std::string("\"") + DEMO_USB_DEVICE_PROGRAM + "\" \"" + again + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const fs::path written = DeviceFolder("");
    std::size_t files = 0, links = 0;
    // By default the iterator does not descend into linked folders, so the loop link to .. is
    // listed once and not followed.
    for (auto entry = fs::recursive_directory_iterator(again); entry != fs::recursive_directory_iterator();
         ++entry) {
        // Lexically: relative() would resolve the links.
        const fs::path relative = entry->path().lexically_relative(again);
        if (entry->is_symlink()) {
            // Links are compared by their targets, never by what they point to.
            EXPECT_EQ(fs::read_symlink(entry->path()), fs::read_symlink(written / relative)) << relative;
            ++links;
        } else if (entry->is_regular_file()) {
            EXPECT_EQ(ReadTextFile(entry->path().string()), ReadTextFile((written / relative).string()))
                << relative;
            ++files;
        }
    }
    EXPECT_GT(files, 80u);
    // At least five links are required, so the link traps are among what is compared.
    EXPECT_GE(links, 5u);
}
