/*
 * Builds JPEG test pictures with libjpeg and wraps hand-built Exif data around them.
 * EncodeQuarterJpeg makes a picture of four coloured quarters; ExifTiff lays out a TIFF structure
 * with an orientation, an optional embedded preview and the original-date texts; WithExifTiff puts
 * that TIFF into an APP1 segment right after the JPEG start marker. All TIFF offsets count from
 * the TIFF header, which ExifTiff writes at offset 0.
 */
#include "support/exif_fixtures.h"

#include <algorithm>
#include <stdexcept>

#include <jpeglib.h>

namespace {

// Appends 16- and 32-bit values in the byte order chosen at construction; bytes collects the
// output.
class TiffWriter {
public:
    explicit TiffWriter(bool bigEndian) : big(bigEndian) {}

    void U16(std::uint16_t value)
    {
        if (big) {
            bytes.push_back(static_cast<unsigned char>(value >> 8));
            bytes.push_back(static_cast<unsigned char>(value));
        } else {
            bytes.push_back(static_cast<unsigned char>(value));
            bytes.push_back(static_cast<unsigned char>(value >> 8));
        }
    }
    void U32(std::uint32_t value)
    {
        if (big) {
            U16(static_cast<std::uint16_t>(value >> 16));
            U16(static_cast<std::uint16_t>(value));
        } else {
            U16(static_cast<std::uint16_t>(value));
            U16(static_cast<std::uint16_t>(value >> 16));
        }
    }
    // Writes one 12-byte IFD entry with a count of 1: tag, type, count, then the value or offset.
    void Entry(std::uint16_t tag, std::uint16_t type, std::uint32_t value)
    {
        U16(tag);
        U16(type);
        U32(1);
        if (type == 3) { // a SHORT sits in the first two bytes of the value
            U16(static_cast<std::uint16_t>(value));
            U16(0);
        } else {
            U32(value);
        }
    }

    Bytes bytes;

private:
    bool big;
};

} // namespace

// Colours by quarter: top-left red, top-right green, bottom-left blue, bottom-right white. With
// odd sizes the right and bottom halves are the larger ones; for a width of 5, columns 2 to 4 are
// on the right.
Bytes EncodeQuarterJpeg(int width, int height)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the buffer itself; it is copied into Bytes and released with free at the
    // end.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(width) * 3);
    while (info.next_scanline < info.image_height) {
        const bool bottom = static_cast<int>(info.next_scanline) >= height / 2;
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2;
            const unsigned char red = (!bottom && !right) || (bottom && right) ? 255 : 0;
            const unsigned char green = (!bottom && right) || (bottom && right) ? 255 : 0;
            const unsigned char blue = bottom ? 255 : 0;
            row[3 * x] = red;
            row[3 * x + 1] = green;
            row[3 * x + 2] = blue;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes jpeg(buffer, buffer + size);
    free(buffer);
    return jpeg;
}

