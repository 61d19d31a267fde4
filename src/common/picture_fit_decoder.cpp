#include "common/picture_fit_decoder.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <wx/log.h>

#include "common/exif_reader.h"
#include "common/heif_thumbnail.h"
#include "common/image_orientation.h"
#include "common/local_picture_file.h"
#include "common/picture_fit.h"
#include "common/reduced_jpeg_decoder.h"
#include "common/thumbnail_decoder.h"
#include "common/video_thumbnail.h"

namespace {

// Orientations 5 to 8 store the picture turned on its side: its stored
// width is the height it is seen at.
bool StoredOnItsSide(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

// The picture itself, never the Exif preview: the preview is a thumbnail,
// far smaller than a window.
bool DecodeJpeg(const unsigned char* data, std::size_t size, const FitLimits& limits, wxImage& picture)
{
    JpegExif exif;
    ReadJpegExif(data, size, exif);
    JpegReduction reduction;
    reduction.pixelBudget = limits.pixelBudget;
    const bool sideways = StoredOnItsSide(exif.orientation);
    reduction.coverWidth = sideways ? limits.box.y : limits.box.x;
    reduction.coverHeight = sideways ? limits.box.x : limits.box.y;
    wxImage stored;
    if (!DecodeReducedJpeg(data, size, reduction, stored))
        return false;
    picture = ApplyExifOrientation(stored, exif.orientation);
    return picture.IsOk();
}

bool DecodePicture(const LocalPictureFile& file, const FitLimits& limits, FittedPicture& fitted)
{
    std::vector<unsigned char> bytes = file.ReadAll();
    if (bytes.empty())
        return false;
    wxImage picture;
    bool decoded = false;
    switch (fitted.format) {
    case PictureFormat::Jpeg:
        decoded = DecodeJpeg(bytes.data(), bytes.size(), limits, picture);
        break;
    case PictureFormat::Heif:
        decoded = DecodeHeifThumbnail(bytes.data(), bytes.size(), limits.pixelBudget, picture, &fitted.standIn);
        break;
    default: {
        ThumbnailLimits pictureLimits;
        pictureLimits.maxSourceBytes = limits.maxSourceBytes;
        pictureLimits.pixelBudget = limits.pixelBudget;
        decoded = DecodePictureBytes(bytes.data(), bytes.size(), pictureLimits, picture);
        break;
    }
    }
    if (!decoded)
        return false;
    fitted.picture = std::move(picture);
    return true;
}

bool DecodeFilm(const LocalPictureFile& file, const FitLimits& limits, FittedPicture& fitted)
{
    // The frame comes scaled to fit a square of the box's longer side; the
    // box itself trims it below.
    return limits.videos && DecodeVideoThumbnail(file.Descriptor(), std::max(limits.box.x, limits.box.y),
                                                 fitted.picture, fitted.durationSeconds);
}

} // namespace

bool DecodePictureFileToFit(const std::string& path, const FitLimits& limits, FittedPicture& fitted)
{
    fitted = FittedPicture();
    if (limits.box.x <= 0 || limits.box.y <= 0)
        return false;
    const LocalPictureFile file(path, limits.maxSourceBytes);
    fitted.format = file.Format();
    wxLogNull quiet;
    bool decoded = false;
    if (fitted.format == PictureFormat::Video)
        decoded = DecodeFilm(file, limits, fitted);
    else if (fitted.format != PictureFormat::Unknown)
        decoded = DecodePicture(file, limits, fitted);
    if (!decoded || !fitted.picture.IsOk()) {
        fitted = FittedPicture();
        return false;
    }
    const wxSize size = FitPictureSize(fitted.picture.GetSize(), limits.box, false);
    if (size != fitted.picture.GetSize())
        fitted.picture = fitted.picture.Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
    return fitted.picture.IsOk();
}
