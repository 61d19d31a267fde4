/*
 * Builds the right pane's content area: ten sub-views stacked in one vertical sizer, of which
 * SwitchView shows one at a time, plus the media and message panels that split a list under a
 * filter or message pane. Node contents flow through ShowNodeRows, which builds rows, keeps a
 * searchable copy in publicListViewCopy and loads a shared row vector into the matching
 * ContentListCtrl. The genre, artist and album filter lists and Search both rebuild the shown rows
 * from that copy. They only act while the copy's list kind and row count still match the target
 * list. Check-box and icon-selection changes are condensed into summaries passed to the installed
 * handler, with the bulkToggle and reloading flags holding back per-row events during bulk
 * changes.
 */
#include "window/client/device_content_view.h"

#include <wx/dataview.h>
#include <wx/sizer.h>
#include <wx/splitter.h>

#include "app/base/app_registry.h"
#include "app/base/trace.h"
#include "content/cell_text.h"
#include "content/list_columns.h"
#include "content/media_filter.h"
#include "content/navigation_nodes.h"
#include "content/node_rows.h"
#include "content/picture_rows.h"
#include "device/thumbnails/picture_thumbnail.h"
#include "window/client/content_list_ctrl.h"
#include "window/client/picture_icon_view.h"
#include "window/client/picture_preview.h"
#include "window/client/tw_kind_message_window.h"

namespace {

// Share of the splitter height the upper pane gets, both as sash gravity and as the starting sash
// position: a 500-pixel-high splitter puts the sash at 200.
constexpr double kSashGravity = 0.4;

// Maps a filter list's window id to its column; any id other than the artist and album ids,
// including ID_GENRE_FILTER, gives Genre.
FilterColumn FilterColumnOf(wxWindowID id)
{
    if (id == DeviceContentView::ID_ARTIST_FILTER)
        return FilterColumn::Artist;
    if (id == DeviceContentView::ID_ALBUM_FILTER)
        return FilterColumn::Album;
    return FilterColumn::Genre;
}

// A single-selection list with one inert, resizable text column whose title, width and header
// alignment come from FilterListColumn for the id's column.
wxDataViewListCtrl* CreateFilterList(wxWindow* parent, wxWindowID id)
{
    auto* list = new wxDataViewListCtrl(parent, id, wxDefaultPosition, wxDefaultSize,
                                        wxDV_SINGLE | wxDV_ROW_LINES);
    const ListColumn column = FilterListColumn(FilterColumnOf(id));
    list->AppendTextColumn(column.title, wxDATAVIEW_CELL_INERT, column.width, column.headerAlignment,
                           wxDATAVIEW_COL_RESIZABLE);
    return list;
}

// Converts picture rows into generic content rows, carrying over the three display texts, the kind
// and the record's size and path.
std::vector<ContentRow> PictureContentRows(Category kind, plist_t category)
{
    std::vector<PictureRow> pictures = BuildPictureRows(category);
    std::vector<ContentRow> rows(pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        for (int text = 0; text < 3; ++text)
            rows[i].texts[text] = pictures[i].texts[text];
        rows[i].kind = kind;
        rows[i].size = pictures[i].record.size;
        rows[i].path = pictures[i].record.path;
    }
    return rows;
}

// The page of the right pane each sub-view is, in sub-view order.
constexpr RightPanePage kSubViewPages[DeviceContentView::kSubViewCount] = {
    RightPanePage::Media,      RightPanePage::CameraRollIcons, RightPanePage::CameraRollList,
    RightPanePage::PhotoIcons, RightPanePage::PhotoList,       RightPanePage::Contacts,
    RightPanePage::Messages,   RightPanePage::Notes,           RightPanePage::Bookmarks,
    RightPanePage::Calls,
};

} // namespace

// Linear search of kSubViewPages, so a page missing from the table, such as None, gives -1.
int DeviceContentView::SubViewOfPage(RightPanePage page)
{
    for (int index = 0; index < kSubViewCount; ++index) {
        if (kSubViewPages[index] == page)
            return index;
    }
    return -1;
}

