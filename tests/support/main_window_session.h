#pragma once
// The program's main window for a GUI test, opened as the application opens
// it: registered as the main frame over the folder devices named in
// HANDOVER_DEVICES, shown, and waited on until its first detection has ended.
// Close() waits for a detection still running (it would report to the
// destroyed panes), destroys the window, waits until it is gone, and leaves
// English behind as the interface language with HANDOVER_DEVICES unset.
//
// The toolkit owns the window; the session only points at it, and notices
// when a test has closed the window itself.

#include <string>
#include <vector>

#include <wx/weakref.h>

#include "gui_probe/gui_probe.h" // kGuiWaitTimeoutMs

class DeviceContentView;
class LeftPane;
class RightPane;
class ToolBar;
class TransferFrame;
class wxWindow;

class MainWindowSession {
public:
    // Saves English as the language the window starts in; a test that wants
    // another writes it after this and before Build.
    MainWindowSession();
    // Closes a window the test left open.
    ~MainWindowSession();
    MainWindowSession(const MainWindowSession&) = delete;
    MainWindowSession& operator=(const MainWindowSession&) = delete;

    // A demo device below the staged build tree ("iphone", "ipad", ...).
    static std::string DemoDevice(const std::string& name);
    // HANDOVER_DEVICES for several device folders.
    static std::string DeviceList(const std::vector<std::string>& folders);

    // Builds the window over `devices` (HANDOVER_DEVICES as the program reads
    // it) without showing it.
    void Build(const std::string& devices);
    // Shows the built window and waits until its first idle moment has
    // started the detection.
    bool ShowAndStart();
    // The detection has started and ended (Refresh is enabled again).
    bool WaitForDetection(int timeoutMs = kGuiWaitTimeoutMs) const;
    // Build, ShowAndStart and WaitForDetection: false when the window did not
    // show or its detection did not end in time.
    bool Open(const std::string& devices, int detectionTimeoutMs = kGuiWaitTimeoutMs);
    // True once the window is gone (at once when it never was or the test
    // closed it); false when its detection or its destruction did not end in
    // time.
    bool Close(int detectionTimeoutMs = kGuiWaitTimeoutMs);

    // Null before Build and once the window is gone.
    TransferFrame* Frame() const;
    LeftPane* Left() const;
    RightPane* Right() const;
    ToolBar* Tools() const;
    DeviceContentView* ContentView() const;

private:
    TransferFrame* frame_ = nullptr; // owned by the toolkit
    wxWeakRef<wxWindow> alive_;      // empties when the toolkit deletes the window
};
