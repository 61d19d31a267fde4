// The month of a picture's time text, the grid's order by time, and the
// month headings in English and in translations.
#include <gtest/gtest.h>

#include "app/base/language.h"
#include "content/picture_months.h"

// The key is year * 12 plus the zero-based month. Only a four-digit year above 0000, a two-digit
// month from 01 to 12 and a two-digit day from 01 followed by the end or a non-digit are accepted;
// for example "2023-12-31T23:59" gives 2023 * 12 + 11.
TEST(PictureMonths, KeyOfTheDateAtTheStartOfTheTimeText)
{
    struct Case {
        const char* time;
        int key;
    };
    const Case cases[] = {
        {"2024-03-12 10:15:00", 2024 * 12 + 2},
        {"2024-03-12", 2024 * 12 + 2},
        {"2023-12-31T23:59", 2023 * 12 + 11},
        {"1999-01-01 00:00:00", 1999 * 12},
        {"2024-3-12 10:15:00", kUnknownMonth},
        {"12/03/2024 at noon", kUnknownMonth},
        {"2024-13-01", kUnknownMonth},
        {"2024-00-10", kUnknownMonth},
        {"2024-03-00", kUnknownMonth},
        {"0000-01-01", kUnknownMonth},
        {"2024-03-123", kUnknownMonth},
        {"2024-03-1", kUnknownMonth},
        {"2024", kUnknownMonth},
        {"", kUnknownMonth},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureMonthKey(c.time), c.key) << c.time;
}

TEST(PictureMonths, OrderOldestFirstWithTheUndatedLast)
{
    const struct {
        const char* path;
        const char* time;
    } pictures[] = {
        {"b", "2024-03-02 08:00:00"}, {"none", ""},    {"a", "2023-12-31 23:59:59"},
        {"c", "2024-03-02 08:00:00"}, {"odd", "soon"}, {"d", "2024-03-02 08:00:01"},
    };
    std::vector<PictureIconViewData> icons;
    for (const auto& picture : pictures) {
        PictureIconViewData icon;
        // listIndex records the device's order before sorting, and it moves with each picture.
        icon.listIndex = icons.size();
        icon.path = picture.path;
        icon.time = picture.time;
        icons.push_back(icon);
    }
    // Sorts oldest first by time, keeping the device's order for equal times; empty or unreadable
    // times go last, also in the device's order.
    OrderPicturesByTime(icons);
    std::vector<wxString> order;
    for (const PictureIconViewData& icon : icons)
        order.push_back(icon.path);
    // b and c were taken at the same second: the device's order stands.
    EXPECT_EQ(order, (std::vector<wxString>{"a", "b", "c", "d", "none", "odd"}));
    // icons[1] is "b", whose listIndex is still 0, so the index moved with its picture.
    EXPECT_EQ(icons[1].listIndex, 0u);
}

TEST(PictureMonths, HeadingsInTheInterfaceLanguage)
{
    struct Case {
        int language;
        int monthKey;
        const char* text;
    };
    const Case cases[] = {
        {kLanguageEnglish, 2024 * 12 + 2, "March 2024"},
        {kLanguageEnglish, 2023 * 12 + 11, "December 2023"},
        {kLanguageEnglish, kUnknownMonth, "Date unknown"},
        {kLanguageGerman, 2024 * 12 + 2, "März 2024"},
        {kLanguageGerman, 2024 * 12 + 4, "Mai 2024"},
        {kLanguageFrench, 2024 * 12 + 7, "août 2024"},
        {kLanguageJapanese, 2024 * 12 + 2, "2024年3月"},
        {kLanguageChineseTraditional, 2024 * 12 + 10, "2024年11月"},
    };
    for (const Case& c : cases) {
        // Sets the global interface language before each heading is formatted.
        InstallLocale(c.language);
        EXPECT_EQ(MonthHeadingText(c.monthKey), wxString::FromUTF8(c.text)) << c.language << " " << c.monthKey;
    }
    // Restores English so that tests running after this one see English text.
    InstallLocale(kLanguageEnglish);
}
