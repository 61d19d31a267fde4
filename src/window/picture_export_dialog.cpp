/*
 * Builds and runs the picture export question on the AboutDialogBase skin. Create loads the theme
 * picture, has the base class build the dialog at the picture's size, then grows only the height
 * to fit the texts. CreateContent sets the column sizer that CreateButtons appends to, so it must
 * run first. OnExport checks the trimmed folder: it either shows a reason in the problem line or
 * stores the folder and the HEIC choice in the option store and ends with wxID_OK. Cancel, the
 * title close button and closing the window all end with wxID_CANCEL.
 */
#include "window/picture_export_dialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/stockitem.h>
#include <wx/textctrl.h>

#include "app/base/option_store.h"
#include "app/base/product_paths.h"
#include "common/image_util.h"
#include "window/banded_background.h"

namespace {

// Left and right inset of each row and the bottom inset of the button row; the message wraps to
// the dialog width less twice this.
constexpr int kMargin = 20;
// The theme's dialog picture, stretched when the texts need a taller dialog.
constexpr const char* kBackgroundName = "image/dialog/password_bg.png";

} // namespace

wxBEGIN_EVENT_TABLE(PictureExportDialog, AboutDialogBase)
    EVT_BUTTON(wxID_OK, PictureExportDialog::OnExport)
    EVT_TEXT_ENTER(PictureExportDialog::ID_FOLDER, PictureExportDialog::OnExport)
    EVT_BUTTON(PictureExportDialog::ID_CHOOSE_FOLDER, PictureExportDialog::OnChoose)
    EVT_BUTTON(wxID_CANCEL, PictureExportDialog::OnCancel)
    EVT_BUTTON(AboutDialogBase::ID_TITLE_CLOSE, PictureExportDialog::OnCancel)
    EVT_CLOSE(PictureExportDialog::OnClose)
wxEND_EVENT_TABLE()

wxString InitialPictureExportFolder()
{
    // A remembered folder that has since been removed falls through to the pictures folder, so the
    // field never opens on a path that no longer exists.
    const wxString last = ReadTextOption(kPictureFolderOption);
    if (!last.empty() && wxFileName::DirExists(last))
        return last;
    const wxString pictures = wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Pictures);
    // An empty answer leaves the field empty, and OnExport then asks for a folder before anything
    // is stored.
    return wxFileName::DirExists(pictures) ? ForwardSlashes(pictures) : wxString();
}

PictureExportDialog::PictureExportDialog(int itemCount) : itemCount_(itemCount)
{
}

bool PictureExportDialog::Create(wxWindow* parent)
{
    wxBitmap* background = LoadThemeBitmap(kBackgroundName);
    // Without the theme picture the dialog is 420 by 210 and DrawBackground paints nothing.
    const wxSize pictureSize = background != nullptr ? background->GetSize() : wxSize(420, 210);
    if (!AboutDialogBase::Create(background, parent, wxID_ANY, _("Export Pictures"), wxDefaultPosition,
                                 pictureSize, wxBORDER_NONE | wxFRAME_SHAPED))
        return false;
    // A language whose texts wrap to more lines makes the dialog taller; the
    // width stays, so the caption buttons keep their places.
    const wxSize needed = GetSizer()->CalcMin();
    // Example: a 420x210 picture with texts needing 260 gives 420x260, while texts needing 180
    // keep 210, so the dialog never gets smaller than its picture.
    const wxSize size(pictureSize.x, std::max(pictureSize.y, needed.y));
    SetSize(size);
    // The rounded outline is recomputed for the new height; otherwise the grown part would be cut
    // off.
    SetRoundedShape(size.x, size.y);
    Layout();
    CentreOnParent();
    // Focus starts on Export so that Enter presses it; Enter in the folder field also reaches
    // OnExport through wxTE_PROCESS_ENTER.
    export_->SetFocus();
    return true;
}

