/*
 * Turns a HEIC file on disk into a new JPEG: the file is read whole under a byte limit, its format
 * sniffed, the picture decoded upright within a pixel budget, and handed with its Exif block and
 * colour profile to the JPEG writer. Each stage's refusal maps to one HeifConversion value, so a
 * missing, odd or unreadable file reads as kNotHeif and a size over either limit as kTooLarge. The
 * picture's row pointer goes to the writer while the picture is still in scope.
 */
#include "common/heif_to_jpeg.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "common/exif_reader.h"
#include "common/heif_picture.h"
#include "common/jpeg_writer.h"
#include "common/picture_format.h"

namespace {

enum class ReadResult { kRead, kNotAFile, kTooLarge };

// The whole of a regular file, opened without following a link.
ReadResult ReadWholeFile(const std::string& path, std::uint64_t maxBytes, std::vector<unsigned char>& bytes)
{
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the S_ISREG test below then
    // refuses it.
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return ReadResult::kNotAFile;
    struct stat info {};
    ReadResult result = ReadResult::kRead;
    // An empty file counts as not a file, so nothing is decoded from zero bytes.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0)
        result = ReadResult::kNotAFile;
    else if (static_cast<std::uint64_t>(info.st_size) > maxBytes)
        result = ReadResult::kTooLarge;
    if (result == ReadResult::kRead) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t filled = 0;
        while (filled < bytes.size()) {
            // pread at the running offset is repeated until the file's size is filled; a read cut
            // short by a signal is retried, while an error or end of file stops the loop.
            const ssize_t n = pread(fd, bytes.data() + filled, bytes.size() - filled, static_cast<off_t>(filled));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            filled += static_cast<std::size_t>(n);
        }
        // A shortened read still reports kRead; the sniff and the decode judge the bytes that
        // came.
        bytes.resize(filled); // a file that shrank gives what it has
    }
    close(fd);
    return result;
}

} // namespace

HeifConversion ConvertHeifToJpeg(const std::string& from, const std::string& to,
                                 const HeifConversionLimits& limits)
{
    std::vector<unsigned char> bytes;
    switch (ReadWholeFile(from, limits.maxSourceBytes, bytes)) {
    case ReadResult::kNotAFile:
        return HeifConversion::kNotHeif;
    case ReadResult::kTooLarge:
        return HeifConversion::kTooLarge;
    case ReadResult::kRead:
        break;
    }
    // The sniff comes before libheif sees the bytes, so only what looks like HEIF is decoded.
    if (SniffPictureFormat(bytes.data(), bytes.size()) != PictureFormat::Heif)
        return HeifConversion::kNotHeif;
    HeifPicture picture;
    switch (DecodeHeifPicture(bytes.data(), bytes.size(), limits.pixelBudget, picture)) {
    case HeifDecodeResult::kDecoded:
        break;
    case HeifDecodeResult::kUnreadable:
        return HeifConversion::kNotHeif;
    case HeifDecodeResult::kTooLarge:
        return HeifConversion::kTooLarge;
    case HeifDecodeResult::kFailed:
        return HeifConversion::kFailed;
    }
    // The decoded picture does not refer to the file's bytes, so they are freed before the JPEG is
    // encoded, lowering the peak memory.
    bytes = std::vector<unsigned char>(); // only the pixels are needed from here on

    JpegExtras extras;
    extras.exifTiff = picture.ExifTiff();
    // When the Exif block cannot be marked upright it is dropped, so the JPEG never carries an
    // Orientation that would turn the already upright pixels a second time.
    if (!extras.exifTiff.empty() && !MarkExifUpright(extras.exifTiff.data(), extras.exifTiff.size()))
        extras.exifTiff.clear();
    extras.iccProfile = picture.IccProfile();
    RgbRows rows;
    // The rows point into the picture's own pixels, which stay alive because the picture lives
    // until WriteJpegFile returns.
    rows.pixels = picture.Row(0);
    rows.stride = picture.Stride();
    rows.width = picture.Width();
    rows.height = picture.Height();
    return WriteJpegFile(to, rows, limits.quality, extras) ? HeifConversion::kConverted
                                                           : HeifConversion::kWriteFailed;
}
