#pragma once
// Writes an RGB picture as a JPEG file with libjpeg, row by row from the
// caller's pixels (a large picture is not copied once more), keeping an Exif
// block (APP1) and an ICC colour profile (APP2) when given. An Exif block
// too large for one marker segment is left out.

#include <cstddef>
#include <string>
#include <vector>

struct RgbRows {
    const unsigned char* pixels = nullptr; // the first row, 3 bytes a pixel
    std::size_t stride = 0;                // bytes from one row to the next
    int width = 0;
    int height = 0;
};

struct JpegExtras {
    std::vector<unsigned char> exifTiff;   // the TIFF structure, without "Exif\0\0"
    std::vector<unsigned char> iccProfile; // empty: none
};

// Makes a new file at path (never replacing anything there, not through a
// link) and writes the picture into it at the given quality (1 to 100).
// False when it could not: errno then says why (EEXIST, ENOSPC, ...), and
// nothing is left at path.
bool WriteJpegFile(const std::string& path, const RgbRows& rows, int quality, const JpegExtras& extras);
