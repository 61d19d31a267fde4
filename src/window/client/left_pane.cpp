#include "window/client/left_pane.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/imaglist.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>

#include "app/base/app_registry.h"
#include "app/base/trace.h"
#include "common/image_util.h"
#include "device/detection/detection.h"
#include "device/detection/do_detect_device.h"
#include "device/device_events.h"
#include "device/device_table.h"
#include "device/sync_objects.h"
#include "device/thread_events.h"
#include "device/thumbnails/do_load_camera_roll_picture.h"
#include "device/thumbnails/do_load_photo_picture.h"
#include "device/thumbnails/load_picture_info.h"
#include "device/thumbnails/picture_handshake.h"
#include "device/thumbnails/picture_loader.h"
#include "device/thumbnails/picture_loader_thread.h"
#include "window/base/message_box.h"
#include "window/client/device_content_view.h"
#include "window/client/device_info_view.h"
#include "window/client/navigation_tree_ctrl_data.h"
#include "window/client/no_device_view.h"
#include "window/client/pane_hosts.h"
#include "window/client/picture_icon_view.h"
#include "window/client/right_pane.h"
#include "window/client/selection_combo_box_data.h"

wxBEGIN_EVENT_TABLE(LeftPane, SkinnedPanel)
    EVT_BUTTON(LeftPane::ID_REFRESH_BUTTON, LeftPane::OnRefresh)
    EVT_THREAD(ID_DETECT_DONE, LeftPane::OnDetectDone)
    EVT_THREAD(ID_DEVICE_EVENT, LeftPane::OnDeviceEvent)
    EVT_TIMER(LeftPane::ID_HOT_PLUG_TIMER, LeftPane::OnHotPlugTimer)
    EVT_COMBOBOX(LeftPane::ID_DEVICE_SELECTOR, LeftPane::OnDeviceSelected)
    EVT_TREE_SEL_CHANGED(LeftPane::ID_NAVIGATION_TREE, LeftPane::OnNavigationTreeCtrlChanged)
    EVT_THREAD(ID_CAMERA_ROLL_NEXT, LeftPane::OnCameraRollNext)
    EVT_THREAD(ID_CAMERA_ROLL_LOADED, LeftPane::OnCameraRollLoaded)
    EVT_THREAD(ID_PHOTO_NEXT, LeftPane::OnPhotoNext)
    EVT_THREAD(ID_PHOTO_LOADED, LeftPane::OnPhotoLoaded)
wxEND_EVENT_TABLE()

namespace {

// Longer than any single copy and decode takes.
constexpr int kLoaderEndWaitMs = 5000;

} // namespace

LeftPane::LeftPane(wxWindow* parent, wxBitmap* background, const wxPoint& position, const wxSize& size)
    : hotPlugTimer_(this, ID_HOT_PLUG_TIMER)
{
    if (!CreatePanel(parent, wxID_ANY, position, size, wxTAB_TRAVERSAL | wxBORDER_NONE, background))
        return;

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    deviceSelector_ = new wxComboBox(this, ID_DEVICE_SELECTOR, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                     nullptr, wxCB_READONLY);
    row->Add(deviceSelector_, 1, wxEXPAND | wxLEFT, 2);
    refreshButton_ = new wxButton(this, ID_REFRESH_BUTTON, wxString());
    row->Add(refreshButton_, 0, wxEXPAND | wxLEFT, 5);
    sizer->Add(row, 0, wxEXPAND | wxTOP | wxBOTTOM, 10);

    navigationTree_ = new wxTreeCtrl(this, ID_NAVIGATION_TREE, wxDefaultPosition, wxDefaultSize,
                                     wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE);
    sizer->Add(navigationTree_, 1, wxEXPAND | wxLEFT, 2);
    sizer->AddSpacer(5);
    SetSizer(sizer);

    RegisterWindow(kDeviceSelectorSlot, deviceSelector_);
    RegisterWindow(kRefreshButtonSlot, refreshButton_);
    RegisterWindow(kNavigationTreeSlot, navigationTree_);

    BuildImageList();
    UpdateTexts();
    SetDetectDoneReceiver(this);
    SetDeviceEventReceiver(this);
    SetPictureLoaderReceiver(this);
}

LeftPane::~LeftPane()
{
    if (GetDetectDoneReceiver() == this)
        SetDetectDoneReceiver(nullptr);
    if (GetDeviceEventReceiver() == this)
        SetDeviceEventReceiver(nullptr);
    // Running loaders end; one waiting for an answer that dies with this pane
    // is woken. They are awaited (they need nothing from this thread any
    // more), so none is still copying or decoding when the program ends
    // through its normal exit.
    if (refreshButton_ != nullptr) {
        SetPictureLoaderReceiver(nullptr);
        WaitForPictureLoaders(kLoaderEndWaitMs);
    }
}

