#pragma once
// What a QuickTime or MP4 film's movie header ("mvhd" in "moov") says: how
// long the film runs and when it was made. Only box headers are read on the
// way there, so the frames of a long film are never touched, and every size
// is checked against the file.

#include <cstdint>

struct MovieHeader {
    // Whole seconds, rounded to the nearest; -1 when the header gives none.
    std::int64_t durationSeconds = -1;
    // When the film was made, in seconds since 1970 UTC (the header counts
    // from 1904 in UTC); hasCreationTime is false when it says nothing
    // (0, what a camera writes without a clock) or a time before 1970 or
    // after 2200.
    bool hasCreationTime = false;
    std::int64_t creationTime = 0;
};

// Reads the movie header of the film in the open file fd. False when the file
// has no readable movie header.
bool ReadMovieHeader(int fd, MovieHeader& header);

// The duration alone; false also when the header gives none.
bool ReadMovieDuration(int fd, std::int64_t& seconds);
