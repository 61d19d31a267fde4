#pragma once
// The question before pictures (the camera roll's or the photos') are
// exported, skinned as the password dialog is: the folder they go to, typed
// or chosen behind Choose..., and whether HEIC pictures are written as JPEG
// files. It opens on the folder and the choice the last picture export used
// and keeps both in the option store when Export is pressed; Cancel keeps
// nothing. ShowModal answers wxID_OK with an existing folder, else
// wxID_CANCEL.
//
//     PictureExportDialog dialog(count);
//     if (dialog.Create(frame) && dialog.ShowModal() == wxID_OK) ...export to dialog.GetFolder()...

#include <functional>

#include "window/about_dialog_base.h"

class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

// The option store's keys of the picture export.
constexpr const char* kConvertHeicOption = "export.convert-heic";
constexpr const char* kPictureFolderOption = "export.picture-folder";

class PictureExportDialog : public AboutDialogBase {
public:
    enum { ID_FOLDER = 10, ID_CHOOSE_FOLDER, ID_CONVERT_HEIC };

    // itemCount: how many pictures and films the export takes, for the text.
    explicit PictureExportDialog(int itemCount);

    // Builds the dialog over parent on the theme's background.
    bool Create(wxWindow* parent);
    // What Choose... asks (the folder chooser of the export command); it
    // answers an empty text when cancelled. Without one, Choose... does nothing.
    void SetFolderChooser(std::function<wxString(wxWindow*)> chooser) { chooser_ = std::move(chooser); }

    wxString GetFolder() const;
    bool GetConvertHeic() const;

    wxTextCtrl* GetFolderCtrl() const { return folder_; }
    wxButton* GetChooseButton() const { return choose_; }
    wxCheckBox* GetConvertHeicBox() const { return convertHeic_; }
    wxButton* GetExportButton() const { return export_; }
    wxButton* GetCancelButton() const { return cancel_; }
    wxString GetMessageText() const;
    // What the line under the field says is wrong with the folder.
    wxString GetProblemText() const;

protected:
    void CreateContent() override;
    void CreateButtons() override;
    void DrawBackground(wxDC& dc) override;

private:
    using AboutDialogBase::Create;

    void OnChoose(wxCommandEvent& event);
    void OnExport(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void End(int code);

    int itemCount_;
    std::function<wxString(wxWindow*)> chooser_;
    wxStaticText* message_ = nullptr;
    wxTextCtrl* folder_ = nullptr;
    wxButton* choose_ = nullptr;
    wxStaticText* problem_ = nullptr;
    wxCheckBox* convertHeic_ = nullptr;
    wxButton* export_ = nullptr;
    wxButton* cancel_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};

// The folder the dialog opens on: the last picture export's when it still
// exists, else the user's pictures folder when there is one, else none.
wxString InitialPictureExportFolder();
