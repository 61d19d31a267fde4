// The preview's rules for moving through its pictures: the keys, the steps
// at the two ends of the list (no wrapping), the mouse wheel's notches and
// the title in English and in a translation.
#include <gtest/gtest.h>
#include <wx/defs.h>

#include "app/base/language.h"
#include "content/picture_preview_navigation.h"

TEST(PreviewCommandForKey, ArrowsMoveEscapeSpaceAndEnterClose)
{
    const struct {
        int key;
        int modifiers;
        PreviewCommand command;
    } cases[] = {
        {WXK_LEFT, wxMOD_NONE, PreviewCommand::Previous},   {WXK_UP, wxMOD_NONE, PreviewCommand::Previous},
        {WXK_PAGEUP, wxMOD_NONE, PreviewCommand::Previous}, {WXK_BACK, wxMOD_NONE, PreviewCommand::Previous},
        {WXK_RIGHT, wxMOD_NONE, PreviewCommand::Next},      {WXK_DOWN, wxMOD_NONE, PreviewCommand::Next},
        {WXK_PAGEDOWN, wxMOD_NONE, PreviewCommand::Next},   {WXK_NUMPAD_RIGHT, wxMOD_NONE, PreviewCommand::Next},
        {WXK_HOME, wxMOD_NONE, PreviewCommand::First},      {WXK_END, wxMOD_NONE, PreviewCommand::Last},
        {WXK_ESCAPE, wxMOD_NONE, PreviewCommand::Close},    {WXK_SPACE, wxMOD_NONE, PreviewCommand::Close},
        {WXK_RETURN, wxMOD_NONE, PreviewCommand::Close},    {WXK_RIGHT, wxMOD_SHIFT, PreviewCommand::Next},
        {WXK_RIGHT, wxMOD_CONTROL, PreviewCommand::None},   {WXK_LEFT, wxMOD_ALT, PreviewCommand::None},
        {WXK_ESCAPE, wxMOD_META, PreviewCommand::None},     {'A', wxMOD_NONE, PreviewCommand::None},
        {WXK_TAB, wxMOD_NONE, PreviewCommand::None},        {WXK_F5, wxMOD_NONE, PreviewCommand::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreviewCommandForKey(c.key, c.modifiers), c.command) << c.key << " " << c.modifiers;
}

TEST(PreviewIndexAfter, StopsAtBothEndsOfTheList)
{
    const struct {
        PreviewCommand command;
        size_t index, count, after;
    } cases[] = {
        {PreviewCommand::Next, 0, 12, 1},     {PreviewCommand::Next, 10, 12, 11},
        {PreviewCommand::Next, 11, 12, 11}, // the last: no wrapping to the first
        {PreviewCommand::Previous, 5, 12, 4}, {PreviewCommand::Previous, 0, 12, 0}, // the first
        {PreviewCommand::First, 7, 12, 0},    {PreviewCommand::Last, 7, 12, 11},
        {PreviewCommand::Next, 0, 1, 0},      {PreviewCommand::Previous, 0, 1, 0}, // a list of one
        {PreviewCommand::Close, 3, 12, 3},    {PreviewCommand::None, 3, 12, 3},
        {PreviewCommand::Last, 0, 0, 0},      {PreviewCommand::Next, 12, 12, 12}, // nothing to move in
        {PreviewCommand::First, 40, 12, 40},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreviewIndexAfter(c.command, c.index, c.count), c.after)
            << static_cast<int>(c.command) << " from " << c.index << " of " << c.count;
}

TEST(PreviewWheel, WholeNotchesAreStepsAndPartsAddUp)
{
    PreviewWheel wheel;
    EXPECT_EQ(wheel.Turn(-120, 120), 1); // towards the user: on
    EXPECT_EQ(wheel.Turn(120, 120), -1); // away: back
    EXPECT_EQ(wheel.Turn(-360, 120), 3); // a fast turn: three notches at once
    EXPECT_EQ(wheel.Turn(-40, 120), 0);  // a touchpad's thirds of a notch
    EXPECT_EQ(wheel.Turn(-40, 120), 0);  //
    EXPECT_EQ(wheel.Turn(-50, 120), 1);  // 130: a notch, 10 kept
    EXPECT_EQ(wheel.Turn(110, 120), 0);  // turning back drops the 10 kept
    EXPECT_EQ(wheel.Turn(10, 120), -1);  // 120: a notch back
    EXPECT_EQ(wheel.Turn(0, 120), 0);
    EXPECT_EQ(wheel.Turn(-120, 0), 0); // a wheel without notches
}

TEST(PreviewTitle, NameAndPlaceInTheInterfaceLanguage)
{
    InstallLocale(kLanguageEnglish);
    EXPECT_EQ(PreviewPositionText(2, 12), "3 of 12");
    EXPECT_EQ(PreviewTitle("IMG_0003.HEIC", 2, 12), wxString::FromUTF8("IMG_0003.HEIC \xe2\x80\x94 3 of 12"));
    InstallLocale(kLanguageGerman);
    EXPECT_EQ(PreviewTitle("IMG_0003.HEIC", 2, 12), wxString::FromUTF8("IMG_0003.HEIC \xe2\x80\x94 3 von 12"));
    InstallLocale(kLanguageEnglish);
}
