#pragma once
// JPEGs as cameras write them, made by the tests: a picture of four coloured
// quarters, and an Exif block with an Orientation tag, a small preview and
// the date the picture was taken put in front of a JPEG's picture.

#include <cstdint>
#include <string>
#include <vector>

#include "support/picture_fixtures.h"

struct ExifBlock {
    int orientation = 0; // 0: no Orientation tag
    Bytes preview;       // empty: no IFD1
    bool bigEndian = false;
    // Written as they are into an Exif IFD after everything else (its
    // pointer is IFD0's last entry); both empty: no Exif IFD.
    std::string dateTimeOriginal;   // "2024:03:12 10:15:00"
    std::string offsetTimeOriginal; // "+01:00"
};

// Stored quarters: red top left, green top right, blue bottom left, white
// bottom right.
Bytes EncodeQuarterJpeg(int width, int height);

// The JPEG with an APP1 Exif block holding the given tags right after its
// start marker.
Bytes WithExif(const Bytes& jpeg, const ExifBlock& exif);

// The TIFF structure alone (what follows "Exif\0\0"), for the reader's
// tests that damage it.
Bytes ExifTiff(const ExifBlock& exif);

// The JPEG with an APP1 Exif block holding exactly these TIFF bytes.
Bytes WithExifTiff(const Bytes& jpeg, const Bytes& tiff);
