// The picture grid on its own: pictures by time under month headings,
// selection by mouse and keys with one change event per change, activation by
// double-click and keys, the columns following the width, the selection
// drawn, and a delivered thumbnail repainting its own place only.
#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcclient.h>

#include "content/picture_months.h"
#include "support/gui_test.h"
#include "support/plist_fixture.h"
#include "window/client/picture_icon_view.h"

namespace {

// Month keys are the year × 12 plus the month counted from 0, so March 2024 is 24,288 + 2 =
// 24,290.
constexpr int kMarch = 2024 * 12 + 2;
constexpr int kApril = 2024 * 12 + 3;

// Seven pictures of March 2024, five of April and two without a date, listed
// out of order as a device may list them. Picture n is 2^n bytes, so a total
// names the pictures it counts.
PlistPtr Pictures()
{
    // Sorted by time, list positions 1, 3, 4, 6, 7, 9 and 12 become March's items 0–6. Positions
    // 5, 0, 8, 10 and 13 become April's items 7–11. The empty and unparsable times at positions 2
    // and 11 become items 12 and 13.
    const char* const times[] = {
        "2024-04-02 09:00:00", "2024-03-01 08:00:00", "",
        "2024-03-02 08:00:00", "2024-03-03 08:00:00", "2024-04-01 09:00:00",
        "2024-03-04 08:00:00", "2024-03-05 08:00:00", "2024-04-03 09:00:00",
        "2024-03-06 08:00:00", "2024-04-04 09:00:00", "not a date",
        "2024-03-07 08:00:00", "2024-04-05 09:00:00",
    };
    PlistPtr list(ItemList({}));
    // The "item" array inside the list dict. Each appended dict becomes part of it and is freed
    // with the list.
    plist_t items = plist_dict_get_item(list.get(), "item");
    for (size_t n = 0; n < std::size(times); ++n) {
        const std::string path = "/DCIM/100APPLE/IMG_" + std::to_string(n) + ".JPG";
        plist_array_append_item(
            items, Dict({{"path", path.c_str()}, {"time", times[n]}, {"size", std::uint64_t{1} << n}}));
    }
    return list;
}

// Bit flags, combined with |, as in kControl | kShift.
enum Modifiers { kPlain = 0, kControl = 1, kShift = 2 };

class PictureGridTest : public testing::Test {
protected:
    void SetUp() override
    {
        view = new PictureIconView(frame.Parent(), wxID_ANY);
        view->SetSize(frame.Parent()->GetClientSize());
        PlistPtr pictures = Pictures();
        view->LoadPictureIcons(pictures.get());
        // changes counts selection-change events. The steps compare it before and after, to prove
        // one event per change.
        view->Bind(EVT_PICTURE_GRID_SELECTION_CHANGED, [this](wxCommandEvent&) { ++changes; });
        view->Bind(EVT_PICTURE_GRID_ACTIVATED,
                   [this](wxCommandEvent& event) { activated.push_back(event.GetInt()); });
        ASSERT_TRUE(frame.ShowAndWait());
        ASSERT_EQ(view->GetItemCount(), 14);
        // Later steps rely on all 14 pictures and on rows holding several items.
        ASSERT_GE(view->GridLayout().Columns(), 3);
    }

    void Mouse(wxEventType type, const wxPoint& point, int modifiers = kPlain)
    {
        // Sent straight to the view's handlers, with the left button held and the given modifiers.
        wxMouseEvent event(type);
        event.SetEventObject(view);
        event.SetPosition(point);
        event.SetLeftDown(true);
        event.SetControlDown((modifiers & kControl) != 0);
        event.SetShiftDown((modifiers & kShift) != 0);
        view->ProcessWindowEvent(event);
    }

    wxPoint CentreOf(long item)
    {
        // Scrolls the item into view first, so the centre point lies inside the client area.
        view->EnsureVisible(item);
        wxRect rect;
        EXPECT_TRUE(view->GetItemRect(item, rect));
        return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
    }

    // The middle of the heading of a month, scrolled into view.
    wxPoint HeadingOf(int monthKey)
    {
        // Rows hold unscrolled positions. Subtracting the scroll offset turns the heading's middle
        // into a client point.
        for (const GridRow& row : view->GridLayout().Rows()) {
            if (row.heading && row.monthKey == monthKey) {
                view->EnsureVisible(static_cast<long>(row.firstItem));
                return wxPoint(view->GetClientSize().x / 2,
                               row.top + row.height / 2 - view->CalcUnscrolledPosition(wxPoint(0, 0)).y);
            }
        }
        // A missing heading fails the test but still returns a point, so the caller can go on.
        ADD_FAILURE() << "no heading " << monthKey;
        return wxPoint();
    }

