// The marks on a film's thumbnail: the running time's text, and what is
// drawn where on a plain picture.
#include <gtest/gtest.h>

#include "common/video_marks.h"

TEST(FormatFilmDuration, MinutesAndSecondsThenHours)
{
    const struct {
        std::int64_t seconds;
        const char* text;
    } cases[] = {
        {-5, "0:00"},    {0, "0:00"},       {7, "0:07"},       {65, "1:05"},
        {3599, "59:59"}, {3600, "1:00:00"}, {3725, "1:02:05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFilmDuration(c.seconds), c.text) << c.seconds;
}

TEST(DrawVideoMarks, FilmInTheCornerAndTheTimeAlongTheBottom)
{
    const auto white = [](int width, int height) {
        wxImage image(width, height, false);
        image.SetRGB(wxRect(0, 0, width, height), 255, 255, 255);
        return image;
    };
    wxImage marked = white(100, 100);
    DrawVideoMarks(marked, 7);
    // The film's black frame in the top left corner; the middle untouched.
    EXPECT_EQ(marked.GetRed(3, 3), 0);
    EXPECT_EQ(marked.GetRed(50, 50), 255);
    // The strip along the bottom is darkened, with white text at its right.
    EXPECT_EQ(marked.GetRed(1, 98), 85);
    int whiteInStrip = 0;
    for (int y = 86; y < 100; ++y)
        for (int x = 60; x < 100; ++x)
            whiteInStrip += marked.GetRed(x, y) == 255 ? 1 : 0;
    EXPECT_GT(whiteInStrip, 20);

    // No duration: the mark alone.
    wxImage markOnly = white(100, 100);
    DrawVideoMarks(markOnly, -1);
    EXPECT_EQ(markOnly.GetRed(3, 3), 0);
    EXPECT_EQ(markOnly.GetRed(1, 98), 255);

    // Too small for the marks: left alone.
    wxImage tiny = white(20, 20);
    DrawVideoMarks(tiny, 7);
    EXPECT_EQ(tiny.GetRed(3, 3), 255);
}
