#pragma once
// The one line of progress a terminal export keeps rewriting on standard
// error: items done of total, bytes, rate and time left. Pure: the caller
// measures, this says it.

#include <cstdint>

#include <wx/string.h>

struct ProgressFigures {
    int itemsDone = 0; // items finished (written or failed)
    int itemTotal = 0;
    std::uint64_t bytesDone = 0;
    std::uint64_t bytesTotal = 0; // 0 when the sizes are not known
    double elapsedSeconds = 0;
};

// "12 of 340 items, 1.20GB of 3.40GB, 45.6 MB/s, 1:23 left". The rate and the
// time left appear once a second has passed and bytes have moved; the bytes
// appear when their total is known.
wxString FormatProgressLine(const ProgressFigures& figures);

// "1:23", "12:05", "1:02:03" for a whole number of seconds.
wxString FormatClock(std::uint64_t seconds);