RightPanePage DeviceContentView::ShownPage() const
{
    // -1 before the first SwitchView maps to None instead of indexing the table.
    return shownSubView >= 0 ? kSubViewPages[shownSubView] : RightPanePage::None;
}

DeviceContentView::DeviceContentView(wxBitmap* backgroundImage, wxWindow* parent, const wxPoint& position,
                                     const wxSize& size)
    : background(backgroundImage)
{
    // Two-step creation lets the background bitmap be applied to the created window; an invalid or
    // null bitmap leaves the default background.
    Create(parent, wxID_ANY, position, size, wxTAB_TRAVERSAL | wxBORDER_NONE);
    if (background && background->IsOk())
        SetBackgroundBitmap(*background);
    SetSizer(new wxBoxSizer(wxVERTICAL));

    // Every child must exist before the event binds, RegisterWindows and UpdateTexts below, since
    // UpdateTexts dereferences each list and filter list.
    CreateMediaPanel();
    cameraRollIconView = new PictureIconView(this, ID_CAMERA_ROLL_ICONS);
    AddSubView(kCameraRollIcons, cameraRollIconView);
    cameraRollList = new ContentListCtrl(this, ID_CAMERA_ROLL_LIST, ContentList::Pictures);
    AddSubView(kCameraRollList, cameraRollList);
    photoIconView = new PictureIconView(this, ID_PHOTO_ICONS);
    AddSubView(kPhotoIcons, photoIconView);
    photoList = new ContentListCtrl(this, ID_PHOTO_LIST, ContentList::Pictures);
    AddSubView(kPhotoList, photoList);
    contactList = new ContentListCtrl(this, ID_CONTACT_LIST, ContentList::Contacts);
    AddSubView(kContacts, contactList);
    CreateMessagePanel();
    noteList = new ContentListCtrl(this, ID_NOTE_LIST, ContentList::Notes);
    AddSubView(kNotes, noteList);
    bookmarkList = new ContentListCtrl(this, ID_BOOKMARK_LIST, ContentList::Bookmarks);
    AddSubView(kBookmarks, bookmarkList);
    callList = new ContentListCtrl(this, ID_CALL_LIST, ContentList::Calls);
    AddSubView(kCalls, callList);

    // The id range 304 to 314 also covers the icon views and the message window; the handlers drop
    // any source that is not a ContentListCtrl.
    Bind(wxEVT_DATAVIEW_COLUMN_HEADER_CLICK, &DeviceContentView::OnHeaderClick, this, ID_MEDIA_LIST, ID_CALL_LIST);
    Bind(wxEVT_DATAVIEW_ITEM_VALUE_CHANGED, &DeviceContentView::OnCheckChanged, this, ID_MEDIA_LIST, ID_CALL_LIST);
    // The range 305 to 307 includes the camera roll list; OnIconSelectionChanged skips sources
    // that are not a PictureIconView.
    Bind(EVT_PICTURE_GRID_SELECTION_CHANGED, &DeviceContentView::OnIconSelectionChanged, this,
         ID_CAMERA_ROLL_ICONS, ID_PHOTO_ICONS);
    Bind(EVT_PICTURE_GRID_ACTIVATED, &DeviceContentView::OnIconActivated, this, ID_CAMERA_ROLL_ICONS,
         ID_PHOTO_ICONS);
    Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, &DeviceContentView::OnConversationSelected, this, ID_CONVERSATION_LIST);
    // The range 301 to 303 covers all three filter lists.
    Bind(wxEVT_DATAVIEW_SELECTION_CHANGED, &DeviceContentView::OnFilterSelectionChanged, this, ID_GENRE_FILTER,
         ID_ALBUM_FILTER);

    RegisterWindows();
    UpdateTexts();
}

