/*
 * Draws the picture grid and handles its mouse, wheel and key input. LoadPictureIcons turns a
 * picture list into records sorted by time, with a month key for each. Relayout hands those keys
 * and the client width to PictureGridLayout, which then answers every question of place: item
 * rectangles, rows to paint, hit tests and keyboard moves. records_, thumbnails_, monthKeys_ and
 * selected_ are parallel vectors indexed by item, so each load or Clear rebuilds them together
 * with the load order. Layout positions are unscrolled, and ViewTop and ClientRectOf convert them
 * to the client area.
 */
#include "window/client/picture_icon_view.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include "common/image_util.h"
#include "content/picture_months.h"
#include "content/picture_rows.h"

wxDEFINE_EVENT(EVT_PICTURE_GRID_SELECTION_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(EVT_PICTURE_GRID_ACTIVATED, wxCommandEvent);

namespace {

const char kPlaceholderImage[] = "image/client/picture-view/unload_picture.png";

// The selection frame around a thumbnail, and the gap between items (the
// focus rectangle is drawn in it, kFocusOutset outside the frame).
constexpr int kFrame = 3;
constexpr int kGap = 10;
constexpr int kFocusOutset = 2;
// The check mark on a selected picture.
constexpr int kCheckRadius = 9;
// Space above and below a heading's text.
constexpr int kHeadingPadding = 8;

// Scales the theme's placeholder to a square of `size` when its size differs. Without that picture
// it falls back to a transparent square, so ShownBitmap never hands out an invalid bitmap.
wxBitmap PlaceholderBitmap(int size)
{
    wxBitmap placeholder = GetThemeBitmap(kPlaceholderImage);
    if (placeholder.IsOk() && (placeholder.GetWidth() != size || placeholder.GetHeight() != size))
        placeholder = wxBitmap(placeholder.ConvertToImage().Rescale(size, size, wxIMAGE_QUALITY_HIGH));
    return placeholder.IsOk() ? placeholder : TransparentBitmap(wxSize(size, size));
}

// A thumbnail as delivered, shrunk to fit the cell when it is larger.
wxBitmap ThumbnailBitmap(const wxImage& thumbnail, int size)
{
    // A thumbnail that already fits keeps its size, and DrawItem centres it. Otherwise the tighter
    // ratio wins: 200x150 into 100 gives min(0.5, 0.667) = 0.5, so 100x75. The max(1, ...) keeps a
    // sliver such as 1000x5 at 100x1 rather than 100x0.
    if (thumbnail.GetWidth() <= size && thumbnail.GetHeight() <= size)
        return wxBitmap(thumbnail);
    const double scale = std::min(double(size) / thumbnail.GetWidth(), double(size) / thumbnail.GetHeight());
    return wxBitmap(thumbnail.Scale(std::max(1, int(thumbnail.GetWidth() * scale)),
                                    std::max(1, int(thumbnail.GetHeight() * scale)), wxIMAGE_QUALITY_HIGH));
}

// Sets `known` to false for any other key; the GridMove returned then means nothing and must not
// be used.
GridMove MoveOfKey(int keyCode, bool& known)
{
    known = true;
    switch (keyCode) {
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        return GridMove::Left;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        return GridMove::Right;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        return GridMove::Up;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        return GridMove::Down;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
        return GridMove::PageUp;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
        return GridMove::PageDown;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        return GridMove::First;
    case WXK_END:
    case WXK_NUMPAD_END:
        return GridMove::Last;
    default:
        known = false;
        return GridMove::First;
    }
}

} // namespace

PictureIconView::PictureIconView(wxWindow* parent, wxWindowID id)
{
    // Every pixel is painted by OnPaint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // wxWANTS_CHARS lets Enter and the arrow keys reach OnKeyDown instead of being used for dialog
    // navigation. wxAutoBufferedPaintDC in OnPaint expects the paint background style set above.
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxWANTS_CHARS | wxBORDER_THEME);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX));
    // The scroll bar stays: one that came and went would change the width,
    // the columns and so the height it came for.
    ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_ALWAYS);
    // Scrolled by the pixel, so an item scrolled into view lines up exactly;
    // the wheel goes by kWheelStep a line (OnMouseWheel).
    SetScrollRate(0, 1);

    headingFont_ = GetFont();
    headingFont_.SetPointSize(headingFont_.GetPointSize() + 2);
    headingFont_.MakeBold();
    // One cell is the picture plus the selection frame on both sides: 100 + 2 * 3 = 106 pixels
    // square.
    metrics_.itemWidth = kPictureSize + 2 * kFrame;
    metrics_.itemHeight = kPictureSize + 2 * kFrame;
    metrics_.gap = kGap;
    int textHeight = 0;
    // "Mg" has a tall capital and a descender, so it gives the heading font's full line height;
    // the heading row adds 8 pixels of padding above and below.
    GetTextExtent("Mg", nullptr, &textHeight, nullptr, nullptr, &headingFont_);
    metrics_.headingHeight = textHeight + 2 * kHeadingPadding;
    placeholder_ = PlaceholderBitmap(kPictureSize);

    Bind(wxEVT_PAINT, &PictureIconView::OnPaint, this);
    Bind(wxEVT_SIZE, &PictureIconView::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &PictureIconView::OnMouseDown, this);
    Bind(wxEVT_LEFT_DCLICK, &PictureIconView::OnDoubleClick, this);
    Bind(wxEVT_MOUSEWHEEL, &PictureIconView::OnMouseWheel, this);
    Bind(wxEVT_KEY_DOWN, &PictureIconView::OnKeyDown, this);
    Bind(wxEVT_SET_FOCUS, &PictureIconView::OnFocusChange, this);
    Bind(wxEVT_KILL_FOCUS, &PictureIconView::OnFocusChange, this);
    // At this point the client size may still be the default; OnSize lays the grid out again once
    // the width is known.
    Relayout();
}

