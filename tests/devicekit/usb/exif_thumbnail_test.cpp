// The preview embedded in a JPEG's Exif block, found from the file's first
// bytes; every offset in the block is the picture's word, so damaged ones
// must give no preview rather than a read out of bounds.
#include "usb/exif_thumbnail.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

const std::string kPreview = std::string("\xFF\xD8\xFF\xDB", 4) + std::string(200, 'p') + "\xFF\xD9";

struct ExifShape {
    bool bigEndian = false;
    bool secondDirectory = true;
    std::int64_t offsetShift = 0; // added to the preview's true offset
    std::uint32_t length = static_cast<std::uint32_t>(kPreview.size());
    std::string preview = kPreview;
    std::size_t cut = 0; // bytes cut from the end of the file's start
};

void Put16(std::string& out, std::uint32_t value, bool big)
{
    if (big)
        out += {static_cast<char>(value >> 8), static_cast<char>(value)};
    else
        out += {static_cast<char>(value), static_cast<char>(value >> 8)};
}

void Put32(std::string& out, std::uint32_t value, bool big)
{
    if (big) {
        Put16(out, value >> 16, true);
        Put16(out, value & 0xFFFF, true);
    } else {
        Put16(out, value & 0xFFFF, false);
        Put16(out, value >> 16, false);
    }
}

// A JPEG start: SOI, APP1 "Exif" with an empty first directory and a second
// one that points at the preview, then the start of a picture.
std::string JpegWith(const ExifShape& shape)
{
    const bool big = shape.bigEndian;
    std::string tiff = big ? "MM" : "II";
    Put16(tiff, 42, big);
    Put32(tiff, 8, big);
    // IFD0: no entries, then the offset of IFD1 (right after it).
    Put16(tiff, 0, big);
    Put32(tiff, shape.secondDirectory ? 14 : 0, big);
    // IFD1 at 14: two entries, next 0; the preview right after it.
    const std::uint32_t previewAt = 14 + 2 + 2 * 12 + 4;
    Put16(tiff, 2, big);
    for (const auto& [tag, value] : {std::pair<std::uint16_t, std::uint32_t>{
                                         0x0201, static_cast<std::uint32_t>(previewAt + shape.offsetShift)},
                                     {0x0202, shape.length}}) {
        Put16(tiff, tag, big);
        Put16(tiff, 4, big); // LONG
        Put32(tiff, 1, big);
        Put32(tiff, value, big);
    }
    Put32(tiff, 0, big);
    tiff += shape.preview;

    const std::string block = std::string("Exif\0\0", 6) + tiff;
    std::string jpeg = "\xFF\xD8";
    jpeg += "\xFF\xE1";
    Put16(jpeg, static_cast<std::uint32_t>(block.size() + 2), true);
    jpeg += block;
    jpeg += "\xFF\xDA";
    jpeg += std::string(1000, 'x');
    return jpeg.substr(0, jpeg.size() - shape.cut);
}

TEST(ExifThumbnail, FindsThePreviewInEitherByteOrder)
{
    for (bool big : {false, true}) {
        ExifShape shape;
        shape.bigEndian = big;
        std::string found;
        ASSERT_TRUE(devicekit::ExifThumbnail::Find(JpegWith(shape), &found)) << big;
        EXPECT_EQ(found, kPreview);
    }
}

TEST(ExifThumbnail, DamagedOrMissingBlocksGiveNoPreview)
{
    const std::string jpeg = JpegWith(ExifShape());
    struct Case {
        const char* what;
        ExifShape shape;
    };
    std::vector<Case> cases;
    {
        ExifShape s;
        s.secondDirectory = false;
        cases.push_back({"no second directory", s});
    }
    {
        ExifShape s;
        s.offsetShift = 100000;
        cases.push_back({"offset beyond the block", s});
    }
    {
        ExifShape s;
        s.offsetShift = -4000000000LL;
        cases.push_back({"offset that wraps", s});
    }
    {
        ExifShape s;
        s.length = 0xFFFFFFF0u;
        cases.push_back({"length beyond the block", s});
    }
    {
        ExifShape s;
        s.preview = std::string(50, 'n');
        s.length = 50;
        cases.push_back({"preview that is no JPEG", s});
    }
    {
        ExifShape s;
        s.cut = 1000 + 2 + 100;
        cases.push_back({"file start cut inside the block", s});
    }
    for (const Case& c : cases) {
        std::string found;
        EXPECT_FALSE(devicekit::ExifThumbnail::Find(JpegWith(c.shape), &found)) << c.what;
    }
    std::string found;
    EXPECT_FALSE(devicekit::ExifThumbnail::Find("", &found));
    EXPECT_FALSE(devicekit::ExifThumbnail::Find("\x89PNG\r\n\x1a\n", &found));
    EXPECT_FALSE(devicekit::ExifThumbnail::Find(jpeg.substr(0, 3), &found));
}

} // namespace
