/*
 * Reads and edits the Exif TIFF structure found in JPEG and HEIF data: orientation and embedded
 * preview from a JPEG, the original capture time with its UTC offset, and an in-place reset of the
 * orientation. FindJpegExifTiff and FindHeifExifTiff locate the TIFF bytes; TiffReader then reads
 * the header's byte order and walks IFDs entry by entry, with each read checked against the
 * block's size. Offsets inside the TIFF data count from its first byte, so callers pass a pointer
 * to that byte and make results absolute themselves.
 */
#include "common/exif_reader.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kPreviewOffsetTag = 0x0201;
constexpr std::uint16_t kPreviewLengthTag = 0x0202;
constexpr std::uint16_t kExifIfdTag = 0x8769;
constexpr std::uint16_t kDateTimeOriginalTag = 0x9003;
constexpr std::uint16_t kOffsetTimeOriginalTag = 0x9011;
constexpr std::uint16_t kTypeAscii = 2;
constexpr std::uint16_t kTypeShort = 3;
constexpr std::uint16_t kTypeLong = 4;
constexpr std::uint16_t kTypeIfd = 13;

// "YYYY:MM:DD hh:mm:ss" and "+hh:mm", without their closing NUL.
constexpr std::size_t kDateTimeLength = 19;
constexpr std::size_t kOffsetLength = 6;

// The TIFF structure inside the Exif block, read with its own byte order.
class TiffReader {
public:
    TiffReader(const unsigned char* data, std::size_t size) : data(data), size(size) {}

    bool ReadHeader(std::uint32_t& firstIfd)
    {
        // Eight bytes hold the two-byte order mark, the two-byte value 42 and the four-byte offset
        // of the first IFD.
        if (size < 8)
            return false;
        if (data[0] == 'I' && data[1] == 'I')
            little = true;
        else if (data[0] == 'M' && data[1] == 'M')
            little = false;
        else
            return false;
        std::uint16_t magic = 0;
        return Read16(2, magic) && magic == 42 && Read32(4, firstIfd);
    }

    bool Read16(std::size_t at, std::uint16_t& value) const
    {
        // Written as a subtraction so that an offset near the maximum cannot wrap around and pass
        // the check.
        if (at > size || size - at < 2)
            return false;
        value = little ? static_cast<std::uint16_t>(data[at] | data[at + 1] << 8)
                       : static_cast<std::uint16_t>(data[at] << 8 | data[at + 1]);
        return true;
    }

    bool Read32(std::size_t at, std::uint32_t& value) const
    {
        std::uint16_t first = 0;
        std::uint16_t second = 0;
        if (!Read16(at, first) || !Read16(at + 2, second))
            return false;
        // The two 16-bit reads already follow the stream's order; in little-endian data the second
        // holds the high half, so bytes 01 02 03 04 give 0x04030201.
        value = little ? (std::uint32_t{second} << 16 | first) : (std::uint32_t{first} << 16 | second);
        return true;
    }

    // A SHORT, LONG or IFD entry's first value, held in the entry itself.
    bool ReadEntryNumber(std::size_t entry, std::uint32_t& value) const
    {
        // An entry is 12 bytes: tag at 0, type at 2, count at 4 and a four-byte value field at 8.
        std::uint16_t type = 0;
        std::uint32_t count = 0;
        if (!Read16(entry + 2, type) || !Read32(entry + 4, count) || count < 1)
            return false;
        // A SHORT sits in the first two bytes of the value field in either byte order, so only
        // those are read.
        if (type == kTypeShort) {
            std::uint16_t shortValue = 0;
            if (!Read16(entry + 8, shortValue))
                return false;
            value = shortValue;
            return true;
        }
        return (type == kTypeLong || type == kTypeIfd) && Read32(entry + 8, value);
    }