PictureIconView::~PictureIconView() = default;

void PictureIconView::Clear()
{
    records_.clear();
    thumbnails_.clear();
    monthKeys_.clear();
    selected_.clear();
    selectedCount_ = 0;
    selectedBytes_ = 0;
    // Focus and anchor are indexes into the items just dropped, so they go back to -1 with them.
    focused_ = -1;
    anchor_ = -1;
    loadOrder_.Reset(0);
    Relayout();
    Scroll(0, 0);
    Refresh();
}

void PictureIconView::LoadPictureIcons(plist_t category)
{
    Clear();
    std::vector<PictureIconViewData> icons = BuildPictureIcons(category);
    // Sorted before the month keys are taken, so monthKeys_[i] always belongs to records_[i] in
    // grid order.
    OrderPicturesByTime(icons);
    records_.reserve(icons.size());
    monthKeys_.reserve(icons.size());
    for (PictureIconViewData& icon : icons) {
        monthKeys_.push_back(PictureMonthKey(icon.time));
        records_.push_back(std::make_unique<PictureIconViewData>(std::move(icon)));
    }
    // Each item starts with an unset thumbnail, unselected, and not yet loaded in the load order.
    thumbnails_.resize(records_.size());
    selected_.assign(records_.size(), false);
    loadOrder_.Reset(records_.size());
    Relayout();
    Refresh();
}

PictureIconViewData* PictureIconView::Record(long item) const
{
    // Returns null for -1 and for any index past the end, so callers may pass GetFocusedItem()
    // unchecked.
    return item >= 0 && item < GetItemCount() ? records_[item].get() : nullptr;
}

const wxBitmap& PictureIconView::ShownBitmap(long item) const
{
    if (item >= 0 && item < GetItemCount() && thumbnails_[item].IsOk())
        return thumbnails_[item];
    return placeholder_;
}

