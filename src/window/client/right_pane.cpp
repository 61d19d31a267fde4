/*
 * Builds the right pane's three views inside one vertical box sizer and switches which of them is
 * visible. The constructor creates each view hidden, stretched to the pane's height with a
 * two-pixel right border, and registers it so other windows can look it up. ShowView hides all
 * three, shows the one the page calls for, lays the pane out, and then lets the content view
 * switch its sub-view. GetShownView reads the views' visibility back.
 */
#include "window/client/right_pane.h"

#include <wx/sizer.h>

#include "app/base/app_registry.h"
#include "common/image_util.h"
#include "window/client/device_content_view.h"
#include "window/client/device_info_view.h"
#include "window/client/no_device_view.h"

namespace {

// Loads the client background from the theme; the no-device view and the content view each get
// their bitmap from here.
wxBitmap* NewClientBackground()
{
    return LoadThemeBitmap("image/client/client_bg.png");
}

} // namespace

RightPane::RightPane(wxWindow* parent, const wxPoint& position, const wxSize& size, wxBitmap* background)
{
    // When the panel cannot be created, sizer_ stays null and ShowView then does nothing.
    if (!CreatePanel(parent, wxID_ANY, position, size, wxTAB_TRAVERSAL | wxBORDER_NONE, background))
        return;

    sizer_ = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer_);
    noDeviceView_ = new NoDeviceView(this, wxDefaultPosition, NewClientBackground());
    deviceInfoView_ = new DeviceInfoView(this, wxDefaultPosition, wxDefaultSize,
                                         GetThemeBitmap("image/client/client_bg.png"));
    deviceContentView_ = new DeviceContentView(NewClientBackground(), this);
    for (wxWindow* view : {static_cast<wxWindow*>(noDeviceView_), static_cast<wxWindow*>(deviceInfoView_),
                           static_cast<wxWindow*>(deviceContentView_)}) {
        sizer_->Add(view, 1, wxEXPAND | wxRIGHT, 2);
        sizer_->Hide(view);
    }
    RegisterWindow(kNoDeviceViewSlot, noDeviceView_);
    RegisterWindow(kDeviceInfoViewSlot, deviceInfoView_);
    RegisterWindow(kDeviceContentViewSlot, deviceContentView_);
    sizer_->AddSpacer(5);
}

void RightPane::ShowView(RightPanePage page)
{
    if (sizer_ == nullptr)
        return;
    sizer_->Hide(noDeviceView_);
    sizer_->Hide(deviceInfoView_);
    sizer_->Hide(deviceContentView_);

    // A non-negative sub-view marks a page the content view handles itself, so such a page brings
    // up the content view just as DeviceContent does.
    const int subView = DeviceContentView::SubViewOfPage(page);
    if (page == RightPanePage::NoDevice)
        sizer_->Show(noDeviceView_);
    else if (page == RightPanePage::DeviceInfo)
        sizer_->Show(deviceInfoView_);
    else if (page == RightPanePage::DeviceContent || subView >= 0)
        sizer_->Show(deviceContentView_);
    // The pane is laid out before SwitchView, so the content view already has its size when it
    // lays out its sub-view.
    Layout();
    // The content view lays itself out when it switches its sub-view.
    if (subView >= 0)
        deviceContentView_->SwitchView(subView);
}

RightPane::ShownView RightPane::GetShownView() const
{
    // Checked in a fixed order; ShowView shows at most one view, so the first shown view found is
    // the answer.
    if (noDeviceView_ != nullptr && noDeviceView_->IsShown())
        return kNoDevice;
    if (deviceInfoView_ != nullptr && deviceInfoView_->IsShown())
        return kDeviceInfo;
    if (deviceContentView_ != nullptr && deviceContentView_->IsShown())
        return kDeviceContent;
    return kNoView;
}
