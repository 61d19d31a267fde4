#pragma once
// What the panes ask of the main window's parts around the client area: the
// tool bar's commands and summary, the status bar's text and gauge, the
// frame's width. Those parts are built a layer above the panes and register
// themselves; a pane finds them through the registry as these interfaces
// (FindRegistered<ToolBarHost>(kToolBarSlot)), so the client area never
// depends on the classes around it. A part that was never built reads as null.

class PictureIconView;
class wxGauge;
class wxString;

// Implemented by the tool bar.
class ToolBarHost {
public:
    // The export, list-view and filter-view buttons on or off.
    virtual void EnableButtons() = 0;
    virtual void DisableButtons() = 0;
    virtual void EnableSearchBox(bool enable) = 0;
    // The menu commands that act on a device.
    virtual void EnableCommands(bool enable) = 0;
    // The "n items, size" text of what is selected in the given picture grid.
    virtual void ShowSelectedSizeSummary(PictureIconView* icons) = 0;

protected:
    ~ToolBarHost() = default;
};

// Implemented by the status bar.
class StatusBarHost {
public:
    virtual void SetStatusText(const wxString& text) = 0;
    virtual wxGauge* GetGauge() const = 0;

protected:
    ~StatusBarHost() = default;
};

// Implemented by the main frame.
class FrameHost {
public:
    // Widens the window when a view's texts need more room than it has.
    virtual void FitToTexts() = 0;
    // Asks for an encrypted backup's password and unlocks it; true once it
    // is unlocked, false when the user gave up.
    virtual bool AskBackupPassword(const wxString& deviceId, const wxString& backupName) = 0;

protected:
    ~FrameHost() = default;
};