void PictureIconView::MarkLoaded(long item, const wxImage* thumbnail)
{
    if (item < 0 || item >= GetItemCount())
        return;
    // Marked done even without a usable thumbnail: the loaders are not asked for it again, and it
    // keeps the placeholder.
    loadOrder_.MarkLoaded(item);
    records_[item]->loaded = true;
    if (thumbnail == nullptr || !thumbnail->IsOk())
        return;
    thumbnails_[item] = ThumbnailBitmap(*thumbnail, kPictureSize);
    RefreshItem(item);
}

// Geometry -------------------------------------------------------------------

void PictureIconView::Relayout()
{
    layoutWidth_ = GetClientSize().x;
    layout_ = PictureGridLayout(monthKeys_, layoutWidth_, metrics_);
    // The virtual width equals the client width, so only vertical scrolling exists; the height is
    // the whole layout's.
    SetVirtualSize(layoutWidth_, layout_.TotalHeight());
}

int PictureIconView::ViewTop() const
{
    // With a scroll rate of one pixel, this is the scroll offset in pixels: the layout y shown at
    // the client's top edge.
    return CalcUnscrolledPosition(wxPoint(0, 0)).y;
}

wxRect PictureIconView::ClientRectOf(const GridRect& rect) const
{
    // Only y is shifted, since the view never scrolls sideways.
    return wxRect(rect.x, rect.y - ViewTop(), rect.width, rect.height);
}

long PictureIconView::FirstVisibleItem() const
{
    return layout_.FirstItemFrom(ViewTop());
}

bool PictureIconView::GetItemRect(long item, wxRect& rect) const
{
    if (item < 0 || item >= GetItemCount())
        return false;
    rect = ClientRectOf(layout_.ItemRect(static_cast<size_t>(item)));
    return true;
}

long PictureIconView::HitTest(const wxPoint& point) const
{
    const GridHit hit = layout_.HitTest(point.x, point.y + ViewTop());
    return hit.kind == GridHit::kItem ? static_cast<long>(hit.index) : -1;
}

// Scrolls up to the top of the item's row, or down until the item's bottom plus one gap meets the
// client's bottom. Example: client height 400, view top 0, item bottom 500, gap 10 gives Scroll(0,
// 110). An item already in view causes no scroll.
void PictureIconView::EnsureVisible(long item)
{
    if (item < 0 || item >= GetItemCount())
        return;
    const GridRect rect = layout_.ItemRect(static_cast<size_t>(item));
    const int top = ViewTop();
    const int height = GetClientSize().y;
    // An item of a month's first row comes with the month's heading.
    const int wantedTop = layout_.TopOfItemRow(static_cast<size_t>(item));
    const int wantedBottom = rect.Bottom() + metrics_.gap;
    if (wantedTop < top)
        Scroll(0, wantedTop);
    else if (wantedBottom > top + height)
        Scroll(0, wantedBottom - height);
}

void PictureIconView::OnSize(wxSizeEvent& event)
{
    // Only a width change relayouts, since the layout depends on width alone. The top item is
    // remembered only when scrolled, so a view at the very top stays there. The view jumps only
    // when the column count changed, because the same columns leave every row where it was.
    if (GetClientSize().x != layoutWidth_) {
        // The item at the top stays at the top when the columns change.
        const long top = ViewTop() > 0 ? FirstVisibleItem() : -1;
        const int columns = layout_.Columns();
        Relayout();
        if (layout_.Columns() != columns && top >= 0)
            Scroll(0, layout_.TopOfItemRow(static_cast<size_t>(top)));
        Refresh();
    }
    // Skipped so the scrolled window's own size handling still runs.
    event.Skip();
}

// Drawing --------------------------------------------------------------------

