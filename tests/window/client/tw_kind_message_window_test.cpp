// The message window on the demo iPhone's conversations: its bubbles with the
// real font and pictures, what it paints, and the scroll position it keeps.
#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/thread.h>

#include "app/base/product_paths.h"
#include "common/image_util.h"
#include "device/detection/detection.h"
#include "device/device_table.h"
#include "support/gui_test.h"
#include "support/image_fixtures.h"
#include "support/temp_home.h"
#include "window/client/tw_kind_message_window.h"

namespace {

// The demo iPhone's conversations, found once per test binary.
const HandoverConversation* DemoConversation(const char* phoneNumber)
{
    // The lambda runs only on the first call in the process: it points HANDOVER_DEVICES at the
    // staged demo iPhone before running detection, so every later call just searches the device
    // table that detection filled.
    static const bool detected = [] {
        setenv("HANDOVER_DEVICES", HANDOVER_STAGE_DIR "/demo-devices/iphone", 1);
        RunDetection(nullptr);
        return true;
    }();
    (void)detected;
    // The table lock covers both the count check and the walk of the list, so the slot cannot
    // change under the search.
    wxMutexLocker lock(deviceTable.deviceTableMutex);
    // With no detected device there is nothing to search; the caller's ASSERT_NE then reports the
    // phone number it asked for.
    if (deviceTable.deviceCount < 1)
        return nullptr;
    // Only slot 0 is searched, following the next links of its conversation list and matching the
    // phone number after converting it from UTF-8.
    for (const HandoverConversation* c = deviceTable.slots[0].messages; c != nullptr; c = c->next)
        if (wxString::FromUTF8(c->phoneNumber) == phoneNumber)
            return c;
    return nullptr;
}

const char kScriptConversation[] = "+353 85 555 0113"; // <script>, "", an emoji
const char kLongConversation[] = "+86 138 5550 0105";  // Chinese and a very long text

// Joins the wrapped lines with nothing between them, so the result equals the message text only if
// wrapping keeps every character, including the spaces where lines break.
wxString JoinedLines(const MessageBubble& bubble)
{
    wxString joined;
    for (const wxString& line : bubble.lines)
        joined += line;
    return joined;
}

class MessageWindowTest : public testing::Test {
protected:
    // ShowAndWait has to succeed before any test captures pixels or reads client sizes, since both
    // need the window mapped at its 400 by 300 size.
    void SetUp() override
    {
        window = new TwKindMessageWindow(frame.Parent(), wxPoint(0, 0), wxSize(400, 300));
        ASSERT_TRUE(frame.ShowAndWait());
    }

    // The picture of the window's own theme, as it lies on white.
    static wxColour ImagePixel(const char* name, int x, int y)
    {
        // Reads the expected colour from the installed theme picture itself, so the paint checks
        // follow the theme rather than fixed colours.
        return PixelAt(GetThemeBitmap(wxString("image/content/message/") + name).ConvertToImage(), x, y);
    }

    TestFrame frame{wxSize(400, 300)};
    TwKindMessageWindow* window = nullptr;
};

} // namespace

TEST_F(MessageWindowTest, StartsEmptyWhiteWithItsIdAndClassName)
{
    // Before any conversation is shown, the virtual size is already 400 by 800 and there are no
    // bubbles.
    EXPECT_EQ(window->GetId(), 311);
    EXPECT_EQ(window->GetVirtualSize(), wxSize(400, 800));
    EXPECT_EQ(window->GetBackgroundColour(), *wxWHITE);
    EXPECT_TRUE(window->GetBubbles().empty());
    int xRate = 0;
    int yRate = 0;
    // A rate of one pixel per scroll unit is what lets the later tests treat Scroll(0, 250) and
    // GetViewStart() as pixel offsets.
    window->GetScrollPixelsPerUnit(&xRate, &yRate);
    EXPECT_EQ(xRate, 1);
    EXPECT_EQ(yRate, 1);

    // The class is registered with the wx dynamic class system, so it can be built from its name
    // alone; the object made here has no parent and is deleted directly.
    wxObject* made = wxCreateDynamicObject("TwKindMessageWindow");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(wxCLASSINFO(wxWindow)));
    EXPECT_NE(dynamic_cast<TwKindMessageWindow*>(made), nullptr);
    delete made;
}

