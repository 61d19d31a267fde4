/*
 * Builds the custom title bar. It tiles its background and places an optional icon and the title
 * text at the left. The minimize, maximize/restore and close buttons sit at the right; restore
 * shares maximize's slot, and only one of them is shown. The bar acts on a frame only after
 * Attach. Then dragging the bar or its title text moves the frame, and the buttons maximize,
 * restore, minimize or close it. The attached frame's size events keep the maximize and restore
 * buttons in step with its state. Every setter that changes the contents or spacing lays the
 * children out again.
 */
#include "window/base/sk_title_bar.h"

#include <algorithm>

#include <wx/utils.h>

#include "app/base/face_options.h"
#include "common/image_util.h"
#include "window/base/msw/tw_static_bitmap.h"
#include "window/base/msw/tw_static_text.h"
#include "window/base/sk_button.h"
#include "window/base/sk_resizable_frame_base.h"

namespace {

// The icon picture is always 16x16, whatever the icon bitmap's size.
constexpr int kIconSize = 16;
// The title text is never given less than this height, even when its font measures shorter.
constexpr int kTitleTextHeight = 16;

} // namespace

wxBEGIN_EVENT_TABLE(SKTitleBar, wxPanel)
    EVT_SIZE(SKTitleBar::OnSize)
    EVT_LEFT_DOWN(SKTitleBar::OnLeftDown)
    EVT_LEFT_DCLICK(SKTitleBar::OnLeftDown)
    EVT_MOTION(SKTitleBar::OnMotion)
    EVT_LEFT_UP(SKTitleBar::OnLeftUp)
    EVT_MOUSE_CAPTURE_LOST(SKTitleBar::OnCaptureLost)
    EVT_BUTTON(SKTitleBar::kCloseId, SKTitleBar::OnClose)
    EVT_BUTTON(SKTitleBar::kMaximizeId, SKTitleBar::OnMaximizeOrRestore)
    EVT_BUTTON(SKTitleBar::kRestoreId, SKTitleBar::OnMaximizeOrRestore)
    EVT_BUTTON(SKTitleBar::kMinimizeId, SKTitleBar::OnMinimize)
wxEND_EVENT_TABLE()

SKTitleBar::SKTitleBar(wxBitmap* background, wxBitmap* icon, wxBitmap* minimizeNormal, wxBitmap* minimizeHover,
                       wxBitmap* minimizePressed, wxBitmap* maximizeNormal, wxBitmap* maximizeHover,
                       wxBitmap* maximizePressed, wxBitmap* restoreNormal, wxBitmap* restoreHover,
                       wxBitmap* restorePressed, wxBitmap* closeNormal, wxBitmap* closeHover,
                       wxBitmap* closePressed, wxWindow* parent, const wxString& title, const wxPoint& position,
                       const wxSize& size, int leftMargin, int topMargin, int rightMargin, int buttonTop)
    : title_(title),
      background_(background),
      icon_(icon),
      leftMargin_(leftMargin),
      topMargin_(topMargin),
      rightMargin_(rightMargin),
      buttonTop_(buttonTop)
{
    // The panel must exist before its background and its children are set up.
    Create(parent, wxID_ANY, position, size, wxBORDER_NONE | wxTAB_TRAVERSAL);
    if (background_ && background_->IsOk())
        SetBackgroundBitmap(*background_);
    // The icon and title text keep a pointer to this member, so when OnSize reassigns it they draw
    // from the new tiling.
    tiledBackground_ = background_ ? TiledPiece(*background_, wxRect(GetClientSize())) : wxBitmap();

    // A null icon gives an empty bitmap in place of a picture.
    iconPicture_ = new TwStaticBitmap(this, wxID_ANY, icon_ ? *icon_ : wxBitmap(), wxDefaultPosition,
                                      wxSize(kIconSize, kIconSize));
    iconPicture_->SetBackgroundBitmap(&tiledBackground_);
    titleText_ = new TwStaticText(this, wxID_ANY, title);
    titleText_->SetForegroundColour(FindFaceColour("/face/titlebar/titletext-colour"));
    titleText_->SetBackgroundBitmap(&tiledBackground_);
    FitTitleText();
    // The title text is a drag handle too.
    titleText_->Bind(wxEVT_LEFT_DOWN, &SKTitleBar::OnLeftDown, this);
    // A double click is bound like a press, so a quick second press on the title text also starts
    // a drag.
    titleText_->Bind(wxEVT_LEFT_DCLICK, &SKTitleBar::OnLeftDown, this);
    titleText_->Bind(wxEVT_MOTION, &SKTitleBar::OnMotion, this);
    titleText_->Bind(wxEVT_LEFT_UP, &SKTitleBar::OnLeftUp, this);
    // These handlers get the text as the event object, so the text itself holds the capture during
    // a drag.
    titleText_->Bind(wxEVT_MOUSE_CAPTURE_LOST, &SKTitleBar::OnCaptureLost, this);

    // The buttons borrow the bar's background by raw pointer; the bar keeps owning it.
    const wxBitmap* buttonBackground = background_.get();
    minimizeButton_ = new SKButton(buttonBackground, minimizeNormal, minimizeHover, minimizePressed, this,
                                   kMinimizeId);
    maximizeButton_ = new SKButton(buttonBackground, maximizeNormal, maximizeHover, maximizePressed, this,
                                   kMaximizeId);
    restoreButton_ = new SKButton(buttonBackground, restoreNormal, restoreHover, restorePressed, this, kRestoreId);
    closeButton_ = new SKButton(buttonBackground, closeNormal, closeHover, closePressed, this, kCloseId);
    // Maximize starts visible and restore hidden; Attach and later frame size events choose which
    // one shows.
    restoreButton_->Hide();
    // The first layout runs only now, once all six children exist.
    LayoutChildren();
}

