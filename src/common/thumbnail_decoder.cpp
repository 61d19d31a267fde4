/*
 * Makes thumbnails from local files or from bytes in memory. DecodeThumbnailFile lets the opened
 * file decide its format, sends films to the frame decoder and reads pictures whole into memory,
 * where DecodePictureBytes picks the decoder by the sniffed format. Each decoded picture or film
 * frame is then scaled to exactly limits.size by limits.size, and the toolkit's log is silenced
 * around decoding and scaling.
 */
#include "common/thumbnail_decoder.h"

#include <vector>

#include <wx/log.h>
#include <wx/mstream.h>

#include "common/heif_thumbnail.h"
#include "common/jpeg_thumbnail.h"
#include "common/local_picture_file.h"
#include "common/png_header.h"
#include "common/video_marks.h"
#include "common/video_thumbnail.h"

namespace {

// A PNG is decoded whole, so its declared size must be within the budget
// before the decoder is let at it.
bool DecodePng(const unsigned char* data, std::size_t size, std::uint64_t pixelBudget, wxImage& picture)
{
    PngSize pngSize;
    // The product is taken in 64 bits, so two large declared sides cannot wrap around to a small
    // number under the budget.
    if (!ReadPngSize(data, size, pngSize) ||
        static_cast<std::uint64_t>(pngSize.width) * pngSize.height > pixelBudget)
        return false;
    wxMemoryInputStream stream(data, size);
    return picture.LoadFile(stream, wxBITMAP_TYPE_PNG) && picture.IsOk();
}

bool DecodeVideoFile(int fd, const ThumbnailLimits& limits, wxImage& thumbnail, std::int64_t* durationSeconds)
{
    wxImage frame;
    std::int64_t seconds = -1;
    if (!DecodeVideoThumbnail(fd, limits.size, frame, seconds))
        return false;
    // Scale stretches to the size given, so a frame that only fits within size by size with its
    // proportions kept is brought to exactly that square before the marks are drawn on it.
    thumbnail = frame.Scale(limits.size, limits.size, wxIMAGE_QUALITY_NORMAL);
    if (!thumbnail.IsOk())
        return false;
    DrawVideoMarks(thumbnail, seconds);
    if (durationSeconds != nullptr)
        *durationSeconds = seconds;
    return true;
}

} // namespace

bool DecodePictureBytes(const unsigned char* data, std::size_t size, const ThumbnailLimits& limits,
                        wxImage& picture, PictureFormat* format)
{
    // Silences the toolkit's log until the function returns, so a broken picture gives false with
    // no message.
    wxLogNull quiet;
    const PictureFormat sniffed = SniffPictureFormat(data, size);
    if (format != nullptr)
        *format = sniffed;
    switch (sniffed) {
    case PictureFormat::Jpeg: {
        JpegThumbnailRequest request;
        request.thumbnailSize = limits.size;
        request.pixelBudget = limits.pixelBudget;
        return DecodeJpegThumbnail(data, size, request, picture);
    }
    case PictureFormat::Png:
        return DecodePng(data, size, limits.pixelBudget, picture);
    case PictureFormat::Heif:
        return DecodeHeifThumbnail(data, size, limits.pixelBudget, picture);
    // Video, Unknown and any other sniffed format have no decoder here.
    default:
        return false;
    }
}

bool DecodeThumbnailFile(const std::string& path, const ThumbnailLimits& limits, wxImage& thumbnail,
                         std::int64_t* durationSeconds)
{
    // Set first so that every false return, and every picture, leaves -1.
    if (durationSeconds != nullptr)
        *durationSeconds = -1;
    const LocalPictureFile file(path, limits.maxSourceBytes);
    const PictureFormat format = file.Format();
    if (format == PictureFormat::Unknown)
        return false;
    if (format == PictureFormat::Video) {
        wxLogNull quiet;
        // When limits.videos is off, a film gives false without being decoded.
        return limits.videos && DecodeVideoFile(file.Descriptor(), limits, thumbnail, durationSeconds);
    }

    std::vector<unsigned char> bytes = file.ReadAll();
    wxImage picture;
    // An empty read gives false before any decoder is tried.
    if (bytes.empty() || !DecodePictureBytes(bytes.data(), bytes.size(), limits, picture))
        return false;
    bytes = std::vector<unsigned char>(); // the file's bytes are no longer needed while scaling
    wxLogNull quiet;
    thumbnail = picture.Scale(limits.size, limits.size, wxIMAGE_QUALITY_NORMAL);
    return thumbnail.IsOk();
}
