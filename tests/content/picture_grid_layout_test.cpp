// The picture grid's geometry: rows and headings, what lies under a point,
// item rectangles, keyboard moves and the top-left item of a scrolled view.
#include <iterator>

#include <gtest/gtest.h>

#include "content/picture_grid_layout.h"
#include "content/picture_months.h"

namespace {

// Items 10 x 10 with gaps of 2: a width of 38 holds three columns exactly.
const GridMetrics kMetrics = {10, 10, 2, 6};
const int kMarch = 2024 * 12 + 2;
const int kApril = 2024 * 12 + 3;

// March: items 0 1 2 / 3; April: 4; no date: 5.
//   row 0  heading March      top  0  height  6
//   row 1  items 0 1 2        top  6  height 12 (items from y 8)
//   row 2  item 3             top 18
//   row 3  heading April      top 30
//   row 4  item 4             top 36
//   row 5  heading no date    top 48
//   row 6  item 5             top 54, the grid ends at 66 + 2
PictureGridLayout Months()
{
    return PictureGridLayout({kMarch, kMarch, kMarch, kMarch, kApril, kUnknownMonth}, 38, kMetrics);
}

} // namespace

TEST(PictureGridLayout, HeadingsStartEachMonthAndTheUndatedComeUnderOneOfTheirOwn)
{
    const PictureGridLayout layout = Months();
    ASSERT_EQ(layout.Columns(), 3);
    EXPECT_EQ(layout.TotalHeight(), 68);
    struct Expected {
        int top;
        bool heading;
        int monthKey;
        size_t firstItem;
        size_t itemCount;
    };
    const Expected rows[] = {
        {0, true, kMarch, 0, 4},          {6, false, kMarch, 0, 3},  {18, false, kMarch, 3, 1},
        {30, true, kApril, 4, 1},         {36, false, kApril, 4, 1}, {48, true, kUnknownMonth, 5, 1},
        {54, false, kUnknownMonth, 5, 1},
    };
    ASSERT_EQ(layout.Rows().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const GridRow& row = layout.Rows()[i];
        EXPECT_EQ(row.top, rows[i].top) << i;
        EXPECT_EQ(row.height, rows[i].heading ? 6 : 12) << i;
        EXPECT_EQ(row.heading, rows[i].heading) << i;
        EXPECT_EQ(row.monthKey, rows[i].monthKey) << i;
        EXPECT_EQ(row.firstItem, rows[i].firstItem) << i;
        EXPECT_EQ(row.itemCount, rows[i].itemCount) << i;
    }
    EXPECT_EQ(layout.ItemRect(0), (GridRect{2, 8, 10, 10}));
    EXPECT_EQ(layout.ItemRect(2), (GridRect{26, 8, 10, 10}));
    EXPECT_EQ(layout.ItemRect(3), (GridRect{2, 20, 10, 10}));
    EXPECT_EQ(layout.ItemRect(5), (GridRect{2, 56, 10, 10}));
    // Scrolled to an item, the view starts with its month's heading when the
    // item is in the month's first row.
    EXPECT_EQ(layout.TopOfItemRow(1), 0);
    EXPECT_EQ(layout.TopOfItemRow(3), 18);
    EXPECT_EQ(layout.TopOfItemRow(4), 30);

    // The rows a band of the view meets, for drawing it.
    EXPECT_EQ(layout.RowsMeeting(0, 6), std::make_pair(size_t{0}, size_t{1}));
    EXPECT_EQ(layout.RowsMeeting(0, 7), std::make_pair(size_t{0}, size_t{2}));
    EXPECT_EQ(layout.RowsMeeting(17, 37), std::make_pair(size_t{1}, size_t{5}));
    EXPECT_EQ(layout.RowsMeeting(66, 100), std::make_pair(size_t{7}, size_t{7}));
}

TEST(PictureGridLayout, WithoutDatesNoHeadingsAndANarrowWidthGivesOneColumn)
{
    const std::vector<int> undated(4, kUnknownMonth);
    const PictureGridLayout plain(undated, 38, kMetrics);
    ASSERT_EQ(plain.Rows().size(), 2u);
    EXPECT_FALSE(plain.Rows()[0].heading);
    EXPECT_EQ(plain.ItemRect(0), (GridRect{2, 2, 10, 10}));
    EXPECT_EQ(plain.ItemRect(3), (GridRect{2, 14, 10, 10}));
    EXPECT_EQ(plain.TotalHeight(), 26);

    for (int width : {0, 5, 14}) {
        const PictureGridLayout narrow(undated, width, kMetrics);
        EXPECT_EQ(narrow.Columns(), 1) << width;
        ASSERT_EQ(narrow.Rows().size(), 4u) << width;
        EXPECT_EQ(narrow.ItemRect(3), (GridRect{2, 38, 10, 10})) << width;
        EXPECT_EQ(narrow.Move(1, GridMove::Down), 2u) << width;
    }

    // What the columns leave of the width is shared out on both sides.
    struct Case {
        int width;
        int columns;
        int left;
    };
    const Case cases[] = {{23, 1, 6}, {26, 2, 2}, {37, 2, 7}, {45, 3, 5}, {50, 4, 2}};
    for (const Case& c : cases) {
        const PictureGridLayout layout(undated, c.width, kMetrics);
        EXPECT_EQ(layout.Columns(), c.columns) << c.width;
        EXPECT_EQ(layout.ContentLeft(), c.left) << c.width;
        EXPECT_EQ(layout.ItemRect(0).x, c.left) << c.width;
        EXPECT_EQ(layout.HitTest(c.left, 2), (GridHit{GridHit::kItem, 0})) << c.width;
        EXPECT_EQ(layout.HitTest(c.left - 1, 2), GridHit()) << c.width;
    }
}

