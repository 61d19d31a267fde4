#include "window/base/modal_dialog_watch.h"

#include <wx/defs.h>

ModalDialogWatch::ModalDialogWatch()
{
    Register();
}

ModalDialogWatch::~ModalDialogWatch()
{
    Unregister();
}

int ModalDialogWatch::Enter(wxDialog*)
{
    ++open_;
    return wxID_NONE; // the dialog goes ahead
}

void ModalDialogWatch::Exit(wxDialog*)
{
    // A dialog opened before this watch existed ends without having entered.
    if (open_ > 0)
        --open_;
}