void PictureIconView::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    // Only the bounding box of the damaged region is cleared and drawn; everything outside it
    // keeps its buffered pixels.
    const wxRect box = GetUpdateRegion().GetBox();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(GetBackgroundColour());
    dc.DrawRectangle(box);

    const int top = ViewTop();
    // The focus rectangle of a row's items reaches into the next row's gap.
    const int outset = kFocusOutset + 1;
    // The layout query is in unscrolled coordinates and is widened by the outset on both sides. A
    // row whose focus rectangle only reaches into the box is therefore still drawn; items are then
    // filtered by the same inflated rectangle.
    const auto rows = layout_.RowsMeeting(top + box.y - outset, top + box.GetBottom() + 1 + outset);
    for (size_t index = rows.first; index < rows.second; ++index) {
        const GridRow& row = layout_.Rows()[index];
        if (row.heading) {
            DrawHeading(dc, row);
            continue;
        }
        for (size_t item = row.firstItem; item < row.firstItem + row.itemCount; ++item) {
            const wxRect rect = ClientRectOf(layout_.ItemRect(item)).Inflate(outset);
            if (rect.Intersects(box))
                DrawItem(dc, static_cast<long>(item));
        }
    }
}

void PictureIconView::DrawHeading(wxDC& dc, const GridRow& row)
{
    dc.SetFont(headingFont_);
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT));
    const wxString text = MonthHeadingText(row.monthKey);
    // Level with the thumbnails' left edge, and nearer to the month's first
    // row than to the row above.
    const int y = row.top - ViewTop() + row.height - dc.GetTextExtent(text).y - kHeadingPadding / 2;
    dc.DrawText(text, layout_.ContentLeft() + kFrame, y);
}

void PictureIconView::DrawItem(wxDC& dc, long item)
{
    const wxRect rect = ClientRectOf(layout_.ItemRect(static_cast<size_t>(item)));
    // The whole cell is filled; a full-size thumbnail drawn over it leaves a kFrame-wide border of
    // that colour, and a smaller one leaves more.
    if (selected_[item]) {
        // Muted while another window has the keyboard, as lists do.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxSystemSettings::GetColour(HasFocus() ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_BTNSHADOW));
        dc.DrawRectangle(rect);
    }
    const wxBitmap& bitmap = ShownBitmap(item);
    // Centred in the cell; the last argument draws with the bitmap's mask or alpha, so transparent
    // parts show the cell behind.
    dc.DrawBitmap(bitmap, rect.x + (rect.width - bitmap.GetWidth()) / 2,
                  rect.y + (rect.height - bitmap.GetHeight()) / 2, true);
    if (selected_[item])
        DrawCheckMark(dc, rect);
    if (item == focused_ && HasFocus()) {
        // The theme's focus rectangle is a faint dotted line that vanishes
        // beside the selection frame: a plain dotted line in the text colour.
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT), 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(wxRect(rect).Inflate(kFocusOutset));
    }
}

// For a cell at x 0 (right edge 105), the centre lies at 105 - 3 - 9 - 3 = 90, and likewise from
// the bottom. The tick uses unit 9 / 3 = 3: points at (84, cy), (89, cy + 4) and (96, cy - 4).
void PictureIconView::DrawCheckMark(wxDC& dc, const wxRect& rect)
{
    // In the corner, so a selected picture is told apart without its colours.
    const wxPoint centre(rect.GetRight() - kFrame - kCheckRadius - 3,
                         rect.GetBottom() - kFrame - kCheckRadius - 3);
    dc.SetPen(wxPen(*wxWHITE, 2));
    dc.SetBrush(wxSystemSettings::GetColour(HasFocus() ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_BTNSHADOW));
    dc.DrawCircle(centre, kCheckRadius);
    const int unit = kCheckRadius / 3;
    const wxPoint tick[] = {{centre.x - 2 * unit, centre.y},
                            {centre.x - unit / 2, centre.y + unit + unit / 2},
                            {centre.x + 2 * unit, centre.y - unit - unit / 2}};
    dc.DrawLines(3, tick);
}

