#pragma once
// Where a picture goes in a box: as large as fits with its proportions kept,
// centred. The preview and its decoder share these, so the picture decoded
// for a box is exactly the size the window shows it at.

#include <wx/gdicmn.h>

// The size the picture is shown at in the box: its own size when it fits
// and enlarge is false (a small picture stays sharp at 1:1), else the
// largest size of its proportions that fits, each side at least one pixel.
// An empty picture or box gives 0 by 0.
wxSize FitPictureSize(const wxSize& picture, const wxSize& box, bool enlarge);

// The rectangle of that size centred in the area (its corner rounded
// towards the top left).
wxRect CentreInArea(const wxSize& size, const wxRect& area);
