/*
 * Builds the top band of the main window and routes its commands. Create reads the product links,
 * builds the skinned menu bar, the export button, the two view toggles and the search box, then
 * labels them. Menu and button events go to the export and backup folder commands, the browser,
 * the update check, the about dialog, or the device content view the right pane shows; when
 * another view is shown they do nothing. A language choice keeps languageCode_ and a single check
 * mark, then queues a language-changed event to the main frame. ClearMenus and BuildMenus rebuild
 * the menus; the edit menu is registered on build and unregistered on clear.
 */
#include "window/tool_bar.h"

#include <gtk/gtk.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/utils.h>

#include "app/base/app_registry.h"
#include "app/base/face_options.h"
#include "app/base/language.h"
#include "app/base/product_paths.h"
#include "app/update/update_check.h"
#include "common/image_util.h"
#include "content/selection_summary_text.h"
#include "device/thread_events.h"
#include "window/about_dialog.h"
#include "window/base/sk_button.h"
#include "window/base/sk_menu_bar.h"
#include "window/base/tw_word_button.h"
#include "window/client/client.h"
#include "window/client/device_content_view.h"
#include "window/client/picture_icon_view.h"
#include "window/client/right_pane.h"
#include "window/export_command.h"
#include "window/open_backup_folder_command.h"
#include "window/status_bar.h"

namespace {

constexpr int kSearchBoxWidth = 180;
// Face option key for the export button: its crop gives the picture slice and the text position,
// and the keys below it give the text colour and the font size.
const char* const kExportCrop = "/face/base-button/export-button-crop";

// Face colours may carry transparency; alpha is forced to 255 so the text draws solid.
wxColour OpaqueFaceColour(const wxString& key)
{
    const wxColour colour = FindFaceColour(key);
    return wxColour(colour.Red(), colour.Green(), colour.Blue(), 255);
}

// Each toggle shares the bar's background and loads its normal, hover and pressed pictures from
// image/tool/ followed by the name and the state.
SKButton* NewToggle(ToolBar* parent, const char* name, int id)
{
    const wxString base = wxString("image/tool/") + name;
    return new SKButton(parent->GetOwnedBackground(), LoadThemeBitmap(base + "_normal.png"),
                        LoadThemeBitmap(base + "_hover.png"), LoadThemeBitmap(base + "_pressed.png"), parent, id);
}

} // namespace

wxBEGIN_EVENT_TABLE(ToolBar, SkinnedPanel)
    EVT_BUTTON(ToolBar::ID_EXPORT_BUTTON, ToolBar::OnExport)
    EVT_MENU(ToolBar::ID_EXPORT_MENU, ToolBar::OnExport)
    EVT_BUTTON(ToolBar::ID_LIST_VIEW, ToolBar::OnListView)
    EVT_BUTTON(ToolBar::ID_FILTER_VIEW, ToolBar::OnFilterView)
    EVT_SEARCHCTRL_SEARCH_BTN(ToolBar::ID_SEARCH_BOX, ToolBar::OnSearch)
    EVT_SEARCHCTRL_CANCEL_BTN(ToolBar::ID_SEARCH_BOX, ToolBar::OnSearchCancel)
    EVT_TEXT_ENTER(ToolBar::ID_SEARCH_BOX, ToolBar::OnSearch)
    EVT_TEXT(ToolBar::ID_SEARCH_BOX, ToolBar::OnSearch)
    EVT_MENU(wxID_EXIT, ToolBar::OnQuit)
    EVT_MENU(ToolBar::ID_OPEN_BACKUP_FOLDER, ToolBar::OnOpenBackupFolder)
    EVT_MENU(ToolBar::ID_HELP, ToolBar::OnOpenLink)
    EVT_MENU(ToolBar::ID_SUPPORT, ToolBar::OnOpenLink)
    EVT_MENU(ToolBar::ID_FACEBOOK, ToolBar::OnOpenLink)
    EVT_MENU(ToolBar::ID_TWITTER, ToolBar::OnOpenLink)
    EVT_MENU(ToolBar::ID_GOOGLE_PLUS, ToolBar::OnOpenLink)
    EVT_MENU(ToolBar::ID_CHECK_UPDATE, ToolBar::OnCheckForUpdate)
    EVT_MENU(wxID_ABOUT, ToolBar::OnAbout)
    EVT_MENU_RANGE(kLanguageChineseSimplified, kLanguageJapanese, ToolBar::OnLanguage)
wxEND_EVENT_TABLE()

ToolBar::~ToolBar() = default;

