/*
 * Lays out picture thumbnails as a grid grouped by month. The constructor derives the column count
 * and left margin from the width. It then builds rows_, a flat list of heading rows and item rows
 * in increasing top order, plus itemRows_, the indices of the item rows only. Visible ranges, item
 * rectangles, hit tests, keyboard moves and scrolling all binary-search these lists with
 * partition_point. They depend on tops and first items rising from row to row.
 */
#include "content/picture_grid_layout.h"

#include <algorithm>

#include "content/picture_months.h"

PictureGridLayout::PictureGridLayout(const std::vector<int>& monthKeys, int width, const GridMetrics& metrics)
    : metrics_(metrics), itemCount_(monthKeys.size())
{
    // The pitch is held at 1 or more to keep the divisions valid. Example: width 500, itemWidth
    // 100 and gap 10 give pitch 110, (500-10)/110 = 4 columns and left (500-440-10)/2 = 25.
    const int pitch = std::max(1, metrics.itemWidth + metrics.gap);
    columns_ = std::max(1, (width - metrics.gap) / pitch);
    left_ = std::max(0, (width - columns_ * pitch - metrics.gap) / 2);
    const size_t columns = static_cast<size_t>(columns_);
    // When every key is kUnknownMonth, no headings are made and all items form one run.
    const bool headings = std::any_of(monthKeys.begin(), monthKeys.end(),
                                      [](int key) { return key != kUnknownMonth; });
    int y = 0;
    for (size_t item = 0; item < itemCount_;) {
        // A month's items, or all of them without headings.
        size_t end = itemCount_;
        // A month is a run of equal consecutive keys, so a key that comes back later starts
        // another heading.
        if (headings) {
            end = item + 1;
            while (end < itemCount_ && monthKeys[end] == monthKeys[item])
                ++end;
            rows_.push_back({y, metrics.headingHeight, true, monthKeys[item], item, end - item});
            y += metrics.headingHeight;
        }
        for (size_t first = item; first < end; first += columns) {
            itemRows_.push_back(rows_.size());
            // The row's height includes the gap above the thumbnails. That is why ItemRect and
            // HitTest add metrics_.gap to the row's top.
            rows_.push_back({y, metrics.gap + metrics.itemHeight, false, monthKeys[item], first,
                             std::min(columns, end - first)});
            y += metrics.gap + metrics.itemHeight;
        }
        item = end;
    }
    // A gap is left below the last row. With no items the height is 0.
    totalHeight_ = rows_.empty() ? 0 : y + metrics.gap;
}

std::pair<size_t, size_t> PictureGridLayout::RowsMeeting(int top, int bottom) const
{
    // Half-open range: it starts at the first row whose bottom is below top and ends at the first
    // row starting at or after bottom.
    const auto first = std::partition_point(rows_.begin(), rows_.end(),
                                            [top](const GridRow& row) { return row.top + row.height <= top; });
    const auto end = std::partition_point(first, rows_.end(),
                                          [bottom](const GridRow& row) { return row.top < bottom; });
    return {static_cast<size_t>(first - rows_.begin()), static_cast<size_t>(end - rows_.begin())};
}

size_t PictureGridLayout::RowOfItem(size_t item) const
{
    const auto after = std::partition_point(itemRows_.begin(), itemRows_.end(),
                                            [&](size_t row) { return rows_[row].firstItem <= item; });
    // Callers check item against itemCount_ first, so itemRows_ is never empty here. The first
    // item row starts at item 0, so the front fallback is never needed for a valid item.
    return after == itemRows_.begin() ? itemRows_.front() : *(after - 1);
}

GridRect PictureGridLayout::ItemRect(size_t item) const
{
    if (item >= itemCount_)
        return GridRect();
    const GridRow& row = rows_[RowOfItem(item)];
    // Example: a row with firstItem 8 and item 10 gives column 2, at ContentLeft() + 2 * pitch.
    const int column = static_cast<int>(item - row.firstItem);
    return {ContentLeft() + column * (metrics_.itemWidth + metrics_.gap), row.top + metrics_.gap,
            metrics_.itemWidth, metrics_.itemHeight};
}

