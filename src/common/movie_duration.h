#pragma once
// How long a QuickTime or MP4 film runs, from its movie header ("mvhd" in
// "moov"). Only box headers are read on the way there, so the frames of a
// long film are never touched, and every size is checked against the file.

#include <cstdint>

// The duration in whole seconds (rounded to the nearest) of the film in the
// open file fd; false when the file has no readable movie header or the
// header gives no duration.
bool ReadMovieDuration(int fd, std::int64_t& seconds);
