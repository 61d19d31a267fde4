#pragma once
// The preview's rules for moving through its list of pictures, without a
// window: what a key does, where a step leads (the list has two ends; the
// preview stops there instead of wrapping round), how the mouse wheel's
// turns become steps, and the title that says where the user is.

#include <cstddef>

#include <wx/string.h>

enum class PreviewCommand { None, Previous, Next, First, Last, Close };

// Left, Up, Page Up and Backspace go back; Right, Down and Page Down go
// on; Home and End go to the ends; Escape, Space (which opened the
// preview) and Enter close it. A key held with Ctrl, Alt or Meta does
// nothing here. keyCode is the toolkit's (WXK_LEFT, ...), modifiers its
// wxMOD_* bits.
PreviewCommand PreviewCommandForKey(int keyCode, int modifiers);

// The index the command leads to from `index` in a list of `count`; the
// same index at an end of the list, for a command that does not move, and
// for an index outside the list.
std::size_t PreviewIndexAfter(PreviewCommand command, std::size_t index, std::size_t count);

// Turns of the mouse wheel into steps: every whole notch (`delta` of
// rotation, as the toolkit reports it) is one picture; turning the wheel
// towards the user (negative rotation) goes on. Parts of a notch (a
// touchpad's small turns) add up; turning back starts afresh.
class PreviewWheel {
public:
    // The steps this turn makes: negative back, positive on, 0 none yet.
    int Turn(int rotation, int delta);

private:
    int pending_ = 0; // rotation not yet used, always less than a notch
};

// "3 of 12" for index 2 of 12, in the interface language.
wxString PreviewPositionText(std::size_t index, std::size_t count);

// The preview's title: the picture's name and its place, "IMG_0003.HEIC —
// 3 of 12".
wxString PreviewTitle(const wxString& name, std::size_t index, std::size_t count);
