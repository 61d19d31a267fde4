/*
 * Draws simple pictures into an RGB buffer that holds three bytes per pixel, row by row. FillRect
 * clips to the canvas, and FillCircle and DrawNumber draw through it: row spans for a circle, and
 * one square per lit dot for a digit. DiagonalGradient overwrites every pixel, and ScaledDown
 * returns a new, smaller canvas by averaging blocks of pixels.
 */
#include "canvas.h"

#include <algorithm>

namespace {

// 5x7 digits, one row per byte, bit 4 the leftmost dot.
const std::uint8_t kDigits[10][7] = {
    {0x0e, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0e}, {0x04, 0x0c, 0x04, 0x04, 0x04, 0x04, 0x0e},
    {0x0e, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1f}, {0x1f, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0e},
    {0x02, 0x06, 0x0a, 0x12, 0x1f, 0x02, 0x02}, {0x1f, 0x10, 0x1e, 0x01, 0x01, 0x11, 0x0e},
    {0x06, 0x08, 0x10, 0x1e, 0x11, 0x11, 0x0e}, {0x1f, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0e, 0x11, 0x11, 0x0e, 0x11, 0x11, 0x0e}, {0x0e, 0x11, 0x11, 0x0f, 0x01, 0x02, 0x0c},
};

// Blends a toward b by num/den using integer division. num 0 gives a, and num equal to den gives
// b.
std::uint8_t Mix(std::uint8_t a, std::uint8_t b, long num, long den)
{
    return static_cast<std::uint8_t>((a * (den - num) + b * num) / den);
}

} // namespace

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 3, 0)
{
}

// Each output pixel is the mean of a factor-by-factor block. The size divides down, so a width of
// 10 with factor 3 gives a result 3 wide and drops the last column. The edge checks and the count
// matter when a side is clamped to 1: with width 2 and factor 3, the block has only two columns.
Canvas Canvas::ScaledDown(int factor) const
{
    // A factor below 1 is treated as 1.
    factor = std::max(1, factor);
    Canvas small(std::max(1, width_ / factor), std::max(1, height_ / factor));
    for (int y = 0; y < small.height_; ++y) {
        for (int x = 0; x < small.width_; ++x) {
            unsigned sum[3] = {0, 0, 0};
            unsigned count = 0;
            for (int dy = 0; dy < factor && y * factor + dy < height_; ++dy) {
                const std::uint8_t* p = Row(y * factor + dy) + static_cast<size_t>(x) * factor * 3;
                for (int dx = 0; dx < factor && x * factor + dx < width_; ++dx, p += 3, ++count) {
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                }
            }
            std::uint8_t* out = small.pixels_.data() + (static_cast<size_t>(y) * small.width_ + x) * 3;
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<std::uint8_t>(sum[c] / std::max(1u, count));
        }
    }
    return small;
}

void Canvas::DiagonalGradient(Rgb from, Rgb to)
{
    // x + y runs from 0 at the top left to width + height - 2 at the bottom right, so those
    // corners get exactly from and to. In a 3x3 canvas the centre sits at 2 of 4, halfway. The max
    // keeps a 1x1 canvas from dividing by zero.
    const long span = std::max(1, width_ + height_ - 2);
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* p = pixels_.data() + static_cast<size_t>(y) * width_ * 3;
        for (int x = 0; x < width_; ++x, p += 3) {
            p[0] = Mix(from.r, to.r, x + y, span);
            p[1] = Mix(from.g, to.g, x + y, span);
            p[2] = Mix(from.b, to.b, x + y, span);
        }
    }
}

void Canvas::FillCircle(int cx, int cy, int radius, Rgb colour)
{
    const int top = std::max(0, cy - radius), bottom = std::min(height_ - 1, cy + radius);
    for (int y = top; y <= bottom; ++y) {
        const int dy = y - cy;
        int half = 0;
        // half grows to the widest offset still inside the circle on this row. Radius 5 with dy 3
        // gives half 4, since 16 + 9 = 25.
        while ((half + 1) * (half + 1) + dy * dy <= radius * radius)
            ++half;
        // FillRect clips the span at the left and right edges.
        FillRect(cx - half, y, 2 * half + 1, 1, colour);
    }
}

void Canvas::FillRect(int x, int y, int w, int h, Rgb colour)
{
    // Clipping to the canvas leaves an empty range when w or h is zero or negative, or when the
    // rectangle lies wholly outside.
    const int left = std::max(0, x), right = std::min(width_, x + w);
    const int top = std::max(0, y), bottom = std::min(height_, y + h);
    for (int row = top; row < bottom; ++row) {
        std::uint8_t* p = pixels_.data() + (static_cast<size_t>(row) * width_ + left) * 3;
        for (int col = left; col < right; ++col, p += 3) {
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
        }
    }
}

void Canvas::DrawNumber(const std::string& text, int x, int y, int scale, Rgb colour)
{
    const Rgb shadow{20, 20, 28};
    // The first pass draws the shadow, shifted right and down by a third of the scale (at least
    // one). The second pass draws the colour unshifted on top of it.
    for (int pass = 0; pass < 2; ++pass) {
        const int offset = pass == 0 ? std::max(1, scale / 3) : 0;
        int left = x + offset;
        for (char c : text) {
            if (c >= '0' && c <= '9') {
                for (int row = 0; row < 7; ++row) {
                    for (int col = 0; col < 5; ++col) {
                        // Bit 4 is column 0, so 0x10 >> col selects the dot for this column.
                        if (kDigits[c - '0'][row] & (0x10 >> col))
                            FillRect(left + col * scale, y + offset + row * scale, scale, scale,
                                     pass == 0 ? shadow : colour);
                    }
                }
            }
            // Each character advances six dots: five for the glyph and one for the gap. Characters
            // other than digits leave a blank cell.
            left += 6 * scale;
        }
    }
}
