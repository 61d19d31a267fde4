/*
 * Builds the password question on top of AboutDialogBase, overriding CreateContent and
 * CreateButtons to lay out a sizer column and DrawBackground to stretch the picture below its
 * header band. Create builds the base dialog, then grows it to the sizer's minimum height and
 * redoes its shape. Accepting starts an unlock through StartBackupUnlock with this dialog as its
 * target, and SetWaiting disables input and pulses the gauge. The result arrives as an
 * ID_UNLOCK_DONE thread event that either ends the dialog with wxID_OK or shows what went wrong
 * and asks again. While unlocking_ is set, cancel is ignored and a close that can be vetoed is
 * vetoed.
 */
#include "window/backup_password_dialog.h"

#include <algorithm>

#include <devicekit/devicekit.h>
#include <wx/button.h>
#include <wx/dc.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stockitem.h>
#include <wx/textctrl.h>

#include "common/image_util.h"
#include "device/detection/do_unlock_backup.h"
#include "device/thread_events.h"
#include "window/banded_background.h"

namespace {

// Side margin of every row, and the interval between gauge pulses while waiting.
constexpr int kMargin = 20;
constexpr int kPulseMs = 100;

} // namespace

// These entries are searched before AboutDialogBase's, so OK and the caption close reach OnAccept
// and OnCancel instead of the base's OnEndDialog.
wxBEGIN_EVENT_TABLE(BackupPasswordDialog, AboutDialogBase)
    EVT_BUTTON(wxID_OK, BackupPasswordDialog::OnAccept)
    EVT_TEXT_ENTER(BackupPasswordDialog::ID_PASSWORD, BackupPasswordDialog::OnAccept)
    EVT_BUTTON(wxID_CANCEL, BackupPasswordDialog::OnCancel)
    EVT_BUTTON(AboutDialogBase::ID_TITLE_CLOSE, BackupPasswordDialog::OnCancel)
    EVT_THREAD(ID_UNLOCK_DONE, BackupPasswordDialog::OnUnlockDone)
    EVT_CLOSE(BackupPasswordDialog::OnClose)
wxEND_EVENT_TABLE()

BackupPasswordDialog::BackupPasswordDialog(const wxString& deviceId, const wxString& backupName)
    : deviceId_(deviceId), backupName_(backupName), pulse_(this)
{
    // The timer was constructed with this dialog as its owner, so its ticks arrive here.
    Bind(wxEVT_TIMER, &BackupPasswordDialog::OnPulse, this);
}

BackupPasswordDialog::~BackupPasswordDialog()
{
    pulse_.Stop();
}

bool BackupPasswordDialog::Create(wxWindow* parent)
{
    // With no theme picture the dialog falls back to 420x210, and the base receives a null
    // background.
    wxBitmap* background = LoadThemeBitmap(kPasswordBackgroundName);
    const wxSize pictureSize = background != nullptr ? background->GetSize() : wxSize(420, 210);
    // The base's Create runs after construction, so its calls to CreateContent and CreateButtons
    // reach this class's overrides, which leave a sizer for the step below.
    if (!AboutDialogBase::Create(background, parent, wxID_ANY, _("Encrypted Backup"), wxDefaultPosition,
                                 pictureSize, wxBORDER_NONE | wxFRAME_SHAPED))
        return false;
    // A language whose texts wrap to more lines makes the dialog taller; the
    // width stays, so the caption buttons keep their places.
    const wxSize needed = GetSizer()->CalcMin();
    // e.g. a 420x210 picture whose texts need 240 rows gives 420x240; a smaller need keeps 210.
    const wxSize size(pictureSize.x, std::max(pictureSize.y, needed.y));
    SetSize(size);
    // The base shaped the window for the picture's size, so the shape is redone for the new
    // height.
    SetRoundedShape(size.x, size.y);
    Layout();
    CentreOnParent();
    password_->SetFocus();
    return true;
}

void BackupPasswordDialog::CreateContent()
{
    // Wrap width inside both margins; e.g. 420 gives 380.
    const int width = GetSize().x - 2 * kMargin;
    auto* column = new wxBoxSizer(wxVERTICAL);
    // Starts below the header band plus 14 pixels, so the texts clear the painted title and the
    // caption buttons.
    column->AddSpacer(kDialogHeaderHeight + 14);

    message_ = new wxStaticText(
        this, wxID_ANY, wxString::Format(_("Enter the password of the encrypted backup \"%s\"."), backupName_));
    message_->SetForegroundColour(*wxBLACK);
    message_->Wrap(width);
    column->Add(message_, 0, wxLEFT | wxRIGHT, kMargin);
    column->AddSpacer(10);

    password_ = new wxTextCtrl(this, ID_PASSWORD, wxString(), wxDefaultPosition, wxDefaultSize,
                               wxTE_PASSWORD | wxTE_PROCESS_ENTER);
    column->Add(password_, 0, wxEXPAND | wxLEFT | wxRIGHT, kMargin);
    column->AddSpacer(6);

    auto* line = new wxBoxSizer(wxHORIZONTAL);
    problem_ = new wxStaticText(this, wxID_ANY, wxString());
    problem_->SetForegroundColour(wxColour(192, 57, 43));
    line->Add(problem_, 1, wxALIGN_CENTER_VERTICAL);
    // The range is irrelevant, since the gauge is only pulsed; it stays hidden until SetWaiting
    // shows it.
    gauge_ = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(90, 10), wxGA_HORIZONTAL);
    gauge_->Hide();
    line->Add(gauge_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
    // As high as a line of text, whether it shows one or not.
    line->SetMinSize(wxSize(-1, problem_->GetCharHeight() + 4));
    column->Add(line, 0, wxEXPAND | wxLEFT | wxRIGHT, kMargin);
    // Pushes the button row that CreateButtons appends to the bottom of a taller dialog.
    column->AddStretchSpacer(1);
    // CreateButtons reaches this sizer through GetSizer, so CreateContent must run first, as the
    // base's Create ensures.
    SetSizer(column);
}

