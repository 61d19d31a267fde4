// The Exif reader on blocks written by the tests: both byte orders, the
// orientation's range, the preview's place, and blocks damaged the ways a
// device's file can be (cut short, offsets past the end, an IFD that points
// at itself).
#include <gtest/gtest.h>

#include "common/exif_reader.h"
#include "support/exif_fixtures.h"

namespace {

void Put32(Bytes& tiff, size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        tiff[at + i] = static_cast<unsigned char>(value >> (8 * i)); // little-endian blocks only
}

} // namespace

TEST(ReadJpegExif, ReadsOrientationAndPreviewWithinTheBlock)
{
    const Bytes jpeg = EncodeJpeg(16, 16, false);
    const Bytes preview = EncodeJpeg(8, 8, false);

    ExifBlock rotated;
    rotated.orientation = 6;
    rotated.preview = preview;
    ExifBlock bigEndian = rotated;
    bigEndian.bigEndian = true;
    bigEndian.orientation = 8;
    ExifBlock outOfRange;
    outOfRange.orientation = 9;
    ExifBlock noTags;

    // IFD1 (right after IFD0's one entry) pointing back at itself: read once.
    Bytes looping = ExifTiff(rotated);
    const size_t ifd1 = 8 + 2 + 12 + 4;
    Put32(looping, ifd1 + 2 + 2 * 12, static_cast<std::uint32_t>(ifd1));
    // The preview's offset and length pointing past the block.
    Bytes previewPastEnd = ExifTiff(rotated);
    Put32(previewPastEnd, ifd1 + 2 + 8, 0xFFFFFFF0u);
    Bytes previewTooLong = ExifTiff(rotated);
    Put32(previewTooLong, ifd1 + 2 + 12 + 8, 0xFFFFFFFFu);
    // IFD0 past the end of the block, and a block cut inside IFD0.
    Bytes ifd0PastEnd = ExifTiff(rotated);
    Put32(ifd0PastEnd, 4, 0x7FFFFFFFu);
    Bytes cut = ExifTiff(rotated);
    cut.resize(12);
    Bytes notTiff = ExifTiff(rotated);
    notTiff[0] = 'X';

    const struct {
        const char* name;
        Bytes bytes;
        bool read;
        int orientation;
        bool hasPreview;
    } cases[] = {
        {"little-endian", WithExif(jpeg, rotated), true, 6, true},
        {"big-endian", WithExif(jpeg, bigEndian), true, 8, true},
        {"orientation out of range", WithExif(jpeg, outOfRange), true, 1, false},
        {"no tags", WithExif(jpeg, noTags), true, 1, false},
        {"IFD1 points at itself", WithExifTiff(jpeg, looping), true, 6, true},
        {"preview past the end", WithExifTiff(jpeg, previewPastEnd), true, 6, false},
        {"preview too long", WithExifTiff(jpeg, previewTooLong), true, 6, false},
        {"IFD0 past the end", WithExifTiff(jpeg, ifd0PastEnd), true, 1, false},
        {"cut inside IFD0", WithExifTiff(jpeg, cut), true, 1, false},
        {"not TIFF", WithExifTiff(jpeg, notTiff), false, 1, false},
        {"no Exif block", jpeg, false, 1, false},
        {"not a JPEG", Bytes{'G', 'I', 'F', '8', '9', 'a'}, false, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JpegExif exif;
        EXPECT_EQ(ReadJpegExif(c.bytes.data(), c.bytes.size(), exif), c.read);
        EXPECT_EQ(exif.orientation, c.orientation);
        EXPECT_EQ(exif.previewSize != 0, c.hasPreview);
        if (c.hasPreview) {
            ASSERT_EQ(exif.previewSize, preview.size());
            ASSERT_LE(exif.previewOffset + exif.previewSize, c.bytes.size());
            EXPECT_TRUE(std::equal(preview.begin(), preview.end(), c.bytes.begin() + exif.previewOffset));
        }
        // Every shorter prefix is read without going past its end.
        for (size_t length = 0; length < c.bytes.size() && length < 400; ++length) {
            const Bytes prefix(c.bytes.begin(), c.bytes.begin() + length);
            JpegExif partial;
            ReadJpegExif(prefix.data(), prefix.size(), partial);
            EXPECT_LE(partial.previewOffset + partial.previewSize, prefix.size());
        }
    }
}