void LeftPane::BuildImageList()
{
    auto* images = new wxImageList(16, 16, true, kNavigationIconCount);
    for (int i = 0; i < kNavigationIconCount; ++i) {
        wxBitmap icon = GetThemeBitmap(wxString("image/client/navigation/") + NavigationIconFile(i));
        // A missing picture keeps its place, so the indices of the others hold.
        if (!icon.IsOk() || icon.GetWidth() != 16 || icon.GetHeight() != 16)
            icon = TransparentBitmap(wxSize(16, 16));
        images->Add(icon);
    }
    navigationTree_->AssignImageList(images);
}

int LeftPane::GetFittingWidth() const
{
    if (refreshButton_ == nullptr)
        return 0;
    const int nameWidth = deviceSelector_->GetTextExtent(wxString('n', 14)).x;
    return 2 + deviceSelector_->GetSizeFromTextSize(nameWidth).x + 5 + refreshButton_->GetBestSize().x;
}

wxTreeItemId LeftPane::GetCategoryNode(int index) const
{
    return index >= 0 && index < kTopLevelCategoryCount ? categoryNodes_[index] : wxTreeItemId();
}

void LeftPane::UpdateTexts()
{
    if (refreshButton_ == nullptr)
        return;
    refreshButton_->SetLabel(_("Refresh"));
    UpdateCounts();
    Layout();
}

void LeftPane::UpdateCounts()
{
    for (const wxTreeItemId& node : categoryNodes_) {
        if (!node.IsOk())
            continue;
        const auto* data = static_cast<const NavigationTreeCtrlData*>(navigationTree_->GetItemData(node));
        if (data != nullptr)
            navigationTree_->SetItemText(node, CategoryLabel(data->kind, data->count));
    }
}

void LeftPane::EnableToolBar(bool enable)
{
    ToolBarHost* toolBar = FindRegistered<ToolBarHost>(kToolBarSlot);
    if (toolBar == nullptr)
        return;
    if (enable)
        toolBar->EnableButtons();
    else
        toolBar->DisableButtons();
    toolBar->EnableSearchBox(enable);
    toolBar->EnableCommands(enable);
}

void LeftPane::ClearTree()
{
    navigationTree_->DeleteAllItems();
    for (wxTreeItemId& node : categoryNodes_)
        node = wxTreeItemId();
}

void LeftPane::OnRefresh(wxCommandEvent&)
{
    DetectDevices();
}

void LeftPane::DetectDevices()
{
    if (refreshButton_ == nullptr)
        return;
    // The running detection owns the table; the next one follows it.
    if (detecting_) {
        detectAgain_ = true;
        return;
    }
    detecting_ = true;
    refreshButton_->Disable();
    EnableToolBar(false);
    if (RightPane* rightPane = FindRegistered<RightPane>(kRightPaneSlot))
        rightPane->ShowView(RightPanePage::NoDevice);
    StatusBarHost* statusBar = FindRegistered<StatusBarHost>(kStatusBarSlot);
    if (statusBar != nullptr) {
        statusBar->GetGauge()->Show();
        statusBar->SetStatusText(_("Detecting ..."));
    }

    // The detection frees the lists the entries and nodes point into.
    ClearTree();
    if (!deviceSelector_->IsListEmpty())
        deviceSelector_->Clear();

    // The status bar receives the detection's progress events.
    wxWindow* statusWindow = FindRegistered<wxWindow>(kStatusBarSlot);
    if (StartDetection(statusWindow != nullptr ? statusWindow->GetEventHandler() : nullptr))
        return;
    detecting_ = false;
    refreshButton_->Enable();
    EnableToolBar(true);
    if (statusBar != nullptr)
        statusBar->SetStatusText("error...");
}

