#pragma once
// The question for an encrypted backup's password, skinned as the About
// dialog is (its header band, title and caption buttons): a text that names
// the backup, a masked password field, a line for what went wrong, and OK
// and Cancel.
//
// OK hands the password to a worker that unlocks the backup (the key
// derivation takes seconds); meanwhile the field and the buttons are off and
// a pulsing gauge shows the wait, and the dialog cannot be closed, since the
// worker reports to it. A wrong password asks again in the same dialog;
// nothing is written either way. ShowModal answers wxID_OK once the backup is
// unlocked, wxID_CANCEL when the user gave up.
//
//     BackupPasswordDialog dialog(id, name);
//     if (dialog.Create(frame) && dialog.ShowModal() == wxID_OK) ...detect again...

#include <wx/timer.h>

#include "window/about_dialog_base.h"

class wxGauge;
class wxStaticText;
class wxTextCtrl;
class wxThreadEvent;

// The theme's picture behind the dialog; it is stretched when a language's
// texts need a taller dialog.
constexpr const char* kPasswordBackgroundName = "image/dialog/password_bg.png";

class BackupPasswordDialog : public AboutDialogBase {
public:
    enum { ID_PASSWORD = 10 };

    BackupPasswordDialog(const wxString& deviceId, const wxString& backupName);
    ~BackupPasswordDialog() override;

    // Builds the dialog over parent on the theme's background.
    bool Create(wxWindow* parent);

    wxTextCtrl* GetPasswordCtrl() const { return password_; }
    wxButton* GetAcceptButton() const { return accept_; }
    wxButton* GetCancelButton() const { return cancel_; }
    wxString GetMessageText() const;
    // What the line under the field says now: the wait, or what went wrong.
    wxString GetProblemText() const;
    bool IsUnlocking() const { return unlocking_; }

protected:
    void CreateContent() override;
    void CreateButtons() override;
    void DrawBackground(wxDC& dc) override;

private:
    using AboutDialogBase::Create;

    void OnAccept(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnUnlockDone(wxThreadEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnPulse(wxTimerEvent& event);
    // The field and buttons on (waiting over) or off.
    void SetWaiting(bool waiting, const wxString& line);

    wxString deviceId_;
    wxString backupName_;
    wxStaticText* message_ = nullptr;
    wxTextCtrl* password_ = nullptr;
    wxStaticText* problem_ = nullptr;
    wxGauge* gauge_ = nullptr;
    wxButton* accept_ = nullptr;
    wxButton* cancel_ = nullptr;
    wxTimer pulse_;
    bool unlocking_ = false;

    wxDECLARE_EVENT_TABLE();
};