GridHit PictureGridLayout::HitTest(int x, int y) const
{
    const auto after = std::partition_point(rows_.begin(), rows_.end(),
                                            [y](const GridRow& row) { return row.top <= y; });
    if (after == rows_.begin())
        return GridHit();
    const size_t index = static_cast<size_t>(after - rows_.begin()) - 1;
    const GridRow& row = rows_[index];
    if (y >= row.top + row.height)
        return GridHit(); // the margin below the last row
    if (row.heading)
        return {GridHit::kHeading, index};
    const int pitch = metrics_.itemWidth + metrics_.gap;
    const int across = x - ContentLeft();
    // Misses the gap above the thumbnails, the left margin and the gap after each thumbnail. With
    // itemWidth 100 and pitch 110, across 105 gives 105 % 110 = 105, which is a miss.
    if (y < row.top + metrics_.gap || across < 0 || across % pitch >= metrics_.itemWidth)
        return GridHit();
    const size_t column = static_cast<size_t>(across / pitch);
    if (column >= row.itemCount)
        return GridHit();
    return {GridHit::kItem, row.firstItem + column};
}

int PictureGridLayout::TopOfItemRow(size_t item) const
{
    if (item >= itemCount_)
        return 0;
    const size_t row = RowOfItem(item);
    // A month's first item row scrolls to its heading, so the heading stays in view.
    return row > 0 && rows_[row - 1].heading ? rows_[row - 1].top : rows_[row].top;
}

size_t PictureGridLayout::ItemInColumn(size_t row, size_t column) const
{
    // The column is clamped to the row's last item. Moving down from column 3 into a row of two
    // items lands on the second one.
    return rows_[row].firstItem + std::min(column, rows_[row].itemCount - 1);
}

size_t PictureGridLayout::Move(size_t item, GridMove move, int pageHeight) const
{
    if (item >= itemCount_)
        return item;
    const size_t row = RowOfItem(item);
    const size_t column = item - rows_[row].firstItem;
    // The place of the item's row among the item rows.
    const size_t place = static_cast<size_t>(std::lower_bound(itemRows_.begin(), itemRows_.end(), row) -
                                             itemRows_.begin());
    const size_t lastPlace = itemRows_.size() - 1;
    size_t target = place;
    switch (move) {
    case GridMove::Left:
        // Left and Right go by item index, so they wrap across rows and months.
        return item > 0 ? item - 1 : item;
    case GridMove::Right:
        return item + 1 < itemCount_ ? item + 1 : item;
    case GridMove::First:
        return 0;
    case GridMove::Last:
        return itemCount_ - 1;
    case GridMove::Up:
        target = place > 0 ? place - 1 : place;
        break;
    case GridMove::Down:
        target = place < lastPlace ? place + 1 : place;
        break;
    case GridMove::PageUp: {
        // The highest row that starts no more than a page above.
        const int top = rows_[row].top - pageHeight;
        target = static_cast<size_t>(std::partition_point(itemRows_.begin(), itemRows_.end(),
                                                          [&](size_t r) { return rows_[r].top < top; }) -
                                     itemRows_.begin());
        if (place > 0)
            target = std::min(target, place - 1);
        break;
    }
    case GridMove::PageDown: {
        // The lowest row that starts no more than a page below.
        const int top = rows_[row].top + pageHeight;
        const size_t after = static_cast<size_t>(
            std::partition_point(itemRows_.begin(), itemRows_.end(),
                                 [&](size_t r) { return rows_[r].top <= top; }) -
            itemRows_.begin());
        // The row at index after - 1 is the last one starting at or above top. Taking the larger
        // of after and place + 2 forces at least one row down. Example: tops 0, 110, 220 and 330,
        // the current row at 0 and a page of 250 give after 3, so the target is the row at 220.
        target = std::min(std::max(after, place + 2) - 1, lastPlace);
        break;
    }
    }
    return target == place ? item : ItemInColumn(itemRows_[target], column);
}

long PictureGridLayout::FirstItemFrom(int top) const
{
    const auto row = std::partition_point(itemRows_.begin(), itemRows_.end(),
                                          [&](size_t r) { return rows_[r].top + rows_[r].height <= top; });
    // Gives the first item of the first item row whose bottom is below top, or -1 when top is past
    // every item row.
    return row == itemRows_.end() ? -1 : static_cast<long>(rows_[*row].firstItem);
}
