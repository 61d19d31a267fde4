#include "window/about_dialog_base.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

#include "app/base/domain_option.h"
#include "app/base/product_paths.h"
#include "common/image_util.h"
#include "window/base/chrome_geometry.h"
#include "window/base/msw/tw_hyperlink_ctrl.h"
#include "window/base/msw/tw_static_bitmap.h"
#include "window/base/msw/tw_static_text.h"
#include "window/base/tw_bitmap_button.h"

namespace {

// Layout in dialog pixels: the icon is scaled to kIconSize square, and each text control is
// centred horizontally with its top at the given row.
constexpr int kIconSize = 80;
constexpr int kIconTop = 36;
constexpr int kVersionTop = 120;
constexpr int kNoticeTop = 150;
constexpr int kLinkTop = 190;
constexpr int kTitleButtonTop = 2;
// Corner radius in pixels handed to FrameShapeRegion.
constexpr double kCornerRadius = 8;
// Top-left of the painted title at the left of the header, away from the caption buttons at the
// right edge.
const wxPoint kTitleAt(20, 6);

// Shared by the OK button and the painted title, so both use the same 10-point bold system GUI
// font.
wxFont BoldGuiFont()
{
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(10);
    font.SetWeight(wxFONTWEIGHT_BOLD);
    return font;
}

// Places a control centred across a dialog `width` wide at `top`.
void CentreAcross(wxWindow* control, int width, int top)
{
    // Integer division rounds the left edge down; e.g. a 121-pixel control in a 420-pixel dialog
    // goes to x=149. The control needs its final size before this call.
    control->Move((width - control->GetSize().x) / 2, top);
}

} // namespace

// Registers runtime type information so the class can be created by name through wxWidgets'
// dynamic class system.
wxIMPLEMENT_DYNAMIC_CLASS(AboutDialogBase, wxDialog);

// The caption close button and the standard Close and OK buttons all end the dialog the same way.
wxBEGIN_EVENT_TABLE(AboutDialogBase, wxDialog)
    EVT_BUTTON(ID_TITLE_CLOSE, AboutDialogBase::OnEndDialog)
    EVT_BUTTON(wxID_CLOSE, AboutDialogBase::OnEndDialog)
    EVT_BUTTON(wxID_OK, AboutDialogBase::OnEndDialog)
    EVT_BUTTON(ID_TITLE_MINIMIZE, AboutDialogBase::OnMinimize)
    EVT_LEFT_DOWN(AboutDialogBase::OnLeftDown)
    EVT_LEFT_UP(AboutDialogBase::OnLeftUp)
    EVT_MOTION(AboutDialogBase::OnMouseMove)
    EVT_MOUSE_CAPTURE_LOST(AboutDialogBase::OnCaptureLost)
wxEND_EVENT_TABLE()

AboutDialogBase::AboutDialogBase() = default;

AboutDialogBase::~AboutDialogBase()
{
    // The transparent controls point at the background: they go first.
    DestroyChildren();
}

bool AboutDialogBase::Create(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxString& title,
                             const wxPoint& position, const wxSize& size, long style)
{
    // Ownership is taken at once, so the bitmap is freed even when wxDialog::Create fails and the
    // early return is taken.
    std::unique_ptr<wxBitmap> owned(background);
    if (!wxDialog::Create(parent, id, title, position, size, style))
        return false;
    // Painting is hooked up only when there is a background; otherwise background_ stays null and
    // the later steps receive a null background.
    if (owned) {
        background_ = std::move(owned);
        Bind(wxEVT_PAINT, &AboutDialogBase::OnPaint, this);
    }
    // The icon is optional: if the theme lacks it, icon_ stays null and CreateContent places no
    // icon.
    const wxBitmap application = GetThemeBitmap("application/application.png");
    if (application.IsOk())
        icon_ = std::make_unique<wxBitmap>(
            application.ConvertToImage().Scale(kIconSize, kIconSize, wxIMAGE_QUALITY_HIGH));

    // The title buttons and content read GetSize() and background_, both fixed by now; with
    // wxDefaultSize the rounded shape is skipped, since SetRoundedShape needs positive sizes.
    CreateTitleButtons();
    CreateContent();
    CreateButtons();
    SetRoundedShape(size.x, size.y);
    Centre(wxBOTH);
    return true;
}

void AboutDialogBase::CreateTitleButton(wxWindowID id, int x, const wxString& name, const wxSize& size)
{
    auto* button = new TwBitmapButton(this, id, wxPoint(x, kTitleButtonTop), size);
    // Three faces per button, loaded from image/title/<name>_normal, _hover and _pressed.
    button->SetFaces(LoadThemeBitmap("image/title/" + name + "_normal.png"),
                     LoadThemeBitmap("image/title/" + name + "_hover.png"),
                     LoadThemeBitmap("image/title/" + name + "_pressed.png"));
    if (background_) {
        // The button gets the area of the background it covers, so its transparent parts show the
        // dialog picture; a failed copy leaves it without one, and the unique_ptr frees the
        // cut-out when this block ends.
        const std::unique_ptr<wxBitmap> behind(CopyBitmapRect(*background_, x, kTitleButtonTop, size.x, size.y));
        if (behind)
            button->SetBackgroundBitmap(*behind);
    }
}

void AboutDialogBase::CreateTitleButtons()
{
    const int width = GetSize().x;
    const wxSize closeSize = GetThemeBitmap("image/title/close_normal.png").GetSize();
    const wxSize minimizeSize = GetThemeBitmap("image/title/minimize_normal.png").GetSize();
    // Close sits 4 pixels from the right edge and minimize 1 pixel to its left; e.g. width 420
    // with 27-wide images gives close at x=389 and minimize at x=361.
    const int closeX = width - closeSize.x - 4;
    CreateTitleButton(ID_TITLE_CLOSE, closeX, "close", closeSize);
    CreateTitleButton(ID_TITLE_MINIMIZE, closeX - minimizeSize.x - 1, "minimize", minimizeSize);
}