void PictureIconView::RefreshItem(long item)
{
    wxRect rect;
    if (!GetItemRect(item, rect))
        return;
    // The same outset OnPaint uses, so an erased focus rectangle is repainted too. RefreshRect
    // with false does not erase first, as OnPaint fills its own background.
    rect.Inflate(kFocusOutset + 1); // with the focus rectangle
    // Off screen it is drawn when scrolled into view.
    if (rect.Intersects(wxRect(GetClientSize())))
        RefreshRect(rect, false);
}

void PictureIconView::OnFocusChange(wxFocusEvent& event)
{
    // The selection's colour and the focus rectangle follow the focus.
    Refresh();
    event.Skip();
}

// Selection ------------------------------------------------------------------

bool PictureIconView::IsSelected(long item) const
{
    return item >= 0 && item < GetItemCount() && selected_[item];
}

bool PictureIconView::SetSelected(long item, bool on)
{
    // Returns false when nothing changes, so selectedCount_ and selectedBytes_ are never counted
    // twice for the same item.
    if (item < 0 || item >= GetItemCount() || selected_[item] == on)
        return false;
    selected_[item] = on;
    const std::uint64_t size = records_[item]->size;
    if (on) {
        ++selectedCount_;
        selectedBytes_ += size;
    } else {
        --selectedCount_;
        selectedBytes_ -= size;
    }
    RefreshItem(item);
    return true;
}

bool PictureIconView::SelectOnly(long from, long to)
{
    const long first = std::min(from, to);
    const long last = std::max(from, to);
    // SetSelected comes first in the || so that it still runs once `changed` is true. Every item
    // is visited, so the call costs one pass over the whole grid.
    bool changed = false;
    for (long item = 0; item < GetItemCount(); ++item)
        changed = SetSelected(item, item >= first && item <= last) || changed;
    return changed;
}

bool PictureIconView::AddRange(long from, long to)
{
    bool changed = false;
    // Indexes outside the items are passed through and ignored by SetSelected.
    for (long item = std::min(from, to); item <= std::max(from, to); ++item)
        changed = SetSelected(item, true) || changed;
    return changed;
}

bool PictureIconView::ClearSelection()
{
    bool changed = false;
    for (long item = 0; item < GetItemCount(); ++item)
        changed = SetSelected(item, false) || changed;
    return changed;
}

void PictureIconView::Select(long item, bool on)
{
    if (SetSelected(item, on))
        NotifySelection();
}

void PictureIconView::SelectAll()
{
    // With no items this is SelectOnly(0, -1), which visits nothing and returns false, so no event
    // is sent.
    if (SelectOnly(0, GetItemCount() - 1))
        NotifySelection();
}

void PictureIconView::NotifySelection()
{
    wxCommandEvent changed(EVT_PICTURE_GRID_SELECTION_CHANGED, GetId());
    changed.SetEventObject(this);
    // Sent at once and, as a command event, passed up through the parents until one handles it.
    ProcessWindowEvent(changed);
}

void PictureIconView::SetFocusedItem(long item)
{
    // The old place is repainted after focused_ changes, so it draws without the rectangle. The
    // new one is repainted after EnsureVisible, so its rectangle is computed after any scroll.
    const long before = focused_;
    focused_ = item;
    RefreshItem(before);
    EnsureVisible(item);
    RefreshItem(item);
}

void PictureIconView::Activate(long item)
{
    if (item < 0 || item >= GetItemCount())
        return;
    wxCommandEvent activated(EVT_PICTURE_GRID_ACTIVATED, GetId());
    activated.SetEventObject(this);
    // The item index is narrowed from long to int for the event.
    activated.SetInt(static_cast<int>(item));
    ProcessWindowEvent(activated);
}

// Mouse and keys -------------------------------------------------------------

