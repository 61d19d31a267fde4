#pragma once
// How libjpeg leaves a failure here: by a long jump back to the setjmp of the
// function that called it (libjpeg's own way would end the program), with
// its warnings (a truncated file, a stray marker) printed nowhere. The
// function that calls setjmp must create nothing that needs destroying.

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t first

#include <jpeglib.h>

struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// Sets errors up so and gives what a compressor's or decompressor's err takes.
jpeg_error_mgr* QuietJpegErrors(JpegErrorManager& errors);
