#pragma once
// The main window opened on demo devices for a GUI test, as the application
// opens it: English, registered as the main frame, shown, and waited on until
// its first detection has ended. Destroyed again (after any detection still
// running) by Close().

#include <string>

class TransferFrame;
class LeftPane;

class DemoMainWindow {
public:
    // devices: HANDOVER_DEVICES as the program reads it.
    explicit DemoMainWindow(const std::string& devices);

    // False when the window did not show or its detection did not end in time.
    bool Open();
    // True once the window is gone; unsets HANDOVER_DEVICES.
    bool Close();
    // The detection has started and ended (Refresh is enabled again).
    bool WaitForDetection() const;

    TransferFrame* Frame() const { return frame_; }
    LeftPane* Left() const { return leftPane_; }

private:
    TransferFrame* frame_ = nullptr;  // owned by the toolkit, destroyed by Close()
    LeftPane* leftPane_ = nullptr;
};
