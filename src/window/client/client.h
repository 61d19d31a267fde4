#pragma once
// The client area of the main window: a splitter with the navigation pane on
// the left and the right pane on the right. Both panes are its children.

#include <wx/splitter.h>

class LeftPane;
class RightPane;

class Client : public wxSplitterWindow {
public:
    // Builds both panes and registers them.
    Client(wxWindow* parent, const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    // Sets the minimum size to what the navigation pane (its selector and
    // button), the getting-started page and the device summary need side by
    // side in the current language, and widens the navigation pane where it
    // is narrower than it needs. Never below 200 pixels for the pane and
    // 800 x 450 for the whole. The minimum does not depend on where the sash
    // is, so texts that grow and shrink again give the same minimum back.
    void FitPanes();

    // Puts the sash where the navigation pane has just the room it needs.
    void PlaceSash();
    // Whether the user has dragged the sash: from then on it stays where
    // the user left it (no narrower than the navigation pane needs).
    bool IsSashMovedByUser() const { return sashMovedByUser_; }

    LeftPane* GetLeftPane() const { return leftPane_; }
    RightPane* GetRightPane() const { return rightPane_; }

private:
    // The width the navigation pane needs: 200 pixels, or more where the
    // toolkit's font and the language need it.
    int LeftPaneNeed() const;

    LeftPane* leftPane_ = nullptr;
    RightPane* rightPane_ = nullptr;
    bool sashMovedByUser_ = false;
};
