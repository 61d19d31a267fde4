/*
 * Carries out the Export command for whatever the right pane shows. RunExportCommand finds the
 * pane in the registry and picks the items: every song from the device summary, the grid's or the
 * list's pictures on a picture page, or the list's ticked rows, all of them when none is ticked,
 * elsewhere. It then asks for a folder and hands a file or HTML export request over behind a modal
 * progress dialog, and an incomplete export is reported afterwards. The folder chooser and the
 * picture asker are function-local statics that ScopedExportFolderChooser swaps out for its
 * lifetime and puts back.
 */
#include "window/export_command.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <wx/dirdlg.h>
#include <wx/intl.h>

#include "app/base/app_registry.h"
#include "app/base/option_store.h"
#include "app/base/product_paths.h"
#include "content/node_rows.h"
#include "content/picture_icon_view_data.h"
#include "device/category.h"
#include "device/device_table.h"
#include "device/export/do_export_device_file.h"
#include "device/export/export_catalog_info.h"
#include "device/export/export_tally.h"
#include "device/export/html_export.h"
#include "device/export/html_export_request.h"
#include "window/base/message_box.h"
#include "window/client/content_list_ctrl.h"
#include "window/client/content_list_model.h"
#include "window/client/device_content_view.h"
#include "window/client/picture_icon_view.h"
#include "window/client/right_pane.h"
#include "window/picture_export_dialog.h"
#include "window/tw_progress_dialog.h"

