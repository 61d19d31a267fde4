// The Exif reader on blocks written by the tests: both byte orders, the
// orientation's range, the preview's place, the date a picture was taken,
// and blocks damaged the ways a device's file can be (cut short, offsets
// past the end, an IFD that points at itself).
#include <algorithm>

#include <gtest/gtest.h>

#include "common/exif_reader.h"
#include "support/exif_fixtures.h"

namespace {

// Writes value at byte offset at, least significant byte first. It therefore only patches
// little-endian blocks, and at + 3 must lie inside tiff.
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

    // The base block has orientation 6 and a preview. The big-endian copy changes both byte order
    // and orientation, so a reader that ignored byte order would not read 8.
    ExifBlock rotated;
    rotated.orientation = 6;
    rotated.preview = preview;
    ExifBlock bigEndian = rotated;
    bigEndian.bigEndian = true;
    bigEndian.orientation = 8;
    ExifBlock outOfRange;
    // Orientation 9 is outside the accepted range, so the case table expects the default of 1 and
    // no preview.
    outOfRange.orientation = 9;
    ExifBlock noTags;

    // IFD1 (right after IFD0's one entry) pointing back at itself: read once.
    Bytes looping = ExifTiff(rotated);
    // Where IFD1 starts: the 8-byte header, IFD0's 2-byte count, its one 12-byte entry and its
    // 4-byte next pointer, 8 + 2 + 12 + 4 = 26.
    const size_t ifd1 = 8 + 2 + 12 + 4;
    // ifd1 + 2 + 2 * 12 skips IFD1's count and two entries to reach its next-IFD pointer. Writing
    // 26 there makes IFD1 follow itself, yet the case still expects orientation 6 and the preview.
    Put32(looping, ifd1 + 2 + 2 * 12, static_cast<std::uint32_t>(ifd1));
    // The preview's offset and length pointing past the block.
    Bytes previewPastEnd = ExifTiff(rotated);
    // ifd1 + 2 + 8 is the value field of IFD1's first entry, the preview's offset. Set to
    // 0xFFFFFFF0, it puts the preview past the block's end.
    Put32(previewPastEnd, ifd1 + 2 + 8, 0xFFFFFFF0u);
    Bytes previewTooLong = ExifTiff(rotated);
    // The value field of IFD1's second entry, the preview's length, set to the largest 32-bit
    // number.
    Put32(previewTooLong, ifd1 + 2 + 12 + 8, 0xFFFFFFFFu);
    // IFD0 past the end of the block, and a block cut inside IFD0.
    Bytes ifd0PastEnd = ExifTiff(rotated);
    // Offset 4 holds the header's pointer to IFD0.
    Put32(ifd0PastEnd, 4, 0x7FFFFFFFu);
    Bytes cut = ExifTiff(rotated);
    // Twelve bytes keep the header and IFD0's count but only 2 bytes of its first entry.
    cut.resize(12);
    Bytes notTiff = ExifTiff(rotated);
    // The first byte no longer forms a byte-order mark, so the block is not TIFF.
    notTiff[0] = 'X';

    // read is what ReadJpegExif returns. A damaged block that is still TIFF returns true, with
    // anything not found left at orientation 1 and no preview. Only a missing Exif block, a
    // non-TIFF block or a non-JPEG returns false.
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
            // The reported range lies inside the whole JPEG and holds exactly the preview's bytes,
            // so its offset counts from the start of the JPEG.
            ASSERT_EQ(exif.previewSize, preview.size());
            ASSERT_LE(exif.previewOffset + exif.previewSize, c.bytes.size());
            EXPECT_TRUE(std::equal(preview.begin(), preview.end(), c.bytes.begin() + exif.previewOffset));
        }
        // Every shorter prefix is read without going past its end.
        for (size_t length = 0; length < c.bytes.size() && length < 400; ++length) {
            // Prefixes are tried up to 400 bytes. The return value is ignored: only that any
            // reported preview range stays inside the prefix is checked.
            const Bytes prefix(c.bytes.begin(), c.bytes.begin() + length);
            JpegExif partial;
            ReadJpegExif(prefix.data(), prefix.size(), partial);
            EXPECT_LE(partial.previewOffset + partial.previewSize, prefix.size());
        }
    }
}

