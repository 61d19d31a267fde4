// The content view on small lists made by the tests: the check column's header
// click, the genre filter, the search, and the sub-views search leaves alone,
// the tool bar's view toggles and the list an export takes from.
#include <chrono>
#include <string>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/dataview.h>
#include <wx/splitter.h>

#include "app/base/language.h"

#include "content/navigation_nodes.h"
#include "support/gui_test.h"
#include "support/plist_fixture.h"
#include "window/client/content_list_ctrl.h"
#include "window/client/device_content_view.h"
#include "window/client/picture_icon_view.h"
#include "window/client/tw_kind_message_window.h"

namespace {

class DeviceContentViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        view = new DeviceContentView(nullptr, frame.Parent(), wxPoint(0, 0), wxSize(800, 500));
        // Records the latest summary and counts the reports so each test can check whether an
        // action reported at all.
        view->SetSummaryHandler([this](wxWindow* list, const SelectionSummary& summary, bool withSize) {
            reportedList = list;
            reported = summary;
            reportedWithSize = withSize;
            ++reports;
        });
        ASSERT_TRUE(frame.ShowAndWait());
    }

    void LoadSongs()
    {
        // Fields as used below: title, length in ms, size in bytes, genre, artist, album; "Rock"
        // and "rock" are two spellings of one genre.
        PlistPtr music(ItemList({
            Song("Yesterday", 125000, 3000000, "Rock", "The Beatles", "Help!"),
            Song("Quiet", 201000, 5 * 1048576, "rock", "Someone", "Calm"),
            Song("Dance", 180000, 4000000, "Pop", "Other", "Floor"),
        }));
        view->LoadMediaRows(Category::Music, music.get());
        view->SwitchView(DeviceContentView::kMediaPanel);
    }

    // Column 0 of texts is the title, the first text after the check and type columns.
    static wxString Title(ContentListCtrl* list, size_t row) { return list->Model().ShownRow(row).texts[0]; }

    static bool Checked(ContentListCtrl* list, size_t row)
    {
        wxVariant value;
        // Column 0 is the check column; its value is a bool.
        list->Model().GetValueByRow(value, static_cast<unsigned int>(row), 0);
        return value.GetBool();
    }

    static void ClickHeader(ContentListCtrl* list, unsigned int column)
    {
        // Sent straight to the list, as a real header click would be, without the mouse.
        wxDataViewEvent event(wxEVT_DATAVIEW_COLUMN_HEADER_CLICK, list, list->GetColumn(column));
        list->ProcessWindowEvent(event);
    }

    static void ChooseFilterRow(wxDataViewListCtrl* filterList, int row)
    {
        // SelectRow alone does not run the view's filter, so the selection event is processed by
        // hand.
        filterList->SelectRow(row);
        wxDataViewEvent event(wxEVT_DATAVIEW_SELECTION_CHANGED, filterList, filterList->RowToItem(row));
        filterList->ProcessWindowEvent(event);
    }

    TestFrame frame{wxSize(800, 500)};
    DeviceContentView* view = nullptr;
    wxWindow* reportedList = nullptr;
    SelectionSummary reported;
    bool reportedWithSize = false;
    int reports = 0;
};

} // namespace