    // The first `length` characters of an ASCII entry of at least that many,
    // held in the entry when they fit in four bytes, else where it points.
    bool ReadEntryText(std::size_t entry, std::size_t length, std::string& text) const
    {
        std::uint16_t type = 0;
        std::uint32_t count = 0;
        // The entry must hold at least length characters; no closing NUL is required or checked.
        if (!Read16(entry + 2, type) || !Read32(entry + 4, count) || type != kTypeAscii || count < length)
            return false;
        std::size_t at = entry + 8;
        // Up to four bytes fit in the entry itself; beyond that the value field holds an offset
        // from the TIFF start.
        if (count > 4) {
            std::uint32_t offset = 0;
            if (!Read32(entry + 8, offset))
                return false;
            at = offset;
        }
        if (at > size || size - at < length)
            return false;
        text.assign(reinterpret_cast<const char*>(data + at), length);
        return true;
    }

    // Writes a SHORT entry's value in place.
    bool WriteEntryShort(unsigned char* bytes, std::size_t entry, std::uint16_t value) const
    {
        std::uint16_t type = 0;
        // bytes must be the buffer this reader was built over, since the entry's position and byte
        // order come from it.
        if (!Read16(entry + 2, type) || type != kTypeShort || entry + 10 > size)
            return false;
        bytes[entry + 8] = static_cast<unsigned char>(little ? value : value >> 8);
        bytes[entry + 9] = static_cast<unsigned char>(little ? value >> 8 : value);
        return true;
    }

    // Calls visit(tag, entryOffset) for each entry of the IFD at `at`; the
    // offset of the next IFD, 0 when none or unreadable.
    template <typename Visit>
    std::uint32_t ReadIfd(std::uint32_t at, Visit visit) const
    {
        std::uint16_t count = 0;
        if (!Read16(at, count))
            return 0;
        // An IFD at 8 with 3 entries has them at 10, 22 and 34, and its next-IFD offset at 46.
        const std::size_t entries = std::size_t{at} + 2;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t entry = entries + i * 12;
            std::uint16_t tag = 0;
            if (!Read16(entry, tag) || entry + 12 > size)
                return 0;
            visit(tag, entry);
        }
        std::uint32_t next = 0;
        return Read32(entries + std::size_t{count} * 12, next) ? next : 0;
    }

private:
    const unsigned char* data;
    std::size_t size;
    bool little = false;
};

// Reads the TIFF structure of an Exif block starting at tiff (an offset in
// the JPEG's bytes, so that the preview's offset can be made absolute).
bool ReadTiff(const unsigned char* data, std::size_t tiff, std::size_t tiffSize, JpegExif& exif)
{
    TiffReader tiffReader(data + tiff, tiffSize);
    std::uint32_t ifd0 = 0;
    if (!tiffReader.ReadHeader(ifd0))
        return false;
    const std::uint32_t ifd1 = tiffReader.ReadIfd(ifd0, [&](std::uint16_t tag, std::size_t entry) {
        std::uint32_t value = 0;
        if (tag == kOrientationTag && tiffReader.ReadEntryNumber(entry, value) && value >= 1 && value <= 8)
            exif.orientation = static_cast<int>(value);
    });
    // An IFD1 pointing back at IFD0 would only reread the same entries, so the walk ends there.
    if (ifd1 == 0 || ifd1 == ifd0)
        return true;
    std::uint32_t previewOffset = 0;
    std::uint32_t previewLength = 0;
    tiffReader.ReadIfd(ifd1, [&](std::uint16_t tag, std::size_t entry) {
        if (tag == kPreviewOffsetTag)
            tiffReader.ReadEntryNumber(entry, previewOffset);
        else if (tag == kPreviewLengthTag)
            tiffReader.ReadEntryNumber(entry, previewLength);
    });
    // The preview must lie inside the Exif block.
    if (previewOffset > 0 && previewLength > 0 && previewOffset <= tiffSize &&
        previewLength <= tiffSize - previewOffset) {
        // The preview's offset counts from the TIFF start; adding tiff makes it a JPEG offset:
        // tiff 12 and offset 500 give 512.
        exif.previewOffset = tiff + previewOffset;
        exif.previewSize = previewLength;
    }
    return true;
}

