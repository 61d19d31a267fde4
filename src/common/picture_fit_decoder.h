#pragma once
// A local picture or film decoded to be looked at in a box (the preview's
// window): upright and no larger than fits in the box with its proportions
// kept; a picture is never enlarged. The decoder is chosen by the file's first bytes
// (see picture_format.h), as for thumbnails, and works within the same kind
// of budgets:
//
//   JPEG   the picture itself (not its small Exif preview), decoded at a
//          half, a quarter or an eighth of its size when that still covers
//          the box, and turned by its Exif Orientation;
//   PNG    decoded whole when its declared size is within the pixel budget;
//   HEIF   through the thumbnail decoder's libheif entry, which takes the
//          file's embedded thumbnail when it has one (marked as a stand-in,
//          since it is smaller than the picture);
//   films  a frame a tenth of the way in and the running time: the frame
//          comes from libffmpegthumbnailer as large as fits the box (a film
//          smaller than the box is enlarged by it); the window draws the
//          film's marks at its own scale.
//
// A file that does not decode gives false; nothing is written to the
// toolkit's log. Safe on any thread; the toolkit's PNG handler must be
// registered for PNGs.

#include <cstddef>
#include <cstdint>
#include <string>

#include <wx/gdicmn.h>
#include <wx/image.h>

#include "common/picture_format.h"

struct FitLimits {
    // The box the picture is shown in; both sides positive.
    wxSize box;
    // The largest file read; a larger one is refused unread.
    std::uint64_t maxSourceBytes = 0;
    // The most pixels a picture is decoded to before it is scaled to the box.
    std::uint64_t pixelBudget = 0;
    // Whether a film is decoded (a frame of it) or refused.
    bool videos = true;
};

struct FittedPicture {
    wxImage picture; // upright, within the box
    PictureFormat format = PictureFormat::Unknown;
    // A film's running time; -1 for a picture, or a film that does not say.
    std::int64_t durationSeconds = -1;
    // The picture decoded is a smaller one the file holds in place of the
    // real one (a HEIC's embedded thumbnail), so it may be shown enlarged.
    bool standIn = false;
};

// Decodes a JPEG, PNG or HEIF picture held in memory for the box (never a
// film).
bool DecodePictureBytesToFit(const unsigned char* data, std::size_t size, const FitLimits& limits,
                             FittedPicture& fitted);

// Decodes the file (a regular file, not through a link) for the box.
bool DecodePictureFileToFit(const std::string& path, const FitLimits& limits, FittedPicture& fitted);
