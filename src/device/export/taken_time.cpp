/*
 * Works out when a picture or film was taken, in seconds since 1970, and sets it as a file's
 * modification time. TakenTimeOfExport first tries the device list's text. Only if that fails does
 * it open the file, sniff its format from the first bytes, and fill TakenTimeSources with an Exif
 * date (from a JPEG's head or a whole HEIF file) or a movie header's creation time.
 * ChooseTakenTime then takes the first source present, in the order list, Exif, movie. Dates
 * without a zone are read in this computer's zone.
 */
#include "device/export/taken_time.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <vector>

#include "common/exif_reader.h"
#include "common/heif_picture.h"
#include "common/movie_duration.h"
#include "common/picture_format.h"

namespace {

// A JPEG's Exif block comes among its first markers, within 64 KB of the
// start as a rule; a HEIF file is read whole for libheif, up to the size of
// the largest picture a phone takes with room to spare.
constexpr std::size_t kJpegStartBytes = 256u << 10;
// A HEIF file larger than this is not read at all, and its Exif time stays empty.
constexpr std::uint64_t kLargestHeifBytes = 256u << 20;

class OpenFile {
public:
    // O_NOFOLLOW makes the open fail when the last path part is a link, and O_NONBLOCK keeps it
    // from waiting on a FIFO or device. RegularSize then turns such files away.
    explicit OpenFile(const std::string& path)
        : fd_(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK))
    {
    }
    ~OpenFile()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int Get() const { return fd_; }

    // The file's size when it is a regular file, else 0.
    std::uint64_t RegularSize() const
    {
        struct stat info {};
        // A failed open, a failed fstat, a file that is not regular and an empty file all give 0,
        // which the caller treats as nothing to read.
        if (fd_ < 0 || fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0)
            return 0;
        return static_cast<std::uint64_t>(info.st_size);
    }

    // Up to size bytes from the start.
    std::vector<unsigned char> ReadStart(std::size_t size) const
    {
        std::vector<unsigned char> bytes(size);
        std::size_t filled = 0;
        // Each pread starts at the offset already filled and EINTR is retried. Any other error or
        // the end of the file stops the loop, so ReadStart(262144) on a 10000-byte file returns
        // 10000 bytes.
        while (filled < size) {
            const ssize_t n = pread(fd_, bytes.data() + filled, size - filled, static_cast<off_t>(filled));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            filled += static_cast<std::size_t>(n);
        }
        bytes.resize(filled);
        return bytes;
    }

private:
    int fd_;
};

std::tm CivilTime(const ExifTakenTime& taken)
{
    std::tm civil{};
    // std::tm counts years from 1900 and months from 0, so year Y and month M become Y - 1900 and
    // M - 1.
    civil.tm_year = taken.year - 1900;
    civil.tm_mon = taken.month - 1;
    civil.tm_mday = taken.day;
    civil.tm_hour = taken.hour;
    civil.tm_min = taken.minute;
    civil.tm_sec = taken.second;
    return civil;
}

} // namespace

std::optional<std::int64_t> ChooseTakenTime(const TakenTimeSources& sources)
{
    // The first present source wins, even when a later one gives a different time.
    if (sources.list)
        return sources.list;
    if (sources.exif)
        return sources.exif;
    return sources.movie;
}

std::optional<std::int64_t> ParseListTime(const wxString& text)
{
    // A length of 19 and dashes at positions 4 and 7 fit only "YYYY-MM-DD hh:mm:ss", so text with
    // colons there is rejected before parsing.
    const std::string utf8 = text.utf8_string();
    ExifTakenTime taken;
    // Only the lists' own form, with dashes: an Exif-style text there would
    // be some other program's.
    if (utf8.size() != 19 || utf8[4] != '-' || utf8[7] != '-' || !ParseCameraDateTime(utf8, taken))
        return std::nullopt;
    return InstantOfExifTime(taken);
}

std::optional<std::int64_t> InstantOfExifTime(const ExifTakenTime& taken)
{
    std::tm civil = CivilTime(taken);
    if (taken.hasOffset) {
        // timegm reads the civil time as UTC, and the offset is then taken off: 12:00 with
        // offsetMinutes 120 gives the instant of 10:00 UTC, that is utc - 7200.
        const time_t utc = timegm(&civil);
        return static_cast<std::int64_t>(utc) - std::int64_t{taken.offsetMinutes} * 60;
    }
    // The zone's rules decide whether summer time applies.
    civil.tm_isdst = -1;
    const time_t local = mktime(&civil);
    // A -1 from mktime means the time has no instant in this zone, and none is returned.
    if (local == static_cast<time_t>(-1))
        return std::nullopt;
    return static_cast<std::int64_t>(local);
}

void ReadTakenTimesOfFile(const std::string& path, TakenTimeSources& sources)
{
    const OpenFile file(path);
    const std::uint64_t size = file.RegularSize();
    if (size == 0)
        return;
    // Only the first kPictureSniffBytes are read to tell the format. A JPEG then reads a longer
    // head from offset 0 again.
    const std::vector<unsigned char> start = file.ReadStart(kPictureSniffBytes);
    switch (SniffPictureFormat(start.data(), start.size())) {
    case PictureFormat::Jpeg: {
        const std::vector<unsigned char> head = file.ReadStart(kJpegStartBytes);
        ExifTakenTime taken;
        if (ReadJpegTakenTime(head.data(), head.size(), taken))
            sources.exif = InstantOfExifTime(taken);
        break;
    }
    case PictureFormat::Heif: {
        if (size > kLargestHeifBytes)
            break;
        // The size is at most 256 MiB here, so it fits a size_t. A short read passes on fewer
        // bytes.
        const std::vector<unsigned char> bytes = file.ReadStart(static_cast<std::size_t>(size));
        std::vector<unsigned char> tiff;
        ExifTakenTime taken;
        if (ReadHeifExifTiff(bytes.data(), bytes.size(), tiff) &&
            ReadExifTakenTime(tiff.data(), tiff.size(), taken))
            sources.exif = InstantOfExifTime(taken);
        break;
    }
    case PictureFormat::Video: {
        MovieHeader header;
        if (ReadMovieHeader(file.Get(), header) && header.hasCreationTime)
            sources.movie = header.creationTime;
        break;
    }
    // Other formats leave sources untouched, so ChooseTakenTime finds nothing.
    default:
        break;
    }
}

std::optional<std::int64_t> TakenTimeOfExport(const wxString& listTime, const std::string& path)
{
    TakenTimeSources sources;
    sources.list = ParseListTime(listTime);
    // When the list gives a time, the file is never opened.
    if (!sources.list)
        ReadTakenTimesOfFile(path, sources);
    return ChooseTakenTime(sources);
}

bool SetModificationTime(const std::string& path, std::int64_t time)
{
    // UTIME_OMIT leaves the access time as it is, and the modification time is set with zero
    // nanoseconds. AT_SYMLINK_NOFOLLOW changes a link itself rather than its target, and a
    // relative path is resolved from the working directory.
    const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(time), 0}};
    return utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}
