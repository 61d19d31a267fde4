#include "window/client/picture_preview.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/settings.h>

#include "app/base/face_options.h"
#include "common/image_util.h"
#include "common/picture_fit.h"
#include "common/video_marks.h"
#include "device/thumbnails/picture_preview_loader.h"
#include "window/base/tw_bitmap_button.h"

namespace {

// The preview keeps this far inside the main window, and is never smaller
// than the least size.
constexpr int kInset = 24;
const wxSize kLeastSize(480, 360);
constexpr int kProgressMs = 200;

const wxColour kGround(16, 21, 30);
const wxColour kEdge(52, 66, 90);
const wxColour kText(200, 207, 216);

wxString ProblemText(PreviewOutcome outcome, bool film)
{
    switch (outcome) {
    case PreviewOutcome::TooLarge:
        return _("This file is too large to preview.");
    case PreviewOutcome::NotCopied:
        return _("This picture could not be read from the device.");
    default:
        return film ? _("This film cannot be shown.") : _("This picture cannot be shown.");
    }
}

wxString LoadingText(int percent)
{
    return percent > 0 && percent < 100 ? wxString::Format(_("Loading... %d%%"), percent) : _("Loading...");
}

// The size of the preview over the top-level window: that window less an
// inset, at least the least size, and within the screen it is on.
wxRect PreviewRect(wxWindow* parent)
{
    wxWindow* top = parent != nullptr ? wxGetTopLevelParent(parent) : nullptr;
    const int displayIndex = top != nullptr ? wxDisplay::GetFromWindow(top) : 0;
    const wxRect screen = wxDisplay(displayIndex == wxNOT_FOUND ? 0 : displayIndex).GetClientArea();
    wxRect rect = top != nullptr ? top->GetScreenRect() : screen;
    rect.Deflate(top != nullptr ? kInset : 4 * kInset);
    rect.SetSize(wxSize(std::max(rect.width, kLeastSize.x), std::max(rect.height, kLeastSize.y)));
    rect.SetSize(wxSize(std::min(rect.width, screen.width), std::min(rect.height, screen.height)));
    return rect;
}

// Black at two thirds: white on it reads on any frame.
wxBitmap Shade(const wxSize& size)
{
    wxImage shade(size, true);
    shade.SetAlpha();
    std::fill_n(shade.GetAlpha(), static_cast<std::size_t>(size.x) * size.y, 170);
    return wxBitmap(shade);
}

} // namespace

std::size_t ShowPicturePreview(wxWindow* parent, const std::vector<PreviewItem>& items, std::size_t index)
{
    if (index >= items.size())
        return index;
    PicturePreview preview(parent, items, index);
    preview.ShowModal();
    return preview.GetIndex();
}

PicturePreview::PicturePreview(wxWindow* parent, std::vector<PreviewItem> items, std::size_t index)
    : items_(std::move(items)), progressTimer_(this, ID_PROGRESS_TIMER)
{
    const wxRect rect = PreviewRect(parent);
    Create(parent, wxID_ANY, wxString(), rect.GetPosition(), rect.GetSize(), wxBORDER_NONE);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(kGround);
    titleTile_ = GetThemeBitmap("image/title/title_bg.png");
    CreateCloseButton();
    loader_ = std::make_unique<PicturePreviewLoader>(this, ID_LOADED);

    Bind(wxEVT_PAINT, &PicturePreview::OnPaint, this);
    Bind(wxEVT_SIZE, &PicturePreview::OnSize, this);
    Bind(wxEVT_CHAR_HOOK, &PicturePreview::OnCharHook, this);
    Bind(wxEVT_MOUSEWHEEL, &PicturePreview::OnMouseWheel, this);
    Bind(wxEVT_LEFT_DOWN, &PicturePreview::OnLeftDown, this);
    Bind(wxEVT_MOTION, &PicturePreview::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &PicturePreview::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &PicturePreview::OnCaptureLost, this);
    Bind(wxEVT_BUTTON, &PicturePreview::OnClose, this, ID_CLOSE);
    Bind(wxEVT_THREAD, &PicturePreview::OnLoaded, this, ID_LOADED);
    Bind(wxEVT_TIMER, &PicturePreview::OnProgressTimer, this, ID_PROGRESS_TIMER);

    ShowItem(std::min(index, items_.empty() ? 0 : items_.size() - 1));
}

