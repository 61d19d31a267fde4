#pragma once
// A HEIC picture copied as a JPEG: the local file is decoded whole and upright
// (heif_picture.h) and written as a new JPEG file (jpeg_writer.h) that keeps
// the picture's Exif block, marked upright since the pixels now are, and its
// colour profile.

#include <cstdint>
#include <string>

struct HeifConversionLimits {
    // The largest file read; a larger one is refused unread.
    std::uint64_t maxSourceBytes = 0;
    // The most pixels a picture is decoded to.
    std::uint64_t pixelBudget = 0;
    int quality = 92;
};

enum class HeifConversion {
    kConverted,
    kNotHeif,    // the file is not a HEIF picture libheif reads (or not a plain file)
    kTooLarge,   // over the size or pixel budget
    kFailed,     // the picture does not decode
    kWriteFailed // the JPEG could not be written; errno says why
};

// Reads the file at `from` (a regular file, not through a link) and writes
// the JPEG at `to`, which must not exist yet. Nothing is left at `to` unless
// the conversion succeeded.
HeifConversion ConvertHeifToJpeg(const std::string& from, const std::string& to,
                                 const HeifConversionLimits& limits);