TEST_F(DeviceContentViewTest, SubViewsHaveTheirIdsAndOneIsShown)
{
    const int ids[] = {DeviceContentView::ID_MEDIA_LIST,        DeviceContentView::ID_CAMERA_ROLL_ICONS,
                       DeviceContentView::ID_CAMERA_ROLL_LIST,  DeviceContentView::ID_PHOTO_ICONS,
                       DeviceContentView::ID_PHOTO_LIST,        DeviceContentView::ID_CONTACT_LIST,
                       DeviceContentView::ID_CONVERSATION_LIST, DeviceContentView::ID_NOTE_LIST,
                       DeviceContentView::ID_BOOKMARK_LIST};
    for (int id : ids)
        EXPECT_NE(view->FindWindow(id), nullptr) << id;
    EXPECT_EQ(view->GetMessageWindow()->GetId(), DeviceContentView::ID_MESSAGE_WINDOW);
    EXPECT_EQ(view->GetGenreList()->GetId(), DeviceContentView::ID_GENRE_FILTER);

    // -1 means no sub-view has been switched to yet, and every sub-view starts hidden.
    EXPECT_EQ(view->ShownSubView(), -1);
    for (int index = 0; index < DeviceContentView::kSubViewCount; ++index)
        EXPECT_FALSE(view->GetSubView(index)->IsShown());
    view->SwitchView(DeviceContentView::kContacts);
    for (int index = 0; index < DeviceContentView::kSubViewCount; ++index)
        EXPECT_EQ(view->GetSubView(index)->IsShown(), index == DeviceContentView::kContacts) << index;

    // The media list's columns: check, type, then the six texts with their widths.
    view->SwitchView(DeviceContentView::kMediaPanel);
    ContentListCtrl* media = view->GetMediaList();
    ASSERT_EQ(media->GetColumnCount(), 8u);
    // Widths are only known once GTK has laid the shown list out.
    ASSERT_TRUE(WaitFor([&] { return media->GetColumn(7)->GetWidth() > 0; }));
    // The last column takes whatever width is left over. A column is wider
    // than its own width only where its title or widest text needs it (the
    // size column: "1024.00MB").
    const int widths[] = {50, 50, 150, 60, 55, 80, 100};
    for (unsigned int column = 0; column < 7; ++column) {
        EXPECT_GE(media->GetColumn(column)->GetWidth(), widths[column]) << column;
        // Column 4 (size) is skipped, since it may grow to fit its widest text.
        if (column != 4) {
            EXPECT_LE(media->GetColumn(column)->GetWidth(), widths[column] + 10) << column;
        }
    }
    // The 8 pixels leave room for the cell's padding around the widest size text.
    EXPECT_GE(media->GetColumn(4)->GetWidth(), media->GetTextExtent("1024.00MB").x + 8);
    EXPECT_EQ(media->GetColumn(0)->GetTitle(), wxString::FromUTF8("\xE2\x88\x9A"));
    EXPECT_EQ(media->GetColumn(2)->GetTitle(), "Title");
}

// Every column but the last (which takes the rest of the width) holds its
// title in every language: the header GTK draws is no wider than the column
// (its fixed width: a list not shown has no allocated width yet).
TEST_F(DeviceContentViewTest, ColumnTitlesFitInEveryLanguage)
{
    ContentListCtrl* lists[] = {view->GetMediaList(),    view->GetCameraRollList(), view->GetPhotoList(),
                                view->GetContactList(),  view->GetMessageList(),    view->GetNoteList(),
                                view->GetBookmarkList(), view->GetCallList()};
    for (int code : {kLanguageGerman, kLanguageFrench, kLanguageItalian, kLanguageJapanese,
                     kLanguageChineseSimplified, kLanguageChineseTraditional, kLanguageEnglish}) {
        // UpdateTexts re-reads the titles from the installed locale; without it the old language
        // would be measured.
        InstallLocale(code);
        view->UpdateTexts();
        for (ContentListCtrl* list : lists) {
            GtkTreeView* tree = GTK_TREE_VIEW(list->GtkGetTreeView());
            // column + 1 stops before the last column, which takes whatever width is left.
            for (unsigned int column = 0; column + 1 < list->GetColumnCount(); ++column) {
                GtkTreeViewColumn* gtkColumn = gtk_tree_view_get_column(tree, static_cast<gint>(column));
                gint natural = 0;
                // The header button's natural width is what its title needs in that language.
                gtk_widget_get_preferred_width(gtk_tree_view_column_get_button(gtkColumn), nullptr, &natural);
                EXPECT_LE(natural, gtk_tree_view_column_get_fixed_width(gtkColumn))
                    << code << " " << list->GetColumn(column)->GetTitle().utf8_string();
            }
        }
    }
    // Back in English the columns have their own widths again.
    EXPECT_EQ(gtk_tree_view_column_get_fixed_width(
                  gtk_tree_view_get_column(GTK_TREE_VIEW(view->GetMediaList()->GtkGetTreeView()), 2)),
              150);
}

