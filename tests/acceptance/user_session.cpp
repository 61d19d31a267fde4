/*
 * Drives the installed program's main window as a person would, for acceptance tests. The suite
 * setup installs the build into a prefix under the temporary home and points the program there.
 * Each test's SetUp opens the demo device and keeps the window's panes and tool bar in fields for
 * the test's own clicks. The helpers move the real pointer to screen points worked out from each
 * control's own geometry, click, and then poll with WaitFor until the window shows the effect,
 * returning false if it never does. Free functions at the end read files and folders back for the
 * tests' checks.
 */
#include "user_session.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/treectrl.h>

#include "app/base/product_paths.h"
#include "support/gui_test.h"
#include "window/base/tw_word_button.h"
#include "window/client/client.h"
#include "window/client/content_list_ctrl.h"
#include "window/client/left_pane.h"
#include "window/client/picture_icon_view.h"
#include "window/client/right_pane.h"
#include "window/export_command.h"
#include "window/tool_bar.h"
#include "window/transfer_frame.h"
#include "window/tw_progress_dialog.h"

namespace fs = std::filesystem;

namespace {

wxPoint Centre(const wxRect& rect)
{
    return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

bool ProgressDialogOpen()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<TwProgressDialog*>(window) != nullptr)
            return true;
    return false;
}

} // namespace

std::string UserSession::DeviceFolder()
{
    return MainWindowSession::DemoDevice("iphone");
}

void UserSession::SetUpTestSuite()
{
    const fs::path prefix = fs::path(std::getenv("HOME")) / "installed";
    const fs::path log = fs::path(std::getenv("HOME")) / "install.log";
    // Both streams of the installer go to the log, so a failed install can print everything it
    // said.
    const std::string command = std::string("\"" HANDOVER_CMAKE_COMMAND "\" --install \"" HANDOVER_BUILD_DIR
                                            "\" --prefix \"") +
                                prefix.string() + "\" > \"" + log.string() + "\" 2>&1";
    // On failure the installer's log is streamed into the assertion message.
    ASSERT_EQ(std::system(command.c_str()), 0) << FileBytes(log);
    const fs::path program = prefix / HANDOVER_DATA_SUBDIR / "bin" / HANDOVER_PROGRAM_NAME;
    ASSERT_TRUE(fs::exists(program)) << program;
    ASSERT_TRUE(fs::exists(prefix / "bin" / HANDOVER_PROGRAM_NAME));
    SetExecutablePath(wxString::FromUTF8(program.u8string()));
    // The install directory the program derives from the new executable path must be the data
    // folder under the prefix, or the tests would read data from somewhere else.
    ASSERT_EQ(GetInstallDir(), wxString::FromUTF8((prefix / HANDOVER_DATA_SUBDIR).u8string()));
}

void UserSession::TearDownTestSuite()
{
    SetExecutablePath(HANDOVER_STAGE_DIR "/bin/" HANDOVER_PROGRAM_NAME);
}

void UserSession::SetUp()
{
    // An ASSERT failure returns from SetUp at once, so the fields below stay null for that test.
    ASSERT_TRUE(mainWindow.Open(DeviceFolder()));
    frame = mainWindow.Frame();
    leftPane = mainWindow.Left();
    rightPane = mainWindow.Right();
    toolBar = mainWindow.Tools();
    // The pointer's clicks must land on this window.
    frame->Raise();
    ASSERT_TRUE(leftPane->GetNavigationTree()->GetRootItem().IsOk()) << "the demo device was not found";
}

void UserSession::TearDown()
{
    EXPECT_TRUE(mainWindow.Close());
}

void UserSession::ClickAt(wxWindow* window, const wxPoint& point, bool withControl)
{
    // The simulator moves the real pointer in screen coordinates, hence the conversion from the
    // window's client coordinates.
    simulator.MouseMove(window->ClientToScreen(point));
    // Ctrl is pressed before the click and released after it, so the click is seen as a
    // Ctrl-click.
    if (withControl)
        simulator.KeyDown(WXK_CONTROL);
    simulator.MouseClick();
    if (withControl)
        simulator.KeyUp(WXK_CONTROL);
}

void UserSession::ClickCentre(wxWindow* window)
{
    // A rect built from the client size starts at (0,0): a client area of 80x24 is clicked at
    // (40,12).
    ClickAt(window, Centre(wxRect(window->GetClientSize())));
}

bool UserSession::Visit(const wxTreeItemId& node)
{
    wxTreeCtrl* tree = leftPane->GetNavigationTree();
    // Scrolling or expanding changes the node's geometry only once events run, so they are pumped
    // before the rect is read.
    tree->EnsureVisible(node);
    PumpPendingEvents();
    wxRect rect;
    // Only the label's rect is used; a node with no rect, such as one still hidden, cannot be
    // clicked.
    if (!tree->GetBoundingRect(node, rect, true))
        return false;
    ClickAt(tree, Centre(rect));
    return WaitFor([&] { return tree->GetSelection() == node; });
}

