#pragma once
// Where the items of the picture grid go, in pixels of the whole grid (the
// scrolled area, not the window): items left to right, top to bottom, as many
// columns as the width holds (at least one, the columns centred in the
// width), each month's items under a heading row. The view draws the rows that meet its visible band, hit tests,
// scrolls an item into view and moves the keyboard focus with it.
//
// The items come in the order they are shown, each with its month key
// (picture_months.h); a heading starts wherever the month changes, so the
// caller orders the items by time (OrderPicturesByTime: oldest first, the
// pictures without a date last, under a heading "Date unknown" of their own).
// When no item has a date there are no headings at all.
//
// Between items, around the grid and between a heading and its items lies a
// gap; an item row's height includes the gap above its items.

#include <cstddef>
#include <utility>
#include <vector>

struct GridMetrics {
    int itemWidth = 0; // an item's rectangle: the thumbnail and its selection frame
    int itemHeight = 0;
    int gap = 0;
    int headingHeight = 0;
};

struct GridRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int Bottom() const { return y + height; } // the first line below it
    bool operator==(const GridRect& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

// A month's heading or a row of items.
struct GridRow {
    int top = 0;
    int height = 0;
    bool heading = false;
    int monthKey = 0;
    // An item row's items; for a heading, all the items of its month.
    size_t firstItem = 0;
    size_t itemCount = 0;
};

struct GridHit {
    enum Kind { kNothing, kItem, kHeading };
    Kind kind = kNothing;
    size_t index = 0; // the item, or the row of the heading

    bool operator==(const GridHit& other) const { return kind == other.kind && index == other.index; }
};

enum class GridMove { Left, Right, Up, Down, PageUp, PageDown, First, Last };

class PictureGridLayout {
public:
    PictureGridLayout() = default;
    PictureGridLayout(const std::vector<int>& monthKeys, int width, const GridMetrics& metrics);

    size_t ItemCount() const { return itemCount_; }
    int Columns() const { return columns_; }
    // Where the first column starts (headings start there too).
    int ContentLeft() const { return left_ + metrics_.gap; }
    int TotalHeight() const { return totalHeight_; }
    const std::vector<GridRow>& Rows() const { return rows_; }

    // The rows that meet the band of lines [top, bottom), as [first, end).
    std::pair<size_t, size_t> RowsMeeting(int top, int bottom) const;

    GridRect ItemRect(size_t item) const;
    // What lies under a point: an item's rectangle, a heading row, or a gap.
    GridHit HitTest(int x, int y) const;

    // The item a key leads to from `item`: Left and Right step through the
    // order (across headings), Up and Down keep the column in the item row
    // above or below (the last item of a shorter row), Page Up and Page Down
    // go about pageHeight up or down, at least one row, staying in the column.
    // Where there is nowhere to go, the item itself.
    size_t Move(size_t item, GridMove move, int pageHeight = 0) const;

    // The first item whose row reaches below `top`: the top-left item of a
    // view scrolled to `top`; -1 when no item is that low.
    long FirstItemFrom(int top) const;

    // The index in Rows() of the item row holding an item (below ItemCount()).
    size_t RowOfItem(size_t item) const;
    // The top of the item's row, or of its month's heading when the row is
    // the month's first: what scrolling the item to the top shows first.
    int TopOfItemRow(size_t item) const;

private:
    // The item at `column` of an item row, or its last when it is shorter.
    size_t ItemInColumn(size_t row, size_t column) const;

    GridMetrics metrics_;
    size_t itemCount_ = 0;
    int columns_ = 1;
    int left_ = 0; // the space left of the columns
    int totalHeight_ = 0;
    std::vector<GridRow> rows_;
    std::vector<size_t> itemRows_; // the indexes in rows_ of the item rows, in order
};
