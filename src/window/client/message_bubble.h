#pragma once
// One chat bubble of the conversation the message window shows: where it sits,
// what it says and which pictures draw it. Every coordinate is in the
// window's virtual (scrolled) space.
//
// From the top: in a group chat, the sender of a received message in one
// small line at senderY; the top picture at (x, y), which carries the header
// (the message's date and time); the middle part from centerY, centerHeight
// rows high, filled with the centre picture repeated downwards and holding the
// wrapped lines of the text and then those of its attachments; the bottom
// picture at (x, bottomY); the reactions to the message in small lines from
// reactionsY. The bubble ends at extentBottom.
//
// The bubble only points at its pictures: they belong to the window, which
// outlives its bubbles. A bubble laid out without a window has none.

#include <vector>

#include <wx/string.h>

class wxBitmap;

struct MessageBubble {
    int sent = 0;      // nonzero: sent by the device's owner (right side)
    int textInset = 0; // from x to the header and the lines
    wxString header;
    int x = 0;
    int y = 0;
    int centerY = 0;      // y + height of the top picture
    int centerHeight = 0; // textTop + (lines + attachment lines) × (lineHeight + lineGap)
    int textTop = 10;     // from centerY to the first line
    int lineHeight = 0;
    int lineGap = 6; // extra space below each line
    std::vector<wxString> lines;
    std::vector<wxString> attachmentLines; // drawn in italics below the lines
    int bottomY = 0;                       // centerY + centerHeight

    wxString sender; // empty but for a received message of a group chat
    int senderY = 0; // y when there is no sender
    std::vector<wxString> reactionLines;
    int reactionsY = 0;      // below the bottom picture
    int smallLineHeight = 0; // of the sender and reaction lines
    int extentBottom = 0;    // below the bottom picture and the reactions

    const wxBitmap* top = nullptr;
    const wxBitmap* center = nullptr;
    const wxBitmap* bottom = nullptr;

    // Top of line k; the attachment lines follow the text's, from k = lines.size().
    int LineY(int k) const { return centerY + textTop + k * (lineHeight + lineGap); }
    // Top of reaction line k.
    int ReactionY(int k) const { return reactionsY + k * smallLineHeight; }
};
