#pragma once
// The getting-started page of the right pane, shown while no device is
// loaded: a heading, a picture of a device that is not connected, the hints
// for this platform (installing iTunes on Windows; usbmuxd, the cable and
// trusting the computer elsewhere) and a cable in the bottom right corner.
// Over the hints it can show a notice, such as what a device waiting for the
// user's trust asks for. Owns its background bitmap; the labels and pictures
// are its children.

#include <wx/string.h>

#include "window/base/skinned_panel.h"

class wxSizer;
class wxStaticText;

class NoDeviceView : public SkinnedPanel {
public:
    // Takes ownership of background (may be null).
    NoDeviceView(wxWindow* parent, const wxPoint& position, wxBitmap* background,
                 const wxSize& size = wxDefaultSize);

    // Sets the heading and the hints from the message catalogue (after a
    // language change too).
    void UpdateTexts();
    // Shows a notice over the hints, wrapped to their width; empty hides it.
    void SetNotice(const wxString& notice);
    // The notice as given; empty when none is shown.
    wxString GetNotice() const { return notice_; }

    wxStaticText* GetTitleLabel() const { return titleLabel_; }
    wxStaticText* GetHelpLabel() const { return helpLabel_; }
    wxStaticText* GetNoticeLabel() const { return noticeLabel_; }

private:
    // Wraps the notice to the width of the hints' widest line.
    void FitNotice();

    wxStaticText* titleLabel_ = nullptr;
    wxStaticText* noticeLabel_ = nullptr;
    wxStaticText* helpLabel_ = nullptr;
    wxSizer* noticeBlock_ = nullptr; // the notice and the space under it
    wxString notice_;
};
