#pragma once
// The export command behind the export button and Edit > Export: picks the
// rows of the list that is shown (the ticked rows, or every row when none is
// ticked), asks for a folder and runs the export behind the progress dialog.
// Media and picture rows (and the selected pictures of an icon view, or all
// of them) are copied as files; contacts, conversations, notes
// and bookmarks go into one HTML page. The device summary exports every song.
// An export in which something failed ends with one message box (through
// ShowMessageBox) that gives the counts and the first reason.
//
// Pictures (the camera roll's and the photos', from their grids or lists)
// are asked for with the picture export dialog: the folder, and whether HEIC
// pictures become JPEG files. Everything else is asked for with the folder
// question alone, which goes through a chooser that tests can replace; the
// default one is the toolkit's folder dialog. A replaced chooser answers the
// picture question's folder as well, with the HEIC choice as the option
// store has it (kConvertHeicOption).

#include <functional>
#include <vector>

#include <wx/string.h>

class ContentListCtrl;
class wxWindow;

using ExportFolderChooser = std::function<wxString(wxWindow* parent)>;

// What the picture question answers: no folder when it was cancelled.
struct PictureExportAnswer {
    wxString folder;
    bool convertHeic = false;
};
using PictureExportAsker = std::function<PictureExportAnswer(wxWindow* parent, int itemCount)>;

// While it lives, every folder question goes to the chooser instead of the
// screen, the picture question's included.
class ScopedExportFolderChooser {
public:
    explicit ScopedExportFolderChooser(ExportFolderChooser chooser);
    ~ScopedExportFolderChooser();
    ScopedExportFolderChooser(const ScopedExportFolderChooser&) = delete;
    ScopedExportFolderChooser& operator=(const ScopedExportFolderChooser&) = delete;

private:
    ExportFolderChooser previous_;
    PictureExportAsker previousPictures_;
};

// The shown positions the command exports from a list: the ticked ones, or
// all of them when none is ticked.
std::vector<unsigned> ExportRowsOf(const ContentListCtrl& list);

// Exports from the list the content view shows; does nothing when no list is
// shown, and nothing when the folder question is cancelled. Returns after
// the export has ended. `parent` is the main frame.
void RunExportCommand(wxWindow* parent);
