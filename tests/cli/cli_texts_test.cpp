// The texts the command line makes without a device: the progress line and
// JSON strings.
#include <gtest/gtest.h>

#include "cli/json_text.h"
#include "cli/progress_line.h"

TEST(ProgressLine, SaysWhatIsKnown)
{
    ProgressFigures figures;
    figures.itemTotal = 340;
    figures.itemsDone = 12;
    EXPECT_EQ(FormatProgressLine(figures), "12 of 340 items");

    figures.bytesTotal = 4000;
    figures.bytesDone = 1000;
    figures.elapsedSeconds = 0.5; // too early for a rate
    EXPECT_EQ(FormatProgressLine(figures), "12 of 340 items, 0.98KB of 3.91KB");

    figures.elapsedSeconds = 2; // 500 bytes a second, 3000 bytes to go
    EXPECT_EQ(FormatProgressLine(figures), "12 of 340 items, 0.98KB of 3.91KB, 0.49KB/s, 0:06 left");

    ProgressFigures one;
    one.itemTotal = 1;
    EXPECT_EQ(FormatProgressLine(one), "0 of 1 item");
}

TEST(ProgressLine, ClockReadsAsMinutesOrHours)
{
    EXPECT_EQ(FormatClock(0), "0:00");
    EXPECT_EQ(FormatClock(83), "1:23");
    EXPECT_EQ(FormatClock(725), "12:05");
    EXPECT_EQ(FormatClock(3723), "1:02:03");
}

TEST(JsonText, EscapesWhatWouldBreakTheDocument)
{
    EXPECT_EQ(JsonString("Anna's iPhone"), "\"Anna's iPhone\"");
    EXPECT_EQ(JsonString("say \"hi\"\\"), "\"say \\\"hi\\\"\\\\\"");
    EXPECT_EQ(JsonString("a\nb\tc\x01"), "\"a\\nb\\tc\\u0001\"");
    EXPECT_EQ(JsonString("Zoë ♪"), "\"Zoë ♪\"");
}
