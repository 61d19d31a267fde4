#pragma once
// The marks that tell a film's thumbnail from a photo's: a strip of film in
// the top left corner and the running time ("0:07") along the bottom. They
// are drawn pixel by pixel into the image, with no device context, so that
// a loader's worker thread can draw them.

#include <cstdint>

#include <wx/image.h>
#include <wx/string.h>

// "m:ss" under an hour, "h:mm:ss" from an hour on.
wxString FormatFilmDuration(std::int64_t seconds);

// Draws the film mark, and the duration when it is not negative, into the
// thumbnail (at least 40 by 30 pixels; a smaller one is left as it is).
void DrawVideoMarks(wxImage& thumbnail, std::int64_t durationSeconds);
