#pragma once
// A look at a HEIF file's boxes before libheif is let at it. libheif 1.15
// allocates what a file claims, and the claims that size its work (a grid's
// output size, the coded pictures' own sizes) need not match the size the
// picture's properties give; a small file can so make it allocate gigabytes.
// Every decode of device bytes asks here first.

#include <cstddef>
#include <cstdint>

// True when decoding the file's primary picture (with what libheif decodes
// along with it) stays within pixelBudget pixels.
bool HeifFitsBudget(const unsigned char* data, std::size_t size, std::uint64_t pixelBudget);