// Reads `count` decimal digits at text[at]; false for anything else.
bool Digits(const std::string& text, std::size_t at, std::size_t count, int& value)
{
    // Both callers check the string's length before calling, so at + count always lies inside
    // text.
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

bool ParseCameraDateTime(const std::string& text, ExifTakenTime& taken)
{
    const auto separates = [&](std::size_t at, const char* allowed) {
        // strchr also finds the allowed string's closing NUL, so the second test is what refuses a
        // NUL character in text.
        return std::strchr(allowed, text[at]) != nullptr && text[at] != '\0';
    };
    ExifTakenTime parsed;
    if (text.size() != kDateTimeLength || !separates(4, ":-") || !separates(7, ":-") || !separates(10, " T") ||
        !separates(13, ":") || !separates(16, ":") || !Digits(text, 0, 4, parsed.year) ||
        !Digits(text, 5, 2, parsed.month) || !Digits(text, 8, 2, parsed.day) ||
        !Digits(text, 11, 2, parsed.hour) || !Digits(text, 14, 2, parsed.minute) ||
        !Digits(text, 17, 2, parsed.second))
        return false;
    // February takes 29 here; a 29th of February is then refused below unless the year is a leap
    // year, so 1900 fails and 2000 passes.
    static const int kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (parsed.year < 1900 || parsed.month < 1 || parsed.month > 12 || parsed.day < 1 ||
        parsed.day > kMonthDays[parsed.month - 1] ||
        (parsed.month == 2 && parsed.day == 29 && !IsLeapYear(parsed.year)) || parsed.hour > 23 ||
        parsed.minute > 59 || parsed.second > 59)
        return false;
    taken = parsed;
    return true;
}

namespace {

// "+hh:mm" or "-hh:mm" into minutes east of UTC.
bool ParseOffset(const std::string& text, int& minutes)
{
    int hours = 0;
    int rest = 0;
    // Hours above 14 are refused; "-05:30" gives -330 minutes.
    if (text.size() != kOffsetLength || (text[0] != '+' && text[0] != '-') || text[3] != ':' ||
        !Digits(text, 1, 2, hours) || !Digits(text, 4, 2, rest) || hours > 14 || rest > 59)
        return false;
    minutes = (text[0] == '-' ? -1 : 1) * (hours * 60 + rest);
    return true;
}

// The TIFF structure of the Exif block among a JPEG's first markers: its
// offset in the JPEG's bytes and its size.
bool FindJpegExifTiff(const unsigned char* data, std::size_t size, std::size_t& tiff, std::size_t& tiffSize)
{
    // A JPEG starts with the bytes FF D8; the marker search begins right after them.
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    static const unsigned char kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
    std::size_t at = 2;
    // The Exif block sits among the first markers, before the frame header.
    while (at + 4 <= size && data[at] == 0xFF) {
        const unsigned char marker = data[at + 1];
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2; // markers without a length
            continue;
        }
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        // Scan, end of image or a frame header; 0xC4, 0xC8 and 0xCC lie in the C0 to CF range but
        // are not frame headers, so they are read past like other segments.
        if (marker == 0xDA || marker == 0xD9 ||
            (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC))
            return false; // the picture itself begins: no Exif block before it
        // The big-endian length counts its own two bytes but not the marker's: a length of 16 at
        // offset 2 gives a 14-byte body at 6 and the next marker at 20.
        const std::size_t length = std::size_t{data[at + 2]} << 8 | data[at + 3];
        if (length < 2 || length > size - at - 2)
            return false;
        const std::size_t body = at + 4;
        const std::size_t bodySize = length - 2;
        if (marker == 0xE1 && bodySize >= sizeof kExifHeader &&
            std::memcmp(data + body, kExifHeader, sizeof kExifHeader) == 0) {
            tiff = body + sizeof kExifHeader;
            tiffSize = bodySize - sizeof kExifHeader;
            return true;
        }
        at = body + bodySize;
    }
    return false;
}

} // namespace