void DeviceContentView::RegisterWindows()
{
    RegisterWindow(kMediaSplitterSlot, mediaSplitter);
    RegisterWindow(kFilterPanelSlot, filterPanel);
    RegisterWindow(kGenreListSlot, genreList);
    RegisterWindow(kArtistListSlot, artistList);
    RegisterWindow(kAlbumListSlot, albumList);
    RegisterWindow(kMediaListSlot, mediaList);
    RegisterWindow(kCameraRollListSlot, cameraRollList);
    RegisterWindow(kCameraRollIconViewSlot, cameraRollIconView);
    RegisterWindow(kPhotoListSlot, photoList);
    RegisterWindow(kPhotoIconViewSlot, photoIconView);
    RegisterWindow(kContactListSlot, contactList);
    RegisterWindow(kMessageListSlot, messageList);
    RegisterWindow(kMessageWindowSlot, messageWindow);
    RegisterWindow(kNoteListSlot, noteList);
    RegisterWindow(kBookmarkListSlot, bookmarkList);
}

// Each sub-view gets proportion 1 and wxEXPAND, but starts hidden, so the sizer only gives space
// to the one SwitchView shows.
void DeviceContentView::AddSubView(int index, wxWindow* window)
{
    subViews[index] = window;
    GetSizer()->Add(window, 1, wxEXPAND);
    window->Hide();
}

void DeviceContentView::CreateMediaPanel()
{
    mediaSplitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D, "splitter");
    filterPanel = new wxPanel(mediaSplitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL | wxBORDER_NONE);
    auto* filters = new wxGridSizer(3, 0, 0);
    genreList = CreateFilterList(filterPanel, ID_GENRE_FILTER);
    artistList = CreateFilterList(filterPanel, ID_ARTIST_FILTER);
    albumList = CreateFilterList(filterPanel, ID_ALBUM_FILTER);
    for (wxDataViewListCtrl* list : {genreList, artistList, albumList})
        filters->Add(list, 1, wxEXPAND);
    filterPanel->SetSizer(filters);
    mediaList = new ContentListCtrl(mediaSplitter, ID_MEDIA_LIST, ContentList::Media);
    // The filter panel sits above the media list; the minimum pane size of 1 lets the user drag
    // either pane almost shut without the splitter unsplitting.
    mediaSplitter->SplitHorizontally(filterPanel, mediaList);
    mediaSplitter->SetSashGravity(kSashGravity);
    mediaSplitter->SetMinimumPaneSize(1);
    // A zero minimum size keeps the splitter from forcing the panel larger than the space the
    // parent gives it.
    mediaSplitter->SetMinSize(wxSize(0, 0));
    AddSubView(kMediaPanel, mediaSplitter);
}

void DeviceContentView::CreateMessagePanel()
{
    messageSplitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D, "splitter");
    messageWindow = new TwKindMessageWindow(messageSplitter);
    messageList = new ContentListCtrl(messageSplitter, ID_CONVERSATION_LIST, ContentList::Conversations);
    messageSplitter->SplitHorizontally(messageWindow, messageList);
    messageSplitter->SetSashGravity(kSashGravity);
    messageSplitter->SetMinimumPaneSize(1);
    messageSplitter->SetMinSize(wxSize(0, 0));
    AddSubView(kMessagePanel, messageSplitter);
}

// Refreshes each list's texts and re-titles column 0 of each filter list from its own id, so a
// language change reaches every list whether shown or not.
void DeviceContentView::UpdateTexts()
{
    for (ContentListCtrl* list :
         {mediaList, cameraRollList, photoList, contactList, messageList, noteList, bookmarkList, callList})
        list->UpdateTexts();
    for (wxDataViewListCtrl* list : {genreList, artistList, albumList})
        list->GetColumn(0)->SetTitle(FilterListColumn(FilterColumnOf(list->GetId())).title);
}