SKTitleBar::~SKTitleBar() = default;

SKTitleBar* SKTitleBar::CreateFromTheme(wxWindow* parent, const wxString& title, const wxPoint& position,
                                        const wxSize& size)
{
    // Each name is looked up under "image/title/", so "close_hover.png" loads
    // "image/title/close_hover.png".
    auto picture = [](const char* name) { return LoadThemeBitmap(wxString("image/title/") + name); };
    return new SKTitleBar(
        picture("title_bg.png"), picture("icon.png"), picture("minimize_normal.png"),
        picture("minimize_hover.png"), picture("minimize_pressed.png"), picture("maximize_normal.png"),
        picture("maximize_hover.png"), picture("maximize_pressed.png"), picture("restore_normal.png"),
        picture("restore_hover.png"), picture("restore_pressed.png"), picture("close_normal.png"),
        picture("close_hover.png"), picture("close_pressed.png"), parent, title, position, size);
}

void SKTitleBar::Attach(SKResizableFrameBase* frame)
{
    // The old frame's size binding is removed so that a re-attach leaves no frame calling back
    // into this bar.
    if (frame_ != nullptr)
        frame_->Unbind(wxEVT_SIZE, &SKTitleBar::OnFrameSize, this);
    frame_ = frame;
    attached_ = frame != nullptr;
    // The frame may be maximized or restored by its owner, not only by the
    // buttons; either way its size changes.
    if (frame_ != nullptr)
        frame_->Bind(wxEVT_SIZE, &SKTitleBar::OnFrameSize, this);
    // Syncs the buttons with the new frame's state at once. Attach(nullptr) shows maximize.
    UpdateMaximizeButtons();
}

void SKTitleBar::OnFrameSize(wxSizeEvent& event)
{
    // The event is skipped so the frame's own size handling, which reshapes the window, still
    // runs.
    UpdateMaximizeButtons();
    event.Skip();
}

void SKTitleBar::SetTitleFont(const wxFont& font)
{
    titleText_->SetFont(font);
    FitTitleText();
    LayoutChildren();
}

void SKTitleBar::SetTitleLabel(const wxString& title)
{
    // The label is kept in title_, which GetTitleLabel returns without asking the text control.
    title_ = title;
    titleText_->SetLabel(title);
    FitTitleText();
    LayoutChildren();
}

wxString SKTitleBar::GetTitleLabel() const
{
    return title_;
}

void SKTitleBar::FitTitleText()
{
    // The cached best size is cleared so the new label or font is measured. A best size of 80x13
    // then becomes 80x16.
    titleText_->InvalidateBestSize();
    const wxSize best = titleText_->GetBestSize();
    titleText_->SetSize(best.x, std::max(kTitleTextHeight, best.y));
    // The bar's own best width includes the text width, so its cached value is cleared too.
    InvalidateBestSize();
}

void SKTitleBar::UpdateMaximizeButtons()
{
    if (maximizeButton_ == nullptr || restoreButton_ == nullptr)
        return;
    // With no frame attached the bar counts as not maximized and shows the maximize button.
    const bool maximized = frame_ != nullptr && frame_->IsMaximized();
    maximizeButton_->Show(!maximized);
    restoreButton_->Show(maximized);
}

void SKTitleBar::SetCentreVertically(bool centre)
{
    centreVertically_ = centre;
    LayoutChildren();
}

void SKTitleBar::ShowIcon(bool show)
{
    showIcon_ = show;
    // The icon is hidden or shown as well, and the layout then skips or reserves its place.
    if (iconPicture_ != nullptr)
        iconPicture_->Show(show);
    InvalidateBestSize();
    LayoutChildren();
}

void SKTitleBar::SetIconSpacing(int spacing)
{
    iconSpacing_ = spacing;
    InvalidateBestSize();
    LayoutChildren();
}

void SKTitleBar::SetButtonGap(int gap)
{
    buttonGap_ = gap;
    InvalidateBestSize();
    LayoutChildren();
}