TEST_F(DeviceContentViewTest, CheckHeaderClickTogglesEveryRowAndRecounts)
{
    LoadSongs();
    ContentListCtrl* media = view->GetMediaList();
    ASSERT_EQ(media->Model().ShownCount(), 3u);
    EXPECT_EQ(Title(media, 1), "Quiet");
    // 201000 ms is 201 s, shown as 3 minutes 21 seconds.
    EXPECT_EQ(media->Model().ShownRow(1).texts[1], "0:3:21");

    // Only a click on column 0 toggles checks and reports.
    ClickHeader(media, 2); // not the check column: nothing
    EXPECT_EQ(reports, 0);
    EXPECT_FALSE(Checked(media, 0));

    ClickHeader(media, 0);
    for (size_t row = 0; row < 3; ++row)
        EXPECT_TRUE(Checked(media, row)) << row;
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(reportedList, media);
    EXPECT_EQ(reported.count, 3u);
    // A whole-list toggle reports the count but not a size.
    EXPECT_FALSE(reportedWithSize);

    ClickHeader(media, 0);
    for (size_t row = 0; row < 3; ++row)
        EXPECT_FALSE(Checked(media, row)) << row;
    EXPECT_EQ(reported.count, 0u);

    // Ticking one box reports the number and the bytes of the ticked rows.
    media->GetModel()->ChangeValue(wxVariant(true), media->Model().GetItem(1), 0);
    EXPECT_TRUE(Checked(media, 1));
    EXPECT_EQ(reported.count, 1u);
    // The size of "Quiet" only: 5 * 1048576 = 5242880 bytes.
    EXPECT_EQ(reported.totalSize, 5u * 1048576u);
    EXPECT_TRUE(reportedWithSize);

    // An empty list changes nothing but is still counted.
    ContentListCtrl* notes = view->GetNoteList();
    // A null list loads no rows; the header click still reports, with a count of 0.
    view->LoadNoteRows(nullptr);
    ClickHeader(notes, 0);
    EXPECT_EQ(reportedList, notes);
    EXPECT_EQ(reported.count, 0u);
}

TEST_F(DeviceContentViewTest, GenreFilterListsEachSpellingAndMatchesAnyCase)
{
    LoadSongs();
    wxDataViewListCtrl* genres = view->GetGenreList();
    // (All) plus the three spellings, kept apart; the artist list likewise has (All) plus three
    // artists.
    ASSERT_EQ(genres->GetItemCount(), 4u);
    const char* expected[] = {"(All)", "Rock", "rock", "Pop"};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(genres->GetTextValue(row, 0), expected[row]) << row;
    EXPECT_EQ(view->GetArtistList()->GetItemCount(), 4u);

    ContentListCtrl* media = view->GetMediaList();
    // Row 2 is "rock", which matches both "Rock" and "rock" songs regardless of case, so two of
    // three rows remain.
    ChooseFilterRow(genres, 2); // rock
    ASSERT_EQ(media->Model().ShownCount(), 2u);
    EXPECT_EQ(Title(media, 0), "Yesterday");
    EXPECT_EQ(Title(media, 1), "Quiet");

    media->GetModel()->ChangeValue(wxVariant(true), media->Model().GetItem(0), 0);
    // Choosing a filter clears the checks, so the ticked row comes back unticked.
    ChooseFilterRow(genres, 0); // (All): every row again, unchecked
    ASSERT_EQ(media->Model().ShownCount(), 3u);
    for (size_t row = 0; row < 3; ++row)
        EXPECT_FALSE(Checked(media, row)) << row;
    EXPECT_EQ(genres->GetItemCount(), 4u); // filtering does not refill the filters
}

TEST_F(DeviceContentViewTest, SearchMatchesTextColumnsButNotTime)
{
    LoadSongs();
    ContentListCtrl* media = view->GetMediaList();
    // Matching ignores case; "BEAT" matches only the artist "The Beatles".
    view->Search("BEAT");
    ASSERT_EQ(media->Model().ShownCount(), 1u);
    EXPECT_EQ(Title(media, 0), "Yesterday");

    // The length column is not searched, so its exact text finds nothing.
    view->Search("0:3:21");
    EXPECT_EQ(media->Model().ShownCount(), 0u);

    // An empty search shows every row again.
    view->Search("");
    EXPECT_EQ(media->Model().ShownCount(), 3u);
}

TEST_F(DeviceContentViewTest, SearchLeavesPictureViewsAlone)
{
    LoadSongs();
    // Paths use backslashes; the list title keeps only the file name without its extension.
    PlistPtr pictures(ItemList({
        Dict({{"path", "DCIM\\100APPLE\\IMG_0001.JPG"},
              {"time", "2011-05-01 10:00:00"},
              {"size", std::uint64_t(1000)}}),
        Dict({{"path", "DCIM\\100APPLE\\IMG_0002.JPG"},
              {"time", "2011-05-02 10:00:00"},
              {"size", std::uint64_t(2000)}}),
    }));
    view->LoadPictureRows(Category::CameraRoll, pictures.get());
    view->LoadPictureIcons(Category::CameraRoll, pictures.get());
    ContentListCtrl* cameraRoll = view->GetCameraRollList();
    ASSERT_EQ(cameraRoll->Model().ShownCount(), 2u);
    EXPECT_EQ(Title(cameraRoll, 0), "IMG_0001");
    EXPECT_EQ(cameraRoll->Model().ShownRow(0).texts[1], "2011-05-01 10:00:00");
    EXPECT_EQ(view->GetCameraRollIconView()->GetItemCount(), 2);

    for (int subView : {DeviceContentView::kCameraRollIcons, DeviceContentView::kCameraRollList,
                        DeviceContentView::kMessagePanel}) {
        view->SwitchView(subView);
        view->Search("no such text");
        EXPECT_EQ(cameraRoll->Model().ShownCount(), 2u) << subView;
        EXPECT_EQ(view->GetCameraRollIconView()->GetItemCount(), 2) << subView;
        EXPECT_EQ(view->GetMediaList()->Model().ShownCount(), 3u) << subView;
    }

    // A header click on a picture list counts its rows like any other list.
    ClickHeader(cameraRoll, 0);
    EXPECT_EQ(reportedList, cameraRoll);
    EXPECT_EQ(reported.count, 2u);
}

