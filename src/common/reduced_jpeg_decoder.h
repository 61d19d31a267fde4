#pragma once
// Decoding a JPEG for a small picture of it, within a budget.
//
// libjpeg can decode at a half, a quarter or an eighth of the size for a
// fraction of the work and memory, so a big photo costs little. The size is
// read from the picture's own header by libjpeg before anything is set up,
// and a picture that would still be too large at the chosen reduction is
// refused before its pixels are decoded. A JPEG of several scans
// (progressive) keeps the coefficients of its whole picture in memory
// whatever the reduction, so it is refused when the whole picture is over
// the budget; libjpeg's own memory is capped as well.

#include <cstddef>
#include <cstdint>

#include <wx/image.h>

struct JpegReduction {
    // The picture is halved while its longer side is above reduceAbove, but
    // not so far that a side falls below smallestSide.
    int smallestSide = 1;
    int reduceAbove = 0;
    // The most pixels decoded: a picture still larger is reduced further,
    // down to an eighth; larger still, it is refused. A picture of several
    // scans must fit whole.
    std::uint64_t pixelBudget = 0;
    // When both are set, the picture is also halved only while the halved
    // picture still holds the largest size that fits in coverWidth by
    // coverHeight with its proportions kept, so that shown in that box it is
    // never enlarged.
    int coverWidth = 0;
    int coverHeight = 0;
};

// Decodes the bytes (a JPEG in memory) into an RGB image. False for bytes
// that are not a JPEG libjpeg can decode, and for a picture over the budget;
// nothing is written to any log.
bool DecodeReducedJpeg(const unsigned char* data, std::size_t size, const JpegReduction& reduction,
                       wxImage& image);
