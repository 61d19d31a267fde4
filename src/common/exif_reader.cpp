#include "common/exif_reader.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kPreviewOffsetTag = 0x0201;
constexpr std::uint16_t kPreviewLengthTag = 0x0202;
constexpr std::uint16_t kTypeShort = 3;
constexpr std::uint16_t kTypeLong = 4;

// The TIFF structure inside the Exif block, read with its own byte order.
class TiffReader {
public:
    TiffReader(const unsigned char* data, std::size_t size) : data(data), size(size) {}

    bool ReadHeader(std::uint32_t& firstIfd)
    {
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
        value = little ? (std::uint32_t{second} << 16 | first) : (std::uint32_t{first} << 16 | second);
        return true;
    }

    // A SHORT or LONG entry's first value, held in the entry itself.
    bool ReadEntryNumber(std::size_t entry, std::uint32_t& value) const
    {
        std::uint16_t type = 0;
        std::uint32_t count = 0;
        if (!Read16(entry + 2, type) || !Read32(entry + 4, count) || count < 1)
            return false;
        if (type == kTypeShort) {
            std::uint16_t shortValue = 0;
            if (!Read16(entry + 8, shortValue))
                return false;
            value = shortValue;
            return true;
        }
        return type == kTypeLong && Read32(entry + 8, value);
    }

    // Calls visit(tag, entryOffset) for each entry of the IFD at `at`; the
    // offset of the next IFD, 0 when none or unreadable.
    template <typename Visit>
    std::uint32_t ReadIfd(std::uint32_t at, Visit visit) const
    {
        std::uint16_t count = 0;
        if (!Read16(at, count))
            return 0;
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
        exif.previewOffset = tiff + previewOffset;
        exif.previewSize = previewLength;
    }
    return true;
}

} // namespace

bool ReadJpegExif(const unsigned char* data, std::size_t size, JpegExif& exif)
{
    exif = JpegExif();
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
        if (marker == 0xDA || marker == 0xD9 ||
            (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC))
            return false; // the picture itself begins: no Exif block before it
        const std::size_t length = std::size_t{data[at + 2]} << 8 | data[at + 3];
        if (length < 2 || length > size - at - 2)
            return false;
        const std::size_t body = at + 4;
        const std::size_t bodySize = length - 2;
        if (marker == 0xE1 && bodySize >= sizeof kExifHeader &&
            std::memcmp(data + body, kExifHeader, sizeof kExifHeader) == 0) {
            const JpegExif none;
            if (ReadTiff(data, body + sizeof kExifHeader, bodySize - sizeof kExifHeader, exif))
                return true;
            exif = none;
            return false;
        }
        at = body + bodySize;
    }
    return false;
}