namespace {

// Returns an empty string on cancel; every caller takes an empty folder as no export.
// wxDD_DIR_MUST_EXIST keeps the choice to existing folders.
wxString AskFolderOnScreen(wxWindow* parent)
{
    wxDirDialog dialog(parent, _("Choose a folder to export to"), wxEmptyString,
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

// One instance, made on first use, which every caller reads and ScopedExportFolderChooser swaps.
ExportFolderChooser& FolderChooser()
{
    static ExportFolderChooser chooser = AskFolderOnScreen;
    return chooser;
}

// The dialog gets the current folder chooser, so a swapped chooser also serves its folder choice;
// a failed Create or a cancel gives an empty answer, whose empty folder stops the export.
PictureExportAnswer AskPicturesOnScreen(wxWindow* parent, int itemCount)
{
    PictureExportDialog dialog(itemCount);
    dialog.SetFolderChooser(FolderChooser());
    if (!dialog.Create(parent) || dialog.ShowModal() != wxID_OK)
        return {};
    return {dialog.GetFolder(), dialog.GetConvertHeic()};
}

PictureExportAsker& PictureAsker()
{
    static PictureExportAsker asker = AskPicturesOnScreen;
    return asker;
}

// The camera roll and the photos, as icons or as a list; these pages go through the picture dialog
// rather than the plain folder chooser.
bool IsPicturePage(RightPanePage page)
{
    return page == RightPanePage::CameraRollIcons || page == RightPanePage::CameraRollList ||
           page == RightPanePage::PhotoIcons || page == RightPanePage::PhotoList;
}

// The category whose HTML page the shown list exports, or null when the
// list exports files.
const CategoryRow* HtmlCategoryOf(const DeviceContentView& view)
{
    // Only a category whose row names an htmlFileWord exports an HTML page; other categories, and
    // pages without a category row, export files.
    const CategoryRow* row = FindCategoryRow(CategoryOnPage(view.ShownPage()));
    return row != nullptr && row->htmlFileWord != nullptr ? row : nullptr;
}

// Runs the export behind the progress dialog; once the dialog has gone, an
// export with failures says over the main window what was written and why
// the rest was not. A complete export ends silently.
void RunBehindProgressDialog(wxWindow* parent, TwProgressDialog::Starter starter)
{
    // The dialog lives in its own block so it is gone before any message box appears; the tally is
    // copied out before it goes.
    ExportTally tally;
    {
        TwProgressDialog dialog(parent, _("Export"));
        dialog.SetStarter(std::move(starter));
        dialog.ShowModal();
        tally = dialog.Progress().GetTally();
    }
    const wxString message = ExportTallyMessage(tally);
    // An empty message means a complete export; nothing written at all is shown as an error, a
    // partial export as a warning.
    if (!message.empty())
        ShowMessageBox(message, _("Export"), wxOK | (tally.Written() == 0 ? wxICON_ERROR : wxICON_WARNING),
                       parent);
}

std::unique_ptr<ExportCatalogInfo> ListItems(const ContentListCtrl& list)
{
    auto request = std::make_unique<ExportCatalogInfo>();
    const ContentListModel& model = list.Model();
    // Only the rows ExportRowsOf picks: the ticked ones, or every shown row when none is ticked.
    for (unsigned row : ExportRowsOf(list)) {
        const ContentRow& shown = model.ShownRow(row);
        // A picture row's second text is the time the device's list gives.
        if (shown.kind == Category::CameraRoll || shown.kind == Category::Photos)
            request->AddPicture(shown.path, shown.texts[0], shown.texts[1]);
        else
            request->AddItem(shown.path, shown.texts[0]);
    }
    return request;
}

// The selected pictures, or every picture when none is selected, in the
// device's order (the grid shows them by time): the order decides which of
// two pictures of the same name gets the numbered name, as on the command line.
std::unique_ptr<ExportCatalogInfo> IconItems(const PictureIconView& icons)
{
    const bool selectedOnly = icons.GetSelectedItemCount() > 0;
    std::vector<const PictureIconViewData*> records;
    // Items without a record are left out.
    for (long item = 0; item < icons.GetItemCount(); ++item) {
        const PictureIconViewData* record = icons.Record(item);
        if (record != nullptr && (!selectedOnly || icons.IsSelected(item)))
            records.push_back(record);
    }
    // Sorting by listIndex brings back the device's order whatever order the grid shows.
    std::sort(records.begin(), records.end(), [](const PictureIconViewData* a, const PictureIconViewData* b) {
        return a->listIndex < b->listIndex;
    });
    auto request = std::make_unique<ExportCatalogInfo>();
    for (const PictureIconViewData* record : records)
        request->AddPicture(record->path, record->name, record->time);
    return request;
}

// Every song of the current device, for the device summary.
std::unique_ptr<ExportCatalogInfo> AllMusic()
{
    auto request = std::make_unique<ExportCatalogInfo>();
    for (const ContentRow& row : CurrentDeviceMusicRows(deviceTable))
        request->AddItem(row.path, row.texts[0]);
    return request;
}

void RunFileExport(wxWindow* parent, std::unique_ptr<ExportCatalogInfo> request, const wxString& folder)
{
    // An empty request opens no dialog.
    if (request->items.empty())
        return;
    request->destination = ForwardSlashes(folder);
    // The starter holds request by reference; RunBehindProgressDialog returns only after the modal
    // dialog has closed, so request outlives the starter, which moves it into the export.
    RunBehindProgressDialog(parent, [&request](ExportProgressSink& sink) {
        request->progressDialog = &sink;
        LaunchFileExport(std::move(request));
    });
}

void RunHtmlExport(wxWindow* parent, const ContentListCtrl& list, Category kind, const wxString& folder)
{
    const ContentListModel& model = list.Model();
    // The page reads the records from here until the export has ended, which
    // is before the dialog's modal loop returns.
    std::vector<RowRecord> records;
    // The records are taken in display order, so the indexes from ExportRowsOf point into this
    // vector.
    for (size_t row = 0; row < model.ShownCount(); ++row)
        records.push_back(model.ShownRow(row).rowRecord);
    auto request = std::make_unique<HtmlExportRequest>();
    request->records = &records;
    request->destination = ForwardSlashes(folder);
    request->kind = kind;
    request->rowIndexes = ExportRowsOf(list);
    RunBehindProgressDialog(parent, [&request](ExportProgressSink& sink) {
        request->progressDialog = &sink;
        LaunchHtmlExport(std::move(request));
    });
}

} // namespace

// The picture asker is swapped too: it asks the given chooser for the folder and takes HEIC
// conversion from the stored option, false when unset, instead of showing the dialog.
ScopedExportFolderChooser::ScopedExportFolderChooser(ExportFolderChooser chooser)
    : previous_(std::exchange(FolderChooser(), chooser)),
      previousPictures_(std::exchange(PictureAsker(), [chooser](wxWindow* parent, int) {
          return PictureExportAnswer{chooser(parent), ReadBoolOption(kConvertHeicOption, false)};
      }))
{
}

// Puts back both functions that were in place when this object was made.
ScopedExportFolderChooser::~ScopedExportFolderChooser()
{
    FolderChooser() = std::move(previous_);
    PictureAsker() = std::move(previousPictures_);
}

std::vector<unsigned> ExportRowsOf(const ContentListCtrl& list)
{
    const ContentListModel& model = list.Model();
    std::vector<unsigned> ticked;
    std::vector<unsigned> all;
    // With five shown rows and rows 1 and 3 ticked the result is {1, 3}; with none ticked it is
    // {0, 1, 2, 3, 4}.
    for (size_t row = 0; row < model.ShownCount(); ++row) {
        all.push_back(static_cast<unsigned>(row));
        if (model.Ticks().IsTicked(row))
            ticked.push_back(static_cast<unsigned>(row));
    }
    return ticked.empty() ? all : ticked;
}

void RunExportCommand(wxWindow* parent)
{
    auto* rightPane = FindRegistered<RightPane>(kRightPaneSlot);
    if (rightPane == nullptr)
        return;
    // The device summary exports all of the device's music regardless of any selection; without
    // songs no folder is asked for.
    if (rightPane->GetShownView() == RightPane::kDeviceInfo) {
        std::unique_ptr<ExportCatalogInfo> music = AllMusic();
        if (music->items.empty())
            return;
        const wxString folder = FolderChooser()(parent);
        if (!folder.empty())
            RunFileExport(parent, std::move(music), folder);
        return;
    }
    if (rightPane->GetShownView() != RightPane::kDeviceContent)
        return;
    DeviceContentView* view = rightPane->GetDeviceContentView();
    if (view == nullptr)
        return;
    PictureIconView* icons = view->ShownIconView();
    ContentListCtrl* list = view->ShownList();
    // An icon view must have items; without one, the list must exist and show rows. An empty view
    // asks for nothing.
    if (icons != nullptr ? icons->GetItemCount() == 0 : list == nullptr || list->Model().ShownCount() == 0)
        return;
    if (IsPicturePage(view->ShownPage())) {
        // The grid supplies the pictures when it is shown, the list otherwise.
        std::unique_ptr<ExportCatalogInfo> pictures = icons != nullptr ? IconItems(*icons) : ListItems(*list);
        const PictureExportAnswer answer = PictureAsker()(parent, static_cast<int>(pictures->items.size()));
        if (answer.folder.empty())
            return;
        pictures->convertHeic = answer.convertHeic;
        RunFileExport(parent, std::move(pictures), answer.folder);
        return;
    }
    // Other pages take a folder first, then export the category's HTML page when it has one, or
    // else the files.
    const wxString folder = FolderChooser()(parent);
    if (folder.empty())
        return;
    if (const CategoryRow* html = HtmlCategoryOf(*view))
        RunHtmlExport(parent, *list, html->category, folder);
    else
        RunFileExport(parent, ListItems(*list), folder);
}
