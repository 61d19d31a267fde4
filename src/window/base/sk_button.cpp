/*
 * Paints a fixed-size bitmap button and follows the pointer with one shared state_ value. Enter,
 * leave, press and release each set state_ through SetState, which repaints at once. Painting
 * always draws the normal picture, then lays the current or pressed picture over it, but only
 * while the button is enabled. Erasing fills the button with the piece of the parent's tiled
 * background it covers. A click is sent only when a release follows a press that was still in
 * effect.
 */
#include "window/base/sk_button.h"

#include <wx/dcclient.h>

#include "window/base/button_click.h"
#include "window/base/parent_background.h"

wxBEGIN_EVENT_TABLE(SKButton, wxControl)
    EVT_PAINT(SKButton::OnPaint)
    EVT_ERASE_BACKGROUND(SKButton::OnEraseBackground)
    EVT_ENTER_WINDOW(SKButton::OnEnter)
    EVT_LEAVE_WINDOW(SKButton::OnLeave)
    EVT_LEFT_DOWN(SKButton::OnLeftDown)
    EVT_LEFT_UP(SKButton::OnLeftUp)
    EVT_SET_FOCUS(SKButton::OnFocus)
    EVT_KILL_FOCUS(SKButton::OnFocus)
wxEND_EVENT_TABLE()

SKButton::SKButton(const wxBitmap* background, wxBitmap* normal, wxBitmap* current, wxBitmap* pressed,
                   wxWindow* parent, wxWindowID id, const wxPoint& position)
    : background_(background), normal_(normal), current_(current), pressed_(pressed)
{
    // The assertions only report a problem; the size below still falls back to 0x0 when the normal
    // picture is missing or not usable.
    wxASSERT_MSG(normal_ != nullptr, "SKButton::Create():normal != NULL failed");
    wxASSERT_MSG(normal_ == nullptr || normal_->IsOk(), "SKButton::Create():normal->IsOk() failed");
    // The button takes the normal picture's size, so a 24x20 picture gives a 24x20 button.
    const wxSize size = normal_ && normal_->IsOk() ? normal_->GetSize() : wxSize(0, 0);
    Create(parent, id, position, size, wxBORDER_NONE);
}

// The unique_ptr members free the three owned pictures; the background is only borrowed and is
// left alone.
SKButton::~SKButton() = default;

wxSize SKButton::DoGetBestSize() const
{
    return normal_ && normal_->IsOk() ? normal_->GetSize() : wxSize(0, 0);
}

// Returns what wxControl::Enable reports, which is whether the enabled state actually changed.
bool SKButton::Enable(bool enable)
{
    const bool changed = wxControl::Enable(enable);
    state_ = kNormal; // a button disabled while pressed comes back at rest
    // Update flushes any paint already pending, then Refresh queues a repaint in the reset state.
    Update();
    Refresh();
    return changed;
}

void SKButton::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    wxASSERT_MSG(normal_ != nullptr, "SKButton::OnPaint():normal != NULL failed");
    if (!normal_)
        return;
    wxASSERT_MSG(normal_->IsOk(), "SKButton::OnPaint():normal->IsOk() failed");
    if (!normal_->IsOk())
        return;
    // The masked normal picture is always drawn, so a disabled button shows only its resting look.
    dc.DrawBitmap(*normal_, 0, 0, true);
    if (!IsEnabled())
        return;
    if (state_ == kCurrent) {
        wxASSERT_MSG(current_ && current_->IsOk(), "SKButton::OnPaint():current->IsOk() failed");
        if (current_ && current_->IsOk())
            dc.DrawBitmap(*current_, 0, 0, true);
    } else if (state_ == kPressed) {
        wxASSERT_MSG(pressed_ && pressed_->IsOk(), "SKButton::OnPaint():pressed->IsOk() failed");
        if (pressed_ && pressed_->IsOk())
            dc.DrawBitmap(*pressed_, 0, 0, true);
    }
}

void SKButton::OnEraseBackground(wxEraseEvent& event)
{
    // With no usable background or no parent, the event is skipped so the toolkit does the default
    // erase.
    if (background_ == nullptr || !background_->IsOk() || GetParent() == nullptr) {
        event.Skip();
        return;
    }
    const wxSize parentSize = GetParent()->GetClientSize();
    const wxRect rect = GetRect();
    // Both checks require the button's top-left corner to lie inside the parent's client area.
    wxASSERT_MSG(rect.x < parentSize.x && rect.x >= 0,
                 "SKButton::OnEraseBackground():(rect.x < width) && (rect.x >= 0) failed");
    wxASSERT_MSG(rect.y < parentSize.y && rect.y >= 0,
                 "SKButton::OnEraseBackground():(rect.y < height) && (rect.y >= 0) failed");
    DrawTiledParentPiece(this, *background_, event.GetDC());
}

// Refresh(true) also erases the background, and Update then paints at once, so the new look
// appears before the handler returns.
void SKButton::SetState(int state)
{
    state_ = state;
    Refresh(true);
    Update();
}

void SKButton::OnEnter(wxMouseEvent&)
{
    SetState(kCurrent);
}

void SKButton::OnLeave(wxMouseEvent&)
{
    SetState(kNormal);
}

// The press does not capture the mouse, so leaving the button afterwards still reaches OnLeave.
void SKButton::OnLeftDown(wxMouseEvent&)
{
    SetState(kPressed);
}

void SKButton::OnLeftUp(wxMouseEvent& event)
{
    // A press that leaves the button is reset to kNormal by OnLeave. So press, leave, come back
    // and release gives kCurrent with no click.
    const bool click = state_ == kPressed;
    // GTK delivers the release to the pressed window even when the pointer
    // has left it; only a release inside shows the pointed-at picture.
    SetState(GetClientRect().Contains(event.GetPosition()) ? kCurrent : kNormal);
    // The click goes out last, after the picture already shows the settled state.
    if (click)
        SendButtonClick(this);
}

// Both gaining and losing focus repaint the button; the event is skipped so the default focus
// handling still runs.
void SKButton::OnFocus(wxFocusEvent& event)
{
    Refresh(true);
    Update();
    event.Skip();
}