// The list-view and filter-view toggles: the media panel's filter lists go
// and come back once, and a picture view turns into its other face and
// reports that face's summary; everywhere else they change nothing.
TEST_F(DeviceContentViewTest, ViewTogglesHideTheFiltersAndSwapPictureFaces)
{
    LoadSongs();
    auto* splitter = dynamic_cast<wxSplitterWindow*>(view->GetSubView(DeviceContentView::kMediaPanel));
    ASSERT_NE(splitter, nullptr);
    ASSERT_TRUE(splitter->IsSplit());
    // The list view unsplits the media panel, hiding the filter lists; a second call changes
    // nothing.
    view->ShowListView();
    EXPECT_FALSE(splitter->IsSplit());
    view->ShowListView();
    EXPECT_FALSE(splitter->IsSplit());
    view->ShowFilterView();
    ASSERT_TRUE(splitter->IsSplit());
    EXPECT_EQ(splitter->GetWindow1(), view->GetGenreList()->GetParent());
    EXPECT_EQ(splitter->GetWindow2(), view->GetMediaList());
    // The filter view keeps the sash where it was when already split.
    const int sash = splitter->GetSashPosition();
    view->ShowFilterView();
    EXPECT_EQ(splitter->GetSashPosition(), sash);
    // The media panel has no second face, so its toggles send no summary.
    EXPECT_EQ(reports, 0);

    PlistPtr pictures(ItemList({
        Dict({{"path", "DCIM\\100APPLE\\IMG_0001.JPG"},
              {"time", "2011-05-01 10:00:00"},
              {"size", std::uint64_t(1000)}}),
        Dict({{"path", "DCIM\\100APPLE\\IMG_0002.JPG"},
              {"time", "2011-05-02 10:00:00"},
              {"size", std::uint64_t(2000)}}),
    }));
    for (Category kind : {Category::CameraRoll, Category::Photos}) {
        SCOPED_TRACE(static_cast<int>(kind));
        view->LoadPictureRows(kind, pictures.get());
        view->LoadPictureIcons(kind, pictures.get());
        const bool cameraRoll = kind == Category::CameraRoll;
        ContentListCtrl* list = cameraRoll ? view->GetCameraRollList() : view->GetPhotoList();
        PictureIconView* icons = cameraRoll ? view->GetCameraRollIconView() : view->GetPhotoIconView();
        const int iconFace = cameraRoll ? DeviceContentView::kCameraRollIcons : DeviceContentView::kPhotoIcons;
        const int listFace = cameraRoll ? DeviceContentView::kCameraRollList : DeviceContentView::kPhotoList;
        // Row 1 is the 2000-byte picture ticked in the list, while the icon view selects the
        // 1000-byte one, so each face's report can be told apart.
        list->GetModel()->ChangeValue(wxVariant(true), list->Model().GetItem(1), 0);
        icons->Select(0);

        view->SwitchView(iconFace);
        // Already on the icon face, the filter view keeps it and reports nothing.
        view->ShowFilterView();
        EXPECT_EQ(view->ShownSubView(), iconFace);
        const int before = reports;
        // Switching to the list face reports that list's own ticked row: 1 row, 2000 bytes.
        view->ShowListView();
        EXPECT_EQ(view->ShownSubView(), listFace);
        EXPECT_TRUE(list->IsShown());
        EXPECT_EQ(reports, before + 1);
        EXPECT_EQ(reportedList, list);
        EXPECT_EQ(reported.count, 1u);
        EXPECT_EQ(reported.totalSize, 2000u);
        EXPECT_TRUE(reportedWithSize);

        // Already on the list face, the list view stays put.
        view->ShowListView();
        EXPECT_EQ(view->ShownSubView(), listFace);
        // Back on the icon face, the report comes from the icon view's selection: 1 item, 1000
        // bytes.
        view->ShowFilterView();
        EXPECT_EQ(view->ShownSubView(), iconFace);
        EXPECT_EQ(reportedList, icons);
        EXPECT_EQ(reported.count, 1u);
        EXPECT_EQ(reported.totalSize, 1000u);
        EXPECT_TRUE(reportedWithSize);
    }

    // The other sub-views have one face.
    for (int subView : {DeviceContentView::kContacts, DeviceContentView::kMessagePanel, DeviceContentView::kNotes,
                        DeviceContentView::kBookmarks}) {
        view->SwitchView(subView);
        const int before = reports;
        view->ShowListView();
        view->ShowFilterView();
        EXPECT_EQ(view->ShownSubView(), subView);
        EXPECT_EQ(reports, before) << subView;
    }
}