void DeviceContentView::SwitchView(int index)
{
    // An out-of-range index leaves the current sub-view as it is.
    if (index < 0 || index >= kSubViewCount)
        return;
    for (wxWindow* subView : subViews)
        subView->Hide();
    subViews[index]->Show();
    shownSubView = index;
    // Layout must run before the sash is placed, because the splitter's height is only right once
    // the sizer has sized it.
    Layout();
    if (index == kMediaPanel)
        mediaSplitter->SetSashPosition(static_cast<int>(mediaSplitter->GetSize().GetHeight() * kSashGravity));
}

void DeviceContentView::ShowListView()
{
    // Only the media panel and the two picture icon views change; the other sub-views have no
    // separate list view.
    switch (shownSubView) {
    case kMediaPanel:
        // Unsplitting removes the filter panel so the media list fills the splitter; a media panel
        // that is already unsplit is left alone.
        if (mediaSplitter->IsSplit())
            mediaSplitter->Unsplit(filterPanel);
        break;
    case kCameraRollIcons:
        SwitchView(kCameraRollList);
        // Reports with size, as OnCheckChanged does for picture lists, so the tool bar shows the
        // newly shown list's checked rows.
        Report(cameraRollList, cameraRollList->Model().Ticks().Summary(), true);
        break;
    case kPhotoIcons:
        SwitchView(kPhotoList);
        Report(photoList, photoList->Model().Ticks().Summary(), true);
        break;
    default:
        break;
    }
}

void DeviceContentView::ShowFilterView()
{
    switch (shownSubView) {
    case kMediaPanel:
        // Unsplit hid the filter panel, so it is shown again before the re-split, and the sash
        // goes back to 40% of the current height.
        if (!mediaSplitter->IsSplit()) {
            filterPanel->Show();
            mediaSplitter->SplitHorizontally(filterPanel, mediaList,
                                             static_cast<int>(mediaSplitter->GetSize().y * kSashGravity));
            mediaSplitter->SetSashGravity(kSashGravity);
            mediaSplitter->SetMinimumPaneSize(1);
        }
        break;
    case kCameraRollList:
        SwitchView(kCameraRollIcons);
        Report(cameraRollIconView, cameraRollIconView->SelectedSummary(), true);
        break;
    case kPhotoList:
        SwitchView(kPhotoIcons);
        Report(photoIconView, photoIconView->SelectedSummary(), true);
        break;
    default:
        break;
    }
}

// Icon views and unknown indices give null; the message panel gives its conversation list.
ContentListCtrl* DeviceContentView::ShownList() const
{
    switch (shownSubView) {
    case kMediaPanel:
        return mediaList;
    case kCameraRollList:
        return cameraRollList;
    case kPhotoList:
        return photoList;
    case kContacts:
        return contactList;
    case kMessagePanel:
        return messageList;
    case kNotes:
        return noteList;
    case kBookmarks:
        return bookmarkList;
    case kCalls:
        return callList;
    default:
        return nullptr;
    }
}

PictureIconView* DeviceContentView::ShownIconView() const
{
    switch (shownSubView) {
    case kCameraRollIcons:
        return cameraRollIconView;
    case kPhotoIcons:
        return photoIconView;
    default:
        return nullptr;
    }
}

// Loading ------------------------------------------------------------------

void DeviceContentView::ShowNodeRows(Category kind, const NodeContent& content)
{
    // Categories whose page has no searched list load nothing here.
    ContentListCtrl* list = ListOfPage(PageOfCategory(kind));
    if (list == nullptr)
        return;
    // Keeps OnFilterSelectionChanged from filtering while the filter lists are emptied and
    // refilled below.
    reloading = true;
    std::vector<ContentRow> rows = BuildNodeRows(kind, content);
    // The shared vector is a copy made before rows is moved into the searchable copy, so the list
    // and the copy hold the same rows in the same order.
    auto shown = std::make_shared<const ContentListModel::Rows>(rows);
    // The copy is tagged with the list's kind; ApplyMediaFilter and Search check that tag and the
    // row count before acting.
    publicListViewCopy.Assign(list->Model().List(), TypeIconPath(kind), std::move(rows));
    list->Load(std::move(shown), TypeIconPath(kind));
    // The filter lists are rebuilt from the copy, so this must follow Assign.
    if (list == mediaList) {
        for (wxDataViewListCtrl* filterList : {genreList, artistList, albumList})
            FillFilterList(filterList);
    }
    reloading = false;
    if (list == messageList) {
        // The content only holds a conversation head for the Messages node; otherwise get_if gives
        // null and the message window is shown null.
        const HandoverConversation* const* head = std::get_if<const HandoverConversation*>(&content);
        messageWindow->ShowConversation(head != nullptr ? *head : nullptr);
    }
}

