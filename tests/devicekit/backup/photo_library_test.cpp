// The camera roll's photo library from Photos.sqlite files written here with
// the asset table of iOS 11-13 (ZGENERICASSET) and of iOS 14 and later
// (ZASSET): photos, videos, hidden and deleted assets, names that cannot be
// files, values out of range, 20,000 assets, and damaged files.

#include "backup/apple_time.h"
#include "backup/photo_library.h"
#include "sqlite_builder.h"
#include "support/temp_home.h"
#include "utf8_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using devicekit::AppleTime;
using devicekit::PhotoAsset;
using devicekit::PhotoLibrary;

// The same columns serve both table names, so the two tables differ only in name for the reader.
std::string Schema(const std::string& table)
{
    return "CREATE TABLE " + table +
           " (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZCOMPLETE INTEGER, ZHIDDEN INTEGER, "
           "ZKIND INTEGER, ZKINDSUBTYPE INTEGER, ZTRASHEDSTATE INTEGER, ZHEIGHT INTEGER, ZWIDTH INTEGER, "
           "ZDATECREATED TIMESTAMP, ZDURATION FLOAT, ZMODIFICATIONDATE TIMESTAMP, ZTRASHEDDATE TIMESTAMP, "
           "ZDIRECTORY VARCHAR, ZFILENAME VARCHAR, ZUUID VARCHAR)";
}

// Binds nine values per row in the order of the column list; SQLite assigns Z_PK.
std::string Insert(const std::string& table)
{
    return "INSERT INTO " + table +
           " (ZDIRECTORY, ZFILENAME, ZDATECREATED, ZKIND, ZHIDDEN, ZTRASHEDSTATE, ZWIDTH, ZHEIGHT, ZDURATION) "
           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
}

// Expected Unix seconds: the stored value cut to whole seconds plus AppleTime::kEpochOffset, so
// 700000000.25 gives the same result as 700000000.0.
std::int64_t Unix(double stored)
{
    return static_cast<std::int64_t>(stored) + AppleTime::kEpochOffset;
}

// Photos and videos, hidden and deleted, one file named thrice, values out
// of range and names that cannot be files of the camera roll.
void WriteSampleAssets(const std::string& path, const char* table)
{
    SqliteBuilder db(path);
    db.Exec(Schema(table));
    // Of these 14 rows, 7 become assets: the five rejected names and two of the three IMG_0200.JPG
    // rows are not listed.
    db.RunRows(Insert(table), {
                                  {"DCIM/100APPLE", "IMG_0001.HEIC", 700000000.25, 0, 0, 0, 4032, 3024, 0.0},
                                  {"DCIM/100APPLE", "IMG_0002.MOV", 700000100.0, 1, 0, 0, 1920, 1080, 12.5},
                                  {"DCIM/101APPLE", "IMG_0100.JPG", 700000200.0, 0, 1, 0, 640, 480, 0.0},
                                  {"DCIM/101APPLE", "IMG_0101.PNG", 700000300.0, 0, 0, 1, 100, 100, 0.0},
                                  // One file named three times: the row not in Recently Deleted counts.
                                  {"DCIM/102APPLE", "IMG_0200.JPG", 1.0, 0, 0, 1, 1, 1, 0.0},
                                  {"DCIM/102APPLE", "IMG_0200.JPG", 2.0, 0, 0, 0, 10, 10, 0.0},
                                  {"DCIM/102APPLE", "IMG_0200.JPG", 3.0, 0, 0, 1, 1, 1, 0.0},
                                  // Values out of range read as unknown.
                                  {"DCIM/103APPLE/", "IMG_0300.JPG", 0.0, 7, 0, 0, -5, 1000000000, -1.0},
                                  {nullptr, "loose.jpg", 700000000.0, 1, 0, 0, 0, 0, 1e12},
                                  // Names that cannot be files of the camera roll.
                                  {"DCIM/100APPLE", nullptr, 1.0, 0, 0, 0, 1, 1, 0.0},
                                  {"DCIM/100APPLE", "", 1.0, 0, 0, 0, 1, 1, 0.0},
                                  {"DCIM/100APPLE", "../../escape.jpg", 1.0, 0, 0, 0, 1, 1, 0.0},
                                  {"DCIM/100APPLE", "..", 1.0, 0, 0, 0, 1, 1, 0.0},
                                  {"DCIM/\xff", "IMG_0400.JPG", 1.0, 0, 0, 0, 1, 1, 0.0},
                              });
}

} // namespace