    void Press(int keyCode, int modifiers = kPlain)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.SetEventObject(view);
        // The key code is set directly on the synthetic key-down.
        event.m_keyCode = keyCode;
        event.SetControlDown((modifiers & kControl) != 0);
        event.SetShiftDown((modifiers & kShift) != 0);
        view->ProcessWindowEvent(event);
    }

    std::vector<long> Selected() const
    {
        std::vector<long> items;
        // Asks each item in turn, so the result is in ascending order and compares directly with
        // Range.
        for (long item = 0; item < view->GetItemCount(); ++item) {
            if (view->IsSelected(item))
                items.push_back(item);
        }
        return items;
    }

    static std::vector<long> Range(long first, long last)
    {
        std::vector<long> items;
        for (long item = first; item <= last; ++item)
            items.push_back(item);
        return items;
    }

    // The summary agrees with the selection: count, and the sizes of exactly
    // those pictures.
    void ExpectSummaryOf(const std::vector<long>& items)
    {
        // Recomputes the byte total from the expected items' records. With sizes of 2^n, any other
        // set of items gives a different total.
        std::uint64_t bytes = 0;
        for (long item : items)
            bytes += view->Record(item)->size;
        EXPECT_EQ(view->SelectedSummary().count, items.size());
        EXPECT_EQ(view->SelectedSummary().totalSize, bytes);
        EXPECT_EQ(view->GetSelectedItemCount(), static_cast<int>(items.size()));
    }

    bool IsOnScreen(long item) const
    {
        wxRect rect;
        // True only when the whole rect lies inside the client area, not just part of it.
        return view->GetItemRect(item, rect) && wxRect(view->GetClientSize()).Contains(rect);
    }

    TestFrame frame{wxSize(500, 420)};
    PictureIconView* view = nullptr;
    int changes = 0;
    std::vector<int> activated;
};

} // namespace

TEST_F(PictureGridTest, PicturesGoByTimeUnderTheirMonthsWithTheUndatedLast)
{
    std::vector<int> months;
    for (long item = 0; item < view->GetItemCount(); ++item)
        months.push_back(PictureMonthKey(view->Record(item)->time));
    // The last two items are undated and are left out of the order check.
    EXPECT_TRUE(std::is_sorted(months.begin(), months.end() - 2));
    EXPECT_EQ(std::count(months.begin(), months.end(), kMarch), 7);
    EXPECT_EQ(std::count(months.begin(), months.end(), kApril), 5);
    EXPECT_EQ(months[12], kUnknownMonth);
    EXPECT_EQ(months[13], kUnknownMonth);
    // The device's order stands among the undated, and the list's places stay known.
    EXPECT_EQ(view->Record(12)->path, "/DCIM/100APPLE/IMG_2.JPG");
    EXPECT_EQ(view->Record(13)->listIndex, 11u);

    std::vector<int> headings;
    for (const GridRow& row : view->GridLayout().Rows()) {
        if (row.heading)
            headings.push_back(row.monthKey);
    }
    EXPECT_EQ(headings, (std::vector<int>{kMarch, kApril, kUnknownMonth}));
    EXPECT_EQ(view->FirstVisibleItem(), 0);
    // HitTest of an item's centre gives that item back.
    EXPECT_EQ(view->HitTest(CentreOf(8)), 8);
}

