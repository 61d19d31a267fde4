#pragma once
// Turning a picture upright by the Exif Orientation it was stored with.

#include <wx/image.h>

// The picture as it is meant to be seen, for an Exif Orientation of 1 to 8
// (2, 4, 5 and 7 are mirrored); any other value leaves it as it is.
wxImage ApplyExifOrientation(const wxImage& image, int orientation);
