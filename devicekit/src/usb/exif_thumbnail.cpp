/*
 * Pulls the JPEG thumbnail embedded in a picture's Exif data from the first bytes of the file.
 * Find walks the JPEG marker segments up to the first scan and passes each APP1 block to
 * FromExifBlock. FromExifBlock checks the "Exif" header and reads the TIFF data after it with
 * TiffReader: the header, then the second image directory, then its offset (0x0201) and length
 * (0x0202) tags. Header must run first because it sets the byte order every later read uses. All
 * TIFF offsets count from the TIFF start, and each read is bounds-checked against the block, so a
 * damaged block gives false rather than a bad read.
 */
#include "exif_thumbnail.h"

#include <algorithm>
#include <cstdint>

namespace devicekit {

namespace {

// The TIFF structure inside an Exif block, read with bounds checks.
class TiffReader {
public:
    TiffReader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    bool Header(std::uint32_t* firstDirectory)
    {
        // A TIFF header is 2 bytes of byte order, the 2-byte magic and a 4-byte offset of the
        // first directory.
        if (size_ < 8)
            return false;
        if (data_[0] == 'I' && data_[1] == 'I')
            little_ = true;
        else if (data_[0] == 'M' && data_[1] == 'M')
            little_ = false;
        else
            return false;
        std::uint16_t magic = 0;
        // 42 is the TIFF magic number; in "II" order its bytes are 0x2A 0x00.
        return Read16(2, &magic) && magic == 42 && Read32(4, firstDirectory);
    }

    // The offset of the directory after the one at offset.
    bool NextDirectory(std::uint32_t offset, std::uint32_t* next)
    {
        std::uint16_t count = 0;
        // A directory is a 2-byte entry count, then count entries of 12 bytes, then the 4-byte
        // offset of the next directory. Example: a count of 3 at offset 8 puts the next offset at
        // 8 + 2 + 36 = 46.
        return Read16(offset, &count) && Read32(offset + 2u + 12u * count, next);
    }

    // The value of a LONG or SHORT tag of the directory at offset.
    bool Tag(std::uint32_t offset, std::uint16_t wanted, std::uint32_t* value)
    {
        std::uint16_t count = 0;
        if (!Read16(offset, &count))
            return false;
        // The scan is linear, and the first entry with the wanted tag decides the result, even
        // when its type is wrong.
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t entry = offset + 2u + 12u * i;
            std::uint16_t tag = 0;
            std::uint16_t type = 0;
            if (!Read16(entry, &tag) || !Read16(entry + 2, &type))
                return false;
            if (tag != wanted)
                continue;
            // Type 4 (LONG) fills the 4-byte value field at entry+8; type 3 (SHORT) uses its first
            // 2 bytes. Any other type fails.
            if (type == 4)
                return Read32(entry + 8, value);
            std::uint16_t shortValue = 0;
            if (type == 3 && Read16(entry + 8, &shortValue)) {
                *value = shortValue;
                return true;
            }
            return false;
        }
        return false;
    }

private:
    bool Read16(std::uint64_t at, std::uint16_t* value) const
    {
        // at is 64-bit, so adding 2 to a 32-bit offset cannot wrap past the size check.
        if (at + 2 > size_)
            return false;
        const unsigned char* p = data_ + at;
        *value = little_ ? static_cast<std::uint16_t>(p[0] | p[1] << 8)
                         : static_cast<std::uint16_t>(p[0] << 8 | p[1]);
        return true;
    }
    bool Read32(std::uint64_t at, std::uint32_t* value) const
    {
        if (at + 4 > size_)
            return false;
        const unsigned char* p = data_ + at;
        *value = little_ ? (std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                            std::uint32_t{p[3]} << 24)
                         : (std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
                            std::uint32_t{p[3]});
        return true;
    }

    const unsigned char* data_;
    std::size_t size_;
    // Little-endian until Header reads "II" or "MM".
    bool little_ = true;
};

bool FromExifBlock(const unsigned char* block, std::size_t size, std::string* thumbnail)
{
    static const unsigned char kExif[] = {'E', 'x', 'i', 'f', 0, 0};
    // The block must start with "Exif" and two zero bytes; the TIFF data follows at byte 6.
    if (size < sizeof kExif || !std::equal(kExif, kExif + sizeof kExif, block))
        return false;
    TiffReader tiff(block + sizeof kExif, size - sizeof kExif);
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    // The first directory describes the main picture and the second the thumbnail. A next offset
    // of 0 means there is no second directory.
    if (!tiff.Header(&first) || !tiff.NextDirectory(first, &second) || second == 0 ||
        !tiff.Tag(second, 0x0201, &offset) || !tiff.Tag(second, 0x0202, &length))
        return false;
    // The sum is taken in 64 bits so it cannot wrap. For example, offset 0xFFFFFFF0 plus length
    // 0x20 would give 0x10 in 32 bits and pass the check.
    const std::uint64_t end = std::uint64_t{offset} + length;
    // A length of at least 4 keeps the two start-of-image bytes read below in bounds. The end is
    // compared with the TIFF size because offset counts from the TIFF start.
    if (length < 4 || end > size - sizeof kExif)
        return false;
    const unsigned char* jpeg = block + sizeof kExif + offset;
    // The thumbnail must itself begin with the JPEG start-of-image marker FF D8.
    if (jpeg[0] != 0xFF || jpeg[1] != 0xD8)
        return false;
    thumbnail->assign(reinterpret_cast<const char*>(jpeg), length);
    return true;
}

} // namespace

bool ExifThumbnail::Find(const std::string& start, std::string* thumbnail)
{
    const auto* data = reinterpret_cast<const unsigned char*>(start.data());
    const std::size_t size = start.size();
    // The file must begin with FF D8, and 4 bytes are needed before the first segment header can
    // be read.
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    std::size_t at = 2;
    // The Exif block is among the application segments before the picture.
    while (at + 4 <= size && data[at] == 0xFF) {
        const unsigned char marker = data[at + 1];
        if (marker == 0xDA || marker == 0xD9) // start of scan, end of image
            return false;
        // The length is big-endian and counts its own 2 bytes but not the marker. For at=2 and
        // length 16, the data is 14 bytes at 6, and the next segment starts at 20.
        const std::size_t length = std::size_t{data[at + 2]} << 8 | data[at + 3];
        // A segment that runs past the bytes given (for a prefix cut at kPrefixBytes) ends the
        // search.
        if (length < 2 || at + 2 + length > size)
            return false;
        // An APP1 that is not Exif fails FromExifBlock, and the walk moves on to the next segment.
        if (marker == 0xE1 && FromExifBlock(data + at + 4, length - 2, thumbnail))
            return true;
        at += 2 + length;
    }
    return false;
}

} // namespace devicekit
