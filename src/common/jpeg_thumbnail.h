#pragma once
// A JPEG's picture for its thumbnail, upright: the small preview the camera
// put in its Exif block when that is large enough, else the picture itself
// decoded at a reduction (see reduced_jpeg_decoder.h).

#include <cstddef>
#include <cstdint>

#include <wx/image.h>

// The shortest side an Exif preview must have to be used: the thumbnail's.
constexpr int kSmallestJpegPreviewSide = 100;

struct JpegThumbnailRequest {
    // The side the picture is decoded for: a big picture is reduced while
    // its sides stay above it.
    int thumbnailSize = 100;
    std::uint64_t pixelBudget = 0;
};

// Decodes the JPEG (its preview or a reduced picture) and turns it by its
// Exif Orientation. usedPreview, when given, says which was decoded. False
// for bytes that do not decode or a picture over the budget.
bool DecodeJpegThumbnail(const unsigned char* data, std::size_t size, const JpegThumbnailRequest& request,
                         wxImage& picture, bool* usedPreview = nullptr);