// What the export takes from: the shown sub-view's list or its icon view.
TEST_F(DeviceContentViewTest, ShownListAndIconViewFollowTheSubView)
{
    // Before any sub-view is shown, both are null.
    EXPECT_EQ(view->ShownList(), nullptr);
    EXPECT_EQ(view->ShownIconView(), nullptr);
    const struct {
        int subView;
        wxWindow* list;
        wxWindow* icons;
    } cases[] = {
        {DeviceContentView::kMediaPanel, view->GetMediaList(), nullptr},
        {DeviceContentView::kCameraRollIcons, nullptr, view->GetCameraRollIconView()},
        {DeviceContentView::kCameraRollList, view->GetCameraRollList(), nullptr},
        {DeviceContentView::kPhotoIcons, nullptr, view->GetPhotoIconView()},
        {DeviceContentView::kPhotoList, view->GetPhotoList(), nullptr},
        {DeviceContentView::kContacts, view->GetContactList(), nullptr},
        {DeviceContentView::kMessagePanel, view->GetMessageList(), nullptr},
        {DeviceContentView::kNotes, view->GetNoteList(), nullptr},
        {DeviceContentView::kBookmarks, view->GetBookmarkList(), nullptr},
        {DeviceContentView::kCalls, view->GetCallList(), nullptr},
    };
    // Each sub-view yields either a list or an icon view, never both; the media panel gives its
    // song list, not its filter lists.
    for (const auto& c : cases) {
        view->SwitchView(c.subView);
        EXPECT_EQ(view->ShownList(), c.list) << c.subView;
        EXPECT_EQ(view->ShownIconView(), c.icons) << c.subView;
    }
}

// A device can give a song a title of many megabytes. The list cell and the
// filter list show its first characters, so the list appears at once; the
// row keeps the whole title for the search and the exports.
TEST_F(DeviceContentViewTest, RowWithAHugeTitleShowsAtOnce)
{
    // 20 << 20 is 20971520 letters, plus the 9 of "Overture ".
    const std::string huge = "Overture " + std::string(20 << 20, 'o');
    PlistPtr music(ItemList({
        Song(huge.c_str(), 125000, 3000000, huge.c_str(), "The Beatles", "Help!"),
        Song("Quiet", 201000, 5 * 1048576, "rock", "Someone", "Calm"),
    }));
    const auto start = std::chrono::steady_clock::now();
    view->LoadMediaRows(Category::Music, music.get());
    view->SwitchView(DeviceContentView::kMediaPanel);
    ContentListCtrl* media = view->GetMediaList();
    wxVariant shown;
    media->Model().GetValueByRow(shown, 0, 2);
    // The cell holds a cut copy of 1001 characters: the title's start plus the closing mark
    // checked below.
    ASSERT_EQ(shown.GetString().length(), 1001u);
    EXPECT_TRUE(shown.GetString().StartsWith("Overture ooo"));
    EXPECT_TRUE(shown.GetString().EndsWith(wxString::FromUTF8("\xE2\x80\xA6")));
    ASSERT_GE(view->GetGenreList()->GetItemCount(), 2u);
    EXPECT_LE(view->GetGenreList()->GetTextValue(1, 0).length(), 1001u);

    // The rows are laid out and drawn.
    view->GetGenreList()->Update();
    media->Refresh();
    media->Update();
    PumpPendingEvents();
    // Loading, laying out and drawing must together finish within 20 seconds.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 20.0);
    SaveScreenshot(frame.Get(), "content-view-huge-title");

    // The row itself keeps the full title for search and export.
    EXPECT_EQ(Title(media, 0).length(), huge.size());
    // Search still runs over the full rows and finds only "Quiet".
    view->Search("quiet");
    EXPECT_EQ(media->Model().ShownCount(), 1u);
}
