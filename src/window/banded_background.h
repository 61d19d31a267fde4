#pragma once
// The background of the skinned dialogs that grow taller than their picture
// when a language's texts wrap to more lines: the header band keeps its
// height and only the body below it is stretched.

#include <wx/bitmap.h>
#include <wx/dc.h>

// The header band of the dialogs' pictures, under the title and caption buttons.
constexpr int kDialogHeaderHeight = 29;

// Draws picture over the client area of `size`, stretched below the band.
void DrawBandedBackground(wxDC& dc, const wxBitmap& picture, const wxSize& size);
