#pragma once
// Reading the little a thumbnail needs from a JPEG's Exif block: how the
// picture is turned (the Orientation tag) and where its small preview lies
// (IFD1's JPEGInterchangeFormat and its length).
//
// The bytes come from a device, so every offset is checked against the
// block before it is followed, and a loop of IFDs cannot keep the reader
// going: only IFD0 and IFD1 are read.

#include <cstddef>

struct JpegExif {
    // 1 to 8 as the tag says; 1 (as taken) when there is none or it is
    // out of range.
    int orientation = 1;
    // The preview's place in the JPEG's bytes; previewSize is 0 without one.
    std::size_t previewOffset = 0;
    std::size_t previewSize = 0;
};

// Finds the Exif block among the JPEG's first markers and reads it. False
// when the bytes are not a JPEG or it has no readable Exif block; exif then
// keeps its defaults.
bool ReadJpegExif(const unsigned char* data, std::size_t size, JpegExif& exif);
