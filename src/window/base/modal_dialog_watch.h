#pragma once
// Knows whether a modal dialog of the program is open: a message box, a
// folder question, the password question, the export's progress. Something
// that would pull the ground from under such a dialog (a detection frees the
// lists and the devices an export uses) waits while one is open.
//
// Registered with the toolkit while the object lives; the owner keeps it as
// a member.

#include <wx/modalhook.h>

class ModalDialogWatch : public wxModalDialogHook {
public:
    ModalDialogWatch();
    ~ModalDialogWatch() override;
    ModalDialogWatch(const ModalDialogWatch&) = delete;
    ModalDialogWatch& operator=(const ModalDialogWatch&) = delete;

    bool IsAnyOpen() const { return open_ > 0; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    int open_ = 0; // user-interface thread only
};
