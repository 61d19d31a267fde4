/*
 * Creates a panel and keeps the background bitmap it is given, handing a valid one to the toolkit
 * to tile behind the panel.
 */
#include "window/base/skinned_panel.h"

bool SkinnedPanel::CreatePanel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                               long style, wxBitmap* background)
{
    // Holding the bitmap first frees it when Create fails.
    std::unique_ptr<wxBitmap> owned(background);
    if (!Create(parent, id, position, size, style))
        return false;
    SetOwnedBackground(owned.release());
    return true;
}

void SkinnedPanel::SetOwnedBackground(wxBitmap* background)
{
    background_.reset(background);
    if (background_ && background_->IsOk())
        SetBackgroundBitmap(*background_);
}