bool ToolBar::Create(wxWindow* parent, const wxPoint& position, const wxSize& size, wxBitmap* background)
{
    if (!CreatePanel(parent, wxID_ANY, position, size, wxTAB_TRAVERSAL | wxBORDER_NONE, background))
        return false;
    // Must be read before BuildMenus, which uses the links to decide which of the social entries
    // appear in Help.
    links_ = std::make_unique<DomainOption>(GetProductLinksPath());

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(sizer);

    // The menu bar must exist before BuildMenus, which adds each menu to it.
    menuBar_ = new SKMenuBar(LoadThemeBitmap("image/tool/menu_bar_bg.png"), this, wxPoint(0, 0));
    BuildMenus();

    // crop.x and crop.width select the slice of the export picture, and crop.y sets the label's
    // vertical position.
    const FaceOption crop = FindFaceOption(kExportCrop);
    exportButton_ = new TwWordButton;
    exportButton_->Create(this, wxDefaultPosition, ID_EXPORT_BUTTON);
    exportButton_->SetImages(GetThemeBitmap("image/tool/export-normal.png"), crop.x, crop.width,
                             GetThemeBitmap("image/tool/export-current.png"),
                             GetThemeBitmap("image/tool/export-pressed.png"));
    exportButton_->SetBackgroundBitmap(GetThemeBitmap("image/tool/tool_bg.png"), TwWordButton::kTiledBackground);
    exportButton_->SetTextY(crop.y);
    exportButton_->SetForegroundColour(OpaqueFaceColour(wxString(kExportCrop) + "/textcolour"));

    listViewButton_ = NewToggle(this, "list_view", ID_LIST_VIEW);
    filterViewButton_ = NewToggle(this, "filter_view", ID_FILTER_VIEW);

    // GTK's default size leaves no room for the text beside the buttons.
    searchBox_ = new wxSearchCtrl(this, ID_SEARCH_BOX, wxEmptyString, wxDefaultPosition,
                                  wxSize(kSearchBoxWidth, -1), wxTE_PROCESS_ENTER);
    searchBox_->ShowSearchButton(true);
    searchBox_->ShowCancelButton(true);

    sizer->AddSpacer(20);
    sizer->Add(menuBar_, 0, wxALIGN_CENTER_VERTICAL);
    sizer->AddSpacer(70);
    sizer->Add(exportButton_, 0, wxALIGN_CENTER_VERTICAL);
    sizer->AddStretchSpacer(1);
    sizer->Add(listViewButton_, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(filterViewButton_, 0, wxALIGN_CENTER_VERTICAL);
    // Sixty pixels in all separate the toggles from the search box.
    sizer->AddSpacer(30);
    sizer->AddSpacer(30);
    sizer->Add(searchBox_, 0, wxALIGN_CENTER_VERTICAL);
    sizer->AddSpacer(10);

    // Labels and tooltips need the controls created above; UpdateLabels also runs again on a
    // language change.
    UpdateLabels();
    return true;
}

void ToolBar::ClearMenus()
{
    if (menuBar_ != nullptr)
        menuBar_->ClearMenus();
    // Null pointers make EnableCommands and OnLanguage skip the menus until BuildMenus runs again.
    fileMenu_ = editMenu_ = advancedMenu_ = languageMenu_ = helpMenu_ = nullptr;
    // The registry stops handing out the edit menu of the cleared menus.
    RegisterEditMenu(nullptr);
}

void ToolBar::BuildMenus()
{
    const wxColour normal = OpaqueFaceColour("/face/menu/text-normal-colour");
    const wxColour current = OpaqueFaceColour("/face/menu/text-current-colour");

    fileMenu_ = new wxMenu;
    fileMenu_->Append(ID_OPEN_BACKUP_FOLDER, _("Open Backup Folder..."));
    fileMenu_->AppendSeparator();
    fileMenu_->Append(wxID_EXIT, _("Quit"));
    menuBar_->AddMenu(ID_FILE_TITLE, fileMenu_, _("File"), normal, current);

    editMenu_ = new wxMenu;
    editMenu_->Append(ID_EXPORT_MENU, _("Export"));
    RegisterEditMenu(editMenu_);
    menuBar_->AddMenu(ID_EDIT_TITLE, editMenu_, _("Edit"), normal, current);

    advancedMenu_ = new wxMenu;
    languageMenu_ = new wxMenu;
    const LanguageEntry* entries = GetLanguageEntries();
    for (int i = 0; i < GetLanguageEntryCount(); ++i) {
        // Each language is named in its own tongue, whatever the interface
        // language. Check items drawn as radio items: choosing the language
        // that is already marked must still reach OnLanguage (it rewrites the
        // language file and relabels), and the toolkit drops the activation
        // of a radio item that is already on.
        wxMenuItem* item = languageMenu_->AppendCheckItem(entries[i].code, wxString::FromUTF8(entries[i].label));
        gtk_check_menu_item_set_draw_as_radio(GTK_CHECK_MENU_ITEM(item->GetMenuItem()), TRUE);
        // Only the entry matching languageCode_ is checked; when none matches, no item is checked.
        item->Check(entries[i].code == languageCode_);
    }
    advancedMenu_->AppendSubMenu(languageMenu_, _("Language"));
    menuBar_->AddMenu(ID_ADVANCED_TITLE, advancedMenu_, _("Advanced"), normal, current);

    helpMenu_ = new wxMenu;
    helpMenu_->Append(ID_HELP, _("Help"));
    helpMenu_->AppendSeparator();
    helpMenu_->Append(ID_SUPPORT, _("Support Center"));
    helpMenu_->AppendSeparator();
    helpMenu_->Append(ID_CHECK_UPDATE, _("Check for Update"));
    helpMenu_->AppendSeparator();
    helpMenu_->Append(wxID_ABOUT, _("About"));
    helpMenu_->AppendSeparator();
    // The social entries appear only when the links give an address, and OnOpenLink checks the
    // address again before opening it.
    if (!links_->GetFacebookUrl().empty())
        helpMenu_->Append(ID_FACEBOOK, _("Visit us on Facebook"));
    if (!links_->GetTwitterUrl().empty())
        helpMenu_->Append(ID_TWITTER, _("Follow us on Twitter"));
    if (!links_->GetGooglePlusUrl().empty())
        helpMenu_->Append(ID_GOOGLE_PLUS, _("Follow us on Google+"));
    menuBar_->AddMenu(ID_HELP_TITLE, helpMenu_, _("Help"), normal, current);

    // Repaints the bar so the rebuilt titles show at once.
    menuBar_->Refresh(true);
}

void ToolBar::UpdateLabels()
{
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    const int points = FindFaceOption(wxString(kExportCrop) + "/font").height;
    // A font size of zero or less in the face options keeps the system GUI font's size.
    if (points > 0)
        font.SetPointSize(points);
    exportButton_->SetLabelAndFont(_("Export"), font);
    exportButton_->SetToolTip(_("Export Checked"));
    filterViewButton_->SetToolTip(_("Filter View"));
    listViewButton_->SetToolTip(_("List View"));
    // The word is a hint inside the box, not its text: as text it would
    // filter the shown list by "Search" and empty it. What the user typed
    // stays, and with it the search the shown list is filtered by.
    searchBox_->SetDescriptiveText(_("Search"));
    // Laid out again because translated labels change the export button's width.
    Layout();
}

void ToolBar::EnableCommands(bool enable)
{
    // Items are switched only where the menu exists and holds the id. Help, Support Center and the
    // social entries are not listed, so they stay usable while the commands are off.
    const auto enableIn = [enable](wxMenu* menu, int id) {
        if (menu != nullptr && menu->FindItem(id) != nullptr)
            menu->Enable(id, enable);
    };
    enableIn(fileMenu_, ID_OPEN_BACKUP_FOLDER);
    enableIn(fileMenu_, wxID_EXIT);
    enableIn(editMenu_, ID_EXPORT_MENU);
    const LanguageEntry* entries = GetLanguageEntries();
    for (int i = 0; i < GetLanguageEntryCount(); ++i)
        enableIn(languageMenu_, entries[i].code);
    enableIn(helpMenu_, wxID_ABOUT);
    enableIn(helpMenu_, ID_CHECK_UPDATE);
}

// Only the export button and the view toggles are switched here; the search box has its own
// switch, EnableSearchBox.
void ToolBar::EnableButtons()
{
    exportButton_->Enable(true);
    listViewButton_->Enable(true);
    filterViewButton_->Enable(true);
}

void ToolBar::DisableButtons()
{
    exportButton_->Enable(false);
    listViewButton_->Enable(false);
    filterViewButton_->Enable(false);
}

void ToolBar::EnableSearchBox(bool enable)
{
    searchBox_->Enable(enable);
}

void ToolBar::InstallSummaryHandler(DeviceContentView* view)
{
    if (view == nullptr)
        return;
    // The view's summaries go to the status bar; the window argument is ignored.
    view->SetSummaryHandler(
        [this](wxWindow*, const SelectionSummary& summary, bool withSize) { ShowSummary(summary, withSize); });
}

void ToolBar::ShowSelectedSizeSummary(PictureIconView* icons)
{
    // Icon view selections are summarised with their sizes included.
    if (icons != nullptr)
        ShowSummary(icons->SelectedSummary(), true);
}

void ToolBar::ShowSummary(const SelectionSummary& summary, bool withSize)
{
    // Nothing is shown when no status bar is registered.
    if (auto* statusBar = FindRegistered<StatusBar>(kStatusBarSlot))
        statusBar->SetStatusText(FormatSelectionSummary(summary, withSize));
}

void ToolBar::OnExport(wxCommandEvent&)
{
    // The handler returns only after the export has ended.
    RunExportCommand(MainFrame());
}

void ToolBar::OnQuit(wxCommandEvent&)
{
    // Close(false) lets the frame veto quitting.
    if (wxWindow* frame = MainFrame())
        frame->Close(false);
}

void ToolBar::OnOpenBackupFolder(wxCommandEvent&)
{
    RunOpenBackupFolderCommand(MainFrame());
}

void ToolBar::OnOpenLink(wxCommandEvent& event)
{
    wxString address;
    // The address is read from links_ at the time of the click; an unknown id or an empty address
    // opens nothing.
    switch (event.GetId()) {
    case ID_HELP:
        address = links_->GetHelpUrl();
        break;
    case ID_SUPPORT:
        address = links_->GetSupportUrl();
        break;
    case ID_FACEBOOK:
        address = links_->GetFacebookUrl();
        break;
    case ID_TWITTER:
        address = links_->GetTwitterUrl();
        break;
    case ID_GOOGLE_PLUS:
        address = links_->GetGooglePlusUrl();
        break;
    default:
        return;
    }
    if (!address.empty())
        wxLaunchDefaultBrowser(address);
}

void ToolBar::OnCheckForUpdate(wxCommandEvent&)
{
    CheckForUpdate();
}

void ToolBar::OnAbout(wxCommandEvent&)
{
    AboutDialog dialog;
    if (CreateAboutDialog(dialog))
        dialog.ShowModal();
}

void ToolBar::OnLanguage(wxCommandEvent& event)
{
    // An id outside the offered languages falls back to kLanguageDefault, and that code is checked
    // and sent instead.
    const int code = IsOfferedLanguage(event.GetId()) ? event.GetId() : kLanguageDefault;
    // One mark, on the chosen language (a click on the marked one took its
    // mark away).
    if (languageMenu_ != nullptr && languageMenu_->FindItem(languageCode_) != nullptr)
        languageMenu_->Check(languageCode_, false);
    if (languageMenu_ != nullptr && languageMenu_->FindItem(code) != nullptr)
        languageMenu_->Check(code, true);
    languageCode_ = code;
    // The main frame saves the language and relabels every part, this bar included.
    wxWindow* top = MainFrame();
    // The event is queued rather than processed at once, so the main frame relabels this bar only
    // after this menu handler has returned.
    auto* change = new wxCommandEvent(EVT_LANGUAGE_CHANGED);
    change->SetInt(code);
    wxQueueEvent(top, change);
}

wxWindow* ToolBar::MainFrame()
{
    // The registered main frame is preferred; before it registers, the bar's own top-level window
    // is used.
    wxWindow* frame = GetRegisteredWindow(kMainFrameSlot);
    return frame != nullptr ? frame : wxGetTopLevelParent(this);
}

DeviceContentView* ToolBar::ShownContentView() const
{
    auto* rightPane = FindRegistered<RightPane>(kRightPaneSlot);
    // Only the device content view counts; with any other right pane view shown, the view buttons
    // and search do nothing.
    if (rightPane == nullptr || rightPane->GetShownView() != RightPane::kDeviceContent)
        return nullptr;
    return rightPane->GetDeviceContentView();
}

void ToolBar::OnListView(wxCommandEvent&)
{
    if (DeviceContentView* view = ShownContentView())
        view->ShowListView();
}

void ToolBar::OnFilterView(wxCommandEvent&)
{
    if (DeviceContentView* view = ShownContentView())
        view->ShowFilterView();
}

void ToolBar::OnSearch(wxCommandEvent&)
{
    // A search runs on each text change, on Enter and on the search button, each time with the
    // box's full text.
    if (DeviceContentView* view = ShownContentView())
        view->Search(searchBox_->GetValue());
}

void ToolBar::OnSearchCancel(wxCommandEvent&)
{
    // Clearing the box sends a text event, so OnSearch runs with an empty text and the shown list
    // is no longer filtered.
    searchBox_->Clear();
}