TEST_F(PictureGridTest, ClicksSelectToggleExtendAndTakeWholeMonths)
{
    // A point 3 pixels right of item 0, at mid height, measured with item 0 in view. It falls
    // between two pictures, so it hits no item.
    const wxPoint gap = [this] {
        wxRect first;
        view->EnsureVisible(0);
        view->GetItemRect(0, first);
        return wxPoint(first.GetRight() + 3, first.y + first.height / 2);
    }();
    ASSERT_EQ(view->HitTest(gap), -1);
    // Each step gives where to click, the selection expected afterwards, and how many change
    // events it sends.
    struct Step {
        const char* what;
        long item; // -1: the gap, -2: April's heading, -3: March's heading
        int modifiers;
        std::vector<long> selected;
        int events;
    };
    // The Ctrl+click on 2 leaves 2 as the last clicked, so Shift+click on 6 gives 2–6 and
    // Ctrl+Shift+click on 9 gives 2–9. April's heading takes items 7–11, and Ctrl on March's
    // heading adds 0–6.
    const std::vector<Step> steps = {
        {"click", 2, kPlain, {2}, 1},
        {"Ctrl+click adds", 4, kControl, {2, 4}, 1},
        {"Ctrl+click again removes", 2, kControl, {4}, 1},
        {"Shift+click runs from the last clicked", 6, kShift, Range(2, 6), 1},
        {"Ctrl+Shift+click adds a run", 9, kControl | kShift, Range(2, 9), 1},
        {"click on a gap clears", -1, kPlain, {}, 1},
        {"again: nothing changes, nothing is sent", -1, kPlain, {}, 0},
        {"a month's heading takes the month", -2, kPlain, Range(7, 11), 1},
        {"Ctrl and another heading adds that month", -3, kControl, Range(0, 11), 1},
        {"a click takes one again", 13, kPlain, {13}, 1},
        {"Ctrl+click on a gap keeps the selection", -1, kControl, {13}, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int before = changes;
        const wxPoint point = step.item >= 0    ? CentreOf(step.item)
                              : step.item == -1 ? gap
                                                : HeadingOf(step.item == -2 ? kApril : kMarch);
        // The gap was measured with item 0 in view. Earlier steps may have scrolled, so item 0 is
        // brought back before the click.
        if (step.item == -1)
            view->EnsureVisible(0);
        Mouse(wxEVT_LEFT_DOWN, point, step.modifiers);
        EXPECT_EQ(Selected(), step.selected);
        EXPECT_EQ(changes - before, step.events);
        // The summary must follow every step, empty selections included.
        ExpectSummaryOf(step.selected);
    }

    // A programmatic change is announced too, once.
    const int before = changes;
    view->Select(3);
    // Selecting an item that is already selected sends no further event.
    view->Select(3);
    EXPECT_EQ(changes, before + 1);
    EXPECT_TRUE(view->IsSelected(3));
}

TEST_F(PictureGridTest, KeysMoveTheFocusAndExtendOrToggleTheSelection)
{
    const PictureGridLayout& layout = view->GridLayout();
    Press(WXK_RIGHT); // without a focus, the first item
    EXPECT_EQ(view->GetFocusedItem(), 0);
    EXPECT_EQ(Selected(), std::vector<long>{0});
    Press(WXK_RIGHT);
    EXPECT_EQ(Selected(), std::vector<long>{1});
    Press(WXK_DOWN);
    // The expected item below comes from the layout's own Move, so the test does not depend on the
    // column count.
    const long below = static_cast<long>(layout.Move(1, GridMove::Down));
    EXPECT_EQ(view->GetFocusedItem(), below);
    EXPECT_EQ(Selected(), std::vector<long>{below});

    // Shift extends from where the plain key left the anchor; Ctrl moves
    // only the focus; Ctrl+Space toggles the focused item.
    Press(WXK_RIGHT, kShift);
    Press(WXK_RIGHT, kShift);
    EXPECT_EQ(Selected(), Range(below, below + 2));
    int before = changes;
    // Ctrl+Right moves the focus to below + 3 but leaves the selection unchanged and sends no
    // event.
    Press(WXK_RIGHT, kControl);
    EXPECT_EQ(view->GetFocusedItem(), below + 3);
    EXPECT_EQ(Selected(), Range(below, below + 2));
    EXPECT_EQ(changes, before);
    // Ctrl+Space adds the focused item without activating it.
    Press(WXK_SPACE, kControl);
    EXPECT_EQ(Selected(), Range(below, below + 3));
    EXPECT_TRUE(activated.empty());
    Press(WXK_HOME, kShift);
    // Shift+Home reaches back to item 0 and keeps the item just toggled.
    EXPECT_EQ(Selected(), Range(0, below + 3));
    ExpectSummaryOf(Range(0, below + 3));

    before = changes;
    // Ctrl+A takes all 14 items with one event, not one per item.
    Press('A', kControl);
    EXPECT_EQ(Selected(), Range(0, 13));
    EXPECT_EQ(changes, before + 1);
    ExpectSummaryOf(Range(0, 13));

    // End and Page Down scroll what they reach into view.
    Press(WXK_END);
    EXPECT_EQ(Selected(), std::vector<long>{13});
    EXPECT_TRUE(IsOnScreen(13));
    EXPECT_GT(view->FirstVisibleItem(), 0);
    Press(WXK_HOME);
    EXPECT_EQ(view->FirstVisibleItem(), 0);
    Press(WXK_PAGEDOWN);
    const long paged = view->GetFocusedItem();
    // Page Down from item 0 moves by the layout's page for the client height.
    EXPECT_EQ(paged, static_cast<long>(layout.Move(0, GridMove::PageDown, view->GetClientSize().y)));
    EXPECT_GT(paged, 0);
    EXPECT_TRUE(IsOnScreen(paged));
    EXPECT_EQ(Selected(), std::vector<long>{paged});
    Press(WXK_PAGEUP);
    // Page Up from there returns to item 0 and scrolls back to the top.
    EXPECT_EQ(view->GetFocusedItem(), 0);
    EXPECT_EQ(view->FirstVisibleItem(), 0);
}

TEST_F(PictureGridTest, DoubleClickSpaceAndEnterActivateTheItem)
{
    // The double-click follows a press on the same item, as a real double-click does.
    Mouse(wxEVT_LEFT_DOWN, CentreOf(5));
    Mouse(wxEVT_LEFT_DCLICK, CentreOf(5));
    // Right moves the focus from 5 to 6. Plain Space and Enter then both activate 6, unlike
    // Ctrl+Space.
    Press(WXK_RIGHT);
    Press(WXK_SPACE);
    Press(WXK_RETURN);
    EXPECT_EQ(activated, (std::vector<int>{5, 6, 6}));
    // Not on a heading or a gap.
    Mouse(wxEVT_LEFT_DCLICK, HeadingOf(kMarch));
    // Still three activations.
    EXPECT_EQ(activated.size(), 3u);
}

TEST_F(PictureGridTest, SelectionIsDrawnAroundThePicture)
{
    view->SetFocus();
    Mouse(wxEVT_LEFT_DOWN, CentreOf(1));
    wxRect selected;
    wxRect other;
    ASSERT_TRUE(view->GetItemRect(1, selected));
    ASSERT_TRUE(view->GetItemRect(2, other));
    const wxColour background = view->GetBackgroundColour();
    // The frame around the picture: coloured around the selected item, the
    // background's around another.
    auto frameColour = [](const wxImage& image, const wxRect& rect) {
        // One pixel inside the item's left edge at mid height, where the frame is drawn.
        const wxPoint at(rect.x + 1, rect.y + rect.height / 2);
        return wxColour(image.GetRed(at.x, at.y), image.GetGreen(at.x, at.y), image.GetBlue(at.x, at.y));
    };
    // Painting comes later, so the captured client area is checked again until both colours match.
    EXPECT_TRUE(WaitFor([&] {
        const wxImage shown = CaptureClientArea(view);
        return shown.IsOk() && frameColour(shown, selected) != background &&
               frameColour(shown, other) == background;
    }));
}

TEST_F(PictureGridTest, ADeliveredThumbnailRepaintsOnlyItsPlace)
{
    std::vector<wxRect> painted;
    // Bound after the view's own handler, so called before it.
    view->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        // Records the box of each region being repainted. Skip lets the view's own handler still
        // paint.
        painted.push_back(view->GetUpdateRegion().GetBox());
        event.Skip();
    });
    // A full repaint comes first and is waited for and flushed, so afterwards painted holds only
    // what the thumbnail causes.
    view->Refresh();
    ASSERT_TRUE(WaitFor([&] { return !painted.empty(); }));
    PumpPendingEvents();
    painted.clear();

    wxImage thumbnail(100, 100);
    thumbnail.SetRGB(wxRect(0, 0, 100, 100), 200, 30, 40);
    // With an image, the item is marked loaded and the image becomes its picture.
    view->MarkLoaded(1, &thumbnail);
    ASSERT_TRUE(WaitFor([&] { return !painted.empty(); }));
    wxRect item;
    ASSERT_TRUE(view->GetItemRect(1, item));
    wxRect all;
    for (const wxRect& rect : painted)
        all.Union(rect);
    // All the repainted boxes together must fit inside the item's rect grown by 4 pixels on each
    // side.
    EXPECT_TRUE(wxRect(item).Inflate(4).Contains(all))
        << all.x << "," << all.y << " " << all.width << "x" << all.height;
    EXPECT_TRUE(view->LoadOrder().IsLoaded(1));
    EXPECT_TRUE(view->Record(1)->loaded);
    // The shown bitmap is the delivered image: 100×100, with red 200 at its centre.
    const wxImage shown = view->ShownBitmap(1).ConvertToImage();
    EXPECT_EQ(shown.GetSize(), wxSize(100, 100));
    EXPECT_EQ(shown.GetRed(50, 50), 200);

    // A failed thumbnail is done too, and keeps the placeholder.
    view->MarkLoaded(2, nullptr);
    EXPECT_TRUE(view->LoadOrder().IsLoaded(2));
    EXPECT_TRUE(view->Record(2)->loaded);
    // Item 3 has not loaded, so sharing its bitmap means item 2 still shows the placeholder.
    EXPECT_TRUE(view->ShownBitmap(2).IsSameAs(view->ShownBitmap(3)));
    // Outside the items: nothing.
    view->MarkLoaded(14, &thumbnail);
    view->MarkLoaded(-1, &thumbnail);
    // Indices 14 and -1 are ignored, so only items 1 and 2 count as loaded.
    EXPECT_EQ(view->LoadOrder().LoadedCount(), 2u);
}