void LeftPane::OnDetectDone(wxThreadEvent& event)
{
    if (!event.GetString().empty())
        ShowMessageBox(event.GetString(), _("Warn!"), wxOK | wxCENTRE, this);

    int firstOpen = -1;
    int picked = -1;
    bool anyLocked = false;
    wxString trustNotice;
    {
        wxMutexLocker lock(deviceTable.deviceTableMutex);
        for (int i = 0; i < deviceTable.deviceCount && i < DeviceTable::kSlotCount; ++i) {
            const DeviceSlot& slot = deviceTable.slots[i];
            if (slot.awaitingTrust && trustNotice.empty())
                trustNotice = slot.openProblem;
            if (!slot.inUse && !slot.needsPassword)
                continue;
            const int entry = static_cast<int>(
                deviceSelector_->Append(slot.deviceName, new SelectionComboBoxData(slot, i)));
            if (slot.inUse && firstOpen < 0)
                firstOpen = entry;
            if (slot.deviceId == pickedDeviceId_ && slot.inUse)
                picked = entry;
            anyLocked = anyLocked || slot.needsPassword;
        }
    }

    if (StatusBarHost* statusBar = FindRegistered<StatusBarHost>(kStatusBarSlot)) {
        statusBar->GetGauge()->SetValue(0);
        statusBar->GetGauge()->Hide();
        statusBar->SetStatusText(wxString());
    }
    ShowTrustNotice(trustNotice);

    if (!deviceSelector_->IsListEmpty()) {
        // The device picked before, once it is open (a backup just
        // unlocked); else the first open one; else the first listed.
        const int shown = picked >= 0 ? picked : firstOpen >= 0 ? firstOpen : 0;
        deviceSelector_->SetSelection(shown);
        wxCommandEvent selected(wxEVT_COMBOBOX, ID_DEVICE_SELECTOR);
        selected.SetEventObject(deviceSelector_);
        selected.SetInt(shown);
        askOnPick_ = false;
        GetEventHandler()->ProcessEvent(selected);
        askOnPick_ = true;
    }

    refreshButton_->Enable();
    EnableToolBar(true);
    detecting_ = false;
    if (detectAgain_) {
        // Devices came or went meanwhile: look again before asking anything.
        detectAgain_ = false;
        DetectDevices();
        return;
    }
    // Once this handler has returned: the question is a modal dialog.
    if (anyLocked)
        CallAfter(&LeftPane::AskForLockedBackups);
}

void LeftPane::ShowTrustNotice(const wxString& notice)
{
    NoDeviceView* noDevice = FindRegistered<NoDeviceView>(kNoDeviceViewSlot);
    if (noDevice != nullptr && noDevice->GetNotice() != notice) {
        noDevice->SetNotice(notice);
        // The page grows by the notice's lines, and shrinks again without.
        if (FrameHost* frame = FindRegistered<FrameHost>(kMainFrameSlot))
            frame->FitToTexts();
    }
    // With another device open the page is not shown: the status bar tells.
    if (!notice.empty() && !deviceSelector_->IsListEmpty())
        if (StatusBarHost* statusBar = FindRegistered<StatusBarHost>(kStatusBarSlot))
            statusBar->SetStatusText(notice);
}

void LeftPane::OnDeviceEvent(wxThreadEvent& event)
{
    TraceLine(wxString::Format("......Device event %d: ", event.GetInt()) + event.GetString());
    // A device plugged in is announced more than once (added, then paired
    // once the user trusts this computer); one detection after the news has
    // settled does for all of it.
    hotPlugTimer_.StartOnce(kHotPlugSettleMs);
}

void LeftPane::OnHotPlugTimer(wxTimerEvent&)
{
    // A detection frees the lists and closes the devices that an open dialog
    // may be working on (an export behind its progress, the password
    // question); it waits until the dialog is gone.
    if (modalDialogs_.IsAnyOpen()) {
        ++detectionsPutOff_;
        hotPlugTimer_.StartOnce(kHotPlugSettleMs);
        return;
    }
    DetectDevices();
}

void LeftPane::AskForLockedBackups()
{
    for (;;) {
        // Read again each time: an answer may have started a detection.
        if (!refreshButton_->IsEnabled())
            return;
        wxString id;
        wxString name;
        wxString problem;
        {
            wxMutexLocker lock(deviceTable.deviceTableMutex);
            for (int i = 0; i < deviceTable.deviceCount && i < DeviceTable::kSlotCount; ++i) {
                const DeviceSlot& slot = deviceTable.slots[i];
                if (!slot.needsPassword || declinedBackups_.count(slot.deviceId) != 0)
                    continue;
                // The one the user picked last goes first.
                if (id.empty() || slot.deviceId == pickedDeviceId_) {
                    id = slot.deviceId;
                    name = slot.deviceName;
                    problem = slot.openProblem;
                }
            }
        }
        if (id.empty() || AskForBackup(id, name, problem))
            return;
    }
}