TEST(PhotoLibrary, ReadsTheAssetsOfEitherTable)
{
    for (const char* table : {"ZGENERICASSET", "ZASSET"}) {
        SCOPED_TRACE(table);
        const std::string path = MakeTempFolder("photos") + "/Photos.sqlite";
        WriteSampleAssets(path, table);
        const auto assets = PhotoLibrary::Read(path);
        // Keys are directory and file name joined by "/", as in "DCIM/100APPLE/IMG_0001.HEIC".
        EXPECT_EQ(assets.size(), 7u);

        const PhotoAsset& photo = assets.at("DCIM/100APPLE/IMG_0001.HEIC");
        // Stored as 700000000.25, read as whole seconds.
        EXPECT_EQ(photo.created, Unix(700000000.0));
        EXPECT_EQ(photo.kind, PhotoAsset::kPhoto);
        EXPECT_FALSE(photo.hidden);
        EXPECT_FALSE(photo.trashed);
        EXPECT_EQ(photo.width, 4032);
        EXPECT_EQ(photo.height, 3024);
        EXPECT_EQ(photo.duration, 0);

        const PhotoAsset& video = assets.at("DCIM/100APPLE/IMG_0002.MOV");
        EXPECT_EQ(video.kind, PhotoAsset::kVideo);
        EXPECT_EQ(video.duration, 12.5);
        EXPECT_EQ(video.created, Unix(700000100.0));

        EXPECT_TRUE(assets.at("DCIM/101APPLE/IMG_0100.JPG").hidden);
        EXPECT_TRUE(assets.at("DCIM/101APPLE/IMG_0101.PNG").trashed);
        // Only the middle IMG_0200.JPG row has ZTRASHEDSTATE 0, and its width 10 is the one kept.
        EXPECT_FALSE(assets.at("DCIM/102APPLE/IMG_0200.JPG").trashed);
        EXPECT_EQ(assets.at("DCIM/102APPLE/IMG_0200.JPG").width, 10);

        // The trailing slash of "DCIM/103APPLE/" still yields one slash in the key; a date of 0
        // reads as 0 rather than kEpochOffset, kind 7 as photo, width -5, height 1000000000 and
        // duration -1 as 0.
        const PhotoAsset& odd = assets.at("DCIM/103APPLE/IMG_0300.JPG");
        EXPECT_EQ(odd.created, 0);
        EXPECT_EQ(odd.kind, PhotoAsset::kPhoto);
        EXPECT_EQ(odd.width, 0);
        EXPECT_EQ(odd.height, 0);
        EXPECT_EQ(odd.duration, 0);
        // A null directory keys the asset by its file name alone; its duration 1e12 reads as 0.
        EXPECT_EQ(assets.at("loose.jpg").duration, 0);
    }
}

TEST(PhotoLibrary, ReadsAssetsWithoutTheOptionalColumns)
{
    const std::string path = MakeTempFolder("photos") + "/Photos.sqlite";
    {
        SqliteBuilder db(path);
        db.Exec("CREATE TABLE ZASSET (Z_PK INTEGER PRIMARY KEY, ZDIRECTORY VARCHAR, ZFILENAME VARCHAR);"
                "INSERT INTO ZASSET VALUES (1, 'DCIM/100APPLE', 'IMG_0001.JPG');");
    }
    // Only Z_PK, ZDIRECTORY and ZFILENAME exist, so the other fields keep their defaults.
    const auto assets = PhotoLibrary::Read(path);
    ASSERT_EQ(assets.size(), 1u);
    const PhotoAsset& asset = assets.at("DCIM/100APPLE/IMG_0001.JPG");
    EXPECT_EQ(asset.created, 0);
    EXPECT_EQ(asset.kind, PhotoAsset::kPhoto);
    EXPECT_FALSE(asset.hidden);
    EXPECT_FALSE(asset.trashed);
}

TEST(PhotoLibrary, ReadsTwentyThousandAssetsAndNothingOfADamagedLibrary)
{
    const std::string folder = MakeTempFolder("photos-many");
    const std::string path = folder + "/Photos.sqlite";
    {
        SqliteBuilder db(path);
        db.Exec(Schema("ZASSET"));
        std::vector<std::vector<SqlValue>> rows;
        // Names repeat after 10000, but the directory moves from 100APPLE (i < 10000) to 101APPLE,
        // so all 20000 keys differ; every fifth row gets a true kind flag and a 3.0 duration.
        for (int i = 0; i < 20000; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "IMG_%04d.HEIC", i % 10000);
            rows.push_back({"DCIM/" + std::to_string(100 + i / 10000) + "APPLE", name, 600000000.0 + i, i % 5 == 0,
                            0, 0, 4032, 3024, i % 5 == 0 ? 3.0 : 0.0});
        }
        db.RunRows(Insert("ZASSET"), rows);
    }
    const auto assets = PhotoLibrary::Read(path);
    EXPECT_EQ(assets.size(), 20000u);
    // i = 19999 gives "DCIM/101APPLE/IMG_9999.HEIC" with created 600000000 + 19999.
    EXPECT_EQ(assets.at("DCIM/101APPLE/IMG_9999.HEIC").created, Unix(600019999.0));

    std::vector<NamedFile> files = FilesThatAreNoPhoneDatabase(folder);
    for (const NamedFile& damaged : WriteDamagedCopies(path, folder))
        files.push_back(damaged);
    for (const NamedFile& file : files) {
        SCOPED_TRACE(file.name);
        // A non-database or damaged file yields an empty map, not partial contents.
        EXPECT_TRUE(PhotoLibrary::Read(file.path).empty());
    }
}

TEST(PhotoLibrary, KeepsItsPromisesOnEveryOneByteDamage)
{
    const std::string folder = MakeTempFolder("photos-damage");
    WriteSampleAssets(folder + "/Photos.sqlite", "ZASSET");
    // For any damaged copy, every listed asset needs a non-empty valid UTF-8 key not ending in
    // '/', a photo or video kind, non-negative sizes and a duration within [0, kMaxDuration].
    ForEachOneByteDamage(folder + "/Photos.sqlite", folder, [](const std::string& path) {
        for (const auto& [name, asset] : PhotoLibrary::Read(path)) {
            EXPECT_TRUE(devicekit::Utf8Text::IsValid(name));
            EXPECT_FALSE(name.empty());
            EXPECT_NE(name.back(), '/');
            EXPECT_TRUE(asset.kind == PhotoAsset::kPhoto || asset.kind == PhotoAsset::kVideo);
            EXPECT_GE(asset.width, 0);
            EXPECT_GE(asset.height, 0);
            EXPECT_GE(asset.duration, 0);
            EXPECT_LE(asset.duration, PhotoLibrary::kMaxDuration);
        }
    });
}
