/*
 * Maps keys to preview commands, applies a command to an index without wrapping at either end,
 * turns wheel rotation into whole-notch steps, and formats the position and title texts.
 * PreviewCommandForKey feeds PreviewIndexAfter, and PreviewWheel keeps only the leftover rotation
 * between calls.
 */
#include "content/picture_preview_navigation.h"

#include <wx/defs.h>
#include <wx/intl.h>

PreviewCommand PreviewCommandForKey(int keyCode, int modifiers)
{
    // Any of Ctrl, Alt or Meta gives None; Shift is not masked, so Shift+Left still goes back.
    if ((modifiers & (wxMOD_CONTROL | wxMOD_ALT | wxMOD_META)) != 0)
        return PreviewCommand::None;
    switch (keyCode) {
    case WXK_LEFT:
    case WXK_UP:
    case WXK_PAGEUP:
    case WXK_BACK:
    case WXK_NUMPAD_LEFT:
    case WXK_NUMPAD_UP:
    case WXK_NUMPAD_PAGEUP:
        return PreviewCommand::Previous;
    case WXK_RIGHT:
    case WXK_DOWN:
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_RIGHT:
    case WXK_NUMPAD_DOWN:
    case WXK_NUMPAD_PAGEDOWN:
        return PreviewCommand::Next;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        return PreviewCommand::First;
    case WXK_END:
    case WXK_NUMPAD_END:
        return PreviewCommand::Last;
    case WXK_ESCAPE:
    case WXK_SPACE:
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        return PreviewCommand::Close;
    default:
        return PreviewCommand::None;
    }
}

std::size_t PreviewIndexAfter(PreviewCommand command, std::size_t index, std::size_t count)
{
    // An index outside the list comes back unchanged, and this also covers count 0, so count - 1
    // below is only reached with count at least 1.
    if (index >= count)
        return index;
    switch (command) {
    case PreviewCommand::Previous:
        return index > 0 ? index - 1 : index;
    case PreviewCommand::Next:
        return index + 1 < count ? index + 1 : index;
    case PreviewCommand::First:
        return 0;
    case PreviewCommand::Last:
        return count - 1;
    default:
        return index;
    }
}

int PreviewWheel::Turn(int rotation, int delta)
{
    // A delta of 0 would divide by zero below, and a zero rotation leaves pending_ as it was.
    if (delta <= 0 || rotation == 0)
        return 0;
    // A turn the other way drops what was left of the last one.
    if ((rotation > 0) != (pending_ > 0) && pending_ != 0)
        pending_ = 0;
    pending_ += rotation;
    // With delta 120, rotations 40 and 40 leave 80 pending; a further 50 makes 130, which is one
    // notch with 10 kept, and returns -1 (back). Truncating division keeps the sign, so -130 gives
    // a notch of -1 and returns 1 (on).
    const int notches = pending_ / delta;
    pending_ -= notches * delta;
    return -notches;
}

wxString PreviewPositionText(std::size_t index, std::size_t count)
{
    // The index is shown one-based, and both values are cast to int to match %d.
    return wxString::Format(_("%d of %d"), static_cast<int>(index + 1), static_cast<int>(count));
}

wxString PreviewTitle(const wxString& name, std::size_t index, std::size_t count)
{
    return name + " " + wxString(wxUniChar(0x2014)) + " " + PreviewPositionText(index, count);
}
