/*
 * Sets up the main window for GUI tests. The constructor sets English and the device list, then
 * builds and registers the frame; Open shows it and waits for detection to end. Close waits for
 * any detection still running, destroys the frame, polls until wxWidgets drops it from the
 * top-level windows, and finally unsets HANDOVER_DEVICES.
 */
#include "support/demo_main_window.h"

#include <cstdlib>

#include <wx/button.h>

#include "app/base/app_registry.h"
#include "app/base/language.h"
#include "app/base/product_paths.h"
#include "support/gui_test.h"
#include "window/client/client.h"
#include "window/client/left_pane.h"
#include "window/transfer_frame.h"

DemoMainWindow::DemoMainWindow(const std::string& devices)
{
    WriteLanguage(kLanguageEnglish);
    setenv("HANDOVER_DEVICES", devices.c_str(), 1);
    frame_ = new TransferFrame(GetMainWindowTitle());
    // As the application does: the navigation pane reaches the frame here.
    RegisterWindow(kMainFrameSlot, frame_);
    leftPane_ = frame_->GetClient()->GetLeftPane();
}

bool DemoMainWindow::Open()
{
    frame_->Show();
    return WaitForShown(frame_) && WaitForDetection();
}

bool DemoMainWindow::WaitForDetection() const
{
    // Detection counts as ended only once it has started and the Refresh button is enabled again.
    return WaitFor([this] { return frame_->IsDetectionStarted() && leftPane_->GetRefreshButton()->IsEnabled(); });
}

bool DemoMainWindow::Close()
{
    const bool detectionEnded = WaitForDetection();
    frame_->Destroy();
    // The pointer is kept only to compare against the top-level list; it is never dereferenced
    // after Destroy.
    TransferFrame* const gone = frame_;
    const bool destroyed = WaitFor([gone] { return wxTopLevelWindows.Find(gone) == nullptr; });
    unsetenv("HANDOVER_DEVICES");
    return detectionEnded && destroyed;
}