void BackupPasswordDialog::CreateButtons()
{
    // The toolkit's own labels, in the current language (as message boxes have).
    accept_ = new wxButton(this, wxID_OK, wxGetStockLabel(wxID_OK));
    cancel_ = new wxButton(this, wxID_CANCEL, wxGetStockLabel(wxID_CANCEL));
    accept_->SetDefault();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer(1);
    buttons->Add(accept_, 0, wxRIGHT, 8);
    buttons->Add(cancel_, 0);
    // Appended below the stretch spacer, so the buttons sit at the bottom right with 8 pixels
    // between them.
    GetSizer()->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kMargin);
}

void BackupPasswordDialog::DrawBackground(wxDC& dc)
{
    // Banded instead of drawn whole: at the exact size the picture is drawn unchanged, otherwise
    // the header keeps its height.
    const wxBitmap* background = GetBackgroundBitmap();
    if (background != nullptr)
        DrawBandedBackground(dc, *background, GetClientSize());
}

wxString BackupPasswordDialog::GetMessageText() const
{
    // Wrapping broke the text at blanks.
    wxString text = message_->GetLabel();
    // e.g. a label wrapped as "Enter the password of\nthe encrypted backup" comes back as a single
    // line.
    text.Replace("\n", " ");
    return text;
}

wxString BackupPasswordDialog::GetProblemText() const
{
    return problem_->GetLabel();
}

void BackupPasswordDialog::SetWaiting(bool waiting, const wxString& line)
{
    // OnAccept, OnCancel and OnClose consult this flag.
    unlocking_ = waiting;
    password_->Enable(!waiting);
    accept_->Enable(!waiting);
    cancel_->Enable(!waiting);
    problem_->SetLabel(line);
    // Black for the waiting notice, red for an error.
    problem_->SetForegroundColour(waiting ? *wxBLACK : wxColour(192, 57, 43));
    gauge_->Show(waiting);
    if (waiting) {
        // One pulse now so the gauge moves before the first tick.
        gauge_->Pulse();
        pulse_.Start(kPulseMs);
    } else {
        pulse_.Stop();
    }
    // Showing or hiding the gauge changes the line's layout.
    Layout();
    Refresh();
}

void BackupPasswordDialog::OnAccept(wxCommandEvent&)
{
    // Ignores a second Enter or OK while a check is already running.
    if (unlocking_)
        return;
    // Read before SetWaiting disables the field.
    const wxString password = password_->GetValue();
    SetWaiting(true, _("Checking the password..."));
    // If the worker cannot be started, no thread event will follow, so the wait is undone here
    // with the general error.
    if (!StartBackupUnlock(deviceId_, password, this))
        SetWaiting(false, _("The backup could not be opened."));
}

void BackupPasswordDialog::OnCancel(wxCommandEvent&)
{
    if (unlocking_)
        return;
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}

void BackupPasswordDialog::OnClose(wxCloseEvent& event)
{
    // The worker reports here: the dialog stays until it has.
    if (unlocking_ && event.CanVeto()) {
        event.Veto();
        return;
    }
    // Reached when nothing is pending or when the close cannot be vetoed.
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}

void BackupPasswordDialog::OnPulse(wxTimerEvent&)
{
    gauge_->Pulse();
}

void BackupPasswordDialog::OnUnlockDone(wxThreadEvent& event)
{
    // The worker's result code travels in the event's integer.
    const int result = event.GetInt();
    if (result == POD_UNLOCK_OK) {
        // Leaving the wait first stops the timer and re-enables the controls before the dialog
        // ends.
        SetWaiting(false, wxString());
        if (IsModal())
            EndModal(wxID_OK);
        else
            Hide();
        return;
    }
    // Every failure other than a wrong password gets the general message.
    SetWaiting(false, result == POD_UNLOCK_WRONG_PASSWORD ? _("Wrong password. Try again.")
                                                          : _("The backup could not be opened."));
    // The field is emptied and focused so the next attempt can be typed at once.
    password_->Clear();
    password_->SetFocus();
}