TEST_F(MessageWindowTest, LaysOutTheDemoConversationsInItsOwnFont)
{
    // Each ShowConversation replaces the bubbles of the one before, so the same checks run on both
    // demo conversations.
    for (const char* phone : {kScriptConversation, kLongConversation}) {
        const HandoverConversation* conversation = DemoConversation(phone);
        ASSERT_NE(conversation, nullptr) << phone;
        window->ShowConversation(conversation);
        const auto& bubbles = window->GetBubbles();
        const HandoverMessage* message = conversation->messages;
        // Layout traced: the first bubble's top is at 20; each later top is the previous bottomY
        // plus 16 plus 20, so a bubble ending at 300 puts the next one at 336.
        int expectedY = 20;
        for (const auto& bubble : bubbles) {
            ASSERT_NE(message, nullptr);
            SCOPED_TRACE(message->text);
            // Sent messages sit on the right at x 120 and received ones at x 2.
            EXPECT_EQ(bubble->x, message->sent ? 120 : 2);
            EXPECT_EQ(bubble->y, expectedY);
            EXPECT_EQ(bubble->centerY, bubble->y + 24);
            EXPECT_EQ(JoinedLines(*bubble), wxString::FromUTF8(message->text));
            EXPECT_EQ(bubble->header, wxString::FromUTF8(message->dateTime));
            // The line height must at least fit "Ag", which has both a tall letter and a
            // descender.
            EXPECT_GE(bubble->lineHeight, window->GetTextExtent("Ag").y);
            for (const wxString& line : bubble->lines)
                EXPECT_LE(window->GetTextExtent(wxString(line).Trim(true)).x, 180) << line;
            // The centre part is 10 plus lineHeight + 6 for each line: two lines of height 17 give
            // 10 + 2 * 23 = 56.
            EXPECT_EQ(bubble->centerHeight,
                      10 + static_cast<int>(bubble->lines.size()) * (bubble->lineHeight + 6));
            expectedY = bubble->bottomY + 16 + 20;
            message = message->next;
        }
        // Bubbles and messages must run out together: one bubble per message, in list order.
        EXPECT_EQ(message, nullptr);
        // The last expectedY is the last bottomY + 36, so the virtual height is that bottom + 116;
        // a last bottomY of 500 gives 616.
        EXPECT_EQ(window->GetVirtualSize(), wxSize(400, expectedY - 20 + 100));
    }
    // The long text wraps into many lines; the empty message still has one.
    EXPECT_GT(window->GetBubbles()[2]->lines.size(), 10u);
    window->ShowConversation(DemoConversation(kScriptConversation));
    // Showing the script conversation again rebuilds the bubbles; its empty third message still
    // gets one line.
    EXPECT_EQ(window->GetBubbles()[2]->lines.size(), 1u);
}

