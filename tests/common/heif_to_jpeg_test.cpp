// A HEIC picture copied as a JPEG: decoded whole and upright, written with
// its Exif block (marked upright) and colour profile, read back by libjpeg;
// and the files it refuses, leaving nothing behind.
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <jpeglib.h>

#include "common/exif_reader.h"
#include "common/heif_picture.h"
#include "common/heif_to_jpeg.h"
#include "common/reduced_jpeg_decoder.h"
#include "support/exif_fixtures.h"
#include "support/heif_fixtures.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;

const std::string kFixtures = HANDOVER_THUMBNAIL_FIXTURES "/";

Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

HeifConversionLimits Limits()
{
    HeifConversionLimits limits;
    limits.maxSourceBytes = 64u << 20;
    limits.pixelBudget = 100'000'000;
    limits.quality = 92;
    return limits;
}

wxImage DecodeWhole(const Bytes& jpeg)
{
    JpegReduction whole;
    whole.reduceAbove = 1 << 30;
    whole.pixelBudget = 1u << 30;
    wxImage image;
    EXPECT_TRUE(DecodeReducedJpeg(jpeg.data(), jpeg.size(), whole, image));
    return image;
}

// The colour a pixel is closest to: r, g, b or w.
char ColourAt(const wxImage& image, int x, int y)
{
    const bool red = image.GetRed(x, y) > 160;
    const bool green = image.GetGreen(x, y) > 160;
    const bool blue = image.GetBlue(x, y) > 160;
    if (red && green && blue)
        return 'w';
    return red ? 'r' : green ? 'g' : blue ? 'b' : '?';
}

// Top left, top right, bottom left, bottom right, each a quarter's middle.
std::string Quarters(const wxImage& image)
{
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    return {ColourAt(image, w / 4, h / 4), ColourAt(image, 3 * w / 4, h / 4), ColourAt(image, w / 4, 3 * h / 4),
            ColourAt(image, 3 * w / 4, 3 * h / 4)};
}

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// The ICC profile libjpeg reads from the JPEG's APP2 segments.
Bytes IccProfileOf(const Bytes& jpeg)
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<ErrorManager*>(common->err)->jump, 1);
    };
    Bytes profile;
    if (setjmp(errors.jump) == 0) {
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
        jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
        jpeg_read_header(&info, TRUE);
        JOCTET* data = nullptr;
        unsigned int size = 0;
        if (jpeg_read_icc_profile(&info, &data, &size)) {
            profile.assign(data, data + size);
            free(data);
        }
    }
    jpeg_destroy_decompress(&info);
    return profile;
}

ExifBlock TakenAndTurned()
{
    ExifBlock exif;
    exif.orientation = 6;
    exif.dateTimeOriginal = "2024:03:12 10:15:30";
    exif.offsetTimeOriginal = "+01:00";
    return exif;
}

} // namespace

TEST(ConvertHeifToJpeg, WritesThePictureUprightWithItsExifAndProfile)
{
    const std::string folder = MakeTempFolder("heif-to-jpeg");
    // Stored on its side as a phone stores it, with the file saying how to
    // turn it (orientation 6: a quarter turn clockwise) in its boxes and in
    // its Exif block.
    HeicPicture heic;
    heic.orientation = 6;
    heic.exifTiff = ExifTiff(TakenAndTurned());
    heic.iccProfile = SampleIccProfile();
    const Bytes bytes = EncodeHeic(heic);
    ASSERT_FALSE(bytes.empty());
    WriteBytes(folder + "/IMG_0001.HEIC", bytes);

    ASSERT_EQ(ConvertHeifToJpeg(folder + "/IMG_0001.HEIC", folder + "/IMG_0001.jpg", Limits()),
              HeifConversion::kConverted);
    const Bytes jpeg = ReadFile(folder + "/IMG_0001.jpg");
    const wxImage image = DecodeWhole(jpeg);
    ASSERT_EQ(image.GetSize(), wxSize(32, 64));
    EXPECT_EQ(Quarters(image), "brwg"); // the stored quarters turned a quarter clockwise

    // The Exif block says upright now, and still when the picture was taken.
    JpegExif exif;
    exif.orientation = 0;
    ASSERT_TRUE(ReadJpegExif(jpeg.data(), jpeg.size(), exif));
    EXPECT_EQ(exif.orientation, 1);
    ExifTakenTime taken;
    ASSERT_TRUE(ReadJpegTakenTime(jpeg.data(), jpeg.size(), taken));
    EXPECT_EQ(taken.year, 2024);
    EXPECT_EQ(taken.second, 30);
    EXPECT_EQ(taken.offsetMinutes, 60);
    EXPECT_EQ(IccProfileOf(jpeg), heic.iccProfile);
}

