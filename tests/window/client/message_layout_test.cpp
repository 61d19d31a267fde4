// The message window's arithmetic without a window: lines, bubble places,
// heights, the kept scroll position and the rows of the centre picture.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bitmap.h>

#include "window/client/message_layout.h"

namespace {

// Every character 10 pixels wide (a space too), every line 16 high.
wxSize FixedWidth(const wxString& line)
{
    // Ten pixels per character keeps widths easy to trace: "abcde" is 50 pixels, the whole budget
    // of the BreakMessageLines cases.
    return wxSize(10 * static_cast<int>(line.length()), 16);
}

// A proportional font: 'i' and 'l' narrow, 'W' and 'M' wide, the rest 7.
int Proportional(const wxString& line)
{
    // For example, "Mi" measures 12 + 3 = 15 pixels.
    int width = 0;
    for (wxUniChar c : line)
        width += (c == 'i' || c == 'l') ? 3 : (c == 'W' || c == 'M') ? 12 : 7;
    return width;
}

// The first number is the height above the middle part (centerY = y + 24). The second is the
// height below it: the next bubble starts 16 + 20 below bottomY.
const BubbleParts kIncoming{24, 16};
const BubbleParts kOutgoing{24, 16};

// Messages that live as long as the test, linked in order.
class Conversation {
public:
    // Messages are only stored here. Links wait for Get, because growing the vector moves earlier
    // elements and would leave their next pointers dangling.
    Conversation& Add(const char* text, int sent, const char* dateTime = "2024-03-10 08:00:00")
    {
        // next, sender, attachments and reactions start as null, so a plain message has none of
        // them.
        messages_.push_back({text, dateTime, sent, nullptr, nullptr, nullptr, nullptr});
        return *this;
    }
    const HandoverConversation* Get()
    {
        // Links each message to the one after it. The last keeps next == nullptr, which ends the
        // list.
        for (size_t k = 0; k + 1 < messages_.size(); ++k)
            messages_[k].next = &messages_[k + 1];
        // An empty conversation hands out a null list, not a pointer into an empty vector.
        conversation_.messages = messages_.empty() ? nullptr : messages_.data();
        return &conversation_;
    }

private:
    std::vector<HandoverMessage> messages_;
    // The members field stays null, so conversations built with Add are two-person chats without
    // member or sender lines.
    HandoverConversation conversation_{"+1 415 555 0102", "Alice", nullptr, nullptr, nullptr};
};

// Both sides use the same parts and no small-line measure is passed, so only the main font is
// measured.
ConversationLayout LayOut(const HandoverConversation* conversation)
{
    return LayOutConversation(conversation, kIncoming, kOutgoing, FixedWidth);
}

std::vector<wxString> Lines(std::initializer_list<const char*> texts)
{
    // Turns UTF-8 literals into wxStrings, so expected lines compare directly with the layout's
    // lines.
    std::vector<wxString> lines;
    for (const char* text : texts)
        lines.push_back(wxString::FromUTF8(text));
    return lines;
}

} // namespace

