// The status bar's text for ticked rows and selected icons, in English and
// in a translation.
#include <cstdint>

#include <gtest/gtest.h>

#include "app/base/language.h"
#include "content/selection_summary_text.h"

TEST(SelectionSummaryText, NoneOneAndManyWithAndWithoutSize)
{
    InstallLocale(kLanguageEnglish);
    struct Case {
        size_t count;
        std::uint64_t total;
        bool withSize;
        const char* text;
    };
    // A count of 0 always gives an empty text, even with a size. The total is added only when
    // sizes are wanted and the total is above zero, and 1 item takes the singular.
    const Case cases[] = {
        {0, 0, false, ""},
        {0, 0, true, ""},
        {0, 4096, true, ""},
        {1, 0, true, "Select 1 item"},
        {1, 2048, false, "Select 1 item"},
        {1, 2048, true, "Select 1 item, total 2.00KB"},
        {2, 0, false, "Select 2 items"},
        {2, 1024 * 1024 + 512 * 1024, true, "Select 2 items, total 1.50MB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatSelectionSummary({c.count, c.total}, c.withSize), c.text) << c.count << " " << c.total;
}

TEST(SelectionSummaryText, FollowsTheInterfaceLanguage)
{
    // The same call gives German and then English text once each locale is installed, so the text
    // follows whichever language was installed last; with size wanted but a zero total, no total
    // is shown.
    InstallLocale(kLanguageGerman);
    EXPECT_EQ(FormatSelectionSummary({2, 0}, true), wxString::FromUTF8("2 Elemente ausgewählt"));
    InstallLocale(kLanguageEnglish);
    EXPECT_EQ(FormatSelectionSummary({2, 0}, true), "Select 2 items");
}
