/*
 * Draws numbered demo pictures and writes them as the camera roll and the synced photo lists of a
 * demo device. Draw turns a number into a canvas whose size, gradient, circles and digits all
 * follow from that number. WritePicture saves that canvas as PNG or JPEG, and TakenAt turns a
 * number into a date string. Both Write functions create each file first and only then add its
 * item, since DeviceWriter::PictureItem reads the file size from disk.
 */
#include "demo_pictures.h"

#include "canvas.h"
#include "demo_random.h"
#include "heic_writer.h"
#include "media_writer.h"
#include "picture_writer.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

namespace {

const Rgb kPalette[] = {
    {231, 76, 60},  {52, 152, 219},  {46, 204, 113}, {241, 196, 15},  {155, 89, 182}, {26, 188, 156},
    {230, 126, 34}, {236, 240, 241}, {52, 73, 94},   {255, 105, 180}, {0, 0, 128},    {128, 64, 0},
};
constexpr int kPaletteSize = sizeof kPalette / sizeof kPalette[0];

const struct {
    int width, height;
} kSizes[] = {
    {640, 480}, {480, 640},   {1024, 768}, {800, 600},  {1280, 960},
    {320, 240}, {1600, 1200}, {600, 600},  {960, 1280}, {400, 300},
};
constexpr int kSizeCount = sizeof kSizes / sizeof kSizes[0];

// Device path for a camera file. Numbers below 10000 are zero-padded to four digits, so 7 with JPG
// gives /DCIM/100APPLE/IMG_0007.JPG.
std::string CameraName(int number, const char* extension)
{
    char name[64];
    std::snprintf(name, sizeof name, "/DCIM/100APPLE/IMG_%04d.%s", number, extension);
    return name;
}

// "YYYY-MM-DD hh:mm:ss" as the camera's Exif writes it, with colons.
std::string ExifText(const std::string& listText)
{
    std::string text = listText;
    // Needs at least eight characters. Only the two date dashes change, and the time keeps its
    // colons.
    text[4] = ':';
    text[7] = ':';
    return text;
}

// The same text read as UTC, for a film's movie header.
std::int64_t UtcOf(const std::string& listText)
{
    std::tm civil{};
    // Fields that fail to parse stay zero, from the value-initialised tm.
    std::sscanf(listText.c_str(), "%d-%d-%d %d:%d:%d", &civil.tm_year, &civil.tm_mon, &civil.tm_mday,
                &civil.tm_hour, &civil.tm_min, &civil.tm_sec);
    civil.tm_year -= 1900;
    civil.tm_mon -= 1;
    // timegm reads the fields as UTC, where mktime would use the local time zone.
    return static_cast<std::int64_t>(timegm(&civil));
}

} // namespace

Canvas DemoPictures::Draw(int number)
{
    // Number 7 picks size 1600x1200 and gradient colours 7 and (7 * 5 + 3) % 12 = 2.
    const auto& size = kSizes[number % kSizeCount];
    Canvas canvas(size.width, size.height);
    canvas.DiagonalGradient(kPalette[number % kPaletteSize], kPalette[(number * 5 + 3) % kPaletteSize]);
    DemoRandom random(static_cast<std::uint64_t>(number) + 77);
    for (int i = 0; i < 3; ++i) {
        // The radius lies between a sixteenth and a fifth of the width, drawn from a generator
        // seeded with number + 77.
        const int radius = static_cast<int>(random.Between(size.width / 16, size.width / 5));
        canvas.FillCircle(static_cast<int>(random.Between(0, size.width)),
                          static_cast<int>(random.Between(0, size.height)), radius,
                          kPalette[random.Between(0, kPaletteSize - 1)]);
    }
    const std::string digits = std::to_string(number);
    // Digit dots are a fortieth of the width but at least 2. A width of 640 gives 16, so on a
    // 480-high picture the digits start at x 32 and y 480 - 160 = 320.
    const int scale = std::max(2, size.width / 40);
    canvas.DrawNumber(digits, scale * 2, size.height - scale * 10, scale, {255, 255, 255});
    return canvas;
}

