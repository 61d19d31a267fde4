/*
 * Sniffs the format from the bytes or the file's start, sends each format to its decoder, and
 * passes every result through FitToBox, which clears the output on failure and shrinks the image
 * to the box. DecodePictureFileToFit opens the file through LocalPictureFile with maxSourceBytes
 * as its limit. It reads a still picture whole for DecodePictureBytesToFit, while a film is
 * decoded from the descriptor without being read into memory.
 */
#include "common/picture_fit_decoder.h"

#include <algorithm>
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
    // The cover box is in stored orientation, so it swaps for a picture lying on its side: for a
    // 1000x800 box and orientation 6, coverWidth is 800 and coverHeight 1000.
    reduction.coverWidth = sideways ? limits.box.y : limits.box.x;
    reduction.coverHeight = sideways ? limits.box.x : limits.box.y;
    wxImage stored;
    if (!DecodeReducedJpeg(data, size, reduction, stored))
        return false;
    picture = ApplyExifOrientation(stored, exif.orientation);
    return picture.IsOk();
}

bool DecodeFilm(const LocalPictureFile& file, const FitLimits& limits, FittedPicture& fitted)
{
    // The frame comes scaled to fit a square of the box's longer side; the
    // box itself trims it below.
    return limits.videos && DecodeVideoThumbnail(file.Descriptor(), std::max(limits.box.x, limits.box.y),
                                                 fitted.picture, fitted.durationSeconds);
}

// The picture or frame decoded, scaled down to the box.
bool FitToBox(const FitLimits& limits, FittedPicture& fitted)
{
    if (!fitted.picture.IsOk()) {
        // Resetting the whole result also drops format and duration, so a failed decode leaves
        // nothing but false.
        fitted = FittedPicture();
        return false;
    }
    // enlarge is false, so a picture or frame already within the box is kept as it is and only a
    // larger one is scaled down.
    const wxSize size = FitPictureSize(fitted.picture.GetSize(), limits.box, false);
    if (size != fitted.picture.GetSize())
        fitted.picture = fitted.picture.Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
    return fitted.picture.IsOk();
}

} // namespace

bool DecodePictureBytesToFit(const unsigned char* data, std::size_t size, const FitLimits& limits,
                             FittedPicture& fitted)
{
    fitted = FittedPicture();
    // The result is cleared first so every early false leaves it empty.
    if (limits.box.x <= 0 || limits.box.y <= 0 || data == nullptr || size == 0)
        return false;
    // wxLogNull silences the toolkit's log until it goes out of scope at the return.
    wxLogNull quiet;
    fitted.format = SniffPictureFormat(data, size);
    bool decoded = false;
    switch (fitted.format) {
    case PictureFormat::Jpeg:
        decoded = DecodeJpeg(data, size, limits, fitted.picture);
        break;
    case PictureFormat::Heif:
        decoded = DecodeHeifThumbnail(data, size, limits.pixelBudget, fitted.picture, &fitted.standIn,
                                      HeifFirst::Primary);
        break;
    case PictureFormat::Png: {
        ThumbnailLimits pictureLimits;
        pictureLimits.maxSourceBytes = limits.maxSourceBytes;
        pictureLimits.pixelBudget = limits.pixelBudget;
        decoded = DecodePictureBytes(data, size, pictureLimits, fitted.picture);
        break;
    }
    default:
        break;
    }
    // Any image left behind by a failed decoder is dropped, so FitToBox reports failure.
    if (!decoded)
        fitted.picture = wxImage();
    return FitToBox(limits, fitted);
}

bool DecodePictureFileToFit(const std::string& path, const FitLimits& limits, FittedPicture& fitted)
{
    fitted = FittedPicture();
    if (limits.box.x <= 0 || limits.box.y <= 0)
        return false;
    // A missing, linked, irregular, empty or oversized file is not open, so Format gives Unknown
    // and the call returns false.
    const LocalPictureFile file(path, limits.maxSourceBytes);
    const PictureFormat format = file.Format();
    if (format == PictureFormat::Unknown)
        return false;
    if (format != PictureFormat::Video) {
        // A still picture is read whole and decoded from memory, where its format is sniffed again
        // from these bytes.
        const std::vector<unsigned char> bytes = file.ReadAll();
        return DecodePictureBytesToFit(bytes.data(), bytes.size(), limits, fitted);
    }
    wxLogNull quiet;
    fitted.format = format;
    if (!DecodeFilm(file, limits, fitted))
        fitted.picture = wxImage();
    return FitToBox(limits, fitted);
}