PicturePreview::~PicturePreview()
{
    progressTimer_.Stop();
    // The loader takes its receiver away before this window goes.
    loader_.reset();
}

void PicturePreview::CreateCloseButton()
{
    wxBitmap* normal = LoadThemeBitmap("image/title/close_normal.png");
    const wxSize size = normal != nullptr ? normal->GetSize() : wxSize(28, 18);
    closeButton_ = new TwBitmapButton(this, ID_CLOSE, wxDefaultPosition, size);
    closeButton_->SetFaces(normal, LoadThemeBitmap("image/title/close_hover.png"),
                           LoadThemeBitmap("image/title/close_pressed.png"));
    // The keys belong to the preview, not to a focused button.
    closeButton_->DisableFocusFromKeyboard();
    PlaceCloseButton();
}

void PicturePreview::PlaceCloseButton()
{
    // By the window's own size: the client size of a window not yet shown
    // can lag behind it.
    const wxSize size = closeButton_->GetSize();
    const wxPoint at(GetSize().x - size.x - 6, (kTitleHeight - size.y) / 2);
    closeButton_->Move(at);
    // The band is tiled from the window's left edge; the button shows the
    // piece under it.
    if (titleTile_.IsOk())
        closeButton_->SetBackgroundBitmap(TiledPiece(titleTile_, wxRect(at, size)));
}

// Not skipped: the toolkit would stretch the lone child, the close button,
// over the whole dialog.
void PicturePreview::OnSize(wxSizeEvent&)
{
    PlaceCloseButton();
    Refresh();
}

wxRect PicturePreview::GetPictureArea() const
{
    const wxSize client = GetSize();
    return wxRect(kMargin, kTitleHeight + kMargin, std::max(0, client.x - 2 * kMargin),
                  std::max(0, client.y - kTitleHeight - 2 * kMargin));
}

void PicturePreview::ShowItem(std::size_t index)
{
    if (index >= items_.size())
        return;
    index_ = index;
    const PreviewItem& item = items_[index_];
    SetTitle(PreviewTitle(item.name, index_, items_.size()));
    showing_ = Showing::Loading;
    picture_ = wxBitmap();
    pictureMayGrow_ = false;
    filmSeconds_ = item.durationSeconds;
    message_ = LoadingText(-1);

    PreviewRequest request;
    request.devicePath = item.devicePath;
    request.film = item.film;
    request.listedSize = item.size;
    request.box = GetPictureArea().GetSize();
    loader_->Load(request);
    progressTimer_.Start(kProgressMs);
    Refresh();
}

void PicturePreview::FollowCommand(PreviewCommand command)
{
    if (command == PreviewCommand::Close) {
        if (IsModal())
            EndModal(wxID_CANCEL);
        else
            Hide();
        return;
    }
    const std::size_t next = PreviewIndexAfter(command, index_, items_.size());
    if (next != index_)
        ShowItem(next);
}

void PicturePreview::SetMessage(const wxString& message)
{
    if (message == message_)
        return;
    message_ = message;
    Refresh();
}