TEST_F(PictureGridTest, ANewWidthReflowsTheColumnsAndKeepsTheTopItem)
{
    const int columns = view->GridLayout().Columns();
    // Scrolling to the last item makes the top item something other than 0.
    view->EnsureVisible(13);
    const long top = view->FirstVisibleItem();
    ASSERT_GT(top, 0);
    // At 150 pixels wide there is room for only one column.
    view->SetSize(wxSize(150, view->GetSize().y));
    // The reflow may come after the size change, so the column count is polled.
    ASSERT_TRUE(WaitFor([&] { return view->GridLayout().Columns() == 1; }));
    EXPECT_EQ(view->FirstVisibleItem(), top);
    wxRect first;
    ASSERT_TRUE(view->GetItemRect(top, first));
    // The kept top item is not left above the client area.
    EXPECT_GE(first.y, 0);
    // HitTest still maps item 13's centre back to item 13 in the new layout.
    EXPECT_EQ(view->HitTest(CentreOf(13)), 13);

    view->SetSize(frame.Parent()->GetClientSize());
    // Back at the old width, the columns return and no item is lost.
    ASSERT_TRUE(WaitFor([&] { return view->GridLayout().Columns() == columns; }));
    EXPECT_EQ(view->GetItemCount(), 14);
}

TEST_F(PictureGridTest, TheWheelScrollsByLinesAndAddsUpFractionsOfANotch)
{
    // Sends a wheel event with 120 units and 3 lines per notch, and returns the scroll offset in
    // pixels.
    auto wheel = [this](int rotation) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.SetEventObject(view);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.m_linesPerAction = 3;
        view->ProcessWindowEvent(event);
        return view->CalcUnscrolledPosition(wxPoint(0, 0)).y;
    };
    EXPECT_EQ(wheel(-120), 60); // a notch down: three lines of 20 pixels
    EXPECT_EQ(wheel(120), 0);
    EXPECT_EQ(wheel(120), 0); // not above the top
    int top = 0;
    for (int i = 0; i < 12; ++i)
        top = wheel(-10); // a touchpad's twelfths of a notch
    EXPECT_EQ(top, 60);
    // -7 is 3.5 pixels: 63 is shown and the half pixel is kept, so the next -7 lands on 67 rather
    // than 66.
    EXPECT_EQ(wheel(-7), 63);
    EXPECT_EQ(wheel(-7), 67);
}