bool ReadJpegExif(const unsigned char* data, std::size_t size, JpegExif& exif)
{
    // exif is reset on entry and again on failure, so a false answer leaves only defaults.
    exif = JpegExif();
    std::size_t tiff = 0;
    std::size_t tiffSize = 0;
    if (!FindJpegExifTiff(data, size, tiff, tiffSize))
        return false;
    if (ReadTiff(data, tiff, tiffSize, exif))
        return true;
    exif = JpegExif();
    return false;
}

bool ReadExifTakenTime(const unsigned char* tiff, std::size_t size, ExifTakenTime& taken)
{
    TiffReader reader(tiff, size);
    std::uint32_t ifd0 = 0;
    if (!reader.ReadHeader(ifd0))
        return false;
    std::uint32_t exifIfd = 0;
    // The Exif sub-IFD is reached through its pointer entry in IFD0; without one there is no
    // capture time.
    reader.ReadIfd(ifd0, [&](std::uint16_t tag, std::size_t entry) {
        if (tag == kExifIfdTag)
            reader.ReadEntryNumber(entry, exifIfd);
    });
    if (exifIfd == 0)
        return false;
    std::string dateTime;
    std::string offset;
    reader.ReadIfd(exifIfd, [&](std::uint16_t tag, std::size_t entry) {
        if (tag == kDateTimeOriginalTag)
            reader.ReadEntryText(entry, kDateTimeLength, dateTime);
        else if (tag == kOffsetTimeOriginalTag)
            reader.ReadEntryText(entry, kOffsetLength, offset);
    });
    ExifTakenTime parsed;
    if (!ParseCameraDateTime(dateTime, parsed))
        return false;
    // A missing or malformed offset does not fail the read; it only leaves hasOffset false.
    parsed.hasOffset = ParseOffset(offset, parsed.offsetMinutes);
    taken = parsed;
    return true;
}

bool ReadJpegTakenTime(const unsigned char* data, std::size_t size, ExifTakenTime& taken)
{
    std::size_t tiff = 0;
    std::size_t tiffSize = 0;
    // Passing data + tiff makes the reader's offsets count from the TIFF start, as the offsets
    // stored inside it do.
    return FindJpegExifTiff(data, size, tiff, tiffSize) && ReadExifTakenTime(data + tiff, tiffSize, taken);
}

bool FindHeifExifTiff(const unsigned char* item, std::size_t size, std::size_t& tiffOffset)
{
    if (size < 4)
        return false;
    // The item begins with a four-byte big-endian distance from just after it to the TIFF header:
    // distance 6 puts the header at 10.
    const std::uint64_t distance = std::uint64_t{item[0]} << 24 | std::uint64_t{item[1]} << 16 |
                                   std::uint64_t{item[2]} << 8 | item[3];
    // Checked in two steps so that size - 4 - distance cannot wrap; eight bytes must remain for a
    // TIFF header.
    if (distance > size - 4 || size - 4 - distance < 8)
        return false;
    const unsigned char* header = item + 4 + distance;
    const bool little = std::memcmp(header, "II*\0", 4) == 0;
    const bool big = std::memcmp(header, "MM\0*", 4) == 0;
    if (!little && !big)
        return false;
    tiffOffset = static_cast<std::size_t>(4 + distance);
    return true;
}

bool MarkExifUpright(unsigned char* tiff, std::size_t size)
{
    TiffReader reader(tiff, size);
    std::uint32_t ifd0 = 0;
    if (!reader.ReadHeader(ifd0))
        return false;
    // Every orientation entry of IFD0 is set to 1, the upright value; the answer is true even when
    // none was found or written.
    reader.ReadIfd(ifd0, [&](std::uint16_t tag, std::size_t entry) {
        if (tag == kOrientationTag)
            reader.WriteEntryShort(tiff, entry, 1);
    });
    return true;
}