void DeviceContentView::LoadMediaRows(Category kind, plist_t category)
{
    ShowNodeRows(kind, category);
}

void DeviceContentView::LoadBookRows(Category kind, plist_t content)
{
    ShowNodeRows(kind, content);
}

void DeviceContentView::LoadPlaylistRows(Category kind, plist_t content)
{
    ShowNodeRows(kind, content);
}

void DeviceContentView::LoadVoiceMemoRows(plist_t category)
{
    ShowNodeRows(Category::VoiceMemos, category);
}

void DeviceContentView::LoadContactRows(const std::vector<HandoverContact*>& sortedContacts)
{
    // The vector's address goes into the node content, so the rows are built from the caller's
    // vector during this call.
    ShowNodeRows(Category::Contacts, &sortedContacts);
}

void DeviceContentView::LoadConversationRows(const HandoverConversation* head)
{
    ShowNodeRows(Category::Messages, head);
}

void DeviceContentView::SelectFirstConversation()
{
    // An empty conversation list gets no selection and no focus change.
    if (messageList->Model().ShownCount() == 0)
        return;
    const wxDataViewItem first = messageList->Model().GetItem(0);
    // Setting the current item first makes the first row the keyboard's starting point, and
    // UnselectAll leaves it the only selected row.
    messageList->SetCurrentItem(first);
    messageList->UnselectAll();
    messageList->Select(first);
    messageList->EnsureVisible(first);
    // Later: a click on the Messages node ends with the navigation tree
    // taking the focus, after this selection has already been handled.
    // (A call queued on the view goes with it if the view goes first.)
    CallAfter([this] {
        // The list may have been hidden by the time the call runs, and a hidden list cannot take
        // the focus.
        if (messageList->IsShownOnScreen())
            messageList->SetFocus();
    });
}

void DeviceContentView::LoadNoteRows(const HandoverNote* head)
{
    ShowNodeRows(Category::Notes, head);
}

void DeviceContentView::LoadBookmarkRows(const HandoverBookmark* root)
{
    ShowNodeRows(Category::Bookmarks, root);
}

void DeviceContentView::LoadCallRows(const HandoverCall* head)
{
    ShowNodeRows(Category::Calls, head);
}

void DeviceContentView::LoadPictureRows(Category kind, plist_t category)
{
    // Picture rows are not searched, so they stay out of the row copies.
    ContentListCtrl* list = kind == Category::Photos ? photoList : cameraRollList;
    // Photos go to the photo list and any other kind to the camera roll list.
    list->Load(std::make_shared<const ContentListModel::Rows>(PictureContentRows(kind, category)),
               TypeIconPath(kind));
}

// Photos fill the photo icon view; any other kind fills the camera roll icon view.
void DeviceContentView::LoadPictureIcons(Category kind, plist_t category)
{
    (kind == Category::Photos ? photoIconView : cameraRollIconView)->LoadPictureIcons(category);
}

void DeviceContentView::LoadNode(Category kind, const NodeContent& content)
{
    // Content that holds nothing leaves the list's current rows in place.
    if (!HoldsNothing(content))
        ShowNodeRows(kind, content);
}

// Filters and search ---------------------------------------------------------