bool LeftPane::AskForBackup(const wxString& deviceId, const wxString& name, const wxString& problem)
{
    FrameHost* frame = FindRegistered<FrameHost>(kMainFrameSlot);
    if (frame != nullptr && frame->AskBackupPassword(deviceId, name)) {
        pickedDeviceId_ = deviceId;
        DetectDevices();
        return true;
    }
    // Declined: listed but closed, as a locked device is, until picked again.
    declinedBackups_.insert(deviceId);
    if (frame != nullptr)
        ShowMessageBox(problem, _("Warn!"), wxOK | wxCENTRE, this);
    return false;
}

void LeftPane::OnDeviceSelected(wxCommandEvent& event)
{
    RaiseLoaderGenerations();
    const int selection = event.GetSelection();
    if (selection < 0 || selection >= static_cast<int>(deviceSelector_->GetCount()))
        return;
    auto* entry = static_cast<SelectionComboBoxData*>(deviceSelector_->GetClientObject(selection));
    if (entry == nullptr)
        return;
    {
        wxMutexLocker lock(deviceTable.deviceTableMutex);
        deviceTable.currentIndex = entry->slotIndex;
    }
    if (askOnPick_)
        pickedDeviceId_ = entry->slot.deviceId;

    ClearTree();
    if (entry->slot.needsPassword) {
        // Closed: nothing to show until it is unlocked. Picking it asks again.
        if (RightPane* rightPane = FindRegistered<RightPane>(kRightPaneSlot))
            rightPane->ShowView(RightPanePage::NoDevice);
        if (StatusBarHost* statusBar = FindRegistered<StatusBarHost>(kStatusBarSlot))
            statusBar->SetStatusText(entry->slot.openProblem);
        if (askOnPick_) {
            declinedBackups_.erase(entry->slot.deviceId);
            const wxString id = entry->slot.deviceId;
            const wxString name = entry->slot.deviceName;
            const wxString problem = entry->slot.openProblem;
            // After the selector's own handling; a call queued on this pane
            // is dropped with the pane, so `this` is alive when it runs.
            CallAfter([this, id, name, problem] { AskForBackup(id, name, problem); });
        }
        return;
    }
    // The contacts node points at the entry's own vector, which lives as long
    // as the entry.
    const NavigationNode device = BuildDeviceNode(entry->slot);
    const wxTreeItemId root = navigationTree_->AddRoot(
        device.label, device.icon, device.icon,
        new NavigationTreeCtrlData(device.kind, device.count, device.content));
    AddChildren(root, device);
    RefillPictureViews(Category::CameraRoll, entry->slot.cameraRoll);
    RefillPictureViews(Category::Photos, entry->slot.photos);

    navigationTree_->ExpandAll();
    // The tree makes a new root its current item without telling anyone, so
    // it is let go first: selecting it must reach OnNavigationTreeCtrlChanged.
    navigationTree_->Unselect();
    navigationTree_->SelectItem(root);
    UpdateCounts();
}

void LeftPane::AddChildren(const wxTreeItemId& parent, const NavigationNode& node)
{
    for (const NavigationNode& child : node.children) {
        const wxTreeItemId id = navigationTree_->AppendItem(
            parent, child.label, child.icon, child.icon,
            new NavigationTreeCtrlData(child.kind, child.count, child.content));
        const int category = CategoryIndex(child.kind);
        if (category >= 0)
            categoryNodes_[category] = id;
        AddChildren(id, child);
    }
}

void LeftPane::OnNavigationTreeCtrlChanged(wxTreeEvent& event)
{
    TraceLine("Entry LeftPane::OnNavigationTreeCtrlChanged()");
    const wxTreeItemId item = event.GetItem();
    const auto* data = item.IsOk() ? static_cast<const NavigationTreeCtrlData*>(navigationTree_->GetItemData(item))
                                   : nullptr;
    RightPane* rightPane = FindRegistered<RightPane>(kRightPaneSlot);
    ToolBarHost* toolBar = FindRegistered<ToolBarHost>(kToolBarSlot);

    if (data != nullptr) {
        const RightPanePage page = ViewForKind(data->kind);
        if (page == RightPanePage::DeviceInfo) {
            if (DeviceInfoView* info = FindRegistered<DeviceInfoView>(kDeviceInfoViewSlot))
                info->ShowDeviceInfo(PlistOf(data->content));
            // Its values may need a wider window than the last device's.
            if (FrameHost* frame = FindRegistered<FrameHost>(kMainFrameSlot))
                frame->FitToTexts();
        } else if (page == RightPanePage::CameraRollIcons || page == RightPanePage::PhotoIcons) {
            // Nothing is reloaded: the icon view was filled with the tree.
            if (toolBar != nullptr)
                toolBar->ShowSelectedSizeSummary(IconView(data->kind));
        } else if (DeviceContentView* content = FindRegistered<DeviceContentView>(kDeviceContentViewSlot)) {
            // Media, shelves, playlists and records; the messages loader
            // also shows the first conversation.
            content->LoadNode(data->kind, data->content);
        }
        if (page != RightPanePage::None && rightPane != nullptr)
            rightPane->ShowView(page);
        if (page == RightPanePage::Messages && !HoldsNothing(data->content))
            if (DeviceContentView* content = FindRegistered<DeviceContentView>(kDeviceContentViewSlot))
                content->SelectFirstConversation();
    }
    TraceLine("Leave LeftPane::OnNavigationTreeCtrlChanged()");
}