TEST_F(PictureGridTest, PageKeysScrollAsFarAsTheyMoveTheFocus)
{
    // Eighty pictures without dates: many pages, no headings.
    PlistPtr list(ItemList({}));
    plist_t items = plist_dict_get_item(list.get(), "item");
    for (int n = 0; n < 80; ++n) {
        const std::string path = "/DCIM/100APPLE/IMG_" + std::to_string(n) + ".PNG";
        plist_array_append_item(items, Dict({{"path", path.c_str()}, {"time", ""}}));
    }
    // Loading a new list replaces the 14 pictures.
    view->LoadPictureIcons(list.get());
    ASSERT_EQ(view->GetItemCount(), 80);
    // Home puts the focus on item 0 first.
    Press(WXK_HOME);
    for (int key : {WXK_PAGEDOWN, WXK_PAGEDOWN, WXK_PAGEUP}) {
        const long from = view->GetFocusedItem();
        wxRect before;
        ASSERT_TRUE(view->GetItemRect(from, before));
        Press(key);
        const long to = view->GetFocusedItem();
        // The focus lands where the layout's own Move says for the client height.
        EXPECT_EQ(
            to, static_cast<long>(view->GridLayout().Move(
                    from, key == WXK_PAGEDOWN ? GridMove::PageDown : GridMove::PageUp, view->GetClientSize().y)));
        EXPECT_NE(to, from);
        wxRect after;
        ASSERT_TRUE(view->GetItemRect(to, after));
        // The new focus sits at the same client y as the old one, so the view scrolled exactly as
        // far as the focus moved.
        EXPECT_EQ(after.y, before.y) << key;
        EXPECT_EQ(Selected(), std::vector<long>{to});
    }
    // Two pages down and one page up leave the view scrolled.
    EXPECT_GT(view->FirstVisibleItem(), 0);
}
