// Pictures and films exported from a folder device: each keeps the time it
// was taken as its file's modification time, a HEIC picture becomes a JPEG
// when asked (or stays HEIC with a note when it cannot), and the halves of a
// Live Photo keep one base name whatever the collision rule numbers.
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "app/base/language.h"
#include "common/exif_reader.h"
#include "common/picture_format.h"
#include "device/export/export_catalog_info.h"
#include "device/export/file_export.h"
#include "device/sync_objects.h"
#include "export_fixture.h"
#include "support/exif_fixtures.h"
#include "support/heif_fixtures.h"
#include "support/picture_fixtures.h"
#include "support/temp_home.h"

namespace {

// The trailing slash lets Fixture append a bare file name.
const std::string kFixtures = HANDOVER_THUMBNAIL_FIXTURES "/";

constexpr std::int64_t kTakenUtc = 1'710'238'530; // 2024-03-12 10:15:30 UTC

// Copies every byte into a string of the same length, zero bytes included, because AddFile is
// given strings here.
std::string AsText(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Reads the whole fixture in binary mode; a missing file yields an empty string and raises no
// error.
std::string Fixture(const std::string& name)
{
    std::ifstream in(kFixtures + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PictureExportTest : public ::testing::Test {
protected:
    // The device is built once for the whole suite, and each test exports from it into a fresh
    // folder.
    static void SetUpTestSuite()
    {
        // Times without a zone are read in this one, with its summer time.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        // tzset makes the C library reread TZ, so every local-time conversion after this uses the
        // zone just set.
        tzset();
        device = new TestFolderDevice("picture-export-device");
        // The zoned block carries its own +01:00 offset and orientation 6; the local block has
        // only the date, read in TZ, where 11:15:30 CET is 10:15:30 UTC, which is kTakenUtc.
        ExifBlock zoned;
        zoned.orientation = 6;
        zoned.dateTimeOriginal = "2024:03:12 11:15:30";
        zoned.offsetTimeOriginal = "+01:00";
        ExifBlock local;
        local.dateTimeOriginal = "2024:03:12 11:15:30";
        HeicPicture heic;
        heic.orientation = 6;
        heic.exifTiff = ExifTiff(zoned);
        // IMG_0001.HEIC and IMG_0001.MOV share a folder and a base name, so they make a Live
        // Photo; IMG_0004.MOV has no still and stays alone.
        device->AddFile("/DCIM/100APPLE/IMG_0001.HEIC", AsText(EncodeHeic(heic)));
        device->AddFile("/DCIM/100APPLE/IMG_0001.MOV", Fixture("clip-dated.mov"));
        device->AddFile("/DCIM/100APPLE/IMG_0002.JPG", AsText(WithExif(EncodeJpeg(16, 16, false), local)));
        device->AddFile("/DCIM/100APPLE/IMG_0003.PNG", AsText(BlackPng(4, 4)));
        device->AddFile("/DCIM/100APPLE/IMG_0004.MOV", Fixture("clip.mov"));
        // Only the start of a HEIC, as a damaged file would be.
        Bytes start = {0, 0, 0, 24, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c',
                       0, 0, 0, 0,  'm', 'i', 'f', '1', 'h', 'e', 'i', 'c'};
        // Pads with zeros to 4096 bytes, so nothing after the two header boxes can be decoded, and
        // converting this picture is expected to fail.
        start.resize(4096, 0);
        device->AddFile("/DCIM/100APPLE/IMG_0005.HEIC", AsText(start));
        device->AddFile("/DCIM/100APPLE/IMG_0005.MOV", Fixture("clip-dated.mov"));
        // A dated film's bytes under a music path, exported as a plain item, so its copy must get
        // no taken time even though its content holds one.
        device->AddFile("/iTunes_Control/Music/F00/ABCD.m4a", Fixture("clip-dated.mov"));
    }
    // Deletes the shared device, then removes TZ and rereads it, so later suites run in the
    // default zone.
    static void TearDownTestSuite()
    {
        delete device;
        device = nullptr;
        unsetenv("TZ");
        tzset();
    }

    void SetUp() override
    {
        // ExportTallyMessage is compared against English text below, so English is installed
        // before each test.
        InstallLocale(kLanguageEnglish);
        DetectDevices(device->root);
        // A new empty destination for each test, so collision numbering starts afresh every time.
        destination = MakeTempFolder("picture-export-to");
    }

    // Points the request at the current destination and runs the export with exportStopFlag
    // cleared, then sets the flag again once the tally is back.
    ExportTally ExportHere(ExportCatalogInfo& request)
    {
        request.destination = wxString::FromUTF8(destination);
        exportStopFlag.store(false);
        const ExportTally tally = ExportDeviceFiles(request);
        exportStopFlag.store(true);
        return tally;
    }

    std::int64_t ModificationTime(const std::string& name) const
    {
        struct stat info {};
        // If stat fails, the name is reported and the zeroed st_mtime is returned, so the caller's
        // time check fails too.
        EXPECT_EQ(stat((destination + "/" + name).c_str(), &info), 0) << name;
        return info.st_mtime;
    }

    // Returns the exported file's bytes; a missing file reads as empty.
    Bytes Read(const std::string& name) const
    {
        std::ifstream in(destination + "/" + name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Shared by every test of the suite: created in SetUpTestSuite and deleted in
    // TearDownTestSuite.
    static TestFolderDevice* device;
    std::string destination;
};

TestFolderDevice* PictureExportTest::device = nullptr;

TEST_F(PictureExportTest, EachFileKeepsTheTimeItWasTaken)
{
    // Read before the export: a file with no taken time must carry a modification time no earlier
    // than this.
    const std::int64_t before = std::time(nullptr);
    ExportCatalogInfo request;
    // The same still is exported twice, once with a list time, which wins over Exif, and once with
    // an empty one, which falls back to Exif.
    request.AddPicture("/DCIM/100APPLE/IMG_0002.JPG", "From the list", "2024-07-01 12:00:00");
    request.AddPicture("/DCIM/100APPLE/IMG_0002.JPG", "From Exif", "");
    // A Live Photo: its film takes the still's base name.
    request.AddPicture("/DCIM/100APPLE/IMG_0001.HEIC", "IMG_0001", "a text that is no date");
    // The still's list text is no date, so its Exif time wins; the film has no Exif and falls back
    // to its movie header.
    request.AddPicture("/DCIM/100APPLE/IMG_0001.MOV", "IMG_0001", "");
    request.AddPicture("/DCIM/100APPLE/IMG_0003.PNG", "Screenshot", "");
    request.AddPicture("/DCIM/100APPLE/IMG_0004.MOV", "Undated film", "");
    request.AddItem("/iTunes_Control/Music/F00/ABCD.m4a", "Song");
    const ExportTally tally = ExportHere(request);
    // Seven items go in, the song among them, and all seven must be written; the ASSERT stops the
    // test before stat runs on missing files.
    ASSERT_EQ(tally.Written(), 7);

    // The list text is read in local time: 12:00 CEST is 10:00 UTC, which is 1'719'828'000.
    EXPECT_EQ(ModificationTime("From the list.JPG"), 1'719'828'000); // 12:00 summer time
    EXPECT_EQ(ModificationTime("From Exif.JPG"), kTakenUtc);         // 11:15:30 winter time
    EXPECT_EQ(ModificationTime("IMG_0001.HEIC"), kTakenUtc);         // in the Exif's own zone
    EXPECT_EQ(ModificationTime("IMG_0001.MOV"), kTakenUtc);          // the movie header's
    // Nothing to tell, or not a picture: the time the copy was made.
    for (const char* name : {"Screenshot.PNG", "Undated film.MOV", "Song.m4a"})
        EXPECT_GE(ModificationTime(name), before) << name;
}

TEST_F(PictureExportTest, HeicPicturesBecomeJpegsOrStayHeicWithANote)
{
    ExportCatalogInfo request;
    // Converted pictures are named with a lowercase .jpg, while an existing JPEG keeps its .JPG.
    request.convertHeic = true;
    request.AddPicture("/DCIM/100APPLE/IMG_0001.HEIC", "IMG_0001", "");
    // The damaged HEIC gets a list time, so its modification time still comes out as kTakenUtc
    // although nothing can be read from its content.
    request.AddPicture("/DCIM/100APPLE/IMG_0005.HEIC", "IMG_0005", "2024-03-12 11:15:30");
    request.AddPicture("/DCIM/100APPLE/IMG_0002.JPG", "IMG_0002", "");
    const ExportTally tally = ExportHere(request);

    EXPECT_EQ(FolderEntries(destination),
              (std::set<std::string>{"IMG_0001.jpg", "IMG_0005.HEIC", "IMG_0002.JPG"}));
    const Bytes jpeg = Read("IMG_0001.jpg");
    EXPECT_EQ(SniffPictureFormat(jpeg.data(), jpeg.size()), PictureFormat::Jpeg);
    JpegExif exif;
    ASSERT_TRUE(ReadJpegExif(jpeg.data(), jpeg.size(), exif));
    EXPECT_EQ(exif.orientation, 1); // upright now
    EXPECT_EQ(ModificationTime("IMG_0001.jpg"), kTakenUtc);
    // The damaged one went out as it was, with its list's time.
    EXPECT_EQ(AsText(Read("IMG_0005.HEIC")), ReadTextFile(device->LocalPath("/DCIM/100APPLE/IMG_0005.HEIC")));
    EXPECT_EQ(ModificationTime("IMG_0005.HEIC"), kTakenUtc);

    // Falling back to HEIC is not a failure: all three are written, and the fallback is counted on
    // its own and noted on the item; items[1] is IMG_0005 because items keep the order in which
    // they were added.
    EXPECT_EQ(tally.Written(), 3);
    EXPECT_FALSE(tally.HasFailures());
    EXPECT_EQ(tally.KeptAsHeic(), 1);
    EXPECT_EQ(request.items[1]->note, ExportItemNote::kKeptAsHeic);
    EXPECT_EQ(request.items[0]->note, ExportItemNote::kNone);
    EXPECT_EQ(ExportTallyMessage(tally),
              "A HEIC picture could not be converted to JPEG and was exported as HEIC: IMG_0005");

    // Without the option, nothing is converted.
    const std::string again = destination;
    // With convertHeic left at its default, the same still keeps its .HEIC name and no fallback is
    // counted.
    destination = MakeTempFolder("picture-export-as-is");
    ExportCatalogInfo asIs;
    asIs.AddPicture("/DCIM/100APPLE/IMG_0001.HEIC", "IMG_0001", "");
    EXPECT_EQ(ExportHere(asIs).KeptAsHeic(), 0);
    EXPECT_EQ(FolderEntries(destination), std::set<std::string>{"IMG_0001.HEIC"});
}

TEST_F(PictureExportTest, TheHalvesOfALivePhotoKeepOneBaseName)
{
    // Each case gives the user's files placed beforehand, whether to convert, whether the film is
    // added before the still, and the names the export must add.
    const struct {
        const char* name;
        std::vector<std::string> present; // the user's files in the folder beforehand
        bool convert;
        bool filmFirst;
        std::set<std::string> added;
    } cases[] = {
        {"a free name", {}, false, false, {"IMG_0001.HEIC", "IMG_0001.MOV"}},
        {"the film's name taken", {"IMG_0001.MOV"}, false, false, {"IMG_0001(1).HEIC", "IMG_0001(1).MOV"}},
        {"the still's name taken, film first",
         {"IMG_0001.HEIC"},
         false,
         true,
         {"IMG_0001(1).HEIC", "IMG_0001(1).MOV"}},
        {"converted", {"IMG_0001.MOV"}, true, false, {"IMG_0001(1).jpg", "IMG_0001(1).MOV"}},
        {"converted, film first, the JPEG's name taken twice",
         {"IMG_0001.jpg", "IMG_0001(1).jpg"},
         true,
         true,
         {"IMG_0001(2).jpg", "IMG_0001(2).MOV"}},
        // Going first, the still knows the name it takes; going second it
        // might still fall back to HEIC, so that name must be free too.
        {"converted, still first, the HEIC's name taken",
         {"IMG_0001.HEIC"},
         true,
         false,
         {"IMG_0001.jpg", "IMG_0001.MOV"}},
        {"converted, film first, the HEIC's name taken",
         {"IMG_0001.HEIC"},
         true,
         true,
         {"IMG_0001(1).jpg", "IMG_0001(1).MOV"}},
        {"a damaged still stays HEIC, its pair too",
         {"IMG_0005.MOV"},
         true,
         false,
         {"IMG_0005(1).HEIC", "IMG_0005(1).MOV"}},
    };
    // Worked case "converted, film first, the JPEG's name taken twice": the film goes first, so
    // its number must leave IMG_0001.MOV, .jpg and .HEIC free; the bare name and (1) are taken by
    // JPEGs, so both halves get (2).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        destination = MakeTempFolder("live-photo");
        for (const std::string& name : c.present)
            WriteTextFile(destination + "/" + name, "the user's");
        // Only the damaged-still case uses IMG_0005, and it is picked out by its case name.
        const std::string number = c.name == std::string("a damaged still stays HEIC, its pair too") ? "5" : "1";
        const std::string still = "/DCIM/100APPLE/IMG_000" + number + ".HEIC";
        const std::string film = "/DCIM/100APPLE/IMG_000" + number + ".MOV";
        ExportCatalogInfo request;
        request.convertHeic = c.convert;
        // The film first, or after a picture between them.
        if (c.filmFirst)
            request.AddPicture(film, "IMG_000" + number, "");
        // IMG_0002.JPG sits between the film and the still, or just before the still, so the two
        // halves are never adjacent in the request.
        request.AddPicture("/DCIM/100APPLE/IMG_0002.JPG", "IMG_0002", "");
        request.AddPicture(still, "IMG_000" + number, "");
        if (!c.filmFirst)
            request.AddPicture(film, "IMG_000" + number, "");
        EXPECT_EQ(ExportHere(request).Written(), 3);

        // The expected folder holds the user's files, the names the pair adds and IMG_0002.JPG,
        // which never collides.
        std::set<std::string> expected(c.present.begin(), c.present.end());
        expected.insert(c.added.begin(), c.added.end());
        expected.insert("IMG_0002.JPG");
        EXPECT_EQ(FolderEntries(destination), expected);
        // A taken name is never overwritten: each of the user's files keeps its text.
        for (const std::string& name : c.present)
            EXPECT_EQ(ReadTextFile(destination + "/" + name), "the user's") << name;
    }
}

// Added with AddItem, the still and the film are not paired: the HEIC takes its free bare name,
// while the film, whose name the user already holds, alone becomes IMG_0001(1).MOV.
TEST_F(PictureExportTest, PairsAreAmongPicturesOnly)
{
    // The same names given as media items: each takes its own free name.
    WriteTextFile(destination + "/IMG_0001.MOV", "the user's");
    ExportCatalogInfo request;
    request.AddItem("/DCIM/100APPLE/IMG_0001.HEIC", "IMG_0001");
    request.AddItem("/DCIM/100APPLE/IMG_0001.MOV", "IMG_0001");
    ExportHere(request);
    EXPECT_EQ(FolderEntries(destination),
              (std::set<std::string>{"IMG_0001.MOV", "IMG_0001.HEIC", "IMG_0001(1).MOV"}));
}

} // namespace