TEST(PictureGridLayout, HitTestFindsItemsHeadingsAndGaps)
{
    const PictureGridLayout layout = Months();
    struct Case {
        int x, y;
        GridHit hit;
    };
    const Case cases[] = {
        {5, 10, {GridHit::kItem, 0}},
        {2, 8, {GridHit::kItem, 0}},      // the rectangle's first pixel
        {11, 17, {GridHit::kItem, 0}},    // and its last
        {12, 10, {}},                     // the gap between two columns
        {1, 10, {}},                      // the margin on the left
        {5, 7, {}},                       // the gap between a heading and its items
        {30, 3, {GridHit::kHeading, 0}},  // anywhere across a heading
        {30, 50, {GridHit::kHeading, 5}}, // the heading of the pictures without a date
        {15, 22, {}},                     // a row's end, past its last item
        {38, 10, {}},                     // right of the last column
        {5, 40, {GridHit::kItem, 4}},
        {5, 67, {}}, // the margin below the last row
        {5, -1, {}},
        {5, 500, {}},
    };
    for (const Case& c : cases) {
        const GridHit hit = layout.HitTest(c.x, c.y);
        EXPECT_EQ(hit.kind, c.hit.kind) << c.x << "," << c.y;
        EXPECT_EQ(hit.index, c.hit.index) << c.x << "," << c.y;
    }
}

TEST(PictureGridLayout, KeysMoveThroughRowsAndAcrossHeadings)
{
    const PictureGridLayout layout = Months();
    struct Case {
        size_t from;
        GridMove move;
        int page;
        size_t to;
    };
    const Case cases[] = {
        {3, GridMove::Right, 0, 4}, // into the next month
        {4, GridMove::Left, 0, 3},        {0, GridMove::Left, 0, 0},
        {5, GridMove::Right, 0, 5},       {1, GridMove::Down, 0, 3}, // the last item of a shorter row
        {3, GridMove::Down, 0, 4},                                   // over April's heading
        {4, GridMove::Up, 0, 3},          {3, GridMove::Up, 0, 0},   // the column is kept
        {2, GridMove::Up, 0, 2},                                     // nothing above
        {5, GridMove::Down, 0, 5},                                   // nothing below
        {2, GridMove::First, 0, 0},       {0, GridMove::Last, 0, 5},
        {0, GridMove::PageDown, 30, 4}, // the lowest row starting within a page
        {0, GridMove::PageDown, 0, 3},  // at least a row
        {2, GridMove::PageDown, 1000, 5}, {5, GridMove::PageDown, 30, 5},
        {5, GridMove::PageUp, 30, 4},     {5, GridMove::PageUp, 1000, 0},
        {4, GridMove::PageUp, 0, 3},      {1, GridMove::PageUp, 30, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layout.Move(c.from, c.move, c.page), c.to) << c.from << " " << static_cast<int>(c.move);
}

TEST(PictureGridLayout, FirstItemFromTheTopOfAScrolledView)
{
    const PictureGridLayout layout = Months();
    struct Case {
        int top;
        long item;
    };
    const Case cases[] = {
        {-5, 0}, {0, 0},   {17, 0}, // the first row still shows its last line
        {18, 3}, {30, 4},           // a heading at the top: the item below it
        {65, 5}, {66, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layout.FirstItemFrom(c.top), c.item) << c.top;
}

TEST(PictureGridLayout, EmptyGridHasNothingAnywhere)
{
    for (const PictureGridLayout& layout : {PictureGridLayout(), PictureGridLayout({}, 400, kMetrics)}) {
        EXPECT_EQ(layout.ItemCount(), 0u);
        EXPECT_EQ(layout.TotalHeight(), 0);
        EXPECT_TRUE(layout.Rows().empty());
        EXPECT_EQ(layout.RowsMeeting(0, 100), std::make_pair(size_t{0}, size_t{0}));
        EXPECT_EQ(layout.HitTest(5, 5), GridHit());
        EXPECT_EQ(layout.FirstItemFrom(0), -1);
        EXPECT_EQ(layout.ItemRect(0), GridRect());
        EXPECT_EQ(layout.Move(0, GridMove::Down), 0u);
    }
}
