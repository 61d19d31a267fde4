#include "common/jpeg_thumbnail.h"

#include <algorithm>

#include "common/exif_reader.h"
#include "common/image_orientation.h"
#include "common/reduced_jpeg_decoder.h"

namespace {

// The picture is halved while a side is above eight thumbnails, which leaves
// enough pixels for a sharp thumbnail, but never so far that a side of a
// long narrow picture falls below the thumbnail's.
JpegReduction ThumbnailReduction(const JpegThumbnailRequest& request)
{
    JpegReduction reduction;
    reduction.smallestSide = request.thumbnailSize;
    reduction.reduceAbove = 8 * request.thumbnailSize;
    reduction.pixelBudget = request.pixelBudget;
    return reduction;
}

// The preview is small by nature; one that is not is reduced and kept to
// the budget as the picture would be.
bool DecodePreview(const unsigned char* data, const JpegExif& exif, const JpegThumbnailRequest& request,
                   wxImage& preview)
{
    return exif.previewSize != 0 &&
           DecodeReducedJpeg(data + exif.previewOffset, exif.previewSize, ThumbnailReduction(request), preview) &&
           std::min(preview.GetWidth(), preview.GetHeight()) >= kSmallestJpegPreviewSide;
}

} // namespace

bool DecodeJpegThumbnail(const unsigned char* data, std::size_t size, const JpegThumbnailRequest& request,
                         wxImage& picture, bool* usedPreview)
{
    JpegExif exif;
    ReadJpegExif(data, size, exif);
    wxImage decoded;
    const bool preview = DecodePreview(data, exif, request, decoded);
    if (!preview && !DecodeReducedJpeg(data, size, ThumbnailReduction(request), decoded))
        return false;
    if (usedPreview != nullptr)
        *usedPreview = preview;
    picture = ApplyExifOrientation(decoded, exif.orientation);
    return picture.IsOk();
}
