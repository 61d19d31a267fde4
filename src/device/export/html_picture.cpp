/*
 * Recognizes JPEG and PNG pictures by their leading signature bytes and turns accepted ones into
 * base64 data: URIs that a page can embed.
 */
#include "device/export/html_picture.h"

#include <cstring>

#include <wx/base64.h>

const char* PictureMediaType(const unsigned char* bytes, std::size_t size)
{
    static const unsigned char kJpeg[] = {0xFF, 0xD8, 0xFF};
    static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes == nullptr)
        return nullptr;
    if (size >= sizeof(kJpeg) && std::memcmp(bytes, kJpeg, sizeof(kJpeg)) == 0)
        return "image/jpeg";
    if (size >= sizeof(kPng) && std::memcmp(bytes, kPng, sizeof(kPng)) == 0)
        return "image/png";
    return nullptr;
}

std::string PictureDataUri(const unsigned char* bytes, std::size_t size)
{
    const char* type = PictureMediaType(bytes, size);
    // A picture of exactly kMaxPagePictureBytes is still accepted; one byte more, or an
    // unrecognized type, gives an empty string.
    if (type == nullptr || size > kMaxPagePictureBytes)
        return std::string();
    return std::string("data:") + type + ";base64," + wxBase64Encode(bytes, size).utf8_string();
}
