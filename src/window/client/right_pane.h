#pragma once
// The right-hand side of the client area: the getting-started view, the device
// summary and the content view, of which exactly one is shown once the first
// detection has started. Owns its background bitmap; the views are children.

#include "device/category.h"
#include "window/base/skinned_panel.h"

class NoDeviceView;
class DeviceContentView;
class DeviceInfoView;
class wxBoxSizer;

class RightPane : public SkinnedPanel {
public:
    // Which of the three views a ShowView index brings up.
    enum ShownView { kNoView = -1, kNoDevice = 0, kDeviceInfo = 1, kDeviceContent = 2 };

    // Takes ownership of background (may be null). Builds the three views hidden
    // and registers them.
    RightPane(wxWindow* parent, const wxPoint& position, const wxSize& size, wxBitmap* background);

    // The getting-started view, the device summary, the content view as it
    // is, or the content view switched to the sub-view of the page; None
    // hides all three.
    void ShowView(RightPanePage page);
    ShownView GetShownView() const;

    NoDeviceView* GetNoDeviceView() const { return noDeviceView_; }
    DeviceInfoView* GetDeviceInfoView() const { return deviceInfoView_; }
    DeviceContentView* GetDeviceContentView() const { return deviceContentView_; }

private:
    NoDeviceView* noDeviceView_ = nullptr;
    DeviceInfoView* deviceInfoView_ = nullptr;
    DeviceContentView* deviceContentView_ = nullptr;
    wxBoxSizer* sizer_ = nullptr;
};
