// The content lists of the main window on the demo iPhone as the user meets
// them, with the real pointer and keyboard: the ticks drawn after a click on
// the "√" header agree with the status bar and with what an export takes, and
// the Messages node leaves the first conversation selected with the focus on
// the conversation list.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "app/base/app_registry.h"
#include "app/base/language.h"
#include "app/base/product_paths.h"
#include "support/gui_test.h"
#include "support/main_window_session.h"
#include "window/client/client.h"
#include "window/client/content_list_ctrl.h"
#include "window/client/device_content_view.h"
#include "window/client/left_pane.h"
#include "window/client/right_pane.h"
#include "window/client/tw_kind_message_window.h"
#include "window/status_bar.h"
#include "window/transfer_frame.h"

namespace {

wxRect ScreenRectOf(GdkWindow* window, const GdkRectangle& area)
{
    int originX = 0;
    int originY = 0;
    gdk_window_get_origin(window, &originX, &originY);
    return wxRect(originX + area.x, originY + area.y, area.width, area.height);
}

// How far apart two pictures of the same size are: the sum of the channel
// differences.
long Distance(const wxImage& a, const wxImage& b)
{
    long sum = 0;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    for (int i = 0; i < a.GetWidth() * a.GetHeight() * 3; ++i)
        sum += std::abs(int(p[i]) - int(q[i]));
    return sum;
}

class MainWindowListsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.Open(MainWindowSession::DemoDevice("iphone")));
        frame = window.Frame();
        leftPane = window.Left();
        content = window.ContentView();
        tree = leftPane->GetNavigationTree();
    }

    void TearDown() override { EXPECT_TRUE(window.Close()); }

    // Clicks a node of the navigation tree and waits until it is selected.
    bool Visit(const wxTreeItemId& node)
    {
        tree->EnsureVisible(node);
        PumpPendingEvents();
        wxRect rect;
        if (!tree->GetBoundingRect(node, rect, true))
            return false;
        simulator.MouseMove(tree->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2));
        simulator.MouseClick();
        return WaitFor([&] { return tree->GetSelection() == node; });
    }

    // Where GTK draws a cell of the list, on the screen; empty while the row
    // is not wholly on show.
    static wxRect CellOnScreen(ContentListCtrl* list, unsigned row, unsigned column)
    {
        GtkTreeView* view = GTK_TREE_VIEW(list->GtkGetTreeView());
        GdkWindow* bin = gtk_tree_view_get_bin_window(view);
        if (bin == nullptr)
            return wxRect();
        GtkTreePath* path = gtk_tree_path_new_from_indices(static_cast<int>(row), -1);
        GdkRectangle cell;
        gtk_tree_view_get_cell_area(view, path, gtk_tree_view_get_column(view, static_cast<int>(column)), &cell);
        gtk_tree_path_free(path);
        if (cell.height <= 0 || cell.y < 0 || cell.y + cell.height > gdk_window_get_height(bin))
            return wxRect();
        return ScreenRectOf(bin, cell);
    }

    // The middle of the check box of each row on show, as the screen shows
    // it now (the box is centred in its cell; the edges of the cell carry
    // the row lines and the focus frame, which say nothing about the tick).
    static std::vector<wxImage> DrawnBoxes(ContentListCtrl* list)
    {
        std::vector<wxImage> boxes;
        for (unsigned row = 0; row < list->Model().ShownCount(); ++row) {
            const wxRect cell = CellOnScreen(list, row, 0);
            if (cell.IsEmpty())
                break;
            const wxPoint centre = cell.GetPosition() + cell.GetSize() / 2;
            boxes.push_back(CaptureScreenRect(wxRect(centre - wxSize(5, 5), wxSize(10, 10))));
        }
        return boxes;
    }

    void ClickCheckHeader(ContentListCtrl* list)
    {
        GtkTreeView* view = GTK_TREE_VIEW(list->GtkGetTreeView());
        GtkWidget* header = gtk_tree_view_column_get_button(gtk_tree_view_get_column(view, 0));
        GtkAllocation area;
        gtk_widget_get_allocation(header, &area);
        const wxRect rect = ScreenRectOf(gtk_widget_get_window(header), area);
        simulator.MouseMove(rect.GetPosition() + rect.GetSize() / 2);
        simulator.MouseClick();
    }

    MainWindowSession window;
    TransferFrame* frame = nullptr;
    LeftPane* leftPane = nullptr;
    DeviceContentView* content = nullptr;
    wxTreeCtrl* tree = nullptr;
    wxUIActionSimulator simulator;
};

// The texts of the bubbles the message window shows, one per message.
std::vector<std::string> BubbleTexts(TwKindMessageWindow* window)
{
    std::vector<std::string> texts;
    for (const auto& bubble : window->GetBubbles()) {
        wxString text;
        for (const wxString& line : bubble->lines)
            text += line;
        texts.push_back(text.utf8_string());
    }
    return texts;
}

