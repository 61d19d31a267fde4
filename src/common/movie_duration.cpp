#include "common/movie_duration.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// A film's header comes among the first few boxes; a file of many thousands
// is not a film worth looking further into.
constexpr int kMostBoxes = 4096;

// Longer than any film a phone holds: a header claiming more is not believed.
constexpr std::uint64_t kLongestFilmSeconds = 1000u * 3600;

// The header's times count seconds from 1904-01-01 UTC; 1970 begins this many
// seconds later. Times after 2200-01-01 are not believed either.
constexpr std::uint64_t kSeconds1904To1970 = 2'082'844'800;
constexpr std::uint64_t kLatestCreation = 7'258'118'400 + kSeconds1904To1970;

bool ReadAt(int fd, std::uint64_t at, unsigned char* buffer, std::size_t size)
{
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t n = pread(fd, buffer + filled, size - filled, static_cast<off_t>(at + filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        filled += static_cast<std::size_t>(n);
    }
    return true;
}

std::uint64_t BigEndian(const unsigned char* bytes, int count)
{
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// Finds the box of the given type among the boxes from begin to end; its
// content's place when found.
bool FindBox(int fd, std::uint64_t begin, std::uint64_t end, const char* type, std::uint64_t& contentBegin,
             std::uint64_t& contentEnd)
{
    std::uint64_t at = begin;
    for (int box = 0; box < kMostBoxes && at < end && end - at >= 8; ++box) {
        unsigned char header[16];
        if (!ReadAt(fd, at, header, 8))
            return false;
        std::uint64_t size = BigEndian(header, 4);
        std::uint64_t headerSize = 8;
        if (size == 1) { // a 64-bit size follows the type
            if (end - at < 16 || !ReadAt(fd, at + 8, header + 8, 8))
                return false;
            size = BigEndian(header + 8, 8);
            headerSize = 16;
        } else if (size == 0) { // the box runs to the end
            size = end - at;
        }
        if (size < headerSize || size > end - at)
            return false;
        if (std::memcmp(header + 4, type, 4) == 0) {
            contentBegin = at + headerSize;
            contentEnd = at + size;
            return true;
        }
        at += size;
    }
    return false;
}

} // namespace

bool ReadMovieHeader(int fd, MovieHeader& header)
{
    struct stat info {};
    if (fstat(fd, &info) != 0 || info.st_size <= 0)
        return false;
    const std::uint64_t fileSize = static_cast<std::uint64_t>(info.st_size);
    std::uint64_t moovBegin = 0;
    std::uint64_t moovEnd = 0;
    std::uint64_t mvhdBegin = 0;
    std::uint64_t mvhdEnd = 0;
    if (!FindBox(fd, 0, fileSize, "moov", moovBegin, moovEnd) ||
        !FindBox(fd, moovBegin, moovEnd, "mvhd", mvhdBegin, mvhdEnd))
        return false;
    // Version 0: 32-bit times, scale and duration; version 1: 64-bit times
    // and duration. The creation time comes first.
    unsigned char bytes[32];
    if (mvhdEnd - mvhdBegin < 20 || !ReadAt(fd, mvhdBegin, bytes, 1))
        return false;
    const bool wide = bytes[0] == 1;
    const std::size_t needed = wide ? 32 : 20;
    if (mvhdEnd - mvhdBegin < needed || !ReadAt(fd, mvhdBegin, bytes, needed))
        return false;
    MovieHeader read;
    const std::uint64_t created = wide ? BigEndian(bytes + 4, 8) : BigEndian(bytes + 4, 4);
    if (created > kSeconds1904To1970 && created < kLatestCreation) {
        read.hasCreationTime = true;
        read.creationTime = static_cast<std::int64_t>(created - kSeconds1904To1970);
    }
    const std::uint64_t scale = BigEndian(bytes + (wide ? 20 : 12), 4);
    const std::uint64_t duration = wide ? BigEndian(bytes + 24, 8) : BigEndian(bytes + 16, 4);
    const std::uint64_t unknown = wide ? ~std::uint64_t{0} : 0xFFFFFFFFu;
    if (scale != 0 && duration != unknown) {
        const std::uint64_t whole = duration / scale + (duration % scale * 2 >= scale ? 1 : 0);
        if (whole <= kLongestFilmSeconds)
            read.durationSeconds = static_cast<std::int64_t>(whole);
    }
    header = read;
    return true;
}

bool ReadMovieDuration(int fd, std::int64_t& seconds)
{
    MovieHeader header;
    if (!ReadMovieHeader(fd, header) || header.durationSeconds < 0)
        return false;
    seconds = header.durationSeconds;
    return true;
}
