/*
 * Tests the bitmap button's state machine with synthetic mouse events, its click only on a release
 * inside it, its disabled look, and the background drawn under partly transparent faces. Each test
 * gets a 10 x 8 button at (4, 4) with solid red, green and blue faces as normal, current and
 * pressed, so a captured pixel tells which face is shown.
 */
#include <gtest/gtest.h>

#include "support/gui_test.h"
#include "support/image_fixtures.h"
#include "window/base/tw_bitmap_button.h"

namespace {

class TwBitmapButtonTest : public testing::Test {
protected:
    void SetUp() override
    {
        button = new TwBitmapButton(frame.Parent(), wxID_HIGHEST + 5, wxPoint(4, 4), wxSize(10, 8));
        // The faces match the button's 10 x 8 size, so any pixel inside it shows one face only.
        button->SetFaces(new wxBitmap(SolidImage(10, 8, *wxRED)), new wxBitmap(SolidImage(10, 8, *wxGREEN)),
                         new wxBitmap(SolidImage(10, 8, *wxBLUE)));
    }

    TestFrame frame;
    TwBitmapButton* button = nullptr;
};

} // namespace

TEST_F(TwBitmapButtonTest, FollowsTheStateTable)
{
    ClickCounter clicks(button);
    struct Step {
        wxEventType event;
        wxPoint at;
        int state;
        int clicks;
    };
    // Each row sends one event at a point and gives the state and click count expected after it;
    // (30, 1) lies outside the 10-pixel width.
    const Step steps[] = {
        {wxEVT_ENTER_WINDOW, {1, 1}, 1, 0},  {wxEVT_LEFT_DOWN, {1, 1}, 2, 0},
        {wxEVT_LEFT_UP, {1, 1}, 3, 1},       {wxEVT_LEFT_UP, {1, 1}, 3, 1}, // a second release is no click
        {wxEVT_LEAVE_WINDOW, {30, 1}, 4, 1}, {wxEVT_ENTER_WINDOW, {1, 1}, 1, 1},
    };
    for (const Step& step : steps) {
        SendMouse(button, step.event, step.at);
        EXPECT_EQ(button->GetState(), step.state);
        EXPECT_EQ(clicks.Count(), step.clicks);
    }
}

TEST_F(TwBitmapButtonTest, ADoubleClickSendsOneClickForTheReleaseAfterIt)
{
    ClickCounter clicks(button);
    // A double click counts as a press and sends no click until the release that follows it.
    SendMouse(button, wxEVT_LEFT_DCLICK);
    EXPECT_EQ(button->GetState(), TwStateButton::kPressed);
    EXPECT_EQ(clicks.Count(), 0);
    SendMouse(button, wxEVT_LEFT_UP);
    EXPECT_EQ(clicks.Count(), 1);
}

TEST_F(TwBitmapButtonTest, PressLeaveAndReleaseOutsideSendsNoClick)
{
    ClickCounter clicks(button);
    SendMouse(button, wxEVT_LEFT_DOWN);
    SendMouse(button, wxEVT_LEAVE_WINDOW, wxPoint(40, 40));
    // Leaving while pressed and releasing at (40, 40), outside the button, sends no click.
    SendMouse(button, wxEVT_LEFT_UP, wxPoint(40, 40));
    EXPECT_EQ(clicks.Count(), 0);
}

TEST_F(TwBitmapButtonTest, DisabledShowsTheNormalFaceAndIgnoresThePointer)
{
    // Shown first, because the capture below needs the button on screen.
    ASSERT_TRUE(frame.ShowAndWait());
    button->Enable(false);
    EXPECT_EQ(button->GetState(), TwStateButton::kDisabled);
    SendMouse(button, wxEVT_ENTER_WINDOW);
    SendMouse(button, wxEVT_LEFT_DOWN);
    EXPECT_EQ(button->GetState(), TwStateButton::kDisabled);
    // Pixel (5, 4) lies inside the face; red means the normal face is drawn while disabled.
    EXPECT_TRUE(WaitFor([&] { return PixelAt(CaptureClientArea(button), 5, 4) == *wxRED; }));

    button->Enable(true);
    EXPECT_EQ(button->GetState(), TwStateButton::kNormal);
}

TEST_F(TwBitmapButtonTest, DrawsItsBackgroundBitmapOrColourUnderTheFace)
{
    // A face with a transparent left half shows what is behind it.
    wxImage half = SolidImage(10, 8, *wxRED);
    // Alpha is added, then the left five columns are made fully transparent.
    half.InitAlpha();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 5; ++x)
            half.SetAlpha(x, y, 0);
    button->SetFaces(new wxBitmap(half), nullptr, nullptr);
    button->SetBackgroundBitmap(wxBitmap(SolidImage(10, 8, wxColour(10, 200, 30))));
    ASSERT_TRUE(frame.ShowAndWait());
    // x = 2 is in the transparent half and shows the green background bitmap; x = 7 shows the red
    // face.
    EXPECT_TRUE(WaitFor([&] { return PixelAt(CaptureClientArea(button), 2, 4) == wxColour(10, 200, 30); }));
    EXPECT_EQ(PixelAt(CaptureClientArea(button), 7, 4), *wxRED);

    button->SetBackgroundColour(wxColour(200, 0, 200));
    // Setting a background colour turns off the background bitmap.
    EXPECT_FALSE(button->UsesBackgroundBitmap());
    button->Refresh();
    EXPECT_TRUE(WaitFor([&] { return PixelAt(CaptureClientArea(button), 2, 4) == wxColour(200, 0, 200); }));

    // Without current and pressed faces the pointer shows the normal one.
    SendMouse(button, wxEVT_ENTER_WINDOW);
    // With null current and pressed faces, hovering still draws the red normal face.
    EXPECT_TRUE(WaitFor([&] { return PixelAt(CaptureClientArea(button), 7, 4) == *wxRED; }));
}