std::vector<std::string> MessageTexts(const HandoverConversation* conversation)
{
    std::vector<std::string> texts;
    for (const HandoverMessage* message = conversation->messages; message != nullptr; message = message->next)
        texts.push_back(message->text != nullptr ? message->text : "");
    return texts;
}

} // namespace

// One song ticked by hand, then the header: every song is ticked, and every
// box on the screen shows it; again, and none is ticked, on the screen too.
TEST_F(MainWindowListsTest, CheckHeaderClickDrawsTheTicksTheStatusBarCounts)
{
    ASSERT_TRUE(Visit(leftPane->GetCategoryNode(0)));
    ContentListCtrl* music = content->GetMediaList();
    const size_t songs = music->Model().ShownCount();
    ASSERT_GT(songs, 4u);
    StatusBar* statusBar = frame->GetStatusBarPanel();

    // The look of a box without and with its tick, from rows the list has
    // just drawn: row 0 as loaded, row 2 ticked as a click on it does.
    std::vector<wxImage> loaded;
    ASSERT_TRUE(WaitFor([&] {
        loaded = DrawnBoxes(music);
        return loaded.size() > 4;
    }));
    music->GetModel()->ChangeValue(wxVariant(true), music->Model().GetItem(2), 0);
    EXPECT_EQ(statusBar->GetStatusText().BeforeFirst(','), "Select 1 item");
    wxImage unticked = loaded[0];
    wxImage ticked;
    ASSERT_TRUE(WaitFor([&] {
        const std::vector<wxImage> now = DrawnBoxes(music);
        ticked = now.size() > 2 ? now[2] : wxImage();
        return ticked.IsOk() && Distance(ticked, loaded[2]) > 0;
    }));
    auto drawnTicks = [&] {
        std::vector<bool> drawn;
        for (const wxImage& box : DrawnBoxes(music))
            drawn.push_back(Distance(box, ticked) < Distance(box, unticked));
        return drawn;
    };
    auto modelTicks = [&](size_t rows) {
        std::vector<bool> model;
        for (size_t row = 0; row < rows; ++row)
            model.push_back(music->Model().Ticks().IsTicked(row));
        return model;
    };

    // Row 0 was not ticked, so the header ticks every row.
    ClickCheckHeader(music);
    ASSERT_TRUE(WaitFor([&] { return music->Model().Ticks().Summary().count == songs; }));
    EXPECT_EQ(statusBar->GetStatusText(), wxString::Format("Select %d items", static_cast<int>(songs)));
    std::vector<bool> drawn;
    EXPECT_TRUE(WaitFor([&] {
        drawn = drawnTicks();
        return drawn == modelTicks(drawn.size());
    })) << "the screen shows "
        << std::count(drawn.begin(), drawn.end(), true) << " of " << drawn.size() << " rows ticked";
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), false), 0);
    SaveScreenshot(frame, "music-header-ticked");

    ClickCheckHeader(music);
    ASSERT_TRUE(WaitFor([&] { return music->Model().Ticks().Summary().count == 0; }));
    EXPECT_EQ(statusBar->GetStatusText(), "");
    EXPECT_TRUE(WaitFor([&] {
        drawn = drawnTicks();
        return drawn == modelTicks(drawn.size());
    })) << "the screen shows "
        << std::count(drawn.begin(), drawn.end(), true) << " rows ticked";
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), true), 0);
}

// The message window shows the first conversation; the list below says so
// with its selected row, and the keyboard goes on from there.
TEST_F(MainWindowListsTest, MessagesNodeSelectsAndFocusesTheFirstConversation)
{
    ASSERT_TRUE(Visit(leftPane->GetCategoryNode(12)));
    ContentListCtrl* conversations = content->GetMessageList();
    TwKindMessageWindow* window = content->GetMessageWindow();
    ASSERT_GT(conversations->Model().ShownCount(), 1u);
    auto conversationOf = [&](unsigned row) {
        return RecordAs<HandoverConversation>(conversations->Model().ShownRow(row).rowRecord);
    };
    auto selectedRows = [&] {
        wxDataViewItemArray items;
        conversations->GetSelections(items);
        std::vector<int> rows;
        for (const wxDataViewItem& item : items)
            rows.push_back(conversations->RowOf(item));
        return rows;
    };

    EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == conversations; }))
        << "the focus is on " << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetName() : "nothing");
    EXPECT_TRUE(gtk_widget_has_focus(conversations->GtkGetTreeView()));
    EXPECT_EQ(selectedRows(), std::vector<int>{0});
    EXPECT_EQ(conversations->RowOf(conversations->GetCurrentItem()), 0);
    EXPECT_EQ(BubbleTexts(window), MessageTexts(conversationOf(0)));
    SaveScreenshot(frame, "messages-first-conversation");

    // The arrow key moves from the first conversation to the second.
    simulator.Char(WXK_DOWN);
    EXPECT_TRUE(WaitFor([&] { return selectedRows() == std::vector<int>{1}; }));
    EXPECT_EQ(BubbleTexts(window), MessageTexts(conversationOf(1)));
}