void AboutDialogBase::CreateContent()
{
    const int width = GetSize().x;

    if (icon_) {
        auto* icon = new TwStaticBitmap(this, wxID_ANY, *icon_,
                                        wxPoint((width - icon_->GetWidth()) / 2, kIconTop));
        icon->SetBackgroundBitmap(background_.get());
    }

    // The download URL from the product links file serves as both the link's target and its label.
    const DomainOption links(GetProductLinksPath());
    auto* link = new TwHyperLinkCtrl(this, wxID_ANY, links.GetDownloadUrl(), links.GetDownloadUrl(),
                                     wxDefaultPosition, wxDefaultSize,
                                     wxBORDER_NONE | wxHL_CONTEXTMENU | wxHL_ALIGN_LEFT);
    link->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Underlined());
    // Sized to its text before centring, since CentreAcross uses the current width.
    link->SetSize(link->GetBestSize());
    link->SetBackgroundBitmap(background_.get());
    CentreAcross(link, width, kLinkTop);

    auto* version = new TwStaticText(this, wxID_ANY, GetProductDisplayName() + " " + GetProductVersion());
    version->SetForegroundColour(*wxBLACK);
    // The name line leads the text block.
    version->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());
    version->SetSize(version->GetBestSize());
    version->SetBackgroundBitmap(background_.get());
    CentreAcross(version, width, kVersionTop);

    const wxString notice = _("Copyright") + " " + wxString(wxUniChar(0x00A9)) + " " +
                            BuildYearOf(GetBuildDate()) + " " + GetMakerName() + _(". All rights reserved.");
    auto* maker = new TwStaticText(this, wxID_ANY, notice);
    maker->SetForegroundColour(*wxBLACK);
    maker->SetBackgroundBitmap(background_.get());
    CentreAcross(maker, width, kNoticeTop);
}

void AboutDialogBase::CreateButtons()
{
    const wxSize size = GetSize();
    okButton_ = new wxButton(this, wxID_OK, wxEmptyString);
    // The bold font is set before the label so that the text extent measured below uses it.
    okButton_->SetFont(BoldGuiFont());
    okButton_->SetLabel(_("Ok"));
    // Label extent plus 16 by 8 pixels of padding, placed 20 pixels from the right and 40 from the
    // bottom; e.g. a 20x14 label in a 420x210 dialog gives a 36x22 button at (364, 148).
    const wxSize buttonSize = okButton_->GetTextExtent(okButton_->GetLabel()) + wxSize(16, 8);
    okButton_->SetSize(size.x - buttonSize.x - 20, size.y - buttonSize.y - 40, buttonSize.x, buttonSize.y);
}

void AboutDialogBase::SetRoundedShape(int width, int height)
{
    // Tells wxWidgets that the paint handler draws the background, so the system does not erase
    // before OnPaint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (width > 0 && height > 0)
        SetShape(FrameShapeRegion(wxSize(width, height), kCornerRadius, true));
}

void AboutDialogBase::OnPaint(wxPaintEvent&)
{
    // Drawn off-screen and then copied to the window; the background goes first so the title lands
    // on top, and subclasses may replace DrawBackground.
    wxBufferedPaintDC dc(this);
    DrawBackground(dc);
    DrawTitle(dc);
}

void AboutDialogBase::DrawBackground(wxDC& dc)
{
    if (background_ && background_->IsOk())
        dc.DrawBitmap(*background_, 0, 0, false);
}

void AboutDialogBase::DrawTitle(wxDC& dc)
{
    dc.SetFont(BoldGuiFont());
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(GetTitle(), kTitleAt);
}

void AboutDialogBase::OnEndDialog(wxCommandEvent&)
{
    // A modal dialog returns 0 from ShowModal; a modeless one is only hidden, not destroyed.
    if (IsModal())
        EndModal(0);
    else
        Hide();
}

void AboutDialogBase::OnMinimize(wxCommandEvent&)
{
    // Minimize iconizes the application's top window, not this dialog, and does nothing when there
    // is no app, no top-level window, or the top window is this dialog.
    auto* frame = wxDynamicCast(wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr, wxTopLevelWindow);
    if (frame != nullptr && frame != this)
        frame->Iconize(true);
}

// Positions are the pointer's own screen position; the event's window-relative
// one can predate the dialog's last move.
void AboutDialogBase::OnLeftDown(wxMouseEvent& event)
{
    if (!HasCapture())
        CaptureMouse();
    // Pointer and dialog position are both in screen coordinates; the difference is kept in
    // dragOffset_ for OnMouseMove.
    dragOffset_ = wxGetMousePosition() - GetPosition();
    event.Skip();
}

void AboutDialogBase::OnMouseMove(wxMouseEvent& event)
{
    // Acts only while this window holds the capture, so motion after a lost capture or without a
    // press does nothing.
    if (event.Dragging() && event.LeftIsDown() && HasCapture())
        Move(wxGetMousePosition() - dragOffset_);
    event.Skip();
}

void AboutDialogBase::OnLeftUp(wxMouseEvent& event)
{
    if (HasCapture())
        ReleaseMouse();
    event.Skip();
}

// wxWidgets requires a window that captures the mouse to handle this event, even with an empty
// body.
void AboutDialogBase::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // The capture is already gone; nothing to release.
}