void SKTitleBar::LayoutChildren()
{
    // Size events can arrive before the constructor has made every child, so layout waits until
    // all six exist.
    if (!iconPicture_ || !titleText_ || !minimizeButton_ || !maximizeButton_ || !restoreButton_ || !closeButton_)
        return;
    const wxSize size = GetClientSize();
    auto top = [&](const wxWindow* child, int margin) {
        // When centred, a child 18 high in a bar 30 high gets top 6. Otherwise the given margin is
        // used as the top.
        return centreVertically_ ? (size.y - child->GetSize().y) / 2 : margin;
    };
    int x = leftMargin_;
    if (showIcon_) {
        iconPicture_->Move(x, top(iconPicture_, topMargin_));
        // Hiding the icon also drops its spacing, so the title then starts at the left margin.
        x += iconPicture_->GetSize().x + iconSpacing_;
    }
    titleText_->Move(x, top(titleText_, topMargin_));

    // The buttons are placed from the right edge leftwards. At width 400, right margin 4 and
    // 24-pixel buttons with gap 2, close lands at 372, maximize at 346 and minimize at 320.
    x = size.x - rightMargin_ - closeButton_->GetSize().x;
    closeButton_->Move(x, top(closeButton_, buttonTop_));
    x -= maximizeButton_->GetSize().x + buttonGap_;
    maximizeButton_->Move(x, top(maximizeButton_, buttonTop_));
    // Restore takes the same spot as maximize because only one of them is visible at a time.
    restoreButton_->Move(x, top(restoreButton_, buttonTop_));
    x -= minimizeButton_->GetSize().x + buttonGap_;
    minimizeButton_->Move(x, top(minimizeButton_, buttonTop_));
}

wxSize SKTitleBar::DoGetBestSize() const
{
    int width = leftMargin_;
    if (showIcon_ && iconPicture_ != nullptr)
        width += iconPicture_->GetSize().x + iconSpacing_;
    if (titleText_ != nullptr)
        width += titleText_->GetSize().x;
    // Restore is not counted because it shares maximize's slot. The height is left as
    // wxDefaultCoord so the caller's layout picks it.
    if (minimizeButton_ && maximizeButton_ && closeButton_)
        width += minimizeButton_->GetSize().x + buttonGap_ + maximizeButton_->GetSize().x + buttonGap_ +
                 closeButton_->GetSize().x;
    width += rightMargin_;
    return wxSize(width, wxDefaultCoord);
}

void SKTitleBar::OnSize(wxSizeEvent& event)
{
    if (background_ && background_->IsOk()) {
        // The background is re-tiled to the new client size; the icon and text see it through
        // their pointer.
        tiledBackground_ = TiledPiece(*background_, wxRect(GetClientSize()));
        Refresh();
    }
    LayoutChildren();
    event.Skip();
}

// The drag handlers serve the bar and its title text: the window that got the
// press holds the capture. A quick second press arrives as a double click;
// it starts a drag like any other press (the bar has no double-click action). Positions are the pointer's own
// screen position; the event's window-relative one can predate the frame's last move.
void SKTitleBar::OnLeftDown(wxMouseEvent& event)
{
    // The event object is either the bar or the title text, whichever received the press; that
    // window takes the capture.
    auto* window = static_cast<wxWindow*>(event.GetEventObject());
    if (attached_ && frame_ != nullptr && window != nullptr) {
        if (!window->HasCapture())
            window->CaptureMouse();
        // Keeps the pointer's offset from the frame's corner. With the press at (300,110) and the
        // frame at (200,100) the offset is (100,10), so a pointer at (350,140) moves the frame to
        // (250,130).
        dragOffset_ = wxGetMousePosition() - frame_->GetPosition();
    }
    event.Skip();
}

void SKTitleBar::OnMotion(wxMouseEvent& event)
{
    auto* window = static_cast<wxWindow*>(event.GetEventObject());
    // A maximized frame is never dragged, and only the window holding the capture moves it.
    if (attached_ && frame_ != nullptr && !frame_->IsMaximized() && event.Dragging() && event.LeftIsDown() &&
        window != nullptr && window->HasCapture())
        frame_->MoveFrameTo(wxGetMousePosition() - dragOffset_);
    event.Skip();
}

void SKTitleBar::OnLeftUp(wxMouseEvent& event)
{
    auto* window = static_cast<wxWindow*>(event.GetEventObject());
    // Only the window that holds the capture releases it, whether that is the bar or the title
    // text.
    if (window != nullptr && window->HasCapture())
        window->ReleaseMouse();
    event.Skip();
}

void SKTitleBar::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // The capture is already gone; nothing to release.
}

void SKTitleBar::OnClose(wxCommandEvent& event)
{
    // Closing goes through the frame's CloseFrame, which asks rather than forces, so the frame's
    // close handler can refuse.
    if (attached_ && frame_ != nullptr)
        frame_->CloseFrame(event);
}

void SKTitleBar::OnMaximizeOrRestore(wxCommandEvent&)
{
    if (!attached_ || frame_ == nullptr)
        return;
    // Toggles from the frame's reported state, which also counts a maximize done by the window
    // manager. The buttons are then swapped without waiting for the size event.
    frame_->Maximize(!frame_->IsMaximized());
    UpdateMaximizeButtons();
}

void SKTitleBar::OnMinimize(wxCommandEvent&)
{
    // Iconizing is skipped when the frame is already minimized.
    if (attached_ && frame_ != nullptr && !frame_->IsIconized())
        frame_->Iconize(true);
}