TEST_F(MessageWindowTest, PaintsBubblePicturesAndTexts)
{
    window->ShowConversation(DemoConversation(kScriptConversation));
    const auto& bubbles = window->GetBubbles();
    ASSERT_GE(bubbles.size(), 2u);
    const MessageBubble& received = *bubbles[0];
    const MessageBubble& sent = *bubbles[1];
    ASSERT_GE(received.lines.size(), 2u); // the <script> text is wider than a bubble
    // Refresh only queues a paint, so each check below polls captures until the pixel matches.
    window->Refresh();

    // Opaque places away from the texts show the pictures exactly; outside
    // the bubbles the window is white.
    const auto shows = [&](int x, int y, const wxColour& expected) {
        // Captures are retried for up to 5000 ms; the bounds check keeps PixelAt inside a capture
        // that may still be smaller than the window.
        return WaitFor(
            [&] {
                const wxImage screen = CaptureClientArea(window);
                return x < screen.GetWidth() && y < screen.GetHeight() && PixelAt(screen, x, y) == expected;
            },
            5000);
    };
    EXPECT_TRUE(shows(380, 10, *wxWHITE));
    // Each point is an offset into the bubble compared with the same offset in its theme picture,
    // so the top, centre and bottom pictures must be drawn unscaled at y, centerY and bottomY.
    EXPECT_TRUE(shows(received.x + 210, received.y + 14, ImagePixel("incoming_top.png", 210, 14)));
    EXPECT_TRUE(shows(received.x + 210, received.centerY + 3, ImagePixel("incoming_center.png", 210, 3)));
    EXPECT_TRUE(shows(received.x + 100, received.bottomY + 6, ImagePixel("incoming_bottom.png", 100, 6)));
    EXPECT_TRUE(shows(sent.x + 4, sent.centerY + 3, ImagePixel("outgoing_center.png", 4, 3)));
    EXPECT_TRUE(shows(380, received.centerY + 3, *wxWHITE));

    // Dark text pixels in the header and in each line of the first bubble.
    const wxImage screen = CaptureClientArea(window);
    // Looks for any pixel whose red and green are both below 100 in a band as wide as the
    // 180-pixel wrap width.
    const auto hasText = [&](int left, int top, int height) {
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + 180; ++x)
                if (screen.GetRed(x, y) < 100 && screen.GetGreen(x, y) < 100)
                    return true;
        return false;
    };
    // Text starts textInset pixels right of the bubble's left edge; the header band is the 20
    // pixels from y + 2.
    const int left = received.x + received.textInset;
    EXPECT_TRUE(hasText(left, received.y + 2, 20));
    EXPECT_TRUE(hasText(left, received.LineY(0), received.lineHeight));
    EXPECT_TRUE(hasText(left, received.LineY(1), received.lineHeight));

    // Scrolled down, the long story's middle part lies where the scroll
    // position puts it.
    window->ShowConversation(DemoConversation(kLongConversation));
    // With a rate of 1 this scrolls by 250 pixels, so a content point at y appears on screen at y
    // - 250.
    window->Scroll(0, 250);
    const MessageBubble& story = *window->GetBubbles()[2];
    // 203 pixels down the story's centre part; the ASSERT keeps that point above the bottom
    // picture.
    const int storyY = story.centerY + 203;
    ASSERT_LT(storyY, story.bottomY);
    // The test takes the centre picture as repeating every 8 rows down the centre part, so row 203
    // of that part shows row 203 % 8 of the picture.
    EXPECT_TRUE(shows(story.x + 210, storyY - 250, ImagePixel("incoming_center.png", 210, 203 % 8)));
}

TEST_F(MessageWindowTest, NextConversationKeepsTheScrollPositionItCan)
{
    window->ShowConversation(DemoConversation(kLongConversation));
    const int longHeight = window->GetVirtualSize().y;
    const int clientHeight = window->GetClientSize().y;
    // The long conversation must be able to scroll to 250 without clamping, or the next check
    // would test nothing.
    ASSERT_GT(longHeight, clientHeight + 250);
    window->Scroll(0, 250);
    // Showing the same conversation again keeps the 250-pixel position.
    window->ShowConversation(DemoConversation(kLongConversation));
    EXPECT_EQ(window->GetViewStart().y, 250);

    window->ShowConversation(DemoConversation(kScriptConversation));
    const int shortHeight = window->GetVirtualSize().y;
    // The short conversation cannot reach 250, so the view start is clamped to the largest
    // reachable offset, and to 0 if it fits entirely.
    ASSERT_LT(shortHeight - clientHeight, 250);
    EXPECT_EQ(window->GetViewStart().y, std::max(0, shortHeight - clientHeight));

    window->ShowConversation(nullptr);
    // Passing null clears all bubbles and returns the view to the top.
    EXPECT_TRUE(window->GetBubbles().empty());
    // The window reports at least its client size as its virtual size.
    EXPECT_EQ(window->GetVirtualSize().y, std::max(100, window->GetClientSize().y));
    EXPECT_EQ(window->GetViewStart(), wxPoint(0, 0));
}

TEST(MessageWindowDeathTest, AMissingBubblePictureStopsTheProgram)
{
    // The threadsafe style re-runs the test binary for the death test instead of only forking,
    // since the GUI already has threads running.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    TestFrame frame;
    // Pointing the executable path into an empty folder means no theme pictures can be found.
    const std::string noTheme = MakeTempFolder("no-theme");
    // The expected output names the assertion on incoming_bottom_ in the window's source, so the
    // constructor must stop there when that picture fails to load.
    EXPECT_DEATH(
        {
            SetExecutablePath(wxString::FromUTF8(noTheme + "/bin/" HANDOVER_PROGRAM_NAME));
            new TwKindMessageWindow(frame.Parent());
        },
        "src/window/client/tw_kind_message_window.*incoming_bottom_->IsOk\\(\\)");
}
