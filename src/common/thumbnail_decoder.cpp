#include "common/thumbnail_decoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include <wx/log.h>
#include <wx/mstream.h>

#include "common/heif_thumbnail.h"
#include "common/jpeg_thumbnail.h"
#include "common/png_header.h"
#include "common/video_marks.h"
#include "common/video_thumbnail.h"

namespace {

// Closes the descriptor it was given when it goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd(fd) {}
    ~FileDescriptor()
    {
        if (fd >= 0)
            close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd; }

private:
    int fd;
};

// Reads up to size bytes from the file's start; how many arrived.
std::size_t ReadStart(int fd, unsigned char* buffer, std::size_t size)
{
    std::size_t filled = 0;
    while (filled < size) {
        const ssize_t n = pread(fd, buffer + filled, size - filled, static_cast<off_t>(filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    return filled;
}

// A PNG is decoded whole, so its declared size must be within the budget
// before the decoder is let at it.
bool DecodePng(const unsigned char* data, std::size_t size, std::uint64_t pixelBudget, wxImage& picture)
{
    PngSize pngSize;
    if (!ReadPngSize(data, size, pngSize) ||
        static_cast<std::uint64_t>(pngSize.width) * pngSize.height > pixelBudget)
        return false;
    wxMemoryInputStream stream(data, size);
    return picture.LoadFile(stream, wxBITMAP_TYPE_PNG) && picture.IsOk();
}

bool DecodeVideoFile(int fd, const ThumbnailLimits& limits, wxImage& thumbnail, std::int64_t* durationSeconds)
{
    wxImage frame;
    std::int64_t seconds = -1;
    if (!DecodeVideoThumbnail(fd, limits.size, frame, seconds))
        return false;
    thumbnail = frame.Scale(limits.size, limits.size, wxIMAGE_QUALITY_NORMAL);
    if (!thumbnail.IsOk())
        return false;
    DrawVideoMarks(thumbnail, seconds);
    if (durationSeconds != nullptr)
        *durationSeconds = seconds;
    return true;
}

} // namespace

bool DecodePictureBytes(const unsigned char* data, std::size_t size, const ThumbnailLimits& limits,
                        wxImage& picture, PictureFormat* format)
{
    wxLogNull quiet;
    const PictureFormat sniffed = SniffPictureFormat(data, size);
    if (format != nullptr)
        *format = sniffed;
    switch (sniffed) {
    case PictureFormat::Jpeg: {
        JpegThumbnailRequest request;
        request.thumbnailSize = limits.size;
        request.pixelBudget = limits.pixelBudget;
        return DecodeJpegThumbnail(data, size, request, picture);
    }
    case PictureFormat::Png:
        return DecodePng(data, size, limits.pixelBudget, picture);
    case PictureFormat::Heif:
        return DecodeHeifThumbnail(data, size, limits.pixelBudget, picture);
    default:
        return false;
    }
}

bool DecodeThumbnailFile(const std::string& path, const ThumbnailLimits& limits, wxImage& thumbnail,
                         std::int64_t* durationSeconds)
{
    if (durationSeconds != nullptr)
        *durationSeconds = -1;
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.Get() < 0)
        return false;
    struct stat info {};
    if (fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
        static_cast<std::uint64_t>(info.st_size) > limits.maxSourceBytes)
        return false;

    unsigned char start[kPictureSniffBytes];
    const PictureFormat format = SniffPictureFormat(start, ReadStart(file.Get(), start, sizeof start));
    if (format == PictureFormat::Unknown)
        return false;
    if (format == PictureFormat::Video) {
        wxLogNull quiet;
        return limits.videos && DecodeVideoFile(file.Get(), limits, thumbnail, durationSeconds);
    }

    std::vector<unsigned char> bytes(static_cast<std::size_t>(info.st_size));
    bytes.resize(ReadStart(file.Get(), bytes.data(), bytes.size())); // a file that shrank gives what it has
    wxImage picture;
    if (bytes.empty() || !DecodePictureBytes(bytes.data(), bytes.size(), limits, picture))
        return false;
    bytes = std::vector<unsigned char>(); // the file's bytes are no longer needed while scaling
    wxLogNull quiet;
    thumbnail = picture.Scale(limits.size, limits.size, wxIMAGE_QUALITY_NORMAL);
    return thumbnail.IsOk();
}