void PicturePreview::OnLoaded(wxThreadEvent& event)
{
    const PreviewResultPtr result = event.GetPayload<PreviewResultPtr>();
    // Queued just before the user moved on: not this picture's.
    if (!result || !loader_->IsCurrent(result->generation))
        return;
    progressTimer_.Stop();
    if (result->outcome == PreviewOutcome::Shown && result->fitted.picture.IsOk()) {
        showing_ = Showing::Picture;
        picture_ = wxBitmap(result->fitted.picture);
        pictureMayGrow_ = result->fitted.standIn;
        if (result->fitted.durationSeconds >= 0)
            filmSeconds_ = result->fitted.durationSeconds;
        message_.clear();
    } else {
        showing_ = Showing::Problem;
        message_ = ProblemText(result->outcome, items_[index_].film);
    }
    Refresh();
}

void PicturePreview::OnProgressTimer(wxTimerEvent&)
{
    if (showing_ == Showing::Loading)
        SetMessage(LoadingText(loader_->CopyPercent()));
}

const wxBitmap* PicturePreview::PictureToDraw(bool& enlarge) const
{
    if (showing_ == Showing::Picture && picture_.IsOk()) {
        enlarge = pictureMayGrow_;
        return &picture_;
    }
    // A preview made on an empty list has nothing to show.
    if (showing_ != Showing::Loading || index_ >= items_.size() || !items_[index_].thumbnail.IsOk())
        return nullptr;
    enlarge = true;
    return &items_[index_].thumbnail;
}

const wxBitmap& PicturePreview::ScaledTo(const wxBitmap& source, const wxSize& size) const
{
    if (source.GetSize() == size)
        return source;
    if (!scaled_.IsOk() || !scaledSource_.IsSameAs(source) || scaled_.GetSize() != size) {
        scaledSource_ = source;
        scaled_ = wxBitmap(source.ConvertToImage().Scale(size.x, size.y, wxIMAGE_QUALITY_BILINEAR));
    }
    return scaled_;
}

wxRect PicturePreview::GetShownPictureRect() const
{
    bool enlarge = false;
    const wxBitmap* picture = PictureToDraw(enlarge);
    if (picture == nullptr)
        return wxRect();
    return CentreInArea(FitPictureSize(picture->GetSize(), GetPictureArea().GetSize(), enlarge), GetPictureArea());
}

bool PicturePreview::IsShowingThumbnail() const
{
    bool enlarge = false;
    return showing_ == Showing::Loading && PictureToDraw(enlarge) != nullptr;
}

void PicturePreview::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize client = GetSize();
    dc.SetPen(wxPen(kEdge));
    dc.SetBrush(wxBrush(kGround));
    dc.DrawRectangle(wxRect(client));
    DrawTitleBand(dc);
    DrawPicture(dc);
}

void PicturePreview::DrawTitleBand(wxDC& dc)
{
    const wxRect band(0, 0, GetSize().x, kTitleHeight);
    if (titleTile_.IsOk())
        dc.DrawBitmap(TiledPiece(titleTile_, band), band.GetPosition());
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
    dc.SetFont(font);
    dc.SetTextForeground(FindFaceColour("/face/titlebar/titletext-colour"));
    const int room = closeButton_->GetPosition().x - 2 * kMargin;
    const wxString title = wxControl::Ellipsize(GetTitle(), dc, wxELLIPSIZE_MIDDLE, room);
    dc.DrawText(title, kMargin, (kTitleHeight - dc.GetCharHeight()) / 2);
}

void PicturePreview::DrawPicture(wxDC& dc)
{
    const wxRect area = GetPictureArea();
    bool enlarge = false;
    const wxBitmap* picture = PictureToDraw(enlarge);
    wxRect drawn;
    if (picture != nullptr) {
        drawn = GetShownPictureRect();
        dc.DrawBitmap(ScaledTo(*picture, drawn.GetSize()), drawn.GetPosition(), true);
        if (items_[index_].film)
            DrawFilmMarks(dc, drawn);
    }
    if (message_.empty())
        return;
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Scaled(1.2f));
    dc.SetTextForeground(kText);
    const wxSize text = dc.GetTextExtent(message_);
    if (picture == nullptr) {
        dc.DrawText(message_, CentreInArea(text, area).GetPosition());
        return;
    }
    // Over the middle of the stand-in (a film's marks keep its foot), on a
    // shade of its own.
    const wxSize box = text + wxSize(24, 10);
    const wxPoint at = CentreInArea(box, drawn).GetPosition();
    dc.DrawBitmap(Shade(box), at, true);
    dc.DrawText(message_, at + wxPoint(12, 5));
}

