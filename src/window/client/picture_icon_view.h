#pragma once
// The camera roll or the photos as a grid of 100 by 100 thumbnails, oldest
// first, each month under a heading ("March 2024"), scrolled up and down.
// Only the rows in the area to repaint are drawn, so a repaint costs the same
// with 20 or with 20,000 pictures; PictureGridLayout places everything.
//
// Each item shows the placeholder picture until its thumbnail arrives: the
// thumbnail loaders deliver it through the navigation pane (MarkLoaded), and
// the view keeps which items are done (LoadOrder), from which the pane answers
// the loaders. Item indexes are places in the grid's order, which is the
// order of LoadOrder and FirstVisibleItem too.
//
// Selection as in a list: a click selects one item, Ctrl+click toggles one,
// Shift+click selects from the last clicked item, a click on a month's heading
// selects that month; Ctrl+A selects all; the arrow keys, Page Up, Page Down,
// Home and End move the focus and select it (Shift extends, Ctrl moves only
// the focus, Ctrl+Space toggles it). Each change, by the user or by Select,
// sends one EVT_PICTURE_GRID_SELECTION_CHANGED. A double-click or Space on an
// item (Enter too) sends EVT_PICTURE_GRID_ACTIVATED with the item's index as
// its int, for whoever shows the picture itself. Both are command events with
// the view's id, so its parents can bind them (DeviceContentView binds the
// first for the status bar's summary).
//
// The view owns the records (PictureIconViewData) and the thumbnails of its
// items; both go with the next load or with the view.

#include <memory>
#include <vector>

#include <plist/plist.h>
#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/scrolwin.h>

#include "content/picture_grid_layout.h"
#include "content/picture_icon_view_data.h"
#include "content/row_ticks.h"
#include "device/thumbnails/picture_load_order.h"

// The view's id, its event object the view.
wxDECLARE_EVENT(EVT_PICTURE_GRID_SELECTION_CHANGED, wxCommandEvent);
// GetInt() is the item.
wxDECLARE_EVENT(EVT_PICTURE_GRID_ACTIVATED, wxCommandEvent);

class PictureIconView : public wxScrolled<wxWindow> {
public:
    static constexpr int kPictureSize = 100;

    PictureIconView(wxWindow* parent, wxWindowID id);
    ~PictureIconView() override;

    // Replaces the items by one per picture of a picture list dict, in the
    // order of their times.
    void LoadPictureIcons(plist_t category);
    void Clear();

    int GetItemCount() const { return static_cast<int>(records_.size()); }
    PictureIconViewData* Record(long item) const;
    // What the item shows: its thumbnail, or the placeholder until then.
    const wxBitmap& ShownBitmap(long item) const;
    // Whether the item's thumbnail has arrived.
    bool HasThumbnail(long item) const { return item >= 0 && item < GetItemCount() && thumbnails_[item].IsOk(); }

    // The item is done: it shows `thumbnail` when given (made into a bitmap
    // here on the user-interface thread) and is not asked for again. Only
    // its own rectangle is repainted, and only when it is on screen.
    void MarkLoaded(long item, const wxImage* thumbnail);
    PictureLoadOrder& LoadOrder() { return loadOrder_; }

    // The top-left item on screen: the first item of the topmost row that is
    // at least partly shown; -1 without items.
    long FirstVisibleItem() const;

    // Selection.
    bool IsSelected(long item) const;
    int GetSelectedItemCount() const { return static_cast<int>(selectedCount_); }
    void Select(long item, bool on = true);
    void SelectAll();
    // Number and total size of the selected items.
    SelectionSummary SelectedSummary() const { return {selectedCount_, selectedBytes_}; }
    // The item with the keyboard focus; -1 without items.
    long GetFocusedItem() const { return focused_; }

    // Places, in client coordinates.
    bool GetItemRect(long item, wxRect& rect) const;
    // The item under a point, -1 for a gap or a heading.
    long HitTest(const wxPoint& point) const;
    void EnsureVisible(long item);

    const PictureGridLayout& GridLayout() const { return layout_; }

private:
    // Pixels a line of the mouse wheel scrolls.
    static constexpr int kWheelStep = 20;

    void Relayout();
    int ViewTop() const;
    wxRect ClientRectOf(const GridRect& rect) const;

    void OnPaint(wxPaintEvent& event);
    void DrawHeading(wxDC& dc, const GridRow& row);
    void DrawItem(wxDC& dc, long item);
    void DrawCheckMark(wxDC& dc, const wxRect& rect);
    void OnSize(wxSizeEvent& event);
    void OnMouseDown(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnFocusChange(wxFocusEvent& event);

    // Selection changes; each returns whether anything changed.
    bool SetSelected(long item, bool on);
    // The items from `from` to `to` (either way round) and no others.
    bool SelectOnly(long from, long to);
    // The items from `from` to `to` besides those already selected.
    bool AddRange(long from, long to);
    bool ClearSelection();
    void NotifySelection();
    // Moves the focus, scrolling it into view and repainting both places.
    void SetFocusedItem(long item);
    void RefreshItem(long item);
    void Activate(long item);

    std::vector<std::unique_ptr<PictureIconViewData>> records_;
    std::vector<wxBitmap> thumbnails_; // unset until delivered
    std::vector<int> monthKeys_;
    std::vector<bool> selected_;
    size_t selectedCount_ = 0;
    std::uint64_t selectedBytes_ = 0;
    long focused_ = -1;
    long anchor_ = -1; // where Shift selects from
    int wheelRemainder_ = 0;
    PictureLoadOrder loadOrder_;
    PictureGridLayout layout_;
    int layoutWidth_ = -1; // the client width layout_ was made for
    GridMetrics metrics_;
    wxBitmap placeholder_;
    wxFont headingFont_;
};