namespace {

// Builds a block with orientation 6 and the given DateTimeOriginal and OffsetTimeOriginal texts.
// By default the zone text is empty and the order little-endian.
ExifBlock Taken(const char* dateTime, const char* offset = "", bool bigEndian = false)
{
    ExifBlock exif;
    exif.orientation = 6;
    exif.dateTimeOriginal = dateTime;
    exif.offsetTimeOriginal = offset;
    exif.bigEndian = bigEndian;
    return exif;
}

} // namespace

TEST(ReadExifTakenTime, ReadsDateTimeOriginalAndItsZone)
{
    const Bytes jpeg = EncodeJpeg(16, 16, false);
    // The date's text sits after the Exif IFD's two entries and the pointer
    // to the next IFD; IFD0 holds the orientation and the Exif IFD pointer.
    const size_t exifIfd = 8 + 2 + 2 * 12 + 4;
    Bytes datePastEnd = ExifTiff(Taken("2024:03:12 10:15:30", "+01:00"));
    // exifIfd + 2 + 8 is the value field of the Exif IFD's first entry. Moving it far past the
    // block must make the read fail.
    Put32(datePastEnd, exifIfd + 2 + 8, 0xFFFFFF00u);
    Bytes exifIfdPastEnd = ExifTiff(Taken("2024:03:12 10:15:30"));
    // 8 + 2 + 12 + 8 is the value field of IFD0's second entry, the Exif IFD pointer.
    Put32(exifIfdPastEnd, 8 + 2 + 12 + 8, 0x7FFFFFF0u);
    Bytes exifIfdIsIfd0 = ExifTiff(Taken("2024:03:12 10:15:30"));
    // Pointing the Exif IFD pointer at 8 makes it name IFD0 itself; the case table expects nothing
    // to be read.
    Put32(exifIfdIsIfd0, 8 + 2 + 12 + 8, 8);

    // offsetMinutes is signed: "+01:00" gives 60 and "-05:30" gives -(5 * 60 + 30) = -330.
    // All-zero or blank fields, February 29 outside a leap year, hour 24 and a date without its
    // time are refused. A zone out of range is dropped while the date is kept.
    const struct {
        const char* name;
        Bytes tiff;
        bool read;
        int date[6]; // year, month, day, hour, minute, second
        bool hasOffset;
        int offsetMinutes;
    } cases[] = {
        {"with its zone",
         ExifTiff(Taken("2024:03:12 10:15:30", "+01:00")),
         true,
         {2024, 3, 12, 10, 15, 30},
         true,
         60},
        {"west of UTC, big-endian",
         ExifTiff(Taken("2019:12:31 23:59:59", "-05:30", true)),
         true,
         {2019, 12, 31, 23, 59, 59},
         true,
         -330},
        {"without a zone", ExifTiff(Taken("2008:02:29 00:00:00")), true, {2008, 2, 29, 0, 0, 0}, false, 0},
        {"dashes in the date", ExifTiff(Taken("2021-07-04 12:00:01")), true, {2021, 7, 4, 12, 0, 1}, false, 0},
        {"a zone that is not one",
         ExifTiff(Taken("2021:07:04 12:00:01", "+25:00")),
         true,
         {2021, 7, 4, 12, 0, 1},
         false,
         0},
        {"none set", ExifTiff(Taken("0000:00:00 00:00:00")), false, {}, false, 0},
        {"blanks", ExifTiff(Taken("    :  :     :  :  ")), false, {}, false, 0},
        {"no such day", ExifTiff(Taken("2023:02:29 10:00:00")), false, {}, false, 0},
        {"no such hour", ExifTiff(Taken("2023:02:28 24:00:00")), false, {}, false, 0},
        {"cut short", ExifTiff(Taken("2023:02:28")), false, {}, false, 0},
        {"text past the end", datePastEnd, false, {}, false, 0},
        {"Exif IFD past the end", exifIfdPastEnd, false, {}, false, 0},
        {"Exif IFD pointing at IFD0", exifIfdIsIfd0, false, {}, false, 0},
        {"no Exif IFD", ExifTiff(ExifBlock{6, {}, false, "", ""}), false, {}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExifTakenTime taken;
        // Year -1 marks the struct, so a failed read can be seen to leave it as it was.
        taken.year = -1;
        ASSERT_EQ(ReadExifTakenTime(c.tiff.data(), c.tiff.size(), taken), c.read);
        if (!c.read) {
            EXPECT_EQ(taken.year, -1); // left as it was
        } else {
            const int read[6] = {taken.year, taken.month, taken.day, taken.hour, taken.minute, taken.second};
            EXPECT_TRUE(std::equal(read, read + 6, c.date));
            EXPECT_EQ(taken.hasOffset, c.hasOffset);
            EXPECT_EQ(taken.offsetMinutes, c.offsetMinutes);
        }
        // The same block inside a JPEG, and every shorter prefix of it.
        const Bytes withExif = WithExifTiff(jpeg, c.tiff);
        ExifTakenTime fromJpeg;
        EXPECT_EQ(ReadJpegTakenTime(withExif.data(), withExif.size(), fromJpeg), c.read);
        // Nothing is asserted on these prefixes; each only has to be read without going past its
        // length.
        for (size_t length = 0; length < c.tiff.size(); ++length) {
            ExifTakenTime partial;
            ReadExifTakenTime(c.tiff.data(), length, partial);
        }
    }
}

TEST(FindHeifExifTiff, FollowsTheItemsOffsetToATiffHeader)
{
    const Bytes tiff = ExifTiff(Taken("2024:03:12 10:15:30"));
    // Builds an Exif item: a 4-byte big-endian distance, then the between bytes, then body. The
    // distance counts from just after that 4-byte field to the TIFF header.
    const auto item = [&](std::uint32_t distance, const Bytes& between, const Bytes& body) {
        Bytes bytes = {static_cast<unsigned char>(distance >> 24), static_cast<unsigned char>(distance >> 16),
                       static_cast<unsigned char>(distance >> 8), static_cast<unsigned char>(distance)};
        bytes.insert(bytes.end(), between.begin(), between.end());
        bytes.insert(bytes.end(), body.begin(), body.end());
        return bytes;
    };
    const Bytes exifHeader = {'E', 'x', 'i', 'f', 0, 0};
    // The expected offsets count from the item's start: 4 + 0 = 4 and 4 + 6 = 10. A distance of 2
    // lands inside the Exif header, where no TIFF header starts. Two bytes cannot hold the
    // distance at all.
    const struct {
        const char* name;
        Bytes item;
        bool found;
        size_t offset;
    } cases[] = {
        {"TIFF at once", item(0, {}, tiff), true, 4},
        {"after Exif\\0\\0", item(6, exifHeader, tiff), true, 10},
        {"offset past the end", item(0xFFFFFFF0u, exifHeader, tiff), false, 0},
        {"offset to something else", item(2, exifHeader, tiff), false, 0},
        {"too short", Bytes{0, 0}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        size_t offset = 0;
        ASSERT_EQ(FindHeifExifTiff(c.item.data(), c.item.size(), offset), c.found);
        if (c.found) {
            EXPECT_EQ(offset, c.offset);
            ExifTakenTime taken;
            // The found offset is used directly as the start of the TIFF block for reading the
            // date.
            EXPECT_TRUE(ReadExifTakenTime(c.item.data() + offset, c.item.size() - offset, taken));
            EXPECT_EQ(taken.year, 2024);
        }
    }
}

TEST(MarkExifUpright, SetsTheOrientationToOneInEitherByteOrder)
{
    const Bytes jpeg = EncodeJpeg(16, 16, false);
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian);
        Bytes tiff = ExifTiff(Taken("2024:03:12 10:15:30", "+01:00", bigEndian));
        // MarkExifUpright changes the TIFF bytes in place, and the marked block is then wrapped in
        // a JPEG.
        ASSERT_TRUE(MarkExifUpright(tiff.data(), tiff.size()));
        const Bytes marked = WithExifTiff(jpeg, tiff);
        JpegExif exif;
        // Orientation starts at 0, so the 1 read below must come from the block rather than a
        // default.
        exif.orientation = 0;
        ASSERT_TRUE(ReadJpegExif(marked.data(), marked.size(), exif));
        EXPECT_EQ(exif.orientation, 1);
        ExifTakenTime taken; // the rest stays
        EXPECT_TRUE(ReadExifTakenTime(tiff.data(), tiff.size(), taken));
        // The zone still reads as 60 after marking, so only the orientation was changed.
        EXPECT_EQ(taken.offsetMinutes, 60);
    }
    // Four bytes with no byte-order mark, which MarkExifUpright must refuse.
    Bytes notTiff = {'X', 'X', 0, 0};
    EXPECT_FALSE(MarkExifUpright(notTiff.data(), notTiff.size()));
}
