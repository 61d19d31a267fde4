// The time an exported picture or film keeps: which source wins, the list's
// text and Exif dates read in the right zone, and what real files give
// (JPEG and HEIC with and without an Exif date, films with and without a
// creation time, files that say nothing).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "common/exif_reader.h"
#include "device/export/taken_time.h"
#include "support/exif_fixtures.h"
#include "support/heif_fixtures.h"
#include "support/picture_fixtures.h"
#include "support/temp_home.h"

namespace {

// The trailing slash lets a bare fixture name be appended.
const std::string kFixtures = HANDOVER_THUMBNAIL_FIXTURES "/";

// 2024-03-12 10:15:30 UTC, the date the fixtures carry.
constexpr std::int64_t kTakenUtc = 1'710'238'530;

// Central European time with its summer time, as a POSIX zone rule (no zone
// database needed), for the length of a test.
class ScopedZone {
public:
    // Saves TZ before replacing it so the destructor can put it back; had_ tells an unset TZ apart
    // from one set to an empty value, since previous_ is empty in both cases.
    explicit ScopedZone(const char* zone)
    {
        if (const char* previous = std::getenv("TZ"))
            previous_ = previous;
        had_ = std::getenv("TZ") != nullptr;
        setenv("TZ", zone, 1);
        tzset();
    }
    // Restores the saved TZ, or removes it if there was none, then calls tzset so later
    // conversions see the change.
    ~ScopedZone()
    {
        if (had_)
            setenv("TZ", previous_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string previous_;
    bool had_ = false;
};

constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// Lets the case tables write a present time as Some(n), alongside the plain none.
std::optional<std::int64_t> Some(std::int64_t time)
{
    return time;
}

} // namespace

// Each row shows that the first present source in the order list, Exif, movie header is chosen,
// that later sources are ignored once one is present, and that all absent gives none.
TEST(TakenTime, TheListWinsThenExifThenTheMovieHeader)
{
    const std::optional<std::int64_t> none;
    const struct {
        const char* name;
        TakenTimeSources sources;
        std::optional<std::int64_t> chosen;
    } cases[] = {
        {"all three", {Some(1), Some(2), Some(3)}, Some(1)},
        {"the list alone", {Some(1), none, none}, Some(1)},
        {"Exif without a list date", {none, Some(2), Some(3)}, Some(2)},
        {"the movie header alone", {none, none, Some(3)}, Some(3)},
        {"none", {none, none, none}, none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseTakenTime(c.sources), c.chosen) << c.name;
}

// 11:15:30 CET is 10:15:30 UTC, kTakenUtc; 12:00 CEST is 10:00 UTC.
TEST(TakenTime, TimesWithoutAZoneAreLocal)
{
    const ScopedZone zone(kCentralEurope);
    const struct {
        const char* text;
        std::optional<std::int64_t> time;
    } lists[] = {
        {"2024-03-12 11:15:30", Some(kTakenUtc)},     // winter: an hour east of UTC
        {"2024-07-01 12:00:00", Some(1'719'828'000)}, // summer: two hours
        {"2024:03:12 11:15:30", std::nullopt},        // not the lists' form
        {"12/03/2024 at noon", std::nullopt},         // what a folder device may hold
        {"2024-02-30 10:00:00", std::nullopt},        // no such day
        {"", std::nullopt},
    };
    for (const auto& c : lists)
        EXPECT_EQ(ParseListTime(wxString::FromUTF8(c.text)), c.time) << c.text;

    ExifTakenTime exif;
    // The Exif form, with colons in the date, is the very text the list parser rejects above.
    ASSERT_TRUE(ParseCameraDateTime("2024:03:12 11:15:30", exif));
    // Without an offset, the Exif time is read in TZ, as the winter list time is.
    EXPECT_EQ(InstantOfExifTime(exif), Some(kTakenUtc));
    // With its own zone, the computer's does not matter.
    ASSERT_TRUE(ParseCameraDateTime("2024:03:12 15:45:30", exif));
    // 15:45:30 at +05:30, which is 330 minutes, is 10:15:30 UTC, kTakenUtc, even though TZ is
    // central Europe.
    exif.hasOffset = true;
    exif.offsetMinutes = 5 * 60 + 30;
    EXPECT_EQ(InstantOfExifTime(exif), Some(kTakenUtc));
}

TEST(TakenTime, FilesGiveTheirExifDateOrTheirMoviesCreationTime)
{
    const ScopedZone zone(kCentralEurope);
    const std::string folder = MakeTempFolder("taken-time");
    // Writes the bytes into the test folder and returns the full path for the case table.
    const auto write = [&](const std::string& name, const Bytes& bytes) {
        WriteBytes(folder + "/" + name, bytes);
        return folder + "/" + name;
    };
    ExifBlock local;
    local.dateTimeOriginal = "2024:03:12 11:15:30";
    ExifBlock zoned = local;
    // 05:15:30 at -05:00 is five hours later in UTC: 10:15:30, kTakenUtc.
    zoned.dateTimeOriginal = "2024:03:12 05:15:30";
    zoned.offsetTimeOriginal = "-05:00";
    HeicPicture heic;
    heic.exifTiff = ExifTiff(zoned);

    std::ifstream dated(kFixtures + "clip-dated.mov", std::ios::binary);
    const Bytes datedFilm((std::istreambuf_iterator<char>(dated)), std::istreambuf_iterator<char>());
    std::ifstream undated(kFixtures + "clip.mov", std::ios::binary);
    const Bytes undatedFilm((std::istreambuf_iterator<char>(undated)), std::istreambuf_iterator<char>());
    // A symbolic link to the dated JPEG; read through it, the file must give no time, as the
    // "through a link" case expects.
    const std::string linked = folder + "/link.jpg";
    const std::string jpegWithDate = write("local.jpg", WithExif(EncodeJpeg(16, 16, false), local));
    ASSERT_EQ(symlink(jpegWithDate.c_str(), linked.c_str()), 0);

    const std::optional<std::int64_t> none;
    const struct {
        const char* name;
        std::string path;
        const char* listTime;
        // read holds what the file alone yields; chosen is what TakenTimeOfExport returns once the
        // list text is added: 2024-01-01 00:00 CET is 23:00 UTC the day before, 1'704'063'600,
        // which beats the Exif date.
        TakenTimeSources read; // what the file gives
        std::optional<std::int64_t> chosen;
    } cases[] = {
        {"JPEG, local Exif date", jpegWithDate, "", {none, Some(kTakenUtc), none}, Some(kTakenUtc)},
        {"JPEG, the list's date first",
         jpegWithDate,
         "2024-01-01 00:00:00",
         {none, Some(kTakenUtc), none},
         Some(1'704'063'600)},
        {"JPEG without Exif", write("plain.jpg", EncodeJpeg(16, 16, false)), "", {}, none},
        {"HEIC, Exif date in its zone",
         write("IMG_0001.HEIC", EncodeHeic(heic)),
         "",
         {none, Some(kTakenUtc), none},
         Some(kTakenUtc)},
        {"HEIC without Exif", write("IMG_0002.HEIC", EncodeHeic(HeicPicture())), "", {}, none},
        {"film with a creation time",
         write("IMG_0003.MOV", datedFilm),
         "",
         {none, none, Some(kTakenUtc)},
         Some(kTakenUtc)},
        {"film without one", write("IMG_0004.MOV", undatedFilm), "", {}, none},
        {"a film's list date",
         folder + "/IMG_0003.MOV",
         "2024-07-01 12:00:00",
         {none, none, Some(kTakenUtc)},
         Some(1'719'828'000)},
        {"PNG", write("shot.png", BlackPng(4, 4)), "", {}, none},
        {"not a picture", write("notes.txt", {'h', 'i'}), "", {}, none},
        {"through a link", linked, "", {}, none},
        {"missing", folder + "/gone.jpg", "", {}, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TakenTimeSources read;
        ReadTakenTimesOfFile(c.path, read);
        // ReadTakenTimesOfFile never fills the list source; only TakenTimeOfExport brings in the
        // list text.
        EXPECT_EQ(read.list, none);
        EXPECT_EQ(read.exif, c.read.exif);
        EXPECT_EQ(read.movie, c.read.movie);
        EXPECT_EQ(TakenTimeOfExport(wxString::FromUTF8(c.listTime), c.path), c.chosen);
    }
}

TEST(TakenTime, SetsTheModificationTimeWithoutFollowingALink)
{
    const std::string folder = MakeTempFolder("file-time");
    WriteTextFile(folder + "/picture.jpg", "bytes");
    ASSERT_TRUE(SetModificationTime(folder + "/picture.jpg", kTakenUtc));
    struct stat info {};
    ASSERT_EQ(stat((folder + "/picture.jpg").c_str(), &info), 0);
    EXPECT_EQ(info.st_mtime, kTakenUtc);

    // The link target is relative and resolves inside the folder; setting a time on the link must
    // leave picture.jpg at kTakenUtc, and the call's own result is not checked.
    ASSERT_EQ(symlink("picture.jpg", (folder + "/link.jpg").c_str()), 0);
    SetModificationTime(folder + "/link.jpg", 1000);
    ASSERT_EQ(stat((folder + "/picture.jpg").c_str(), &info), 0);
    EXPECT_EQ(info.st_mtime, kTakenUtc);
    // Setting a time on a missing file returns false.
    EXPECT_FALSE(SetModificationTime(folder + "/gone.jpg", kTakenUtc));
}
