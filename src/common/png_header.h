#pragma once
// The size a PNG declares before any of its pixels: the IHDR chunk, which the
// format puts first, right after the eight-byte signature. libpng refuses a
// file whose first chunk is anything else, so the size read here is the one a
// decoder would allocate for, and a picture can be judged before it costs
// anything.

#include <cstddef>
#include <cstdint>

struct PngSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// False when the bytes do not start with a PNG signature and a whole IHDR
// chunk, or the chunk declares a side of 0 or beyond 2^31 - 1 (which the
// format forbids).
bool ReadPngSize(const unsigned char* data, std::size_t size, PngSize& pngSize);
