#pragma once
// A look at a HEIF file's boxes before libheif is let at it. libheif 1.15
// allocates what a file claims: the output size of a grid picture comes from
// the grid's own few bytes, and the H.265 decoder sizes its frames from the
// sequence parameter sets, neither of which the size in the picture's
// properties (what libheif reports) has to match. A 1 KB file can so make it
// allocate gigabytes. This reads exactly those claims and refuses a file
// whose claims exceed the budget, whose boxes overrun their parents, or that
// holds a kind of picture we do not check (AV1, overlays, derived pictures).
//
// Phones write HEIC as a grid of H.265 tiles with an H.265 thumbnail beside
// it; those pass whenever their pictures are within the budget.

#include <cstddef>
#include <cstdint>

// True when the boxes are well formed, the file holds no kind of picture
// whose claims are not read here, and the item (the primary picture or a
// thumbnail, by its id) claims at most pixelBudget pixels, together with
// what libheif decodes along with it (a grid's tiles, an alpha picture).
bool HeifItemFitsBudget(const unsigned char* data, std::size_t size, std::uint32_t itemId,
                        std::uint64_t pixelBudget);
