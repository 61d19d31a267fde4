#include "app/transfer_app.h"

#include <wx/datetime.h>
#include <wx/debugrpt.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>

#include "app/base/app_registry.h"
#include "app/base/crash_report.h"
#include "app/base/face_options.h"
#include "app/base/product_paths.h"
#include "app/base/trace.h"
#include "device/thread_events.h"
#include "device/worker_threads.h"
#include "window/transfer_frame.h"
#include "window/update_result.h"

TransferApp::TransferApp()
{
    wxHandleFatalExceptions(true);
}

bool TransferApp::OnInit()
{
    if (!wxApp::OnInit())
        return false;

    // The data lives beside the real binary, even when started through a link.
    SetExecutablePath(wxStandardPaths::Get().GetExecutablePath());
    TraceLine("......Install dir: " + GetInstallDir());
    for (const wxString& file : FindMissingInstallFiles(GetInstallDir()))
        TraceLine("......Missing install file: " + file);

    wxFileSystem::AddHandler(new wxArchiveFSHandler);
    wxImage::AddHandler(new wxPNGHandler);
    wxImage::AddHandler(new wxJPEGHandler);

    LoadFaceOptions(GetInstallDir() + "/Themes/face.xml");
    wxLog::SetLogLevel(wxLOG_FatalError);

    TransferFrame* frame = new TransferFrame(GetMainWindowTitle());
    // The panes and the tool bar reach the frame through the registry.
    RegisterWindow(kMainFrameSlot, frame);
    // The update check queues its result to the top window.
    frame->Bind(EVT_UPDATE_RESULT, [frame](wxCommandEvent& event) { ShowUpdateResult(frame, event.GetString()); });
    frame->Show();
    return true;
}

int TransferApp::OnExit()
{
    WorkerThreads::Get().StopAndJoinAll(kWorkerEndWaitMs);
    return wxApp::OnExit();
}

void TransferApp::OnFatalException()
{
    wxDebugReportCompress* report = new wxDebugReportCompress;
    const wxString folder = report->GetDirectory();
    if (WriteCrashReport(*report, wxDateTime::Now())) {
        wxMessageBox(BuildCrashMessage(folder), wxMessageBoxCaptionStr, wxOK | wxCENTRE, nullptr);
        OpenFolderInExplorer(folder);
        report->Reset(); // the folder and its files stay for the user
    }
    delete report;
}

// The factory is registered here rather than beside main() so that tests which
// build their own TransferApp can reach wxGetApp().
wxIMPLEMENT_APP_NO_MAIN(TransferApp);