void DeviceContentView::FillFilterList(wxDataViewListCtrl* filterList)
{
    // Restoring the saved flag instead of clearing it keeps it set when ShowNodeRows, which has
    // already set it, calls in here.
    const bool wasReloading = reloading;
    reloading = true;
    // The filter ids are consecutive, so 301, 302 and 303 give slots 0, 1 and 2 of filterRows.
    const int slot = filterList->GetId() - ID_GENRE_FILTER;
    filterRows[slot] = BuildFilterRows(publicListViewCopy, FilterColumnOf(filterList->GetId()));
    filterList->DeleteAllItems();
    // One cell per row; the same one-element vector is reused for every row appended.
    wxVector<wxVariant> values(1);
    for (const wxString& text : filterRows[slot]) {
        values[0] = CellText(text);
        filterList->AppendItem(values);
    }
    reloading = wasReloading;
}

void DeviceContentView::ApplyMediaFilter(wxDataViewListCtrl* filterList, int row)
{
    // Same id-to-slot mapping as FillFilterList, so the row indexes the values that list was
    // filled with.
    const int slot = filterList->GetId() - ID_GENRE_FILTER;
    // The copies must still be the media list's own rows.
    if (row < 0 || publicListViewCopy.List() != ContentList::Media ||
        publicListViewCopy.Count() != mediaList->Model().LoadedCount())
        return;
    // FilterMediaRows picks the copy's rows matching the selected filter value, and ShowRows shows
    // only those.
    mediaList->Model().ShowRows(FilterMediaRows(publicListViewCopy, FilterColumnOf(filterList->GetId()),
                                                filterRows[slot], static_cast<size_t>(row)));
}

ContentListCtrl* DeviceContentView::ListOfPage(RightPanePage page) const
{
    // The lists the search acts on are those whose rows come from the nodes.
    ContentList list = ContentList::Pictures;
    // The list starts as Pictures, which ListOf maps to null, so unless the helper replaces it the
    // result is null.
    return SearchedListOfSubView(SubViewOfPage(page), list) ? ListOf(list) : nullptr;
}

ContentListCtrl* DeviceContentView::ListOf(ContentList list) const
{
    switch (list) {
    case ContentList::Media:
        return mediaList;
    case ContentList::Contacts:
        return contactList;
    case ContentList::Conversations:
        return messageList;
    case ContentList::Notes:
        return noteList;
    case ContentList::Bookmarks:
        return bookmarkList;
    case ContentList::Calls:
        return callList;
    case ContentList::Pictures:
        break;
    }
    return nullptr;
}

void DeviceContentView::Search(const wxString& text)
{
    std::vector<size_t> rows;
    // SearchSubView gives false when the copy does not apply to the shown sub-view; then the list
    // keeps its rows.
    if (!publicListViewCopy.SearchSubView(shownSubView, text, rows))
        return;
    ContentListCtrl* list = ListOf(publicListViewCopy.List());
    // A count mismatch means the list was loaded from other rows than the copy, so the found
    // indices would point at the wrong rows.
    if (list == nullptr || publicListViewCopy.Count() != list->Model().LoadedCount())
        return;
    list->Model().ShowRows(rows);
}

// Check boxes and selection --------------------------------------------------

void DeviceContentView::Report(wxWindow* list, const SelectionSummary& summary, bool withSize)
{
    // With no handler installed, summaries are dropped.
    if (summaryHandler)
        summaryHandler(list, summary, withSize);
}

void DeviceContentView::ToggleAllRows(ContentListCtrl* list)
{
    // Set around ToggleAll so each row's value-changed event from a non-picture list is not
    // reported one by one; a single summary follows, without size.
    bulkToggle = true;
    list->ToggleAll();
    Report(list, list->Model().Ticks().Summary(), false);
    bulkToggle = false;
}

void DeviceContentView::OnHeaderClick(wxDataViewEvent& event)
{
    auto* list = dynamic_cast<ContentListCtrl*>(event.GetEventObject());
    const wxDataViewColumn* column = event.GetDataViewColumn();
    // Only a click on the header of model column 0, the check-box column, toggles all rows.
    if (list == nullptr || column == nullptr || column->GetModelColumn() != 0)
        return;
    ToggleAllRows(list);
}

