// The camera roll of a connected device from a listing of its files and a
// Photos.sqlite written here in the device's schema: which files are
// pictures, the ones the library hides or has deleted, the dates, paths a
// list may not carry, and the order.

#include "../backup/sqlite_builder.h"
#include "backup/apple_time.h"
#include "list_checks.h"
#include "support/temp_home.h"
#include "usb/picture_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using devicekit::AppleTime;
using devicekit::DeviceFile;
using devicekit::ListShapes;
using devicekit::PhotoLibrary;
using devicekit::PictureList;
using devicekit::PlistPtr;

constexpr double kTaken = 700000000.0; // 2023-03-07, in the library's 2001 epoch
// A file modification time in Unix seconds, the fallback date for files the library has no date
// for.
constexpr std::int64_t kModified = 1600000000;

// Writes a library with five assets: a dated photo, a video one minute later, a photo with no
// date, a hidden photo and a trashed one.
std::string WritePhotoLibrary()
{
    const std::string path = MakeTempFolder("pictures") + "/Photos.sqlite";
    SqliteBuilder db(path);
    db.Exec("CREATE TABLE ZASSET (Z_PK INTEGER PRIMARY KEY, ZHIDDEN INTEGER, ZKIND INTEGER, "
            "ZTRASHEDSTATE INTEGER, ZDATECREATED TIMESTAMP, ZDIRECTORY VARCHAR, ZFILENAME VARCHAR)");
    // Columns in order: directory, file name, creation date, kind, hidden, trashed state.
    db.RunRows("INSERT INTO ZASSET (ZDIRECTORY, ZFILENAME, ZDATECREATED, ZKIND, ZHIDDEN, ZTRASHEDSTATE) "
               "VALUES (?, ?, ?, ?, ?, ?)",
               {
                   {"DCIM/100APPLE", "IMG_0001.HEIC", kTaken, 0, 0, 0},
                   {"DCIM/100APPLE", "IMG_0002.MOV", kTaken + 60, 1, 0, 0},
                   {"DCIM/100APPLE", "IMG_0003.JPG", nullptr, 0, 0, 0},
                   {"DCIM/100APPLE", "IMG_0004.JPG", kTaken, 0, 1, 0},
                   {"DCIM/100APPLE", "IMG_0005.JPG", kTaken, 0, 0, 1},
               });
    return path;
}

std::vector<std::string> Paths(const std::vector<ListItem>& items)
{
    std::vector<std::string> paths;
    for (const ListItem& item : items)
        paths.push_back(item.path);
    return paths;
}

} // namespace

