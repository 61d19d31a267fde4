#pragma once
// What a widget shows of a text from a device. A device can hand over a
// title, a name or a message of any length, and a list cell, a label or a
// message bubble that lays out a whole 100 MB text keeps the window frozen for
// minutes and takes gigabytes. So what is shown stops after a fixed number of
// characters, with an ellipsis; the rows, the search and the exports keep the
// whole text.

#include <cstddef>

#include <wx/string.h>

// A list cell or a label: far more than any column or window shows.
constexpr std::size_t kMaxShownCharacters = 1000;
// A message bubble: some 350 lines of a bubble's width.
constexpr std::size_t kMaxBubbleCharacters = 10000;

// The text itself when it has at most maxCharacters characters; otherwise its
// first maxCharacters characters and "…". The cut never splits a surrogate
// pair (where the string holds UTF-16); it looks at no more of the text than
// it keeps.
wxString ShownText(const wxString& text, std::size_t maxCharacters = kMaxShownCharacters);

// The same for UTF-8 from a device or content library, converting only what
// is shown and reading no further than the cut, which falls between two
// characters, never inside one's sequence of bytes. Null gives an empty text,
// and so does invalid UTF-8 in what is shown (as Utf8ToString does).
wxString ShownTextFromUtf8(const char* utf8, std::size_t maxCharacters = kMaxShownCharacters);
