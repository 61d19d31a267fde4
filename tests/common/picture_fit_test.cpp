// Where a picture goes in a box: the fitted size for pictures larger and
// smaller than the box, wide and tall, with and without enlarging, and the
// corner that centres it.
#include <gtest/gtest.h>

#include "common/picture_fit.h"

TEST(FitPictureSize, KeepsTheProportionsAndEnlargesOnlyWhenAsked)
{
    const struct {
        wxSize picture, box;
        bool enlarge;
        wxSize fitted;
    } cases[] = {
        {{640, 480}, {1000, 700}, false, {640, 480}},          // small: 1:1
        {{640, 480}, {1000, 700}, true, {933, 700}},           // a stand-in: as large as fits
        {{100, 100}, {1000, 700}, true, {700, 700}},           //
        {{4000, 3000}, {1000, 700}, false, {933, 700}},        // the height decides
        {{3000, 4000}, {1000, 700}, false, {525, 700}},        // upright
        {{4000, 1000}, {1000, 700}, false, {1000, 250}},       // the width decides
        {{1000, 700}, {1000, 700}, false, {1000, 700}},        // exactly
        {{1001, 700}, {1000, 700}, false, {1000, 699}},        // a pixel too wide
        {{10000, 1}, {100, 100}, false, {100, 1}},             // a side never falls to nothing
        {{1, 10000}, {100, 100}, false, {1, 100}},             //
        {{100000, 100000}, {1920, 1080}, false, {1080, 1080}}, // no overflow on large sides
        {{0, 480}, {1000, 700}, false, {0, 0}},                // nothing to fit
        {{640, 480}, {0, 700}, true, {0, 0}},                  // nowhere to fit it
        {{-5, 480}, {1000, 700}, true, {0, 0}},                //
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture.x << "x" << c.picture.y << " in " << c.box.x << "x" << c.box.y
                                        << (c.enlarge ? ", enlarged" : ""));
        EXPECT_EQ(FitPictureSize(c.picture, c.box, c.enlarge), c.fitted);
    }
}

TEST(CentreInArea, CentresWithTheOddPixelToTheRight)
{
    EXPECT_EQ(CentreInArea(wxSize(933, 700), wxRect(0, 32, 1000, 700)), wxRect(33, 32, 933, 700));
    EXPECT_EQ(CentreInArea(wxSize(10, 10), wxRect(5, 5, 21, 20)), wxRect(10, 10, 10, 10));
    EXPECT_EQ(CentreInArea(wxSize(0, 0), wxRect(0, 0, 100, 50)), wxRect(50, 25, 0, 0));
}