void DeviceContentView::OnCheckChanged(wxDataViewEvent& event)
{
    auto* list = dynamic_cast<ContentListCtrl*>(event.GetEventObject());
    if (list == nullptr || event.GetColumn() != 0)
        return;
    const bool pictures = list->Model().List() == ContentList::Pictures;
    // Picture lists still report on each row during a bulk toggle.
    if (bulkToggle && !pictures)
        return;
    // Only picture lists and the media list report a total size with the count.
    const bool withSize = pictures || list == mediaList;
    Report(list, list->Model().Ticks().Summary(), withSize);
}

void DeviceContentView::OnIconSelectionChanged(wxCommandEvent& event)
{
    auto* view = dynamic_cast<PictureIconView*>(event.GetEventObject());
    if (view != nullptr)
        Report(view, view->SelectedSummary(), true);
    // Skipped so other handlers of the grid event still receive it.
    event.Skip();
}

void DeviceContentView::OnIconActivated(wxCommandEvent& event)
{
    auto* view = dynamic_cast<PictureIconView*>(event.GetEventObject());
    const long item = event.GetInt();
    // An activated index outside the grid's items opens nothing.
    if (view == nullptr || item < 0 || item >= view->GetItemCount())
        return;
    std::vector<PreviewItem> items;
    items.reserve(static_cast<size_t>(view->GetItemCount()));
    for (long i = 0; i < view->GetItemCount(); ++i) {
        const PictureIconViewData* record = view->Record(i);
        // A missing record for any item stops the whole preview from opening.
        if (record == nullptr)
            return;
        PreviewItem preview;
        preview.devicePath = record->path;
        // The file's own name, with its kind: "IMG_0003.HEIC".
        preview.name = ThumbnailCacheName(record->path);
        if (preview.name.empty())
            preview.name = record->name;
        preview.film = IsFilmName(record->path);
        preview.size = record->size;
        // A delivered thumbnail stands in while the picture loads; the
        // placeholder does not.
        if (view->HasThumbnail(i))
            preview.thumbnail = view->ShownBitmap(i);
        items.push_back(std::move(preview));
    }
    // ShowPicturePreview starts at the activated item and returns the index it ended on; the grid
    // scrolls so that picture is in view.
    const size_t last = ShowPicturePreview(view, items, static_cast<size_t>(item));
    view->EnsureVisible(static_cast<long>(last));
}

void DeviceContentView::OnConversationSelected(wxDataViewEvent& /*event*/)
{
    wxDataViewItemArray selected;
    // Only a single selected row picks a conversation; an empty or multiple selection leaves the
    // message window as it is.
    if (messageList->GetSelections(selected) != 1)
        return;
    const int row = messageList->RowOf(selected[0]);
    // A row outside the shown rows, or -1 from RowOf, is ignored.
    if (row < 0 || static_cast<size_t>(row) >= messageList->Model().ShownCount())
        return;
    messageWindow->ShowConversation(
        RecordAs<HandoverConversation>(messageList->Model().ShownRow(static_cast<size_t>(row)).rowRecord));
}

void DeviceContentView::OnFilterSelectionChanged(wxDataViewEvent& event)
{
    auto* filterList = dynamic_cast<wxDataViewListCtrl*>(event.GetEventObject());
    // Selection changes raised while ShowNodeRows or FillFilterList rebuild the lists are ignored.
    if (reloading || filterList == nullptr)
        return;
    TraceLine("Enter DeviceContentView::OnFilterSelectionChanged");
    const int row = filterList->GetSelectedRow();
    // A cleared selection gives wxNOT_FOUND and leaves the media list as it is.
    if (row != wxNOT_FOUND)
        ApplyMediaFilter(filterList, row);
    TraceLine("Leave DeviceContentView::OnFilterSelectionChanged");
}
