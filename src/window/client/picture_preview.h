#pragma once
// The picture preview: a borderless dialog over the main window that shows
// one picture of the camera roll or the photos as large as fits, on a dark
// ground under the skin's title band. The band carries the picture's name
// and place ("IMG_0003.HEIC — 3 of 12") and a close button, and drags the
// dialog.
//
// The keys and the wheel move through the list the dialog was given
// (content/picture_preview_navigation.h), stopping at its ends; Escape,
// Space, Enter and the close button close it. The picture is fetched and
// decoded by a PicturePreviewLoader, so the window never waits: meanwhile
// the grid's thumbnail stands in, scaled up, or "Loading..." is shown; a
// picture that cannot be shown says why. A film shows its frame with a film
// mark and its running time.
//
// The dialog owns its items and its loader; the loader's results that
// arrive after the user has moved on are dropped by their generation.
//
//     grid->EnsureVisible(ShowPicturePreview(grid, items, activatedIndex));

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/string.h>
#include <wx/timer.h>

#include "content/picture_preview_navigation.h"

class PicturePreviewLoader;
class TwBitmapButton;
class wxThreadEvent;

// One picture of the list the preview moves through.
struct PreviewItem {
    wxString devicePath;
    wxString name; // shown in the title
    bool film = false;
    std::int64_t durationSeconds = -1; // a film's running time, when known
    std::uint64_t size = 0;            // bytes, as the device lists it; 0 when unknown
    wxBitmap thumbnail;                // the grid's picture of it; invalid when none was made
};

// Opens the preview over parent's top-level window on items[index] and
// returns once the user has closed it: the index of the picture shown last,
// for the grid to bring into view. Nothing happens for an index outside the
// list (it comes back as it was).
std::size_t ShowPicturePreview(wxWindow* parent, const std::vector<PreviewItem>& items, std::size_t index);

class PicturePreview : public wxDialog {
public:
    enum { ID_CLOSE = 10, ID_LOADED = 11, ID_PROGRESS_TIMER = 12 };

    // What the picture area shows.
    enum class Showing { Loading, Picture, Problem };

    static constexpr int kTitleHeight = 32;
    static constexpr int kMargin = 16;

    PicturePreview(wxWindow* parent, std::vector<PreviewItem> items, std::size_t index);
    ~PicturePreview() override;

    // Moves to the item (within the list) and starts loading it.
    void ShowItem(std::size_t index);

    std::size_t GetIndex() const { return index_; }
    std::size_t GetCount() const { return items_.size(); }
    Showing GetShowing() const { return showing_; }
    // The text of the picture area: the wait or the problem; empty while a
    // picture is shown.
    wxString GetMessage() const { return message_; }
    // The rectangle the picture is drawn in (client coordinates); empty
    // while none is.
    wxRect GetShownPictureRect() const;
    // Whether the picture drawn is the grid's thumbnail standing in.
    bool IsShowingThumbnail() const;
    wxRect GetPictureArea() const;
    TwBitmapButton* GetCloseButton() const { return closeButton_; }

private:
    void CreateCloseButton();
    void PlaceCloseButton();
    void FollowCommand(PreviewCommand command);
    void SetMessage(const wxString& message);
    // The picture to draw (null for none) and whether it may be enlarged
    // to the area.
    const wxBitmap* PictureToDraw(bool& enlarge) const;
    // The bitmap at the size it is drawn, made once per picture and size.
    const wxBitmap& ScaledTo(const wxBitmap& source, const wxSize& size) const;
    void DrawTitleBand(wxDC& dc);
    void DrawPicture(wxDC& dc);
    void DrawFilmMarks(wxDC& dc, const wxRect& picture);

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnLoaded(wxThreadEvent& event);
    void OnProgressTimer(wxTimerEvent& event);

    std::vector<PreviewItem> items_;
    std::size_t index_ = 0;
    std::unique_ptr<PicturePreviewLoader> loader_;
    PreviewWheel wheel_;
    wxTimer progressTimer_;

    Showing showing_ = Showing::Loading;
    wxString message_;
    wxBitmap picture_;              // the decoded picture, once it has arrived
    bool pictureMayGrow_ = false;   // a stand-in the file held, smaller than the picture
    std::int64_t filmSeconds_ = -1; // the shown film's running time
    mutable wxBitmap scaled_;       // the picture or thumbnail at the size drawn
    mutable wxBitmap scaledSource_;

    wxBitmap titleTile_;
    TwBitmapButton* closeButton_ = nullptr;
    wxPoint dragOffset_;
};