bool UserSession::ClickCell(wxDataViewCtrl* list, unsigned row, unsigned column)
{
    // The rows are drawn by GTK's tree view: its own cell geometry, on its
    // own drawing window, is what the pointer must hit.
    GtkTreeView* view = GTK_TREE_VIEW(list->GtkGetTreeView());
    // A missing column makes the whole placement fail without polling, yet the path is still freed
    // below.
    GtkTreeViewColumn* gtkColumn = gtk_tree_view_get_column(view, static_cast<int>(column));
    GtkTreePath* path = gtk_tree_path_new_from_indices(static_cast<int>(row), -1);
    wxPoint target;
    wxRect lastCell;
    int steadyPolls = 0;
    const bool placed = gtkColumn != nullptr && WaitFor([&] {
                            GdkWindow* bin = gtk_tree_view_get_bin_window(view);
                            if (bin == nullptr)
                                return false;
                            GdkRectangle cell;
                            // The cell area and the hit test below are both in the coordinates of
                            // the tree view's bin window.
                            gtk_tree_view_get_cell_area(view, path, gtkColumn, &cell);
                            const int x = cell.x + cell.width / 2;
                            const int y = cell.y + cell.height / 2;
                            GtkTreePath* under = nullptr;
                            if (cell.height <= 0 || cell.y < 0 ||
                                cell.y + cell.height > gdk_window_get_height(bin)) {
                                // Not (wholly) on screen: scrolled there again, as a scroll
                                // asked for before the list had its size is lost.
                                gtk_tree_view_scroll_to_cell(view, path, nullptr, TRUE, 0.5, 0);
                                return false;
                            }
                            // GTK measures rows of several lines in idle time: the geometry
                            // counts once it has stayed the same for a few rounds of events.
                            const wxRect now(cell.x, cell.y, cell.width, cell.height);
                            // The first poll never matches the empty starting rect, so a click
                            // needs at least four polls in a row with the same rect.
                            steadyPolls = now == lastCell ? steadyPolls + 1 : 0;
                            lastCell = now;
                            // The hit test only fills in a path when it finds a row; the path is
                            // freed right after the comparison.
                            if (steadyPolls < 3 ||
                                !gtk_tree_view_get_path_at_pos(view, x, y, &under, nullptr, nullptr, nullptr))
                                return false;
                            const bool same = gtk_tree_path_compare(under, path) == 0;
                            gtk_tree_path_free(under);
                            int originX = 0;
                            int originY = 0;
                            // The bin window's screen origin turns the cell's centre into the
                            // screen point the pointer must move to.
                            gdk_window_get_origin(bin, &originX, &originY);
                            target = wxPoint(originX + x, originY + y);
                            // If another row lies under the centre, polling goes on until the
                            // target row is there.
                            return same;
                        });
    gtk_tree_path_free(path);
    if (!placed)
        return false;
    // The target is already in screen coordinates, so the pointer is moved directly rather than
    // through ClickAt.
    simulator.MouseMove(target);
    simulator.MouseClick();
    return true;
}

bool UserSession::Tick(ContentListCtrl* list, unsigned row)
{
    // Column 0 holds the check box; success also needs the model to report the row as ticked.
    return ClickCell(list, row, 0) && WaitFor([&] { return list->Model().Ticks().IsTicked(row); });
}

bool UserSession::SelectIcon(PictureIconView* icons, long item, bool withControl)
{
    // The icon's rect is only read after the scroll has been processed.
    icons->EnsureVisible(item);
    PumpPendingEvents();
    wxRect rect;
    if (!icons->GetItemRect(item, rect))
        return false;
    ClickAt(icons, Centre(rect), withControl);
    return WaitFor([&] { return icons->IsSelected(item); });
}

bool UserSession::ExportInto(const fs::path& folder)
{
    fs::create_directories(folder);
    // Counts how many times the folder was asked for; exactly one question is required.
    int questions = 0;
    // The chooser lives until this method returns, covering both the click and the wait.
    ScopedExportFolderChooser chooser([&](wxWindow*) {
        ++questions;
        return wxString::FromUTF8(folder.u8string());
    });
    ClickCentre(toolBar->GetExportButton());
    // The progress dialog's own loop runs inside this wait; it ends with the
    // export's completion event.
    return WaitFor([&] { return questions == 1 && !ProgressDialogOpen(); }, 3 * kGuiWaitTimeoutMs) &&
           questions == 1;
}

// Any earlier contents are removed, so each test starts from a missing folder; it is not created
// here.
fs::path UserSession::Target(const char* name) const
{
    const fs::path folder = fs::path(std::getenv("HOME")) / "exports" / name;
    fs::remove_all(folder);
    return folder;
}

DeviceContentView* UserSession::ContentView() const
{
    return rightPane->GetDeviceContentView();
}

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened leaves the stream failed, so both iterators are at the end and
    // the result is empty.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> FileNames(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overload keeps a missing folder from throwing: the list is then empty.
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().u8string());
    // Sorted, because the directory iterator gives no fixed order.
    std::sort(names.begin(), names.end());
    return names;
}

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // The search resumes after each match, so matches never overlap: "aaaa" holds "aa" twice.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}