TEST(PictureList, ListsThePicturesTheLibraryShowsWithTheirDates)
{
    // Read keeps all five rows; hiding and trashing are applied when the list is built.
    const auto assets = PhotoLibrary::Read(WritePhotoLibrary());
    ASSERT_EQ(assets.size(), 5u);
    // The files are given unsorted, with a duplicate, non-pictures, a zero date with an oversized
    // size, and paths with "..", "//", "/.", no leading slash, an invalid byte or a NUL.
    const std::vector<DeviceFile> files = {
        {"/DCIM/101APPLE/IMG_0100.png", 300, kModified},      // not in the library
        {"/DCIM/100APPLE/IMG_0002.MOV", 20000000, kModified}, // a video
        {"/DCIM/100APPLE/IMG_0001.HEIC", 2000000, kModified}, // taken at a known time
        {"/DCIM/100APPLE/IMG_0003.JPG", 100, kModified},      // the library knows no date
        {"/DCIM/100APPLE/IMG_0004.JPG", 100, kModified},      // hidden
        {"/DCIM/100APPLE/IMG_0005.JPG", 100, kModified},      // recently deleted
        {"/DCIM/100APPLE/IMG_0001.AAE", 100, kModified},      // an edit, not a picture
        {"/DCIM/100APPLE/.MISC", 100, kModified},             // no extension
        {"/DCIM/101APPLE/IMG_0101.DNG", UINT64_MAX, 0},       // no date at all, a size no list keeps
        {"/DCIM/100APPLE/IMG_0001.HEIC", 2000000, kModified}, // listed twice
        {"/DCIM/../PhotoData/IMG_0200.JPG", 100, kModified},  // paths a list may not carry
        {"/DCIM//IMG_0201.JPG", 100, kModified},
        {"/DCIM/./IMG_0202.JPG", 100, kModified},
        {"DCIM/100APPLE/IMG_0203.JPG", 100, kModified},
        {"/DCIM/100APPLE/IMG_\xff.JPG", 100, kModified},
        {std::string("/DCIM/100APPLE/IMG\0.JPG", 23), 100, kModified},
    };
    // Matches each file to the library by directory and name.
    const PlistPtr list = PictureList::Build(files, assets);
    ExpectExactShape(static_cast<plist_t>(list.get()), ListShapes::Shape::Pictures);
    const std::vector<ListItem> items = ItemsOf(static_cast<plist_t>(list.get()));
    // Output is sorted by path with the duplicate merged; dropped are the hidden and trashed
    // assets, the .AAE and .MISC files, and every path a list may not carry.
    ASSERT_EQ(Paths(items), (std::vector<std::string>{
                                "/DCIM/100APPLE/IMG_0001.HEIC",
                                "/DCIM/100APPLE/IMG_0002.MOV",
                                "/DCIM/100APPLE/IMG_0003.JPG",
                                "/DCIM/101APPLE/IMG_0100.png",
                                "/DCIM/101APPLE/IMG_0101.DNG",
                            }));
    // The library date is in seconds since 2001, so AppleTime::kEpochOffset is added to get the
    // Unix time the expected text is built from.
    const std::int64_t taken = static_cast<std::int64_t>(kTaken) + AppleTime::kEpochOffset;
    EXPECT_EQ(items[0].time, AppleTime::LocalTextOfUnix(taken));
    EXPECT_EQ(items[0].size, 2000000u);
    // The video keeps its own library date, 60 seconds after the photo.
    EXPECT_EQ(items[1].time, AppleTime::LocalTextOfUnix(taken + 60));
    // IMG_0003 has no library date and IMG_0100 is not in the library, so both fall back to the
    // file's modification time.
    EXPECT_EQ(items[2].time, AppleTime::LocalTextOfUnix(kModified));
    EXPECT_EQ(items[3].time, AppleTime::LocalTextOfUnix(kModified));
    // A modification time of 0 gives no date text, and the UINT64_MAX size comes out as 0.
    EXPECT_EQ(items[4].time, "");
    EXPECT_EQ(items[4].size, 0u);
    // Date text has a fixed length of 19 characters.
    EXPECT_EQ(items[0].time.size(), 19u);
}

TEST(PictureList, IsNullWithoutPictures)
{
    // With no files, or no file that is a picture, Build returns null rather than an empty list.
    EXPECT_EQ(PictureList::Build({}, {}), nullptr);
    EXPECT_EQ(PictureList::Build({{"/DCIM/100APPLE/IMG_0001.AAE", 1, 1}, {"/DCIM/.thumbs", 1, 1}}, {}), nullptr);
    // Every picture hidden or deleted.
    const auto assets = PhotoLibrary::Read(WritePhotoLibrary());
    // Pictures that are all hidden or trashed also give null.
    EXPECT_EQ(
        PictureList::Build({{"/DCIM/100APPLE/IMG_0004.JPG", 1, 1}, {"/DCIM/100APPLE/IMG_0005.JPG", 1, 1}}, assets),
        nullptr);
}

// Only the text after the last dot of the last path part counts, in any letter case; videos count
// as pictures, audio files as recordings, and a trailing dot, a folder's extension or a bare name
// count as neither.
TEST(DeviceFile, TellsPicturesAndRecordingsByTheirExtension)
{
    const struct {
        const char* path;
        bool picture;
        bool recording;
    } cases[] = {
        {"/DCIM/100APPLE/IMG_0001.JPG", true, false},
        {"/a/b.jpeg", true, false},
        {"/a/b.Png", true, false},
        {"/a/b.heic", true, false},
        {"/a/b.HEIF", true, false},
        {"/a/b.gif", true, false},
        {"/a/b.tif", true, false},
        {"/a/b.tiff", true, false},
        {"/a/b.dng", true, false},
        {"/a/b.MOV", true, false},
        {"/a/b.mp4", true, false},
        {"/a/b.m4v", true, false},
        {"/Recordings/20240102 101500.m4a", false, true},
        {"/a/b.CAF", false, true},
        {"/a/b.wav", false, true},
        {"/a/b.aac", false, true},
        {"/a/b.AAE", false, false},
        {"/a/b.jpg.txt", false, false},
        {"/a.jpg/b", false, false},
        {"/a/jpg", false, false},
        {"/a/b.", false, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.path);
        // No case is both a picture and a recording.
        EXPECT_EQ(DeviceFile::IsPicture(entry.path), entry.picture);
        EXPECT_EQ(DeviceFile::IsRecording(entry.path), entry.recording);
    }
}
