/*
 * Exercises the custom menu bar first as plain layout and then through real pointer and key input
 * on the demo window. The fixture looks up the File and Edit titles by id and records every menu
 * command the window receives, in arrival order. It also notes whether any menu was still open, or
 * any title not in its normal look, when a command arrived. The pointer tests are lists of
 * scripted steps, each with a label, a condition on the bar and the action taken once that
 * condition holds; both pop-up menus are handed to the script.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <gtk/gtk.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include "chrome_window_test.h"
#include "support/gui_test.h"
#include "support/image_fixtures.h"
#include "support/pointer_script.h"
#include "window/base/sk_menu_bar.h"
#include "window/base/sk_menu_button.h"

namespace {

// Where the menu's pop-up window sits on the screen.
wxPoint MenuOrigin(wxMenu* menu)
{
    // Goes from the menu's GTK widget to its toplevel GDK window, whose origin on the screen is
    // where the pop-up was placed.
    GdkWindow* window = gtk_widget_get_window(gtk_widget_get_toplevel(menu->m_menu));
    int x = 0;
    int y = 0;
    // A menu that was never realised has no GDK window, and the point then stays at (0, 0).
    if (window != nullptr)
        gdk_window_get_origin(window, &x, &y);
    return wxPoint(x, y);
}

// The bottom-left corner of a title, one pixel further down.
wxPoint BelowTitle(wxWindow* title)
{
    const wxRect rect = title->GetScreenRect();
    // The one extra pixel is part of the expected position: a title at (20, 13) that is 16 high
    // gives (20, 30).
    return wxPoint(rect.x, rect.y + rect.height + 1);
}

class SKMenuBarTest : public ChromeWindowTest {
protected:
    void SetUp() override
    {
        ChromeWindowTest::SetUp();
        // The titles are found by the ids the demo window gave them; the assert stops the test
        // before a null title is used.
        bar = window->MenuBar();
        file = bar->FindButton(ChromeDemoWindow::kFileId);
        edit = bar->FindButton(ChromeDemoWindow::kEditId);
        ASSERT_TRUE(file && edit);
        window->Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
            // Commands are kept in order, so a test can check both their count and their ids.
            commands.push_back(event.GetId());
            // A command may show a modal dialog: its title is back to normal by then.
            titleLitAtCommand = titleLitAtCommand || bar->GetOpenMenuId() != wxID_NONE ||
                                file->GetState() != SkMenuButton::kNormal ||
                                edit->GetState() != SkMenuButton::kNormal;
        });
    }

    // All five conditions must hold at once: this title's menu shown, the other's hidden, the bar
    // reporting this id as open, this title held active and the other normal.
    bool OnlyOpen(SkMenuButton* title)
    {
        return IsOnScreen(title->GetMenu()) && !IsOnScreen(Other(title)->GetMenu()) &&
               bar->GetOpenMenuId() == title->GetId() && title->GetState() == SkMenuButton::kActivate &&
               Other(title)->GetState() == SkMenuButton::kNormal;
    }
    // Only the menus and the bar's open id are checked, not title looks, because the title under
    // the pointer may still show its current look.
    bool NoneOpen()
    {
        return !IsOnScreen(file->GetMenu()) && !IsOnScreen(edit->GetMenu()) && bar->GetOpenMenuId() == wxID_NONE;
    }
    // Any title other than File maps to File, so this assumes it is given one of the two.
    SkMenuButton* Other(SkMenuButton* title) { return title == file ? edit : file; }
    void ClickOn(SkMenuButton* title)
    {
        // The simulator clicks wherever the real pointer is, so the pointer is moved onto the
        // title first.
        simulator.MouseMove(ScreenCentre(title));
        simulator.MouseClick();
    }

    SKMenuBar* bar = nullptr;
    SkMenuButton* file = nullptr;
    SkMenuButton* edit = nullptr;
    std::vector<int> commands;
    bool titleLitAtCommand = false;
    wxUIActionSimulator simulator;
};

} // namespace

// The bar sits at (20, 13) in its parent, yet the titles are placed from (0, 0) in the bar's own
// coordinates.
TEST(SKMenuBarLayout, TitlesSitSideBySideAndClearingStartsAgainAtTheLeft)
{
    TestFrame frame(wxSize(300, 60));
    auto* bar = new SKMenuBar(new wxBitmap(SolidImage(8, 16, *wxBLUE)), frame.Parent(), wxPoint(20, 13));
    bar->AddMenu(235, new wxMenu, "File", *wxWHITE, *wxCYAN);
    bar->AddMenu(236, new wxMenu, "Edit", *wxWHITE, *wxCYAN);
    ASSERT_EQ(bar->GetButtons().size(), 2u);
    SkMenuButton* file = bar->GetButtons()[0];
    SkMenuButton* edit = bar->GetButtons()[1];
    EXPECT_EQ(file->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(edit->GetPosition(), wxPoint(file->GetSize().x, 0));
    // The bar is as wide as its titles together and as high as its bitmap, 16 pixels here.
    EXPECT_EQ(bar->GetSize(), wxSize(file->GetSize().x + edit->GetSize().x, 16));
    EXPECT_EQ(bar->FindButton(236), edit);

    // After clearing, the next title starts again at x = 0 rather than after the removed ones.
    bar->ClearMenus();
    EXPECT_TRUE(bar->GetButtons().empty());
    EXPECT_EQ(bar->FindButton(235), nullptr);
    bar->AddMenu(239, new wxMenu, "Help", *wxWHITE, *wxCYAN);
    EXPECT_EQ(bar->GetButtons()[0]->GetPosition(), wxPoint(0, 0));
}

// The pointer really moves (XTest): press on File, slide onto Edit and back
// twice, then press the open title, which closes its menu for good. Each menu
// opens below its own title.
TEST_F(SKMenuBarTest, SlidingOntoAnotherTitleSwitchesMenusAndPressingTheOpenTitleClosesIt)
{
    wxPoint fileOrigin;
    wxPoint editOrigin;
    PointerScript script(
        {
            {"File opens", [] { return true; }, [&] { ClickOn(file); }},
            {"File open", [&] { return OnlyOpen(file); }, [&] { simulator.MouseMove(ScreenCentre(edit)); }},
            {"Edit open, File closed", [&] { return OnlyOpen(edit); },
             [&] {
                 // The origin is read while Edit's menu is on screen, to be compared with the
                 // point below its title once the script is done.
                 editOrigin = MenuOrigin(edit->GetMenu());
                 simulator.MouseMove(ScreenCentre(file));
             }},
            {"File open again, Edit closed", [&] { return OnlyOpen(file); },
             [&] { simulator.MouseMove(ScreenCentre(edit)); }},
            {"Edit open again, File closed", [&] { return OnlyOpen(edit); },
             [&] { simulator.MouseMove(ScreenCentre(file)); }},
            {"File open a third time", [&] { return OnlyOpen(file); },
             [&] {
                 fileOrigin = MenuOrigin(file->GetMenu());
                 // Pressing the title whose menu is open should close it; the last step has no
                 // action, so the script ends when nothing is open.
                 ClickOn(file);
             }},
            {"all closed", [&] { return NoneOpen(); }, nullptr},
        },
        {file->GetMenu(), edit->GetMenu()});
    // StuckAt names the step whose condition never came true.
    EXPECT_TRUE(script.Run()) << "stuck at: " << script.StuckAt();
    EXPECT_TRUE(NoneOpen());
    EXPECT_EQ(fileOrigin, BelowTitle(file));
    EXPECT_EQ(editOrigin, BelowTitle(edit));
    // The titles follow the pointer again (File, under it, shows its current look).
    EXPECT_TRUE(file->TracksPointer());
    EXPECT_TRUE(edit->TracksPointer());
    EXPECT_EQ(edit->GetState(), SkMenuButton::kNormal);
    // Sliding between titles and closing a menu must send no commands.
    EXPECT_TRUE(commands.empty());
}

// After the open title closed its menu, and after an item was chosen, the
// next press opens a menu again (nothing is left to be swallowed).
TEST_F(SKMenuBarTest, ChoosingAnItemSendsItsCommandAndLeavesTheBarReady)
{
    PointerScript script(
        {
            {"Edit opens", [] { return true; }, [&] { ClickOn(edit); }},
            {"Edit open", [&] { return OnlyOpen(edit); }, [&] { ClickOn(edit); }},
            {"Edit closed by its title", [&] { return NoneOpen(); }, [&] { ClickOn(edit); }},
            {"Edit open again", [&] { return OnlyOpen(edit); },
             [&] {
                 // Down then Return choose an item with the keyboard; the expected id below shows
                 // that this lands on Copy in the demo Edit menu.
                 simulator.Char(WXK_DOWN);
                 simulator.Char(WXK_RETURN);
             }},
            {"Copy chosen", [&] { return NoneOpen() && commands.size() == 1; }, [&] { ClickOn(file); }},
            {"File open after the command", [&] { return OnlyOpen(file); },
             [&] {
                 // A click in the client area, away from the bar, must close the open menu.
                 simulator.MouseMove(ScreenCentre(window->Client()));
                 simulator.MouseClick();
             }},
            {"closed by a click elsewhere", [&] { return NoneOpen(); }, nullptr},
        },
        {file->GetMenu(), edit->GetMenu()});
    EXPECT_TRUE(script.Run()) << "stuck at: " << script.StuckAt();
    EXPECT_EQ(commands, std::vector<int>{ChromeDemoWindow::kCopyId});
    // False means the bar had reset every title and closed its menu before the command was sent.
    EXPECT_FALSE(titleLitAtCommand);
}
