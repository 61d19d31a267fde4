/*
 * Draws a film mark and a running time directly into a thumbnail's pixels. A built-in digit font
 * is drawn at twice its size, the text is measured with the same advances it is drawn with, and
 * every write is clipped to the image, so marks near an edge are cut rather than written outside
 * it.
 */
#include "common/video_marks.h"

#include <algorithm>

namespace {

// A 3 by 5 pixel font of the digits and the colon, one row of three bits a
// number, drawn twice as large.
const unsigned char kGlyphs[11][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, {0, 2, 0, 2, 0},
};
constexpr int kGlyphScale = 2;
// A glyph is three font pixels wide plus one of gap, so a digit advances 8 pixels; a colon
// advances 6 (see DrawText and TextWidth).
constexpr int kGlyphAdvance = 4 * kGlyphScale;
constexpr int kTextHeight = 5 * kGlyphScale;

void SetPixel(wxImage& image, int x, int y, unsigned char grey)
{
    if (x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight())
        image.SetRGB(x, y, grey, grey, grey);
}

// Darkens the rectangle to a third, so that white on it reads on any frame.
void Darken(wxImage& image, int left, int top, int width, int height)
{
    for (int y = std::max(top, 0); y < std::min(top + height, image.GetHeight()); ++y)
        for (int x = std::max(left, 0); x < std::min(left + width, image.GetWidth()); ++x)
            image.SetRGB(x, y, image.GetRed(x, y) / 3, image.GetGreen(x, y) / 3, image.GetBlue(x, y) / 3);
}

void FillGrey(wxImage& image, int left, int top, int width, int height, unsigned char grey)
{
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            SetPixel(image, x, y, grey);
}

// A piece of film: a black frame with a row of white holes above and below.
void DrawFilmMark(wxImage& image)
{
    const int left = 3;
    const int top = 3;
    const int width = 17;
    const int height = 13;
    FillGrey(image, left, top, width, height, 0);
    // With the frame spanning x 3 to 19, holes start at x 5, 9, 13 and 17, four of them, each 2 by
    // 2, in rows 4 and 13.
    for (int x = left + 2; x + 2 <= left + width - 1; x += 4) {
        FillGrey(image, x, top + 1, 2, 2, 255);
        FillGrey(image, x, top + height - 3, 2, 2, 255);
    }
    // A grey rectangle of 13 by 5 at (5, 7), between the two rows of holes.
    FillGrey(image, left + 2, top + 4, width - 4, height - 8, 160);
}

void DrawText(wxImage& image, const wxString& text, int left, int top)
{
    int x = left;
    for (const wxUniChar c : text) {
        // A character other than a digit or a colon is skipped without advancing;
        // FormatFilmDuration produces only digits and colons.
        const int glyph = c == ':' ? 10 : static_cast<int>(c.GetValue()) - '0';
        if (glyph < 0 || glyph > 10)
            continue;
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 3; ++column)
                if (kGlyphs[glyph][row] & (4 >> column))
                    FillGrey(image, x + column * kGlyphScale, top + row * kGlyphScale, kGlyphScale, kGlyphScale,
                             255);
        x += c == ':' ? kGlyphAdvance - kGlyphScale : kGlyphAdvance;
    }
}

int TextWidth(const wxString& text)
{
    int width = 0;
    for (const wxUniChar c : text)
        width += c == ':' ? kGlyphAdvance - kGlyphScale : kGlyphAdvance;
    // The last character's gap is not counted: "0:07" gives 8 + 6 + 8 + 8 - 2 = 28 pixels.
    return width - kGlyphScale;
}

} // namespace

wxString FormatFilmDuration(std::int64_t seconds)
{
    // A negative time is clamped to zero, giving "0:00"; 65 gives "1:05" and 3725 gives "1:02:05".
    seconds = std::max<std::int64_t>(seconds, 0);
    const long long hours = seconds / 3600;
    const long long minutes = seconds / 60 % 60;
    const long long rest = seconds % 60;
    if (hours > 0)
        return wxString::Format("%lld:%02lld:%02lld", hours, minutes, rest);
    return wxString::Format("%lld:%02lld", minutes, rest);
}

void DrawVideoMarks(wxImage& thumbnail, std::int64_t durationSeconds)
{
    if (!thumbnail.IsOk() || thumbnail.GetWidth() < 40 || thumbnail.GetHeight() < 30)
        return;
    DrawFilmMark(thumbnail);
    if (durationSeconds < 0)
        return;
    const wxString text = FormatFilmDuration(durationSeconds);
    // The strip is the 10 pixels of text plus 2 above and 2 below, along the bottom of the
    // thumbnail.
    const int stripHeight = kTextHeight + 4;
    const int stripTop = thumbnail.GetHeight() - stripHeight;
    Darken(thumbnail, 0, stripTop, thumbnail.GetWidth(), stripHeight);
    // Right-aligned with a 3-pixel margin, but never closer than 2 pixels to the left edge: on a
    // 100 by 100 thumbnail, "0:07" starts at x 69 in a 14-pixel strip from row 86.
    DrawText(thumbnail, text, std::max(2, thumbnail.GetWidth() - TextWidth(text) - 3), stripTop + 2);
}
