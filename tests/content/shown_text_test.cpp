// What widgets show of a text: the first characters and an ellipsis, cut
// between characters, without reading or converting the rest.
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "common/shown_text.h"
#include "content/cell_text.h"

namespace {

const wxString kEllipsis = wxString::FromUTF8("\xE2\x80\xA6");

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

TEST(ShownText, KeepsTheFirstCharactersOfALongText)
{
    const struct {
        const char* text; // UTF-8
        const char* shown;
    } cases[] = {
        {"", ""},
        {"Help", "Help"},
        {"Hello", "Hello"}, // exactly the limit
        {"Hello!", "Hello\xE2\x80\xA6"},
        {"\xC3\xA9t\xC3\xA9 \xC3\xA0 Paris", "\xC3\xA9t\xC3\xA9 \xC3\xA0\xE2\x80\xA6"}, // été à…
        {"\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xAE\xE5\xA4\x9C\xE6\x99\xAF\xE3\x81\xA7\xE3\x81\x99",
         "\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xAE\xE5\xA4\x9C\xE6\x99\xAF\xE2\x80\xA6"}, // 東京の夜景…
        {"abcd\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
         "abcd\xF0\x9F\x98\x80\xE2\x80\xA6"}, // an emoji ends the cut whole
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShownText(wxString::FromUTF8(c.text), 5), wxString::FromUTF8(c.shown)) << c.text;
        EXPECT_EQ(ShownTextFromUtf8(c.text, 5), wxString::FromUTF8(c.shown)) << c.text;
    }
    EXPECT_EQ(ShownTextFromUtf8(nullptr), wxString());
}

TEST(ShownText, NeverSplitsASurrogatePair)
{
    // A string that holds UTF-16 (as on Windows, or units read as they were
    // stored): the pair of an emoji straddles the cut and goes whole.
    wxString text = "abcd";
    text += wxUniChar(0xD83D);
    text += wxUniChar(0xDE00);
    text += "efg";
    EXPECT_EQ(ShownText(text, 5), wxString("abcd") + kEllipsis);
    EXPECT_EQ(ShownText(text, 6), text.substr(0, 6) + kEllipsis);
}

TEST(ShownText, CutsUtf8BetweenCharactersOnly)
{
    const struct {
        std::string bytes;
        size_t limit;
        const char* shown;
    } cases[] = {
        // Two-, three- and four-byte characters at the cut.
        {std::string(3, 'a') + "\xC3\xA9\xC3\xA9", 4, "aaa\xC3\xA9\xE2\x80\xA6"},
        {std::string(3, 'a') + "\xE2\x82\xAC\xE2\x82\xAC", 4, "aaa\xE2\x82\xAC\xE2\x80\xA6"},
        {std::string(3, 'a') + "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 4, "aaa\xF0\x9F\x98\x80\xE2\x80\xA6"},
        // Invalid UTF-8 in what is shown: nothing, as for the whole text.
        {"ab\xFF"
         "cdefgh",
         4, ""},
        {"\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80", 4, ""},
        // Invalid only beyond the cut: it is never read.
        {"abcdefgh\xFF", 4, "abcd\xE2\x80\xA6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownTextFromUtf8(c.bytes.c_str(), c.limit), wxString::FromUTF8(c.shown)) << c.bytes;
}

TEST(ShownText, AHundredMegabyteTitleCostsOnlyWhatIsShown)
{
    std::string bytes;
    bytes.reserve(100u << 20);
    while (bytes.size() < (100u << 20))
        bytes += "Na na na na, hey hey \xE2\x99\xAA\n"; // ♪ and a line break
    const wxString text = wxString::FromUTF8(bytes.c_str());

    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(ShownText(text).length(), kMaxShownCharacters + 1);
        EXPECT_EQ(ShownTextFromUtf8(bytes.c_str()).length(), kMaxShownCharacters + 1);
        EXPECT_EQ(ShownTextFromUtf8(bytes.c_str(), kMaxBubbleCharacters).length(), kMaxBubbleCharacters + 1);
        const wxString cell = CellText(text);
        ASSERT_EQ(cell.length(), kMaxShownCharacters + 1);
        EXPECT_TRUE(cell.EndsWith(kEllipsis));
        EXPECT_EQ(cell.find('\n'), wxString::npos);
    }
    // Each call looks at a few thousand characters, not at 100 MB.
    EXPECT_LT(SecondsSince(start), 5.0);
    EXPECT_EQ(ShownText(text).substr(0, 24), text.substr(0, 24));
}
