/*
 * Drives the program's main frame through a test. Build sets HANDOVER_DEVICES, then creates and
 * registers the frame. ShowAndStart shows the frame and waits until detection has started.
 * WaitForDetection waits until the left pane's Refresh button is enabled again. Close waits for
 * detection, destroys the frame, then resets the environment and the locale. The raw frame pointer
 * is handed out only while the weak reference alive_ still holds the window, so each accessor
 * returns null once the toolkit has deleted it, even when a test closed it itself.
 */
#include "support/main_window_session.h"

#include <cstdlib>

#include <wx/button.h>

#include "app/base/app_registry.h"
#include "app/base/language.h"
#include "app/base/product_paths.h"
#include "window/client/client.h"
#include "window/client/left_pane.h"
#include "window/client/right_pane.h"
#include "window/transfer_frame.h"

MainWindowSession::MainWindowSession()
{
    WriteLanguage(kLanguageEnglish);
}

MainWindowSession::~MainWindowSession()
{
    if (alive_)
        Close();
}

std::string MainWindowSession::DemoDevice(const std::string& name)
{
    // HANDOVER_STAGE_DIR must expand to a string literal, since it is joined to the fixed part at
    // compile time before + name makes a std::string.
    return HANDOVER_STAGE_DIR "/demo-devices/" + name;
}

std::string MainWindowSession::DeviceList(const std::vector<std::string>& folders)
{
    std::string list;
    // Joined with colons and no leading separator: {"a", "b"} gives "a:b", and an empty vector
    // gives an empty list.
    for (const std::string& folder : folders)
        list += (list.empty() ? "" : ":") + folder;
    return list;
}

void MainWindowSession::Build(const std::string& devices)
{
    // Set before the frame is constructed, overwriting any value left from an earlier session.
    setenv("HANDOVER_DEVICES", devices.c_str(), 1);
    frame_ = new TransferFrame(GetMainWindowTitle());
    // From here alive_ follows the window, so Frame() and Close() notice when the toolkit deletes
    // it.
    alive_ = frame_;
    // As the application does: the panes and the tool bar reach the frame here.
    RegisterWindow(kMainFrameSlot, frame_);
}

bool MainWindowSession::ShowAndStart()
{
    TransferFrame* frame = Frame();
    if (frame == nullptr)
        return false;
    frame->Show();
    return WaitForShown(frame) && WaitFor([frame] { return frame->IsDetectionStarted(); });
}

bool MainWindowSession::WaitForDetection(int timeoutMs) const
{
    return WaitFor(
        [this] {
            TransferFrame* frame = Frame();
            return frame != nullptr && frame->IsDetectionStarted() &&
                   frame->GetClient()->GetLeftPane()->GetRefreshButton()->IsEnabled();
        },
        timeoutMs);
}

bool MainWindowSession::Open(const std::string& devices, int detectionTimeoutMs)
{
    Build(devices);
    return ShowAndStart() && WaitForDetection(detectionTimeoutMs);
}

bool MainWindowSession::Close(int detectionTimeoutMs)
{
    bool closed = true;
    if (alive_) {
        const bool detectionEnded = WaitForDetection(detectionTimeoutMs);
        frame_->Destroy();
        // The toolkit deletes the frame after Destroy returns, which empties alive_, so this waits
        // for that.
        const bool destroyed = WaitFor([this] { return !alive_; });
        closed = detectionEnded && destroyed;
    }
    // Reset even when the window was already gone, so a second Close also returns true.
    frame_ = nullptr;
    unsetenv("HANDOVER_DEVICES");
    InstallLocale(kLanguageEnglish);
    return closed;
}

TransferFrame* MainWindowSession::Frame() const
{
    return alive_ ? frame_ : nullptr;
}

LeftPane* MainWindowSession::Left() const
{
    // Going through Frame() yields null for a deleted window instead of the dangling frame_.
    return Frame() != nullptr ? frame_->GetClient()->GetLeftPane() : nullptr;
}

RightPane* MainWindowSession::Right() const
{
    return Frame() != nullptr ? frame_->GetClient()->GetRightPane() : nullptr;
}

ToolBar* MainWindowSession::Tools() const
{
    return Frame() != nullptr ? frame_->GetToolBarPanel() : nullptr;
}

DeviceContentView* MainWindowSession::ContentView() const
{
    return Right() != nullptr ? Right()->GetDeviceContentView() : nullptr;
}
