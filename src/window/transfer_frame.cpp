#include "window/transfer_frame.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <wx/gbsizer.h>
#include <wx/icon.h>
#include <wx/settings.h>

#include "app/base/app_registry.h"
#include "app/base/language.h"
#include "app/base/product_paths.h"
#include "app/base/trace.h"
#include "common/image_util.h"
#include "device/backup_folders.h"
#include "device/device_events.h"
#include "device/thread_events.h"
#include "device/worker_threads.h"
#include "window/backup_password_command.h"
#include "window/base/sk_border.h"
#include "window/base/sk_title_bar.h"
#include "window/client/client.h"
#include "window/client/device_content_view.h"
#include "window/client/device_info_view.h"
#include "window/client/left_pane.h"
#include "window/client/no_device_view.h"
#include "window/client/right_pane.h"
#include "window/status_bar.h"
#include "window/tool_bar.h"

wxBEGIN_EVENT_TABLE(TransferFrame, SKResizableFrameBase)
    EVT_CLOSE(TransferFrame::OnClose)
    EVT_COMMAND(wxID_ANY, EVT_LANGUAGE_CHANGED, TransferFrame::OnLanguageChanged)
wxEND_EVENT_TABLE()

namespace {

constexpr int kToolBarHeight = 42;
constexpr int kStatusBarHeight = 30;

} // namespace

TransferFrame::TransferFrame(const wxString& title, const wxPoint& position, const wxSize& size)
    : SKResizableFrameBase(8.0, false)
{
    Create(title, position, size);

    // Every text below is built in the saved language.
    const int languageCode = ReadLanguage();
    InstallLocale(languageCode);

    const wxBitmap appIcon = GetThemeBitmap("application/application.png");
    if (appIcon.IsOk()) {
        wxIcon icon;
        icon.CopyFromBitmap(appIcon);
        SetIcon(icon);
    }

    auto* grid = new wxGridBagSizer(0, 0);
    SetSizer(grid);
    AddBorderPieces();
    AddTitleBar();

    toolBar_ = new ToolBar;
    toolBar_->SetLanguageCode(languageCode);
    toolBar_->Create(this, wxDefaultPosition, wxSize(-1, kToolBarHeight),
                     LoadThemeBitmap("image/tool/tool_bg.png"));
    grid->Add(toolBar_, wxGBPosition(2, 1), wxGBSpan(1, 1), wxEXPAND);
    RegisterWindow(kToolBarSlot, toolBar_);

    client_ = new Client(this);
    grid->Add(client_, wxGBPosition(3, 1), wxGBSpan(1, 1), wxEXPAND);
    toolBar_->InstallSummaryHandler(client_->GetRightPane()->GetDeviceContentView());

    statusBar_ = new StatusBar(this, wxDefaultPosition, wxSize(-1, kStatusBarHeight));
    statusBar_->SetBackground(LoadThemeBitmap("image/status/status_bg.png"));
    grid->Add(statusBar_, wxGBPosition(4, 1), wxGBSpan(1, 1), wxEXPAND);
    RegisterWindow(kStatusBarSlot, statusBar_);

    grid->AddGrowableCol(1, 0);
    grid->AddGrowableRow(3, 0);
    grid->Fit(this);
    grid->SetSizeHints(this);
    fittedSize_ = GetSize();
    Centre(wxBOTH);

    detectionStarted_ = false;
    Bind(wxEVT_IDLE, &TransferFrame::OnIdle, this);
}

TransferFrame::~TransferFrame()
{
    // Before the navigation pane, the events' receiver, goes with the children.
    UnsubscribeFromDeviceEvents();
    UnregisterWindowsOf(this);
}

void TransferFrame::Refresh(bool, const wxRect*)
{
}

void TransferFrame::AddBorderPieces()
{
    struct Piece {
        int row, column, kind;
        wxSize size;
        const char* image;
    };
    static const Piece kPieces[] = {
        {0, 0, 0, wxSize(5, 5), "image/border/top_border_bg.png"},
        {0, 1, 1, wxSize(-1, 5), "image/border/top_border_bg.png"},
        {0, 2, 2, wxSize(5, 5), "image/border/top_border_bg.png"},
        {1, 0, 3, wxSize(5, 20), "image/border/title_border_bg.png"},
        {1, 2, 4, wxSize(5, 20), "image/border/title_border_bg.png"},
        {2, 0, 3, wxSize(5, 42), "image/border/tool_border_bg.png"},
        {2, 2, 4, wxSize(5, 42), "image/border/tool_border_bg.png"},
        {3, 0, 3, wxDefaultSize, "image/border/border_bg.png"},
        {3, 2, 4, wxDefaultSize, "image/border/border_bg.png"},
        {4, 0, 3, wxSize(5, 30), "image/border/border_bg.png"},
        {4, 2, 4, wxSize(5, 30), "image/border/border_bg.png"},
        {5, 0, 5, wxSize(5, 5), "image/border/border_bg.png"},
        {5, 1, 6, wxSize(-1, 5), "image/border/border_bg.png"},
        {5, 2, 7, wxSize(5, 5), "image/border/border_bg.png"},
    };
    auto* grid = static_cast<wxGridBagSizer*>(GetSizer());
    for (const Piece& piece : kPieces) {
        auto* border = new SKBorder(piece.kind, this, wxDefaultPosition, piece.size);
        border->SetBackgroundBitmap(GetThemeBitmap(piece.image));
        border->Attach(this);
        grid->Add(border, wxGBPosition(piece.row, piece.column), wxGBSpan(1, 1), wxEXPAND);
    }
}

