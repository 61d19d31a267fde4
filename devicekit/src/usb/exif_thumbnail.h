#ifndef DEVICEKIT_USB_EXIF_THUMBNAIL_H
#define DEVICEKIT_USB_EXIF_THUMBNAIL_H
// The small preview a camera embeds in a JPEG picture's Exif block (the
// second image directory's JPEGInterchangeFormat), found in the first bytes
// of the file, so a thumbnail needs no copy of the whole picture.
#include <cstddef>
#include <string>

namespace devicekit {

class ExifThumbnail {
public:
    // The Exif block sits at the start; this much of a file holds it.
    static constexpr std::size_t kPrefixBytes = 128u * 1024u;

    // The embedded JPEG of a picture from the bytes of its start; false when
    // there is none or the block is damaged (every offset is checked).
    static bool Find(const std::string& start, std::string* thumbnail);
};

} // namespace devicekit

#endif