TEST(MessageLayout, ReceivedAndSentBubblesAlternateSidesOneBelowTheOther)
{
    Conversation conversation;
    conversation.Add("Hi!", 0).Add("Hey Alice", 1).Add("Lunch tomorrow?", 0);
    const ConversationLayout layout = LayOut(conversation.Get());
    ASSERT_EQ(layout.bubbles.size(), 3u);

    // Received bubbles sit at x 2 with a text inset of 22; sent ones sit at x 120 with an inset of
    // 10.
    const int expectedX[] = {2, 120, 2};
    const int expectedInset[] = {22, 10, 22};
    // The first bubble starts 20 below the top, the same gap that is left above every later
    // bubble.
    int expectedY = 20;
    for (size_t k = 0; k < 3; ++k) {
        const MessageBubble& bubble = *layout.bubbles[k];
        SCOPED_TRACE(k);
        EXPECT_EQ(bubble.x, expectedX[k]);
        EXPECT_EQ(bubble.textInset, expectedInset[k]);
        EXPECT_EQ(bubble.sent, k == 1 ? 1 : 0);
        EXPECT_EQ(bubble.y, expectedY);
        EXPECT_EQ(bubble.centerY, bubble.y + 24);
        // One line gives 10, plus the line's 16 pixels, plus a 6-pixel gap: 32 in all.
        EXPECT_EQ(bubble.centerHeight, 10 + 1 * (16 + 6));
        EXPECT_EQ(bubble.bottomY, bubble.centerY + bubble.centerHeight);
        EXPECT_EQ(bubble.header, "2024-03-10 08:00:00");
        // The next bubble starts below this bottomY, the 16-pixel bottom part and the 20-pixel
        // gap. For the first bubble that is 20 + 24 + 32 + 16 + 20 = 112.
        expectedY = bubble.bottomY + 16 + 20;
    }
    // Each bubble adds its gap and its three parts; 100 more below.
    EXPECT_EQ(layout.virtualHeight, 3 * (20 + 24 + 32 + 16) + 100);
    // After the loop, expectedY is where a fourth bubble would start. Taking off its gap leaves
    // the last bubble's lower edge: 296 - 20 + 100 = 376.
    EXPECT_EQ(layout.virtualHeight, expectedY - 20 + 100);
}

// A group chat: its members above the bubbles, the sender above a received
// bubble (never above a sent one), attachments as further lines inside the
// bubble and reactions in small lines below it. Small lines are 12 high here.
TEST(MessageLayout, GroupChatsNameTheSenderAndEveryMessageShowsAttachmentsAndReactions)
{
    // Small lines measure 6 pixels per character and 12 high, so member, sender and reaction lines
    // can be told apart from the main font's 16.
    const auto small = [](const wxString& line) { return wxSize(6 * static_cast<int>(line.length()), 12); };
    HandoverMessage sent{"On my way", "2024-03-10 08:05:00", 1, nullptr, nullptr, nullptr, "Liked by Bob"};
    HandoverMessage received{"Look",
                             "2024-03-10 08:00:00",
                             0,
                             &sent,
                             "Bob",
                             "IMG_0001.JPG (image/jpeg)\n\nmenu.pdf (application/pdf)",
                             "Loved by Ann\nLiked by Chen"};
    // The fifth field lists the members; with it set, the chat is laid out as a group.
    HandoverConversation group{"chat42", nullptr, &received, nullptr, "Ann, Bob, Chen"};

    const ConversationLayout layout = LayOutConversation(&group, kIncoming, kOutgoing, FixedWidth, small);
    EXPECT_EQ(layout.memberLines, Lines({"Members: Ann, Bob, Chen"}));
    // Members start 8 from the top. The first sender line follows one small line of 12 and the
    // usual 20-pixel gap, at 40.
    EXPECT_EQ(layout.memberLinesY, 8);
    EXPECT_EQ(layout.smallLineHeight, 12);
    ASSERT_EQ(layout.bubbles.size(), 2u);

    const MessageBubble& first = *layout.bubbles[0];
    EXPECT_EQ(first.sender, "Bob");
    EXPECT_EQ(first.senderY, 8 + 12 + 20);
    // A sender line of 12 plus 2 pixels puts the bubble at 54.
    EXPECT_EQ(first.y, first.senderY + 12 + 2);
    EXPECT_EQ(first.lines, Lines({"Look"}));
    // Broken to the bubble's width (18 characters of 10 pixels), empty lines left out.
    EXPECT_EQ(first.attachmentLines, Lines({"IMG_0001.JPG ", "(image/jpeg)", "menu.pdf ", "(application/pdf)"}));
    // One text line and four attachment lines give 10 + 5 × 22 = 120.
    EXPECT_EQ(first.centerHeight, 10 + 5 * (16 + 6));
    EXPECT_EQ(first.LineY(1), first.centerY + 10 + 22); // the first attachment line
    EXPECT_EQ(first.reactionLines, Lines({"Loved by Ann", "Liked by Chen"}));
    // Reactions start 2 pixels below the bottom part, and each takes 12.
    EXPECT_EQ(first.reactionsY, first.bottomY + 16 + 2);
    EXPECT_EQ(first.ReactionY(1), first.reactionsY + 12);
    // extentBottom is the lowest pixel the bubble uses, reactions included. The next bubble's gap
    // is counted from it.
    EXPECT_EQ(first.extentBottom, first.bottomY + 16 + 2 + 2 * 12);

    const MessageBubble& second = *layout.bubbles[1];
    EXPECT_EQ(second.sender, ""); // the user's own message
    // A sent bubble gets no sender line, so its y equals senderY with no 12 + 2 added.
    EXPECT_EQ(second.senderY, first.extentBottom + 20);
    EXPECT_EQ(second.y, second.senderY);
    EXPECT_TRUE(second.attachmentLines.empty());
    EXPECT_EQ(second.reactionLines, Lines({"Liked by Bob"}));
    EXPECT_EQ(second.extentBottom, second.bottomY + 16 + 2 + 12);
    // The page ends 100 below the last bubble's reactions, not below its bottom part.
    EXPECT_EQ(layout.virtualHeight, second.extentBottom + 100);

    // The same messages in a chat of two: no members, no sender; the rest stays.
    HandoverConversation pair{"+1 555 0100", "Bob", &received, nullptr, nullptr};
    // Without a members field there are no member lines, and the sender stays blank even though
    // the message names one.
    const ConversationLayout two = LayOutConversation(&pair, kIncoming, kOutgoing, FixedWidth, small);
    EXPECT_TRUE(two.memberLines.empty());
    ASSERT_EQ(two.bubbles.size(), 2u);
    EXPECT_EQ(two.bubbles[0]->sender, "");
    // With no member and sender lines, the first bubble starts at 20, as in a plain chat.
    EXPECT_EQ(two.bubbles[0]->y, 20);
    EXPECT_EQ(two.bubbles[0]->attachmentLines, first.attachmentLines);
    EXPECT_EQ(two.bubbles[0]->reactionLines, first.reactionLines);
    EXPECT_EQ(two.virtualHeight, two.bubbles[1]->extentBottom + 100);
}

