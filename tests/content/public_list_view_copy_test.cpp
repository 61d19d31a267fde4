// The row copies and the search over them.
#include <gtest/gtest.h>

#include "content/public_list_view_copy.h"

namespace {

// The six texts go into the media columns in this order: title, time, size, genre, artist, album.
// The size is fixed at 1000 and the path is "/Music/" followed by the title.
ContentRow MediaRow(const char* title, const char* time, const char* size, const char* genre, const char* artist,
                    const char* album)
{
    ContentRow row;
    const char* const texts[] = {title, time, size, genre, artist, album};
    for (int i = 0; i < 6; ++i)
        row.texts[i] = wxString::FromUTF8(texts[i]);
    row.kind = Category::Music;
    row.size = 1000;
    row.path = wxString("/Music/") + title;
    return row;
}

// Four songs; the Greek and Cyrillic ones check case folding beyond ASCII, and the third has an
// empty album.
std::vector<ContentRow> SampleSongs()
{
    return {
        MediaRow("Northern Lights", "0:3:21", "5.00MB", "Rock", "The Corvane Band", "Northern Lights"),
        MediaRow("Yesterday", "0:2:5", "2.00MB", "Pop", "The Beatles", "Help!"),
        MediaRow("Νύχτα", "0:4:0", "3.00MB", "Jazz", "Ελένη", ""),
        MediaRow("Зима", "0:1:0", "1.00MB", "Classical", "Оркестр Север", "Сезоны"),
    };
}

// Maps the row indices that Search returns back to their titles, in the order Search gives them.
std::vector<wxString> TitlesOf(const PublicListViewCopy& copy, const std::vector<size_t>& rows)
{
    std::vector<wxString> titles;
    for (size_t row : rows)
        titles.push_back(copy.Item(row).texts[0]);
    return titles;
}

} // namespace

TEST(PublicListViewCopy, KeepsTheLoadedRowsUncheckedWithTheirRecords)
{
    PublicListViewCopy copy;
    // Assign stores the list kind, the icon path and the rows; every row starts unchecked and
    // keeps its path and size.
    copy.Assign(ContentList::Media, "image/client/navigation/music.png", SampleSongs());
    ASSERT_EQ(copy.Count(), 4u);
    EXPECT_EQ(copy.List(), ContentList::Media);
    EXPECT_EQ(copy.IconPath(), "image/client/navigation/music.png");
    EXPECT_FALSE(copy.Item(1).checked);
    EXPECT_EQ(copy.Item(1).texts[4], "The Beatles");
    EXPECT_EQ(copy.Item(1).path, "/Music/Yesterday");
    EXPECT_EQ(copy.Item(1).size, 1000u);

    // After Clear there are no rows, so even the empty text, which otherwise returns every row,
    // finds nothing.
    copy.Clear();
    EXPECT_EQ(copy.Count(), 0u);
    EXPECT_TRUE(copy.Search("").empty());
    EXPECT_TRUE(copy.Search("beat").empty());
}

