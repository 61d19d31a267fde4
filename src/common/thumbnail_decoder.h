#pragma once
// The thumbnail of a local file: the decoder is chosen by the file's first
// bytes (see picture_format.h), never by its name, and each works within the
// budgets given. JPEG (its Exif preview or a reduced decode, turned upright),
// PNG, HEIF (its embedded thumbnail or its picture, upright) and, when
// asked for, films (a frame with a film mark and the running time).
//
// The bytes come from a device and can be anything: a file that does not
// decode gives false, and nothing is written to the toolkit's log (ffmpeg
// may note a damaged film on standard error). Safe on any thread;
// the toolkit's PNG handler must be registered for PNGs.

#include <cstddef>
#include <cstdint>
#include <string>

#include <wx/image.h>

#include "common/picture_format.h"

struct ThumbnailLimits {
    // The thumbnail's width and height.
    int size = 100;
    // The largest file read; a larger one is refused unread.
    std::uint64_t maxSourceBytes = 0;
    // The most pixels a picture is decoded to; a picture that would need
    // more is refused before its pixels are decoded.
    std::uint64_t pixelBudget = 0;
    // Whether a film is decoded (a frame of it) or refused.
    bool videos = true;
};

// Decodes a JPEG, PNG or HEIF picture held in memory, upright and at the
// size it decodes to (not scaled). format, when given, says what the bytes
// were taken for.
bool DecodePictureBytes(const unsigned char* data, std::size_t size, const ThumbnailLimits& limits,
                        wxImage& picture, PictureFormat* format = nullptr);

// Opens the file (a regular file, not through a link) and makes its
// thumbnail, exactly limits.size by limits.size. durationSeconds, when
// given, gets a film's running time (-1 for a picture, or a film that does
// not say).
bool DecodeThumbnailFile(const std::string& path, const ThumbnailLimits& limits, wxImage& thumbnail,
                         std::int64_t* durationSeconds = nullptr);
