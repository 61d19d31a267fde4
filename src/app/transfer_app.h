#pragma once
// The application object: registers the archive and image handlers every
// skinned widget depends on, loads the theme options, silences the toolkit's
// log and creates the main window. Owns the last-chance crash report.

#include <wx/app.h>

class TransferApp : public wxApp {
public:
    TransferApp();

    bool OnInit() override;
    // Joins the workers that are still running before the toolkit goes.
    int OnExit() override;
    void OnFatalException() override;
};

wxDECLARE_APP(TransferApp);
