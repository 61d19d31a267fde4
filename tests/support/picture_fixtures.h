#pragma once
// Pictures made by the tests as bytes: JPEGs encoded with libjpeg, PNGs
// written chunk by chunk. Some are hostile the way a device can be: a header
// that claims a huge picture, a few kilobytes that decode to gigabytes.

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

// A colour gradient of the given size, colour 4:2:0, quality 80.
Bytes EncodeJpeg(int width, int height, bool progressive);

// Puts another size into the JPEG's frame header (its first SOF marker), as a
// device can: the decoder believes the header and finds too little data.
void SetJpegFrameSize(Bytes& jpeg, std::uint16_t width, std::uint16_t height);

// A black 1-bit grey PNG of the given size with its whole image data, the
// rows deflated as they are made: 26000 by 26000 pixels take some 82 KB.
Bytes BlackPng(std::uint32_t width, std::uint32_t height);

void WriteBytes(const std::string& path, const Bytes& bytes);

// A file of the given size holding nothing but a hole (made by truncating).
void WriteSparseFile(const std::string& path, std::uint64_t size);
