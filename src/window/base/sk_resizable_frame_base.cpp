/*
 * Runs a borderless, shaped top-level frame whose outline is rebuilt from its size on every size
 * event. The chrome pieces move and resize it through SetFrameRect and MoveFrameTo. These apply a
 * request only when the chrome geometry checks accept it and never clamp it. Maximize keeps its
 * own flag and a restore rectangle alongside any maximize done by the window manager. IsMaximized
 * reports true if either one holds.
 */
#include "window/base/sk_resizable_frame_base.h"

#include <wx/display.h>
#include <wx/settings.h>

#include "window/base/chrome_geometry.h"

wxBEGIN_EVENT_TABLE(SKResizableFrameBase, wxFrame)
    EVT_SIZE(SKResizableFrameBase::OnSize)
wxEND_EVENT_TABLE()

SKResizableFrameBase::SKResizableFrameBase(double cornerRadius, bool roundBottom)
    : roundBottom_(roundBottom), cornerRadius_(cornerRadius)
{
}

SKResizableFrameBase::SKResizableFrameBase(const wxString& title, const wxPoint& position, const wxSize& size,
                                           double cornerRadius, bool roundBottom)
    : roundBottom_(roundBottom), cornerRadius_(cornerRadius)
{
    // The one-step constructor creates the window at once; its result is not checked.
    Create(title, position, size);
}

bool SKResizableFrameBase::Create(const wxString& title, const wxPoint& position, const wxSize& size)
{
    // The frame always has no parent and always uses kStyle.
    if (!wxFrame::Create(nullptr, wxID_ANY, title, position, size, kStyle))
        return false;
    // The shape is set right after creation instead of waiting for the first size event.
    ApplyShape();
    return true;
}

wxSize SKResizableFrameBase::GetScreenSize()
{
    return wxSize(wxSystemSettings::GetMetric(wxSYS_SCREEN_X), wxSystemSettings::GetMetric(wxSYS_SCREEN_Y));
}

void SKResizableFrameBase::SetFrameRect(const wxPoint& position, const wxSize& size)
{
    // A rectangle that does not fit is dropped whole, not clamped. wxSIZE_ALLOW_MINUS_ONE makes -1
    // a real coordinate instead of "keep the current value".
    if (FrameRectFits(wxRect(position, size), GetScreenSize(), GetMinSize()))
        SetSize(position.x, position.y, size.x, size.y, wxSIZE_ALLOW_MINUS_ONE);
}

void SKResizableFrameBase::MoveFrameTo(const wxPoint& position)
{
    if (FramePositionFits(position, GetScreenSize()))
        Move(position, wxSIZE_ALLOW_MINUS_ONE);
}

void SKResizableFrameBase::CloseFrame(wxCommandEvent&)
{
    Close(false);
}

void SKResizableFrameBase::Maximize(bool maximize)
{
    // A maximize done by the window manager is undone even when the frame's own flag is false.
    if (!maximize && wxFrame::IsMaximized()) // maximized by the window manager
        wxFrame::Maximize(false);
    // A repeated call is a no-op, so a second Maximize(true) cannot overwrite restoreRect_ with
    // the maximized rectangle.
    if (maximize == maximized_)
        return;
    if (maximize) {
        restoreRect_ = GetRect();
        const int display = wxDisplay::GetFromWindow(this);
        maximized_ = true;
        // If the frame is on no display, display 0 is used. The frame then fills that display's
        // work area.
        SetSize(wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea());
    } else {
        // The flag changes before SetSize, so size handlers that ask IsMaximized already see the
        // new state.
        maximized_ = false;
        SetSize(restoreRect_);
    }
}

bool SKResizableFrameBase::IsMaximized() const
{
    return maximized_ || wxFrame::IsMaximized();
}

void SKResizableFrameBase::ApplyShape()
{
    const wxSize size = GetSize();
    // An empty size has no outline to build, so the shape is left as it is.
    if (size.x > 0 && size.y > 0)
        SetShape(FrameShapeRegion(size, cornerRadius_, roundBottom_));
}

void SKResizableFrameBase::OnSize(wxSizeEvent& event)
{
    // Skip lets other size handlers, such as an attached title bar's, still run.
    ApplyShape();
    event.Skip();
}