void LeftPane::RefillPictureViews(Category kind, plist_t content)
{
    const bool cameraRoll = kind == Category::CameraRoll;
    int imageCount = 0;
    if (DeviceContentView* view = FindRegistered<DeviceContentView>(kDeviceContentViewSlot)) {
        view->LoadPictureRows(kind, content);
        view->LoadPictureIcons(kind, content);
        if (PictureIconView* icons = IconView(kind))
            imageCount = icons->GetItemCount();
    }
    TraceLine(wxString::Format(
        cameraRoll ? "......camera roll image list count: %d" : "......photo image list count: %d", imageCount));

    // The generation was raised when the device was chosen, so the loader of
    // the previous device is already overtaken.
    if (cameraRoll)
        StartPictureLoader(std::make_unique<DoLoadCameraRollPicture>(CameraRollLoaderKind().CurrentGeneration()));
    else
        StartPictureLoader(std::make_unique<DoLoadPhotoPicture>(PhotoLoaderKind().CurrentGeneration()));
}

PictureIconView* LeftPane::IconView(Category iconKind) const
{
    return FindRegistered<PictureIconView>(iconKind == Category::CameraRoll ? kCameraRollIconViewSlot
                                                                            : kPhotoIconViewSlot);
}

void LeftPane::OnCameraRollNext(wxThreadEvent& event)
{
    AnswerNext(Category::CameraRoll, event);
}

void LeftPane::OnPhotoNext(wxThreadEvent& event)
{
    AnswerNext(Category::Photos, event);
}

void LeftPane::OnCameraRollLoaded(wxThreadEvent& event)
{
    AcceptLoaded(Category::CameraRoll, event);
}

void LeftPane::OnPhotoLoaded(wxThreadEvent& event)
{
    AcceptLoaded(Category::Photos, event);
}

void LeftPane::AnswerNext(Category iconKind, wxThreadEvent& event)
{
    auto* info = event.GetPayload<LoadPictureInfo*>();
    const PictureLoaderKind& kind = iconKind == Category::CameraRoll ? CameraRollLoaderKind() : PhotoLoaderKind();
    AnswerPictureRequest(kind, *info, [this, iconKind]() -> PictureAnswer {
        PictureIconView* icons = IconView(iconKind);
        RightPane* rightPane = FindRegistered<RightPane>(kRightPaneSlot);
        DeviceContentView* content = FindRegistered<DeviceContentView>(kDeviceContentViewSlot);
        // Without the views there is nothing to load for, ever.
        if (icons == nullptr || rightPane == nullptr || content == nullptr)
            return {{PictureChoice::kAllLoaded, -1}, wxString()};
        const int iconSubView = DeviceContentView::SubViewOfPage(PageOfCategory(iconKind));
        const bool shown = rightPane->GetShownView() == RightPane::kDeviceContent &&
                           content->ShownSubView() == iconSubView;
        const PictureChoice choice = icons->LoadOrder().Choose(shown ? icons->FirstVisibleItem() : -1, shown);
        const PictureIconViewData* record = choice.kind == PictureChoice::kItem ? icons->Record(choice.index)
                                                                                : nullptr;
        return {choice, record != nullptr ? record->path : wxString()};
    });
}

void LeftPane::AcceptLoaded(Category iconKind, wxThreadEvent& event)
{
    auto* info = event.GetPayload<LoadPictureInfo*>();
    const PictureLoaderKind& kind = iconKind == Category::CameraRoll ? CameraRollLoaderKind() : PhotoLoaderKind();
    AcceptPictureDelivery(kind, *info, [this, iconKind](const LoadPictureInfo& delivered) {
        if (PictureIconView* icons = IconView(iconKind))
            icons->MarkLoaded(delivered.itemIndex, delivered.bitmapReady ? delivered.thumbnail.get() : nullptr);
    });
}
