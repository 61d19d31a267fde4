// Picture rows and icon records, and the display name of a device path.
#include <gtest/gtest.h>

#include "content/display_name.h"
#include "content/picture_rows.h"
#include "support/plist_fixture.h"

// DisplayNameOfPath cuts at the last slash or backslash, whichever comes last, then drops only the
// final extension, so "archive.tar.gz" gives "archive.tar", "trailing." gives "trailing" and
// "/folder/" gives an empty name.
TEST(DisplayName, KeepsTheLastComponentWithoutItsLastExtension)
{
    struct Case {
        const char* path;
        const char* name;
    };
    const Case cases[] = {
        {"DCIM\\100APPLE\\IMG_0001.JPG", "IMG_0001"},
        {"/DCIM/100APPLE/IMG_0002.PNG", "IMG_0002"},
        {"/Photos/.hidden", ".hidden"},
        {"archive.tar.gz", "archive.tar"},
        {"README", "README"},
        {"/a.b/README", "README"}, // a dot in a folder name does not count
        {"mixed/sep\\x.y", "x"},
        {"trailing.", "trailing"},
        {"/folder/", ""},
        {"", ""},
    };
    // The path is streamed into each failure message so a failing case names its input.
    for (const Case& c : cases)
        EXPECT_EQ(DisplayNameOfPath(c.path), c.name) << c.path;
}

TEST(PictureRows, ShowNameTimeAsGivenAndSize)
{
    // Two picture entries: the first has a size, the second has none and a free-form time.
    PlistPtr roll(ItemList({
        Dict({{"path", "/DCIM/100APPLE/IMG_0001.JPG"},
              {"time", "2024-03-12 10:15:00"},
              {"size", std::uint64_t{2048}}}),
        Dict({{"path", "/DCIM/100APPLE/IMG_0062.MOV"}, {"time", "12/03/2024 at noon"}}),
    }));
    // The texts hold the name, the time and the size in that order, and the record keeps the full
    // path and the raw size.
    const std::vector<PictureRow> rows = BuildPictureRows(roll.get());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].texts[0], "IMG_0001");
    EXPECT_EQ(rows[0].texts[1], "2024-03-12 10:15:00");
    // 2048 bytes are shown as 2.00KB, so the size is divided by 1024 and given two decimals.
    EXPECT_EQ(rows[0].texts[2], "2.00KB");
    EXPECT_EQ(rows[0].record.size, 2048u);
    EXPECT_EQ(rows[0].record.path, "/DCIM/100APPLE/IMG_0001.JPG");
    EXPECT_EQ(rows[1].texts[1], "12/03/2024 at noon");
    // A missing size gives an empty size cell and a record size of 0, not "0.00KB".
    EXPECT_TRUE(rows[1].texts[2].empty());
    EXPECT_EQ(rows[1].record.size, 0u);

    // The icons come from the same list; listIndex is the entry's position, which ties each icon
    // to its row, and no icon is loaded yet.
    const std::vector<PictureIconViewData> icons = BuildPictureIcons(roll.get());
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_FALSE(icons[0].loaded);
    EXPECT_EQ(icons[0].listIndex, 0u);
    EXPECT_EQ(icons[1].listIndex, 1u);
    EXPECT_EQ(icons[0].time, "2024-03-12 10:15:00");
    EXPECT_EQ(icons[1].time, "12/03/2024 at noon");
    EXPECT_EQ(icons[0].name, "IMG_0001");
    EXPECT_EQ(icons[1].name, "IMG_0062");
    EXPECT_EQ(icons[0].path, "/DCIM/100APPLE/IMG_0001.JPG");
    EXPECT_EQ(icons[0].size, 2048u);
    // The time as the list gives it, for the exported file's time.
    EXPECT_EQ(icons[0].time, "2024-03-12 10:15:00");
    EXPECT_EQ(icons[1].time, "12/03/2024 at noon");

    // An empty list gives no rows and no icons, and a null list gives no rows.
    PlistPtr emptyRoll(ItemList({}));
    EXPECT_TRUE(BuildPictureRows(emptyRoll.get()).empty());
    EXPECT_TRUE(BuildPictureIcons(emptyRoll.get()).empty());
    EXPECT_TRUE(BuildPictureRows(nullptr).empty());
}