// A strip along the picture's foot, shaded, with a piece of film at its
// left and the running time at its right: the thumbnail's marks, at the
// window's scale.
void PicturePreview::DrawFilmMarks(wxDC& dc, const wxRect& picture)
{
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());
    const int strip = dc.GetCharHeight() + 12;
    if (picture.height < 2 * strip || picture.width < 6 * strip)
        return;
    const wxRect band(picture.x, picture.GetBottom() + 1 - strip, picture.width, strip);
    dc.DrawBitmap(Shade(band.GetSize()), band.GetPosition(), true);

    // The piece of film: a black frame with a row of holes above and below,
    // edged in grey so that it shows on a dark frame too.
    const int filmHeight = strip - 8;
    const int filmWidth = filmHeight * 4 / 3;
    const wxRect film(band.x + 8, band.y + 4, filmWidth, filmHeight);
    dc.SetPen(wxPen(wxColour(160, 160, 160)));
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawRectangle(film);
    dc.SetPen(*wxTRANSPARENT_PEN);
    const int hole = std::max(2, filmHeight / 7);
    dc.SetBrush(*wxWHITE_BRUSH);
    for (int x = film.x + hole; x + hole <= film.GetRight(); x += 2 * hole) {
        dc.DrawRectangle(x, film.y + hole / 2, hole, hole);
        dc.DrawRectangle(x, film.GetBottom() + 1 - hole / 2 - hole, hole, hole);
    }
    dc.SetBrush(wxBrush(wxColour(160, 160, 160)));
    dc.DrawRectangle(film.x + hole, film.y + 2 * hole, film.width - 2 * hole, film.height - 4 * hole);

    if (filmSeconds_ < 0)
        return;
    const wxString duration = FormatFilmDuration(filmSeconds_);
    const wxSize text = dc.GetTextExtent(duration);
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText(duration, band.GetRight() - 8 - text.x, band.y + (strip - text.y) / 2);
}

void PicturePreview::OnCharHook(wxKeyEvent& event)
{
    const PreviewCommand command = PreviewCommandForKey(event.GetKeyCode(), event.GetModifiers());
    if (command == PreviewCommand::None) {
        event.Skip();
        return;
    }
    FollowCommand(command);
}

void PicturePreview::OnMouseWheel(wxMouseEvent& event)
{
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL)
        return;
    const int steps = wheel_.Turn(event.GetWheelRotation(), event.GetWheelDelta());
    for (int i = 0; i < std::abs(steps); ++i)
        FollowCommand(steps > 0 ? PreviewCommand::Next : PreviewCommand::Previous);
}

// The title band drags the dialog. Positions are the pointer's own screen
// position; the event's window-relative one can predate the last move.
void PicturePreview::OnLeftDown(wxMouseEvent& event)
{
    if (event.GetPosition().y < kTitleHeight) {
        if (!HasCapture())
            CaptureMouse();
        dragOffset_ = wxGetMousePosition() - GetPosition();
    }
    event.Skip();
}

void PicturePreview::OnMotion(wxMouseEvent& event)
{
    if (event.Dragging() && event.LeftIsDown() && HasCapture())
        wxDialog::Move(wxGetMousePosition() - dragOffset_);
    event.Skip();
}

void PicturePreview::OnLeftUp(wxMouseEvent& event)
{
    if (HasCapture())
        ReleaseMouse();
    event.Skip();
}

void PicturePreview::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // The capture is already gone; nothing to release.
}

void PicturePreview::OnClose(wxCommandEvent&)
{
    FollowCommand(PreviewCommand::Close);
}