void PictureIconView::OnMouseDown(wxMouseEvent& event)
{
    // Taking the focus first means the new selection paints in the focused highlight colour.
    SetFocus();
    const GridHit hit = layout_.HitTest(event.GetX(), event.GetY() + ViewTop());
    const bool control = event.ControlDown();
    bool changed = false;
    if (hit.kind == GridHit::kItem) {
        const long item = static_cast<long>(hit.index);
        // Shift without an anchor falls through to a plain click. Ctrl+Shift adds the range to
        // what is already selected.
        if (event.ShiftDown() && anchor_ >= 0) {
            changed = control ? AddRange(anchor_, item) : SelectOnly(anchor_, item);
        } else {
            changed = control ? SetSelected(item, !selected_[item]) : SelectOnly(item, item);
            // The anchor moves only without Shift, so repeated Shift+clicks all extend from the
            // same item.
            anchor_ = item;
        }
        SetFocusedItem(item);
    } else if (hit.kind == GridHit::kHeading) {
        // The whole month.
        const GridRow& heading = layout_.Rows()[hit.index];
        // hit.index is a row index here, not an item index; the heading row carries its month's
        // first item and count.
        const long first = static_cast<long>(heading.firstItem);
        const long last = first + static_cast<long>(heading.itemCount) - 1;
        changed = control ? AddRange(first, last) : SelectOnly(first, last);
        anchor_ = first;
        SetFocusedItem(first);
    } else if (!control && !event.ShiftDown()) {
        changed = ClearSelection();
    }
    if (changed)
        NotifySelection();
}

void PictureIconView::OnMouseWheel(wxMouseEvent& event)
{
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelDelta() == 0) {
        event.Skip();
        return;
    }
    // Touchpads send fractions of a notch: what does not make a whole pixel
    // waits for the next one.
    wheelRemainder_ += event.GetWheelRotation() * event.GetLinesPerAction() * kWheelStep;
    const int pixels = wheelRemainder_ / event.GetWheelDelta();
    wheelRemainder_ -= pixels * event.GetWheelDelta();
    if (pixels != 0)
        Scroll(0, std::max(0, ViewTop() - pixels));
}

void PictureIconView::OnDoubleClick(wxMouseEvent& event)
{
    Activate(HitTest(event.GetPosition()));
}

void PictureIconView::OnKeyDown(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    const bool control = event.ControlDown();
    if (control && !event.AltDown() && (code == 'A' || code == 'a')) {
        SelectAll();
        return;
    }
    if (code == WXK_SPACE || code == WXK_RETURN || code == WXK_NUMPAD_ENTER) {
        // Ctrl+Space toggles the focused item; with no focus (-1) SetSelected changes nothing and
        // the anchor becomes -1.
        if (code == WXK_SPACE && control) {
            if (SetSelected(focused_, !IsSelected(focused_)))
                NotifySelection();
            anchor_ = focused_;
        } else {
            Activate(focused_);
        }
        return;
    }
    bool known = false;
    const GridMove move = MoveOfKey(code, known);
    if (!known) {
        event.Skip();
        return;
    }
    // A known move key on an empty grid is consumed without effect.
    if (GetItemCount() == 0)
        return;
    // With no focus yet, any move key goes to item 0 regardless of its direction.
    const long target = focused_ < 0 ? 0
                                     : static_cast<long>(
                                           layout_.Move(static_cast<size_t>(focused_), move, GetClientSize().y));
    bool changed = false;
    if (event.ShiftDown()) {
        if (anchor_ < 0)
            anchor_ = focused_ < 0 ? target : focused_;
        changed = SelectOnly(anchor_, target);
    } else if (!control) {
        changed = SelectOnly(target, target);
        anchor_ = target;
    }
    if (focused_ >= 0 && (move == GridMove::PageUp || move == GridMove::PageDown)) {
        // The view goes as far as the focus, which so keeps its place on
        // screen (unless the view meets its end).
        const int distance = layout_.ItemRect(static_cast<size_t>(target)).y -
                             layout_.ItemRect(static_cast<size_t>(focused_)).y;
        Scroll(0, std::max(0, ViewTop() + distance));
    }
    // Runs after the page scroll, so EnsureVisible sees the new view top and scrolls again only
    // when that scroll was cut short at an end.
    SetFocusedItem(target);
    if (changed)
        NotifySelection();
}
