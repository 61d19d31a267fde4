/*
 * Reads the width and height from a PNG's first chunk without decoding, accepting it only when
 * that chunk is a 13-byte IHDR.
 */
#include "common/png_header.h"

#include <cstring>

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kIhdrLength = 13;
constexpr std::uint32_t kLargestSide = 0x7FFFFFFFu;

std::uint32_t BigEndian32(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]);
}

} // namespace

bool ReadPngSize(const unsigned char* data, std::size_t size, PngSize& pngSize)
{
    // Signature, then the chunk's length, its type and the two sides.
    constexpr std::size_t kNeeded = sizeof kSignature + 4 + 4 + 8;
    // kNeeded is 24 bytes: the signature, length, type and two sides must be present, while the
    // rest of IHDR and its CRC are not read.
    if (data == nullptr || size < kNeeded || std::memcmp(data, kSignature, sizeof kSignature) != 0)
        return false;
    const unsigned char* chunk = data + sizeof kSignature;
    if (BigEndian32(chunk) != kIhdrLength || std::memcmp(chunk + 4, "IHDR", 4) != 0)
        return false;
    const std::uint32_t width = BigEndian32(chunk + 8);
    const std::uint32_t height = BigEndian32(chunk + 12);
    // Sides are compared as unsigned values, so one with the top bit set is refused.
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide)
        return false;
    pngSize.width = width;
    pngSize.height = height;
    return true;
}
