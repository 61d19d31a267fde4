#pragma once
// The navigation pane on the left of the client area: the device selector,
// the Refresh button and the navigation tree. It starts detections, receives
// the detection thread's completion event, fills the selector from the
// devices found, rebuilds the tree for the device picked and has the right
// pane show the view of the node selected.
//
// The thumbnail loaders' events (205 to 208) arrive here too: the pane
// refills the picture views when a device is chosen, starts their loaders and
// answers them. Owns its background bitmap; the controls are its children. The selector's
// entries and the tree's nodes point into the DeviceTable, so both are
// emptied before every detection starts.
//
// An encrypted backup is listed in the selector while it is closed. After a
// detection the pane asks for the password of each such backup (the one the
// user picked last first) through the frame; a backup unlocked starts a
// detection again and is shown once it opens. One the user declined is not
// asked for again, through any number of detections, until the user picks
// it in the selector (or forgets the declines, File > Open Backup Folder...).
//
// Connected devices coming and going arrive as device events (see
// device/device_events.h): each one (re)starts a short timer, and when the
// news has settled the pane runs the detection the Refresh button runs. Never
// two at once: one asked for while a detection runs follows when it ends, and
// none starts under an open modal dialog (a message box, the password
// question, an export's progress), where it waits until the dialog is gone.
// A device asking "Trust This Computer?" is told of in the no-device page
// (and in the status bar while another device is shown), not in a message box
// each time a detection meets it.

#include <set>

#include <plist/plist.h>
#include <wx/event.h>
#include <wx/string.h>
#include <wx/timer.h>
#include <wx/treebase.h>

#include "content/navigation_nodes.h"
#include "window/base/modal_dialog_watch.h"
#include "window/base/skinned_panel.h"

class PictureIconView;
class wxButton;
class wxComboBox;
class wxThreadEvent;
class wxTreeCtrl;
class wxTreeEvent;

class LeftPane : public SkinnedPanel {
public:
    enum {
        ID_DEVICE_SELECTOR = 201,
        ID_REFRESH_BUTTON = 202,
        ID_NAVIGATION_TREE = 203,
        ID_HOT_PLUG_TIMER = 230,
    };

    // How long the device events must be quiet before the detection runs.
    static constexpr int kHotPlugSettleMs = 500;

    // Takes ownership of background (may be null). Registers the selector, the
    // button and the tree, and receives the detection's completion event and
    // the device events while it exists.
    LeftPane(wxWindow* parent, wxBitmap* background, const wxPoint& position = wxDefaultPosition,
             const wxSize& size = wxDefaultSize);
    ~LeftPane() override;

    // Relabels the Refresh button and the category nodes (language change).
    void UpdateTexts();
    // Relabels the top-level categories: "Music (40)".
    void UpdateCounts();
    // Starts a detection (the Refresh button, the frame's first idle moment,
    // devices coming and going); while one runs, another follows it.
    void DetectDevices();
    bool IsDetecting() const { return detecting_; }
    // A detection is asked for and not yet started: devices came or went
    // less than kHotPlugSettleMs ago, under an open dialog, or while one ran.
    bool IsDetectionPending() const { return hotPlugTimer_.IsRunning() || detectAgain_; }
    // One was asked for while a detection ran and follows it.
    bool IsDetectionQueued() const { return detectAgain_; }
    // How many times devices coming or going found a modal dialog open and
    // their detection was put off.
    int DetectionsPutOff() const { return detectionsPutOff_; }
    // Asks again after the next detection for the backups the user declined.
    void ForgetDeclinedBackups() { declinedBackups_.clear(); }

    // The width at which the selector shows a device name of common length
    // beside the Refresh button in the current language.
    int GetFittingWidth() const;

    wxComboBox* GetDeviceSelector() const { return deviceSelector_; }
    wxButton* GetRefreshButton() const { return refreshButton_; }
    wxTreeCtrl* GetNavigationTree() const { return navigationTree_; }
    // The node of top-level category `index` (0 Music ... 14 Safari); invalid when absent.
    wxTreeItemId GetCategoryNode(int index) const;

    // Refills both views of the camera roll or the photos from the picture
    // list and starts the category's thumbnail loader.
    void RefillPictureViews(Category kind, plist_t content);

private:
    void OnRefresh(wxCommandEvent& event);
    void OnDetectDone(wxThreadEvent& event);
    void OnDeviceEvent(wxThreadEvent& event);
    void OnHotPlugTimer(wxTimerEvent& event);
    void OnDeviceSelected(wxCommandEvent& event);
    void OnNavigationTreeCtrlChanged(wxTreeEvent& event);
    void OnCameraRollNext(wxThreadEvent& event);
    void OnCameraRollLoaded(wxThreadEvent& event);
    void OnPhotoNext(wxThreadEvent& event);
    void OnPhotoLoaded(wxThreadEvent& event);

    // The shared work of the four handlers; iconKind is CameraRoll or Photos.
    void AnswerNext(Category iconKind, wxThreadEvent& event);
    void AcceptLoaded(Category iconKind, wxThreadEvent& event);
    PictureIconView* IconView(Category iconKind) const;

    void BuildImageList();
    void ClearTree();
    void AddChildren(const wxTreeItemId& parent, const NavigationNode& node);
    // The tool bar's buttons, search box and commands, all on or all off.
    void EnableToolBar(bool enable);
    // What a device waiting for the user's trust asks of the user (empty
    // when none waits), in the no-device page, and in the status bar while
    // another device is shown.
    void ShowTrustNotice(const wxString& notice);
    // After a detection: asks for the password of the first closed backup
    // not declined (the one picked last first), and goes on to the next when
    // the user declines it.
    void AskForLockedBackups();
    // Asks for one backup's password; true when it was unlocked (a detection
    // has started then).
    bool AskForBackup(const wxString& deviceId, const wxString& name, const wxString& problem);

    wxComboBox* deviceSelector_ = nullptr;
    wxButton* refreshButton_ = nullptr;
    wxTreeCtrl* navigationTree_ = nullptr;
    wxTreeItemId categoryNodes_[kTopLevelCategoryCount];
    // The device the user picked last, chosen again after a detection.
    wxString pickedDeviceId_;
    std::set<wxString> declinedBackups_;
    // Off while the pane itself selects an entry after a detection.
    bool askOnPick_ = true;
    // From the start of a detection to the end of its completion handler.
    bool detecting_ = false;
    // Another detection was asked for while one ran.
    bool detectAgain_ = false;
    int detectionsPutOff_ = 0;
    // Restarted by every device event; the detection runs when it fires.
    wxTimer hotPlugTimer_;
    ModalDialogWatch modalDialogs_;

    wxDECLARE_EVENT_TABLE();
};
