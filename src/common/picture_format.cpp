/*
 * Checks the JPEG and PNG signatures first, then treats anything else as an ISO media file whose
 * first box must be ftyp. Such a file is judged by its major brand, then by its compatible brands.
 */
#include "common/picture_format.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

bool IsOneOf(const unsigned char* brand, std::initializer_list<const char*> brands)
{
    return std::any_of(brands.begin(), brands.end(),
                       [brand](const char* b) { return std::memcmp(brand, b, 4) == 0; });
}

bool IsHeifBrand(const unsigned char* brand)
{
    return IsOneOf(brand, {"heic", "heix", "heim", "heis", "mif1", "msf1"});
}

bool IsVideoBrand(const unsigned char* brand)
{
    return IsOneOf(brand, {"qt  ", "isom", "iso2", "mp41", "mp42", "mp4x", "avc1", "M4V ", "M4VH", "M4VP"});
}

PictureFormat SniffIsoMedia(const unsigned char* data, std::size_t size)
{
    if (size < 16 || std::memcmp(data + 4, "ftyp", 4) != 0)
        return PictureFormat::Unknown;
    const unsigned char* major = data + 8;
    if (IsHeifBrand(major))
        return PictureFormat::Heif;
    if (IsVideoBrand(major))
        return PictureFormat::Video;
    // The compatible brands: from after the minor version to the box's end,
    // as far as the bytes given reach.
    const std::uint32_t boxSize = std::uint32_t{data[0]} << 24 | std::uint32_t{data[1]} << 16 |
                                  std::uint32_t{data[2]} << 8 | data[3];
    // The box's declared size bounds the brand list, capped by the bytes supplied; a size under 16
    // leaves the loop empty, so the major brand alone decides.
    const std::size_t end = std::min<std::size_t>(size, boxSize);
    bool video = false;
    for (std::size_t at = 16; at + 4 <= end; at += 4) {
        // A HEIF brand anywhere in the list wins at once, while a video brand counts only if no
        // HEIF brand follows, so a file listing both is HEIF.
        if (IsHeifBrand(data + at))
            return PictureFormat::Heif;
        video = video || IsVideoBrand(data + at);
    }
    return video ? PictureFormat::Video : PictureFormat::Unknown;
}

} // namespace

PictureFormat SniffPictureFormat(const unsigned char* data, std::size_t size)
{
    static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return PictureFormat::Jpeg;
    if (size >= sizeof kPng && std::memcmp(data, kPng, sizeof kPng) == 0)
        return PictureFormat::Png;
    return SniffIsoMedia(data, size);
}