void TransferFrame::AddTitleBar()
{
    // The fourteen pictures of image/title/ and margins of 5 on every side.
    titleBar_ = SKTitleBar::CreateFromTheme(this, GetTitle());
    RelabelTitleBar();
    titleBar_->Attach(this);
    static_cast<wxGridBagSizer*>(GetSizer())->Add(titleBar_, wxGBPosition(1, 1), wxGBSpan(1, 1), wxEXPAND);
    RegisterWindow(kTitleBarSlot, titleBar_);
}

void TransferFrame::RelabelTitleBar()
{
    titleBar_->SetTitleFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());
    titleBar_->SetTitleLabel(GetMainWindowTitle());
}

void TransferFrame::FitToTexts()
{
    // Asked before anything moves: fitting the frame moves the sash too.
    const bool sizedByUser = IsMaximized() || GetSize() != fittedSize_;
    const bool sashMovedByUser = client_->IsSashMovedByUser();
    client_->FitPanes();
    // Not the sizer's SetSizeHints: that would also shrink a window the user
    // has made larger.
    const wxSize fitting = GetSizer()->ComputeFittingClientSize(this);
    SetMinClientSize(fitting);
    if (!sizedByUser) {
        SetClientSize(fitting);
        fittedSize_ = GetSize();
    } else if (!IsMaximized()) {
        const wxSize size = GetClientSize();
        if (size.x < fitting.x || size.y < fitting.y)
            SetClientSize(wxSize(std::max(size.x, fitting.x), std::max(size.y, fitting.y)));
    }
    Layout();
    // In a window the user has sized, the navigation pane keeps its share.
    if (!sizedByUser && !sashMovedByUser)
        client_->PlaceSash();
}

bool TransferFrame::AskBackupPassword(const wxString& deviceId, const wxString& backupName)
{
    return ::AskBackupPassword(this, deviceId, backupName);
}

void TransferFrame::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    if (detectionStarted_ || !IsShown())
        return;
    detectionStarted_ = true;
    Unbind(wxEVT_IDLE, &TransferFrame::OnIdle, this);
    TraceLine("TransferFrame::OnIdle detect device: ");
    // The library looks in the remembered backup folders from the first detection on.
    ApplyBackupFolders();
    // Devices plugged in or out from now on are detected without Refresh.
    SubscribeToDeviceEvents();
    if (LeftPane* leftPane = FindRegistered<LeftPane>(kLeftPaneSlot))
        leftPane->DetectDevices();
}

void TransferFrame::OnClose(wxCloseEvent&)
{
    // No device event is queued to the panes once this returns.
    UnsubscribeFromDeviceEvents();
    // The workers report to this window's parts, so they are stopped and
    // joined while those still exist; then the window goes, and with it the
    // toolkit's loop, the normal way.
    if (!WorkerThreads::Get().StopAndJoinAll(kWorkerEndWaitMs)) {
        // A worker stuck inside a device call for that long cannot be joined,
        // and tearing down what it may still use would crash: end here.
        TraceLine("......Workers still running, ending without clean-up");
        std::fflush(nullptr);
        std::_Exit(0);
    }
    Destroy();
}

void TransferFrame::OnLanguageChanged(wxCommandEvent& event)
{
    const int code = event.GetInt();
    WriteLanguage(code);
    InstallLocale(code);

    toolBar_->SetLanguageCode(code);
    toolBar_->ClearMenus();
    toolBar_->BuildMenus();
    toolBar_->UpdateLabels();
    toolBar_->Refresh();

    if (LeftPane* leftPane = FindRegistered<LeftPane>(kLeftPaneSlot)) {
        leftPane->UpdateTexts();
        leftPane->Refresh();
    }
    if (NoDeviceView* noDeviceView = FindRegistered<NoDeviceView>(kNoDeviceViewSlot)) {
        noDeviceView->UpdateTexts();
        noDeviceView->Refresh();
        noDeviceView->Update();
    }
    // The device summary's captions and the lists' column titles.
    if (DeviceInfoView* info = FindRegistered<DeviceInfoView>(kDeviceInfoViewSlot)) {
        info->UpdateLabels();
        info->Refresh();
    }
    if (DeviceContentView* content = FindRegistered<DeviceContentView>(kDeviceContentViewSlot))
        content->UpdateTexts();
    FitToTexts();
    RelabelTitleBar();
    titleBar_->Refresh();
}
