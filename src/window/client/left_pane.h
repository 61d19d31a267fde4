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

#include <set>

#include <plist/plist.h>
#include <wx/event.h>
#include <wx/string.h>
#include <wx/treebase.h>

#include "content/navigation_nodes.h"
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
    };

    // Takes ownership of background (may be null). Registers the selector, the
    // button and the tree, and receives the detection's completion event
    // while it exists.
    LeftPane(wxWindow* parent, wxBitmap* background, const wxPoint& position = wxDefaultPosition,
             const wxSize& size = wxDefaultSize);
    ~LeftPane() override;

    // Relabels the Refresh button and the category nodes (language change).
    void UpdateTexts();
    // Relabels the top-level categories: "Music (40)".
    void UpdateCounts();
    // Starts a detection (the Refresh button, and the frame's first idle moment).
    void DetectDevices();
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

    wxDECLARE_EVENT_TABLE();
};
