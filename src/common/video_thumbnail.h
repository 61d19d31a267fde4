#pragma once
// A frame of a film (MOV, MP4, M4V) for its thumbnail, taken with
// libffmpegthumbnailer a tenth of the way in, and how long the film runs.

#include <cstdint>

#include <wx/image.h>

// Takes the frame of the film open at fd, scaled to fit in size by size
// pixels with its proportions kept, and reads its duration (-1 when the file
// does not say). The file is read through /proc/self/fd, so it is the file
// already open that is read, whatever its name now leads to. False when no
// frame could be decoded. libffmpegthumbnailer logs nothing; ffmpeg itself
// may still note a damaged file on standard error.
bool DecodeVideoThumbnail(int fd, int size, wxImage& frame, std::int64_t& durationSeconds);
