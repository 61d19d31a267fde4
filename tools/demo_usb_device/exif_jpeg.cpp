/*
 * Builds a big-endian TIFF structure of three directories (IFD0, the Exif directory and IFD1)
 * followed by the preview bytes, wraps it in an APP1 "Exif" segment and splices it in after the
 * JPEG start-of-image marker. The field helpers encode one value each. DirectorySize gives each
 * directory's footprint first, so every offset is known before Directory writes the entries that
 * point to it.
 */
#include "exif_jpeg.h"

#include <cstdint>
#include <vector>

namespace {

// TIFF field types.
constexpr std::uint16_t kAscii = 2, kShort = 3, kLong = 4, kRational = 5;

std::string BigEndian16(unsigned value)
{
    // Keeps the low 16 bits only, high byte first.
    return {static_cast<char>(value >> 8 & 0xff), static_cast<char>(value & 0xff)};
}

std::string BigEndian32(std::uint32_t value)
{
    return BigEndian16(value >> 16) + BigEndian16(value & 0xffff);
}

struct Field {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    std::string value; // big-endian, count values of the type
};

Field Ascii(std::uint16_t tag, const std::string& text)
{
    // The count includes the terminating NUL, so "Apple" gives a count of 6 and its value is
    // stored outside the entry.
    return {tag, kAscii, static_cast<std::uint32_t>(text.size() + 1), text + '\0'};
}

Field Short(std::uint16_t tag, unsigned value)
{
    return {tag, kShort, 1, BigEndian16(value)};
}

Field Long(std::uint16_t tag, std::uint32_t value)
{
    return {tag, kLong, 1, BigEndian32(value)};
}

Field Rational(std::uint16_t tag, std::uint32_t numerator, std::uint32_t denominator)
{
    return {tag, kRational, 1, BigEndian32(numerator) + BigEndian32(denominator)};
}

// The bytes a directory takes: its entries, the next-directory offset and the
// values longer than four bytes (each at an even offset).
std::size_t DirectorySize(const std::vector<Field>& fields)
{
    // Two bytes of count, 12 per entry and 4 for the next-directory offset. For the nine fields of
    // IFD0 that is 114, before the values stored outside the entries.
    std::size_t size = 2 + 12 * fields.size() + 4;
    for (const Field& field : fields)
        if (field.value.size() > 4)
            size += (field.value.size() + 1) & ~std::size_t(1);
    return size;
}

// The directory as stored at offset (from the TIFF header), fields sorted by
// tag as readers expect.
std::string Directory(const std::vector<Field>& fields, std::uint32_t offset, std::uint32_t next)
{
    std::string entries = BigEndian16(static_cast<unsigned>(fields.size()));
    std::string values;
    // The values stored outside the entries start right after the entries and the next offset, the
    // same layout DirectorySize counts.
    std::uint32_t valueOffset = offset + static_cast<std::uint32_t>(2 + 12 * fields.size() + 4);
    for (const Field& field : fields) {
        entries += BigEndian16(field.tag) + BigEndian16(field.type) + BigEndian32(field.count);
        if (field.value.size() <= 4) {
            // Values of up to four bytes sit inside the entry, left-aligned and padded with zeros.
            entries += field.value + std::string(4 - field.value.size(), '\0');
        } else {
            entries += BigEndian32(valueOffset + static_cast<std::uint32_t>(values.size()));
            values += field.value;
            // The padding keeps the next value at an even offset and matches the rounding in
            // DirectorySize.
            if (values.size() % 2)
                values += '\0';
        }
    }
    return entries + BigEndian32(next) + values;
}

} // namespace

std::string ExifJpeg::WithThumbnail(const std::string& jpeg, const std::string& thumbnail,
                                    const ExifFields& fields)
{
    // Needs at least four bytes starting with the FF D8 start-of-image marker; anything else
    // yields an empty string.
    if (jpeg.size() < 4 || static_cast<unsigned char>(jpeg[0]) != 0xff ||
        static_cast<unsigned char>(jpeg[1]) != 0xd8)
        return std::string();

    // The Exif pointer is last so that first.back() can be patched below; the tags are in
    // ascending order.
    std::vector<Field> first = {
        Ascii(0x010f, fields.make),     Ascii(0x0110, fields.model), Short(0x0112, 1),
        Rational(0x011a, 72, 1),        Rational(0x011b, 72, 1),     Short(0x0128, 2),
        Ascii(0x0131, fields.software), Ascii(0x0132, fields.taken), Long(0x8769, 0), // Exif directory
    };
    const std::vector<Field> exif = {
        Ascii(0x9003, fields.taken),
        Ascii(0x9004, fields.taken),
        Long(0xa002, fields.width),
        Long(0xa003, fields.height),
    };
    std::vector<Field> second = {
        Short(0x0103, 6), // JPEG compressed
        Rational(0x011a, 72, 1),
        Rational(0x011b, 72, 1),
        Short(0x0128, 2),
        Long(0x0201, 0), // where the preview starts
        Long(0x0202, static_cast<std::uint32_t>(thumbnail.size())),
    };
    // The layout: header, IFD0, the Exif directory, IFD1, then the preview.
    const std::uint32_t firstOffset = 8;
    const std::uint32_t exifOffset = firstOffset + static_cast<std::uint32_t>(DirectorySize(first));
    const std::uint32_t secondOffset = exifOffset + static_cast<std::uint32_t>(DirectorySize(exif));
    const std::uint32_t previewOffset = secondOffset + static_cast<std::uint32_t>(DirectorySize(second));
    // The placeholders are replaced only after all sizes are known; a LONG stays four bytes, so no
    // size changes.
    first.back() = Long(0x8769, exifOffset);
    // Index 4 is the 0x0201 preview-offset entry, so reordering `second` would patch the wrong
    // field.
    second[4] = Long(0x0201, previewOffset);

    // "MM" marks big-endian and 0x2a is the TIFF magic. IFD0's next pointer leads to IFD1, and the
    // Exif directory and IFD1 end their chains with 0.
    const std::string tiff = std::string("MM\0\x2a", 4) + BigEndian32(firstOffset) +
                             Directory(first, firstOffset, secondOffset) + Directory(exif, exifOffset, 0) +
                             Directory(second, secondOffset, 0) + thumbnail;
    // The length counts itself (2 bytes), "Exif\0\0" (6 bytes) and the TIFF data, but not the FF
    // E1 marker, and it must fit 16 bits.
    const std::size_t segmentLength = 2 + 6 + tiff.size();
    if (segmentLength > 0xffff)
        return std::string();

    // Drop a JFIF APP0 right after the start of image: a phone's file begins
    // with its Exif segment.
    std::size_t rest = 2;
    // An APP0 length counts its own two bytes, so the skip is 2 + 2 + length. A length of 16 gives
    // rest = 20. Bytes 4 and 5 are read only once the size check has passed.
    if (static_cast<unsigned char>(jpeg[2]) == 0xff && static_cast<unsigned char>(jpeg[3]) == 0xe0 &&
        jpeg.size() >= 6)
        rest = 4 + (static_cast<unsigned char>(jpeg[4]) << 8 | static_cast<unsigned char>(jpeg[5]));
    // A length that claims more than the file holds gives an empty result.
    if (rest > jpeg.size())
        return std::string();
    return jpeg.substr(0, 2) + "\xff\xe1" + BigEndian16(static_cast<unsigned>(segmentLength)) +
           std::string("Exif\0\0", 6) + tiff + jpeg.substr(rest);
}