TEST(PublicListViewCopy, MediaSearchIgnoresCaseAndTheTimeAndSizeColumns)
{
    PublicListViewCopy copy;
    copy.Assign(ContentList::Media, "", SampleSongs());
    struct Case {
        const char* text;
        std::vector<wxString> titles;
    };
    // "the" is in both the title "Northern Lights" and the artist "The Corvane Band", yet that row
    // is listed only once, and results keep row order; "lightsthe" would need the title and the
    // artist joined, and columns are matched one at a time.
    const Case cases[] = {
        {"BEAT", {"Yesterday"}},
        {"beat", {"Yesterday"}},
        {"the", {"Northern Lights", "Yesterday"}}, // a row matching twice is listed once
        {"help!", {"Yesterday"}},
        {"ROCK", {"Northern Lights"}},             // genre
        {"0:3:21", {}},                            // time only
        {"5.00MB", {}},                            // size only
        {"ΝΎΧΤΑ", {wxString::FromUTF8("Νύχτα")}},  // Greek in any case
        {"ОРКЕСТР", {wxString::FromUTF8("Зима")}}, // Cyrillic in any case
        {"lightsthe", {}},                         // never across two columns
        {"no such text", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitlesOf(copy, copy.Search(wxString::FromUTF8(c.text))), c.titles) << c.text;

    // Four rows come back, the same as Count().
    EXPECT_EQ(copy.Search("").size(), 4u); // an empty text brings every row back
}

TEST(PublicListViewCopy, EachRecordListSearchesEveryTextColumn)
{
    struct Case {
        ContentList list;
        int columns;
    };
    const Case cases[] = {
        {ContentList::Contacts, 4},  {ContentList::Conversations, 2}, {ContentList::Notes, 6},
        {ContentList::Bookmarks, 3}, {ContentList::Calls, 6},
    };
    // The column counts searched are Contacts 4, Conversations 2, Notes 6, Bookmarks 3 and Calls
    // 6.
    for (const Case& c : cases) {
        // Row i holds the word only in column i; one more row holds it in
        // the first column past the list's own, which is never searched.
        std::vector<ContentRow> rows;
        // The loop stops at kMaxTexts so no row writes past the text array; when a list already
        // uses every column, no extra unsearched row is made.
        for (int column = 0; column <= c.columns && column < ContentRow::kMaxTexts; ++column) {
            ContentRow row;
            for (int other = 0; other < ContentRow::kMaxTexts; ++other)
                row.texts[other] = "plain";
            row.texts[column] = "Needle inside";
            rows.push_back(row);
        }
        PublicListViewCopy copy;
        copy.Assign(c.list, "", rows);
        std::vector<size_t> expected;
        // Row i holds the needle in column i, so the expected result is the rows 0 to columns-1.
        for (int column = 0; column < c.columns; ++column)
            expected.push_back(static_cast<size_t>(column));
        // The upper-case "NEEDLE" finds "Needle inside", so the record lists match without regard
        // to case, like the media list.
        EXPECT_EQ(copy.Search("NEEDLE"), expected) << static_cast<int>(c.list);
    }
}

TEST(PublicListViewCopy, OnlyTheListSubViewsHaveASearch)
{
    struct Case {
        int subView;
        bool searched;
        ContentList list;
    };
    // Sub-view 0 searches media and 5 to 9 search the five record lists; 1 to 4 and 10 have no
    // search.
    const Case cases[] = {
        {0, true, ContentList::Media},         {1, false, ContentList::Media},  {2, false, ContentList::Media},
        {3, false, ContentList::Media},        {4, false, ContentList::Media},  {5, true, ContentList::Contacts},
        {6, true, ContentList::Conversations}, {7, true, ContentList::Notes},   {8, true, ContentList::Bookmarks},
        {9, true, ContentList::Calls},         {10, false, ContentList::Media},
    };
    for (const Case& c : cases) {
        // The list starts as Media and is compared only when the call returns true, so its value
        // after a false return is not checked.
        ContentList list = ContentList::Media;
        EXPECT_EQ(SearchedListOfSubView(c.subView, list), c.searched) << c.subView;
        if (c.searched) {
            EXPECT_EQ(list, c.list) << c.subView;
        }
    }
}

TEST(PublicListViewCopy, SubViewSearchActsOnlyOnTheListOfTheCopies)
{
    PublicListViewCopy copy;
    copy.Assign(ContentList::Media, "", SampleSongs());
    std::vector<size_t> rows = {99};
    // For the picture sub-views the call returns false and leaves the caller's result vector as it
    // was, shown by the 99 that stays.
    for (int pictureView : {1, 2, 3, 4}) {
        EXPECT_FALSE(copy.SearchSubView(pictureView, "beat", rows));
        EXPECT_EQ(rows, std::vector<size_t>{99});
    }
    // Sub-view 5 maps to Contacts, which differs from the copied Media list, so nothing is
    // searched.
    EXPECT_FALSE(copy.SearchSubView(5, "beat", rows)); // contacts shown, songs copied
    ASSERT_TRUE(copy.SearchSubView(0, "beat", rows));
    // Row 1 is "Yesterday", whose artist holds "beat".
    EXPECT_EQ(rows, std::vector<size_t>{1});
}

TEST(PublicListViewCopy, ANulInADeviceTextDoesNotSplitItsColumn)
{
    ContentRow row;
    // The explicit length of 5 keeps the NUL and "cd" inside the string.
    row.texts[0] = wxString(L"ab\0cd", 5);
    row.texts[3] = "genre";
    PublicListViewCopy copy;
    copy.Assign(ContentList::Media, "", {row});
    // Finding nothing for "cdgenre" shows the NUL did not join the title to the genre column;
    // finding "cd" shows the text is not cut at the NUL.
    EXPECT_TRUE(copy.Search("cdgenre").empty());
    EXPECT_EQ(copy.Search("cd").size(), 1u);
    EXPECT_EQ(copy.Search("genre").size(), 1u);
}