Bytes ExifTiff(const ExifBlock& exif)
{
    TiffWriter tiff(exif.bigEndian);
    // The byte-order mark, then 42 and the offset 8 of the first IFD, so the header is 8 bytes
    // long.
    tiff.bytes = exif.bigEndian ? Bytes{'M', 'M'} : Bytes{'I', 'I'};
    tiff.U16(42);
    tiff.U32(8);
    const bool hasExifIfd = !exif.dateTimeOriginal.empty() || !exif.offsetTimeOriginal.empty();
    const std::uint16_t ifd0Entries = (exif.orientation != 0 ? 1 : 0) + (hasExifIfd ? 1 : 0);
    // The preview IFD follows the first IFD directly. With an orientation and date texts, the
    // first IFD has 2 entries, so 8 + 2 + 24 + 4 = 38.
    const std::uint32_t ifd1 = 8 + 2 + 12u * ifd0Entries + 4;
    // With a preview, the preview IFD takes 2 + 24 + 4 = 30 bytes followed by the preview itself,
    // so the Exif IFD starts at 38 + 30 + the preview size; without one it starts at 38.
    const std::uint32_t exifIfd = ifd1 + (exif.preview.empty()
                                              ? 0
                                              : 2 + 2 * 12 + 4 + static_cast<std::uint32_t>(exif.preview.size()));
    tiff.U16(ifd0Entries);
    if (exif.orientation != 0)
        tiff.Entry(0x0112, 3, static_cast<std::uint32_t>(exif.orientation));
    if (hasExifIfd)
        tiff.Entry(0x8769, 4, exifIfd);
    // The first IFD links on to the preview IFD only when there is a preview; otherwise 0 ends the
    // chain.
    tiff.U32(exif.preview.empty() ? 0 : ifd1);
    if (!exif.preview.empty()) {
        // The preview bytes sit right after the 30 bytes of the preview IFD, and they are appended
        // there below.
        const std::uint32_t previewAt = ifd1 + 2 + 2 * 12 + 4;
        tiff.U16(2);
        tiff.Entry(0x0201, 4, previewAt);
        tiff.Entry(0x0202, 4, static_cast<std::uint32_t>(exif.preview.size()));
        tiff.U32(0);
        tiff.bytes.insert(tiff.bytes.end(), exif.preview.begin(), exif.preview.end());
    }
    if (hasExifIfd) {
        // ASCII entries with their closing NUL, the texts after the IFD.
        const std::string texts[] = {exif.dateTimeOriginal, exif.offsetTimeOriginal};
        const std::uint16_t tags[] = {0x9003, 0x9011};
        std::uint16_t entries = 0;
        for (const std::string& text : texts)
            entries += text.empty() ? 0 : 1;
        // Texts too long to fit inline are placed after this IFD's entries and its closing link,
        // in the order they are listed.
        std::uint32_t textAt = exifIfd + 2 + 12u * entries + 4;
        tiff.U16(entries);
        for (int i = 0; i < 2; ++i) {
            if (texts[i].empty())
                continue;
            const auto count = static_cast<std::uint32_t>(texts[i].size() + 1);
            tiff.U16(tags[i]);
            tiff.U16(2);
            tiff.U32(count);
            // A value of up to 4 bytes, including its NUL, is stored inline and padded with zeros;
            // a 3-character text has a count of 4 and stays inline, while a 5-character one gets
            // an offset.
            if (count <= 4) {
                Bytes inline_(4, 0);
                std::copy(texts[i].begin(), texts[i].end(), inline_.begin());
                tiff.bytes.insert(tiff.bytes.end(), inline_.begin(), inline_.end());
            } else {
                tiff.U32(textAt);
                textAt += count;
            }
        }
        tiff.U32(0);
        for (const std::string& text : texts) {
            // Uses the same test as the count check above (size + 1 > 4), so texts are appended
            // exactly where their offsets point; empty texts are skipped in both places.
            if (text.size() + 1 > 4) {
                tiff.bytes.insert(tiff.bytes.end(), text.begin(), text.end());
                tiff.bytes.push_back(0);
            }
        }
    }
    return tiff.bytes;
}

Bytes WithExifTiff(const Bytes& jpeg, const Bytes& tiff)
{
    // The segment length counts its own 2 bytes, the 6-byte Exif header and the TIFF; a 100-byte
    // TIFF gives 108, written high byte first.
    const size_t length = 2 + 6 + tiff.size();
    if (length > 0xFFFF || jpeg.size() < 2)
        throw std::runtime_error("an Exif block must fit in one marker segment");
    Bytes out = {jpeg[0],
                 jpeg[1],
                 0xFF,
                 0xE1,
                 static_cast<unsigned char>(length >> 8),
                 static_cast<unsigned char>(length),
                 'E',
                 'x',
                 'i',
                 'f',
                 0,
                 0};
    out.reserve(out.size() + tiff.size() + jpeg.size());
    out.insert(out.end(), tiff.begin(), tiff.end());
    // The rest of the JPEG follows from just after its first two bytes, so the APP1 segment sits
    // between the start marker and everything else.
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

Bytes WithExif(const Bytes& jpeg, const ExifBlock& exif)
{
    return WithExifTiff(jpeg, ExifTiff(exif));
}