TEST(MessageLayout, MiddlePartGrowsByLineHeightAndGapPerLine)
{
    Conversation conversation;
    // The line break gives two lines. "Anything else?" is 14 characters, or 140 pixels, which is
    // under the 180-pixel bubble width, so nothing wraps.
    conversation.Add("Got it.\nAnything else?", 1);
    const ConversationLayout layout = LayOut(conversation.Get());
    ASSERT_EQ(layout.bubbles.size(), 1u);
    const MessageBubble& bubble = *layout.bubbles[0];
    EXPECT_EQ(bubble.lines, Lines({"Got it.", "Anything else?"}));
    EXPECT_EQ(bubble.lineHeight, 16);
    EXPECT_EQ(bubble.centerHeight, 54); // 10 + 2 × (16 + 6)
    // Line k sits at centerY + 10 + k × (16 + 6).
    EXPECT_EQ(bubble.LineY(0), bubble.centerY + 10);
    EXPECT_EQ(bubble.LineY(1), bubble.centerY + 10 + 22);
}

TEST(MessageLayout, TallestLineSetsTheLineHeight)
{
    Conversation conversation;
    conversation.Add("plain\nTALL", 0);
    // Only the capitals line is 21 high.
    const auto tallCapitals = [](const wxString& line) {
        return wxSize(7 * static_cast<int>(line.length()), line == "TALL" ? 21 : 16);
    };
    const ConversationLayout layout = LayOutConversation(conversation.Get(), kIncoming, kOutgoing, tallCapitals);
    ASSERT_EQ(layout.bubbles.size(), 1u);
    EXPECT_EQ(layout.bubbles[0]->lineHeight, 21);
    // 10 + 2 × (21 + 6) = 64: the tallest height applies to both lines, not only to the tall one.
    EXPECT_EQ(layout.bubbles[0]->centerHeight, 10 + 2 * 27);
}