TEST(ConvertHeifToJpeg, ConvertsWhatHeifEncWritesAndPlainPictures)
{
    const std::string folder = MakeTempFolder("heif-to-jpeg-plain");
    // heif-enc's test card, with its own embedded thumbnail: the picture
    // itself is written, at its full size.
    ASSERT_EQ(ConvertHeifToJpeg(kFixtures + "card-thumbnail.heic", folder + "/card.jpg", Limits()),
              HeifConversion::kConverted);
    const Bytes card = ReadFile(folder + "/card.jpg");
    EXPECT_EQ(DecodeWhole(card).GetSize(), wxSize(320, 240));
    JpegExif exif;
    EXPECT_FALSE(ReadJpegExif(card.data(), card.size(), exif)); // it had none to keep
    EXPECT_TRUE(IccProfileOf(card).empty());

    HeicPicture upright;
    WriteBytes(folder + "/upright.heic", EncodeHeic(upright));
    ASSERT_EQ(ConvertHeifToJpeg(folder + "/upright.heic", folder + "/upright.jpg", Limits()),
              HeifConversion::kConverted);
    const wxImage image = DecodeWhole(ReadFile(folder + "/upright.jpg"));
    EXPECT_EQ(image.GetSize(), wxSize(64, 32));
    EXPECT_EQ(Quarters(image), "rgbw");
}

TEST(ConvertHeifToJpeg, RefusesWhatItCannotConvertAndLeavesNothing)
{
    const std::string folder = MakeTempFolder("heif-to-jpeg-refused");
    const Bytes card = ReadFile(kFixtures + "card.heic");
    ASSERT_FALSE(card.empty());
    WriteBytes(folder + "/card.heic", card);
    WriteBytes(folder + "/half.heic", Bytes(card.begin(), card.begin() + card.size() / 2));
    Bytes start = {0, 0, 0, 24, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c',
                   0, 0, 0, 0,  'm', 'i', 'f', '1', 'h', 'e', 'i', 'c'};
    start.resize(180 * 1024, 0); // what a demo device holds: the start of a HEIC only
    WriteBytes(folder + "/start.heic", start);
    WriteBytes(folder + "/photo.jpg", EncodeJpeg(16, 16, false));
    ASSERT_EQ(symlink((folder + "/card.heic").c_str(), (folder + "/link.heic").c_str()), 0);
    WriteBytes(folder + "/taken.jpg", {'m', 'i', 'n', 'e'});

    HeifConversionLimits fewPixels = Limits();
    fewPixels.pixelBudget = 320 * 240 - 1;
    HeifConversionLimits fewBytes = Limits();
    fewBytes.maxSourceBytes = card.size() - 1;
    const struct {
        const char* name;
        const char* from;
        const char* to;
        HeifConversionLimits limits;
        HeifConversion result;
    } cases[] = {
        {"cut in half", "half.heic", "half.jpg", Limits(), HeifConversion::kFailed},
        {"only the start", "start.heic", "start.jpg", Limits(), HeifConversion::kNotHeif},
        {"a JPEG", "photo.jpg", "photo-copy.jpg", Limits(), HeifConversion::kNotHeif},
        {"through a link", "link.heic", "link.jpg", Limits(), HeifConversion::kNotHeif},
        {"missing", "gone.heic", "gone.jpg", Limits(), HeifConversion::kNotHeif},
        {"over the pixel budget", "card.heic", "big.jpg", fewPixels, HeifConversion::kTooLarge},
        {"over the byte budget", "card.heic", "long.jpg", fewBytes, HeifConversion::kTooLarge},
        {"the name is taken", "card.heic", "taken.jpg", Limits(), HeifConversion::kWriteFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errno = 0;
        const HeifConversion result = ConvertHeifToJpeg(folder + "/" + c.from, folder + "/" + c.to, c.limits);
        // A picture cut in half may already fail to be read as one.
        if (c.result == HeifConversion::kFailed)
            EXPECT_TRUE(result == HeifConversion::kFailed || result == HeifConversion::kNotHeif);
        else
            EXPECT_EQ(result, c.result);
        if (c.result == HeifConversion::kWriteFailed) {
            EXPECT_EQ(errno, EEXIST);
            EXPECT_EQ(ReadTextFile(folder + "/" + c.to), "mine");
        } else {
            EXPECT_FALSE(fs::exists(fs::symlink_status(folder + "/" + c.to))) << c.to;
        }
    }
}

TEST(ReadHeifExifTiff, GivesTheExifBlockWithoutDecoding)
{
    HeicPicture heic;
    heic.exifTiff = ExifTiff(TakenAndTurned());
    const Bytes withExif = EncodeHeic(heic);
    Bytes tiff;
    ASSERT_TRUE(ReadHeifExifTiff(withExif.data(), withExif.size(), tiff));
    EXPECT_EQ(tiff, heic.exifTiff);

    const Bytes without = EncodeHeic(HeicPicture());
    EXPECT_FALSE(ReadHeifExifTiff(without.data(), without.size(), tiff));
    const Bytes jpeg = EncodeJpeg(8, 8, false);
    EXPECT_FALSE(ReadHeifExifTiff(jpeg.data(), jpeg.size(), tiff));
}
