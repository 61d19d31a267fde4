/*
 * Renders a menu-bar title as two prebuilt pictures at construction. Each is the bar's background
 * tiled to the button's size with the label drawn on it: one in the normal colour, one in the
 * current colour. Painting shows the normal picture, with the "activate" picture over it when the
 * state asks for it and the button is enabled. Enter and leave switch the state only while pointer
 * tracking is on. The menu bar turns tracking off while this title's menu is open, and a press
 * sends a click at once.
 */
#include "window/base/sk_menu_button.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include "common/image_util.h"
#include "window/base/button_click.h"

wxBEGIN_EVENT_TABLE(SkMenuButton, wxControl)
    EVT_PAINT(SkMenuButton::OnPaint)
    EVT_ENTER_WINDOW(SkMenuButton::OnEnter)
    EVT_LEAVE_WINDOW(SkMenuButton::OnLeave)
    EVT_LEFT_DOWN(SkMenuButton::OnLeftDown)
    EVT_LEFT_DCLICK(SkMenuButton::OnLeftDown) // a quick second press is a press too
wxEND_EVENT_TABLE()

namespace {

// Draws at the bitmap's top-left with a transparent background mode, so the tiled background shows
// between the glyphs.
void DrawLabel(wxBitmap& bitmap, const wxString& label, const wxFont& font, const wxColour& colour)
{
    wxMemoryDC dc(bitmap);
    dc.SetFont(font);
    dc.SetTextForeground(colour);
    dc.SetBackgroundMode(wxTRANSPARENT);
    dc.DrawText(label, 0, 0);
}

} // namespace

wxFont SkMenuButton::TitleFont()
{
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // The size is fixed at 10 points whatever the system font's own size is.
    font.SetPointSize(10);
    return font;
}

SkMenuButton::SkMenuButton(wxMenu* menu, const wxString& label, const wxBitmap& barBackground, wxWindow* parent,
                           wxWindowID id, const wxColour& normalColour, const wxColour& currentColour,
                           const wxPoint& position, const wxValidator& validator)
    : menu_(menu)
{
    const wxFont font = TitleFont();
    // Without a usable bar background no pictures are made, so the button is 0x0 and paints
    // nothing.
    if (barBackground.IsOk()) {
        wxMemoryDC measure;
        measure.SetFont(font);
        // The width is the label's text width plus 16, so a 40-pixel label gives 56. The height is
        // the background's, so titles line up with the bar.
        const wxSize size(measure.GetTextExtent(label).x + 16, barBackground.GetHeight());
        normal_ = std::make_unique<wxBitmap>(size);
        TileBitmap(barBackground, *normal_);
        // The copy is taken before any label is drawn, so each picture gets only its own coloured
        // label on the plain background.
        activate_ = std::make_unique<wxBitmap>(normal_->GetSubBitmap(wxRect(size)));
        DrawLabel(*normal_, label, font, normalColour);
        DrawLabel(*activate_, label, font, currentColour);
    }
    wxASSERT_MSG(normal_ != nullptr, "SkMenuButton::Create():normal != NULL failed");
    wxASSERT_MSG(normal_ == nullptr || normal_->IsOk(), "SkMenuButton::Create():normal->IsOk() failed");
    const wxSize size = normal_ && normal_->IsOk() ? normal_->GetSize() : wxSize(0, 0);
    // Create comes after the pictures because the control's size is taken from the normal picture.
    Create(parent, id, position, size, wxBORDER_NONE, validator);
    // Painting uses only the prebuilt pictures, so a later change to the font or label does not
    // alter what is shown.
    SetFont(font);
    SetLabel(label);
}

SkMenuButton::~SkMenuButton() = default;

wxSize SkMenuButton::DoGetBestSize() const
{
    wxASSERT_MSG(normal_ != nullptr, "SkMenuButton::DoGetBestSize():normal != NULL failed");
    wxASSERT_MSG(normal_ == nullptr || normal_->IsOk(), "SkMenuButton::DoGetBestSize():normal->IsOk() failed");
    return normal_ && normal_->IsOk() ? normal_->GetSize() : wxSize(0, 0);
}

void SkMenuButton::SetState(int state)
{
    // Refresh(true) erases the background and Update paints at once, so the title changes look
    // before the menu loop takes over.
    state_ = state;
    Refresh(true);
    Update();
}

void SkMenuButton::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    wxASSERT_MSG(normal_ != nullptr, "SkMenuButton::OnPaint():normal != NULL failed");
    if (!normal_)
        return;
    wxASSERT_MSG(normal_->IsOk(), "SkMenuButton::OnPaint():normal->IsOk() failed");
    dc.DrawBitmap(*normal_, 0, 0, true);
    // A disabled title always shows its normal picture, whatever its state.
    if (IsEnabled() && state_ == kActivate) {
        wxASSERT_MSG(activate_ && activate_->IsOk(), "SkMenuButton::OnPaint():activate->IsOk() failed");
        if (activate_ && activate_->IsOk())
            dc.DrawBitmap(*activate_, 0, 0, true);
    }
}

void SkMenuButton::OnEnter(wxMouseEvent&)
{
    // With tracking off, the title keeps the "activate" look while the pointer moves out onto its
    // open menu.
    if (tracksPointer_)
        SetState(kActivate);
}

void SkMenuButton::OnLeave(wxMouseEvent&)
{
    if (tracksPointer_)
        SetState(kNormal);
}

void SkMenuButton::OnLeftDown(wxMouseEvent&)
{
    // The click is sent on the press rather than the release, and a double click maps here too, so
    // each quick press reaches the menu bar.
    SendButtonClick(this);
}