TEST(MessageLayout, NullTextsStillGiveABubbleOfOneEmptyLine)
{
    Conversation conversation;
    // The first message has a null text and date, and the second has empty ones. Both are handled
    // alike.
    conversation.Add(nullptr, 0, nullptr).Add("", 1, "");
    const ConversationLayout layout = LayOut(conversation.Get());
    ASSERT_EQ(layout.bubbles.size(), 2u);
    for (const auto& bubble : layout.bubbles) {
        EXPECT_EQ(bubble->header, "");
        EXPECT_EQ(bubble->lines, Lines({""}));
        EXPECT_EQ(bubble->lineHeight, 16); // a space's height: one line's room
        EXPECT_EQ(bubble->centerHeight, 32);
    }
    // The second message is sent, so it sits on the right at x 120, like a non-empty sent bubble.
    EXPECT_EQ(layout.bubbles[1]->x, 120);
}

TEST(MessageLayout, NoMessagesGiveNoBubblesAndVirtualHeight100)
{
    Conversation empty;
    // Both a conversation with no messages and a null conversation pointer must lay out without
    // bubbles.
    for (const HandoverConversation* conversation :
         {empty.Get(), static_cast<const HandoverConversation*>(nullptr)}) {
        const ConversationLayout layout = LayOut(conversation);
        EXPECT_TRUE(layout.bubbles.empty());
        // 100 is the margin below the last bubble, here with no bubble above it.
        EXPECT_EQ(layout.virtualHeight, 100);
    }
}

TEST(MessageLayout, BubblesPointAtTheirSidesPictures)
{
    const wxBitmap pictures[6]; // only their places count
    const wxBitmap* fake = pictures;
    // The fields after the two heights are the top, middle and bottom pictures, checked below by
    // address.
    BubbleParts incoming{30, 12, fake, fake + 1, fake + 2};
    BubbleParts outgoing{20, 8, fake + 3, fake + 4, fake + 5};
    Conversation conversation;
    // A sent value of 7 still puts the bubble on the sent side, and the value itself is kept.
    conversation.Add("in", 0).Add("out", 7);
    const ConversationLayout layout = LayOutConversation(conversation.Get(), incoming, outgoing, FixedWidth);
    ASSERT_EQ(layout.bubbles.size(), 2u);
    const MessageBubble& in = *layout.bubbles[0];
    const MessageBubble& out = *layout.bubbles[1];
    EXPECT_EQ(in.top, fake);
    EXPECT_EQ(in.bottom, fake + 2);
    // The incoming top part is 30 here, so centerY moves with the parts passed in.
    EXPECT_EQ(in.centerY, 20 + 30);
    EXPECT_EQ(out.sent, 7);
    EXPECT_EQ(out.x, 120);
    EXPECT_EQ(out.center, fake + 4);
    // Below the incoming bubble come its 12-pixel bottom part and the 20-pixel gap.
    EXPECT_EQ(out.y, in.bottomY + 12 + 20);
    EXPECT_EQ(out.centerY, out.y + 20);
    // Each side uses its own heights: 94 for the incoming bubble and 80 for the outgoing one, plus
    // 100.
    EXPECT_EQ(layout.virtualHeight, (20 + 30 + 32 + 12) + (20 + 20 + 32 + 8) + 100);
}

// One input text, and the exact lines expected from it at width 50.
struct BreakCase {
    const char* text;
    std::vector<wxString> lines;
};