bool DemoPictures::WritePicture(const std::string& localPath, int number, bool png)
{
    // Parent folders are created first, so a path inside a new folder can be written.
    std::filesystem::create_directories(std::filesystem::path(localPath).parent_path());
    const Canvas canvas = Draw(number);
    return png ? PictureWriter::WritePng(canvas, localPath) : PictureWriter::WriteJpeg(canvas, localPath, 85);
}

std::string DemoPictures::TakenAt(int number)
{
    // February is listed with 29 days and loses one below unless year % 4 is zero.
    static const int kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int day = number * 3 % 700; // up to about two years after 2023-01-01
    int year = 2023, month = 0;
    // Subtracts month lengths until day fits inside the current month. Number 20 gives day 60;
    // minus 31 for January and 28 for February 2023 leaves day 1 of March, printed as 2023-03-02.
    while (day >= kMonthDays[month] - (month == 1 && year % 4 != 0 ? 1 : 0)) {
        day -= kMonthDays[month] - (month == 1 && year % 4 != 0 ? 1 : 0);
        if (++month == 12) {
            month = 0;
            ++year;
        }
    }
    char text[64];
    // Hours run from 8 to 19. For number 20 the time is 16:20:20.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month + 1, day + 1, 8 + number % 12,
                  number * 7 % 60, number * 13 % 60);
    return text;
}

void DemoPictures::WriteCameraRoll(const DeviceWriter& device, int pictureCount, bool extras)
{
    plist_t items = plist_new_array();
    for (int number = 1; number <= pictureCount; ++number) {
        // Every fourth number is a PNG: with ten pictures, IMG_0004.PNG and IMG_0008.PNG.
        const bool png = number % 4 == 0;
        const std::string path = CameraName(number, png ? "PNG" : "JPG");
        WritePicture(device.LocalPath(path), number, png);
        plist_array_append_item(items, device.PictureItem(TakenAt(number), path));
    }
    if (extras) {
        const std::string heic = CameraName(pictureCount + 1, "HEIC");
        MediaWriter::Mpeg4(device.LocalPath(heic), "heic", 180 * 1024);
        plist_array_append_item(items, device.PictureItem(TakenAt(pictureCount + 1), heic));
        const std::string movie = CameraName(pictureCount + 2, "MOV");
        MediaWriter::Mpeg4(device.LocalPath(movie), "qt  ", 900 * 1024);
        plist_array_append_item(items, device.PictureItem(TakenAt(pictureCount + 2), movie));
        // A Live Photo: a real HEIC with its Exif date and, beside it, the
        // short film's movie header under the same name.
        const int live = pictureCount + 3;
        // The still and its film share the number live, so both files have the same stem and the
        // same taken time.
        const std::string still = CameraName(live, "HEIC");
        HeicWriter::Write(Draw(live), device.LocalPath(still), ExifText(TakenAt(live)));
        plist_array_append_item(items, device.PictureItem(TakenAt(live), still));
        const std::string clip = CameraName(live, "MOV");
        // The same moment as the still's Exif date, as seconds since the epoch read as UTC.
        MediaWriter::QuickTimeMovie(device.LocalPath(clip), UtcOf(TakenAt(live)), 3, 2200 * 1024);
        plist_array_append_item(items, device.PictureItem(TakenAt(live), clip));
    }
    device.WriteList("camera_roll", DeviceWriter::ItemList(items));
}

void DemoPictures::WritePhotos(const DeviceWriter& device, int count)
{
    plist_t items = plist_new_array();
    for (int i = 0; i < count; ++i) {
        // The first three fifths, rounded down, go to the holiday album: a count of 10 gives
        // holiday_01 to holiday_06 and family_01 to family_04.
        const bool holiday = i < count * 3 / 5;
        const int index = holiday ? i + 1 : i - count * 3 / 5 + 1;
        char path[96];
        std::snprintf(path, sizeof path, "/Photos/Sync/%s/%s_%02d.jpg", holiday ? "Holidays 2023" : "Family",
                      holiday ? "holiday" : "family", index);
        // Picture numbers from 500 and dates from TakenAt(200) make these pictures differ from the
        // camera roll's.
        WritePicture(device.LocalPath(path), 500 + i, false);
        plist_array_append_item(items, device.PictureItem(TakenAt(200 + i), path));
    }
    device.WriteList("photos", DeviceWriter::ItemList(items));
}