void PictureExportDialog::CreateContent()
{
    // Reads the size given to the base class at creation, so the message wraps to the picture's
    // width before any growth.
    const int width = GetSize().x - 2 * kMargin;
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(kDialogHeaderHeight + 14);

    // The singular text is used only for exactly one; zero and larger counts take the plural.
    const wxString& format = itemCount_ == 1 ? _("Export %d item to this folder:")
                                             : _("Export %d items to this folder:");
    message_ = new wxStaticText(this, wxID_ANY, wxString::Format(format, itemCount_));
    message_->SetForegroundColour(*wxBLACK);
    message_->Wrap(width);
    column->Add(message_, 0, wxLEFT | wxRIGHT, kMargin);
    column->AddSpacer(8);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    folder_ = new wxTextCtrl(this, ID_FOLDER, InitialPictureExportFolder(), wxDefaultPosition, wxDefaultSize,
                             wxTE_PROCESS_ENTER);
    row->Add(folder_, 1, wxALIGN_CENTER_VERTICAL);
    choose_ = new wxButton(this, ID_CHOOSE_FOLDER, _("Choose..."));
    row->Add(choose_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
    column->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, kMargin);
    column->AddSpacer(4);

    problem_ = new wxStaticText(this, wxID_ANY, wxString());
    problem_->SetForegroundColour(wxColour(192, 57, 43));
    // As high as a line of text, whether it shows one or not.
    problem_->SetMinSize(wxSize(-1, problem_->GetCharHeight() + 2));
    column->Add(problem_, 0, wxEXPAND | wxLEFT | wxRIGHT, kMargin);
    column->AddSpacer(4);

    convertHeic_ = new wxCheckBox(this, ID_CONVERT_HEIC, _("Convert HEIC pictures to JPEG"));
    convertHeic_->SetForegroundColour(*wxBLACK);
    // The box starts unticked when the option was never stored.
    convertHeic_->SetValue(ReadBoolOption(kConvertHeicOption, false));
    column->Add(convertHeic_, 0, wxLEFT | wxRIGHT, kMargin);
    // The stretch spacer takes the height Create adds, keeping the button row at the bottom.
    column->AddStretchSpacer(1);
    SetSizer(column);
}

void PictureExportDialog::CreateButtons()
{
    export_ = new wxButton(this, wxID_OK, _("Export"));
    // The toolkit's own label, in the current language (as message boxes have).
    cancel_ = new wxButton(this, wxID_CANCEL, wxGetStockLabel(wxID_CANCEL));
    export_->SetDefault();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer(1);
    buttons->Add(export_, 0, wxRIGHT, 8);
    buttons->Add(cancel_, 0);
    // The button row goes into the sizer CreateContent set, right-aligned below the stretch
    // spacer.
    GetSizer()->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kMargin);
}

void PictureExportDialog::DrawBackground(wxDC& dc)
{
    const wxBitmap* background = GetBackgroundBitmap();
    if (background != nullptr)
        DrawBandedBackground(dc, *background, GetClientSize());
}

wxString PictureExportDialog::GetFolder() const
{
    // Blanks are trimmed at both ends before the separators are converted, so a pasted path with
    // stray spaces still passes the check in OnExport.
    return ForwardSlashes(folder_->GetValue().Strip(wxString::both));
}

bool PictureExportDialog::GetConvertHeic() const
{
    return convertHeic_->GetValue();
}

wxString PictureExportDialog::GetMessageText() const
{
    // Wrapping broke the text at blanks.
    wxString text = message_->GetLabel();
    text.Replace("\n", " ");
    return text;
}

wxString PictureExportDialog::GetProblemText() const
{
    return problem_->GetLabel();
}

void PictureExportDialog::OnChoose(wxCommandEvent&)
{
    if (!chooser_)
        return;
    const wxString chosen = chooser_(this);
    // A cancelled choice leaves the typed folder and any problem text unchanged.
    if (chosen.empty())
        return;
    // ChangeValue, unlike SetValue, sends no text event; the new folder is checked only when
    // Export is pressed.
    folder_->ChangeValue(ForwardSlashes(chosen));
    problem_->SetLabel(wxString());
}

void PictureExportDialog::OnExport(wxCommandEvent&)
{
    const wxString folder = GetFolder();
    wxString problem;
    // An empty field and a missing folder get different reasons; a path naming a file also fails
    // DirExists.
    if (folder.empty())
        problem = _("Choose a folder to export to");
    else if (!wxFileName::DirExists(folder))
        problem = _("The folder does not exist.");
    if (!problem.empty()) {
        problem_->SetLabel(problem);
        folder_->SetFocus();
        // Laid out again because the problem line's label changed.
        Layout();
        return;
    }
    // Remembered for the next export; one that cannot be stored is only
    // asked again.
    WriteTextOption(kPictureFolderOption, folder);
    WriteBoolOption(kConvertHeicOption, GetConvertHeic());
    // The options are written only on this path, so a cancel after a failed check stores nothing.
    End(wxID_OK);
}

void PictureExportDialog::OnCancel(wxCommandEvent&)
{
    End(wxID_CANCEL);
}

void PictureExportDialog::OnClose(wxCloseEvent&)
{
    // Handling the close event without skipping it keeps the dialog from being destroyed here, so
    // the caller still gets wxID_CANCEL.
    End(wxID_CANCEL);
}

void PictureExportDialog::End(int code)
{
    // When shown without ShowModal the dialog is only hidden, so its controls stay readable
    // afterwards.
    if (IsModal())
        EndModal(code);
    else
        Hide();
}