// GoogleTest finds this printer through argument-dependent lookup, so a failing case is named by
// its input text.
void PrintTo(const BreakCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

class BreakMessageLinesTest : public testing::TestWithParam<BreakCase> {};

// Width 50: five characters of the fixed-width measure.
TEST_P(BreakMessageLinesTest, BreaksAtLineEndsWordsAndInsideTooWideWords)
{
    // The result must match line for line, including the spaces kept at the end of a line.
    EXPECT_EQ(BreakMessageLines(wxString::FromUTF8(GetParam().text), 50, FixedWidth), GetParam().lines);
}

// Each kind of line end (\n, \r\n, \r) ends a line, a final one leaves an empty last line, and
// "\n\r\n" counts as two ends. Spaces stay on the line they follow even past the width ("aa bb "
// is 60 pixels), and tabs do not break. A word wider than 50 starts a fresh line and is cut every
// five characters. The Chinese and markup texts have no spaces, so character count alone cuts
// them.
INSTANTIATE_TEST_SUITE_P(
    Cases, BreakMessageLinesTest,
    testing::Values(
        BreakCase{"", Lines({""})}, BreakCase{"abc", Lines({"abc"})}, BreakCase{"abcde", Lines({"abcde"})},
        BreakCase{"a\nb", Lines({"a", "b"})}, BreakCase{"a\r\nb", Lines({"a", "b"})},
        BreakCase{"a\rb", Lines({"a", "b"})}, BreakCase{"a\n", Lines({"a", ""})},
        BreakCase{"\n\n", Lines({"", "", ""})}, BreakCase{"a\n\r\nb", Lines({"a", "", "b"})},
        BreakCase{"aaa bbb ccc", Lines({"aaa ", "bbb ", "ccc"})}, BreakCase{"aa bb cc", Lines({"aa bb ", "cc"})},
        BreakCase{"abcde     x", Lines({"abcde     ", "x"})}, BreakCase{"ab\tcd ef", Lines({"ab\tcd ", "ef"})},
        BreakCase{"  ab cd", Lines({"  ab ", "cd"})}, BreakCase{"abcdefghijkl", Lines({"abcde", "fghij", "kl"})},
        BreakCase{"ab abcdefghij x", Lines({"ab ", "abcde", "fghij ", "x"})},
        BreakCase{"你好！明天的会议改到下午三点。", Lines({"你好！明天", "的会议改到", "下午三点。"})},
        BreakCase{"<script>alert('hi')</script>", Lines({"<scri", "pt>al", "ert('", "hi')<", "/scri", "pt>"})}));

TEST(MessageLines, LinesFitAndGiveTheTextBack)
{
    const wxString story =
        "So here is the whole story. We left the harbour at six, the ferry was late again, and by the time we "
        "reached the island the cafe had already closed. Willi's MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM iiiiii "
        "lllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllllll. Best Saturday in a long time.";
    const auto measure = [](const wxString& line) { return wxSize(Proportional(line), 15); };
    const std::vector<wxString> lines = BreakMessageLines(story, kMessageWrapWidth, measure);
    ASSERT_GT(lines.size(), 5u);
    wxString joined;
    for (const wxString& line : lines) {
        wxString shown = line;
        shown.Trim(true); // spaces hang past the edge, as in a text box
        EXPECT_LE(Proportional(shown), kMessageWrapWidth) << line;
        // The story has no line breaks, so an empty line would mean a break that took nothing.
        EXPECT_FALSE(line.empty());
        joined += line;
    }
    // Breaking only splits the text: no character is lost, doubled or added.
    EXPECT_EQ(joined, story);
    // Greedy: the next line's first word would not have fitted.
    for (size_t k = 0; k + 1 < lines.size(); ++k) {
        // BeforeFirst returns the whole line when it has no space, so an unbroken line counts as
        // one word.
        const wxString next = lines[k + 1].BeforeFirst(' ');
        // Only lines that end at a space are checked for greed; a line cut inside a word had no
        // space to break at.
        if (lines[k].EndsWith(" ")) {
            EXPECT_GT(Proportional(lines[k] + next), kMessageWrapWidth) << lines[k];
        }
    }
}

TEST(MessageLines, AHugeTextIsCutAndNeverMeasuredWhole)
{
    // Two 2,000,000-character words, far more than the line limit can show.
    const wxString word(wxUniChar('x'), 2000000);
    size_t calls = 0;
    size_t longest = 0;
    const auto counting = [&](const wxString& line) {
        ++calls;
        // Records the longest string ever measured, to show that the text is never passed whole.
        longest = std::max(longest, line.length());
        return wxSize(10 * static_cast<int>(line.length()), 16);
    };
    const std::vector<wxString> lines = BreakMessageLines(word + " " + word, 50, counting);
    // Output stops at 10,000 lines, although the first word alone would fill 400,000 lines of
    // five.
    EXPECT_EQ(lines.size(), 10000u);
    EXPECT_EQ(lines.front(), "xxxxx");
    // No measured string is longer than 4,096 characters.
    EXPECT_LE(longest, 4096u);
    // Fewer than eight measurements per line kept, on average.
    EXPECT_LT(calls, 10000u * 8);

    // The line limit still holds a text made of line ends.
    EXPECT_EQ(BreakMessageLines(wxString(wxUniChar('\n'), 20000), 50, counting).size(), 10000u);
}

TEST(MessageLayout, AHugeMessageShowsItsFirstCharacters)
{
    // A bubble shows the first 10,000 characters and an ellipsis: 18 of
    // them fit a line of the fixed-width font, so 556 lines. The date is cut
    // like a label.
    Conversation conversation;
    // A 100,000,000-character text: the work must not grow with its full length.
    const std::string text(100000000, 'y');
    const std::string date(3000000, '9');
    conversation.Add(text.c_str(), 0, date.c_str());
    const auto start = std::chrono::steady_clock::now();
    const ConversationLayout layout = LayOut(conversation.Get());
    // The whole layout must finish within five seconds.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
    ASSERT_EQ(layout.bubbles.size(), 1u);
    const MessageBubble& bubble = *layout.bubbles[0];
    // 10,000 characters at 18 per line make 555 full lines, plus a 556th holding the 10 left over
    // and the ellipsis.
    ASSERT_EQ(bubble.lines.size(), 556u);
    // 10000 % 18 = 10 'y' characters come before the ellipsis.
    EXPECT_EQ(bubble.lines.back(), wxString(wxUniChar('y'), 10000 % 18) + wxString::FromUTF8("\xE2\x80\xA6"));
    EXPECT_EQ(bubble.centerHeight, 10 + 556 * 22);
    // One bubble: the 20 gap, the 24 top, the middle part, the 16 bottom, and the 100 below.
    EXPECT_EQ(layout.virtualHeight, 20 + 24 + 10 + 556 * 22 + 16 + 100);
    // The 3,000,000-character date is cut to its first 1,000 characters plus the ellipsis.
    EXPECT_EQ(bubble.header, wxString(wxUniChar('9'), 1000) + wxString::FromUTF8("\xE2\x80\xA6"));
}

TEST(MessageLayout, ScrollPositionIsKeptWithinTheNewHeight)
{
    struct Case {
        int position, virtualHeight, clientHeight, kept;
    };
    const Case cases[] = {
        {300, 1000, 200, 300}, // still fits
        {800, 1000, 200, 800}, // at the very bottom
        {900, 1000, 200, 800}, // past it: the lowest position
        {50, 100, 200, 0},     // the whole height shows
        {0, 5000, 200, 0},
    };
    // The kept position is the old one clamped to 0 … virtualHeight − clientHeight. With 1000 −
    // 200, 800 is the lowest position; when the content is shorter than the client area, the only
    // position is 0.
    for (const Case& c : cases)
        EXPECT_EQ(KeptScrollPosition(c.position, c.virtualHeight, c.clientHeight), c.kept)
            << c.position << " " << c.virtualHeight << " " << c.clientHeight;
}

TEST(MessageLayout, CentrePictureRepeatsThenItsTopRowsFinish)
{
    // A 54-pixel middle part, as in a two-line bubble, with an 8-row picture: six whole copies
    // cover 48 rows.
    const std::vector<CenterTile> tiles = CenterTiles(54, 8);
    ASSERT_EQ(tiles.size(), 7u);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(tiles[k].offset, 8 * k);
        EXPECT_EQ(tiles[k].rows, 8);
    }
    // The last 6 rows use only the picture's top rows.
    EXPECT_EQ(tiles[6].offset, 48);
    EXPECT_EQ(tiles[6].rows, 6);

    // 16 is an exact multiple of 8, so there are two tiles and no empty remainder.
    EXPECT_EQ(CenterTiles(16, 8).size(), 2u);
    EXPECT_EQ(CenterTiles(5, 8).front().rows, 5);
    // A zero height or a zero-row picture gives no tiles at all.
    EXPECT_TRUE(CenterTiles(0, 8).empty());
    EXPECT_TRUE(CenterTiles(32, 0).empty());
}
