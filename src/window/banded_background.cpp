/*
 * Draws a dialog picture over a client area that may not match its size: an exact match is drawn
 * as is; otherwise the top kDialogHeaderHeight rows are scaled in width only, and the rest is
 * scaled to fill the remaining height.
 */
#include "window/banded_background.h"

#include <algorithm>

#include <wx/image.h>

void DrawBandedBackground(wxDC& dc, const wxBitmap& picture, const wxSize& size)
{
    if (!picture.IsOk())
        return;
    if (picture.GetSize() == size) {
        dc.DrawBitmap(picture, 0, 0, false);
        return;
    }
    // Clamped for pictures shorter than the band.
    const int header = std::min(kDialogHeaderHeight, picture.GetHeight());
    const wxImage image = picture.ConvertToImage();
    dc.DrawBitmap(
        wxBitmap(
            image.GetSubImage(wxRect(0, 0, image.GetWidth(), header)).Scale(size.x, header, wxIMAGE_QUALITY_HIGH)),
        0, 0, false);
    // The body height is at least 1; e.g. a 420x210 picture in 420x240 stretches its 181 body rows
    // to 211.
    dc.DrawBitmap(wxBitmap(image.GetSubImage(wxRect(0, header, image.GetWidth(), image.GetHeight() - header))
                               .Scale(size.x, std::max(1, size.y - header), wxIMAGE_QUALITY_HIGH)),
                  0, header, false);
}
