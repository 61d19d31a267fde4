// Program entry. With a command (list, info, export, --help, --version) the
// command line runs without the window and without a display. Otherwise it
// makes the one TransferApp and hands it to the toolkit's entry point.
// Creating it here (rather than through the factory registered beside the
// class) is what makes the linker keep the application object's file: the
// app library is a static archive, and nothing else refers to that file.
#include <wx/app.h>

#include "app/transfer_app.h"
#include "cli/command_line.h"

int main(int argc, char** argv)
{
    if (WantsCommandLine(argc, argv))
        return RunCommandLine(argc, argv);
    wxApp::SetInstance(new TransferApp);
    return wxEntry(argc, argv);
}
