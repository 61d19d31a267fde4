/*
 * Checks the caller's rows, creates the file, then hands it to CompressInto, which runs libjpeg
 * under a setjmp and streams rows straight from the caller's buffer. WriteJpegFile owns the
 * compressor and the stdio stream, so it destroys, flushes and closes them whichever way
 * CompressInto returns, and on failure removes the file and keeps the first error in errno.
 */
#include "common/jpeg_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "common/jpeg_errors.h"

namespace {

constexpr std::size_t kLargestExifSegment = 65533; // the marker's length field less its own two bytes
const unsigned char kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};

// The compression proper. libjpeg leaves a failure by a long jump back here,
// so this function creates nothing that would need destroying: the
// compressor and the file belong to the caller.
bool CompressInto(jpeg_compress_struct* info, JpegErrorManager* errors, std::FILE* file, const RgbRows* rows,
                  int quality, const JpegExtras* extras)
{
    if (setjmp(errors->jump) != 0)
        return false;
    jpeg_create_compress(info);
    jpeg_stdio_dest(info, file);
    info->image_width = static_cast<JDIMENSION>(rows->width);
    info->image_height = static_cast<JDIMENSION>(rows->height);
    info->input_components = 3;
    info->in_color_space = JCS_RGB;
    jpeg_set_defaults(info);
    jpeg_set_quality(info, quality, TRUE);
    info->optimize_coding = TRUE;
    jpeg_start_compress(info, TRUE);
    const std::vector<unsigned char>& tiff = extras->exifTiff;
    // The six header bytes count toward the limit, so a TIFF block of up to 65527 bytes fits; a
    // larger one is dropped and the picture is still written.
    if (!tiff.empty() && tiff.size() + sizeof kExifHeader <= kLargestExifSegment) {
        std::vector<unsigned char> segment(kExifHeader, kExifHeader + sizeof kExifHeader);
        segment.insert(segment.end(), tiff.begin(), tiff.end());
        jpeg_write_marker(info, JPEG_APP0 + 1, segment.data(), static_cast<unsigned>(segment.size()));
    }
    if (!extras->iccProfile.empty())
        jpeg_write_icc_profile(info, extras->iccProfile.data(), static_cast<unsigned>(extras->iccProfile.size()));
    while (info->next_scanline < info->image_height) {
        // next_scanline counts the rows libjpeg has taken, so row n starts n strides into the
        // caller's pixels.
        JSAMPROW row[1] = {const_cast<JSAMPLE*>(rows->pixels + info->next_scanline * rows->stride)};
        jpeg_write_scanlines(info, row, 1);
    }
    jpeg_finish_compress(info);
    return true;
}

} // namespace

bool WriteJpegFile(const std::string& path, const RgbRows& rows, int quality, const JpegExtras& extras)
{
    if (rows.pixels == nullptr || rows.width <= 0 || rows.height <= 0 ||
        rows.stride < static_cast<std::size_t>(rows.width) * 3) {
        errno = EINVAL;
        return false;
    }
    // O_EXCL makes an existing path fail with EEXIST and O_NOFOLLOW refuses a final symbolic link,
    // so nothing already there is overwritten.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        const int error = errno;
        close(fd);
        unlink(path.c_str());
        errno = error;
        return false;
    }
    jpeg_compress_struct info;
    std::memset(&info, 0, sizeof info);
    JpegErrorManager errors;
    info.err = QuietJpegErrors(errors);

    errno = 0;
    bool written = CompressInto(&info, &errors, file, &rows, quality, &extras);
    // errno is kept before destroy, fflush and fclose can change it; it was zeroed first, so zero
    // here means no cause was recorded, which becomes EIO below.
    int error = errno;
    jpeg_destroy_compress(&info);
    // A full disk may show only when the last buffer goes out.
    if (std::fflush(file) != 0) {
        written = false;
        error = errno;
    }
    // A close failure replaces the error only when nothing failed earlier, so the first cause is
    // reported.
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        unlink(path.c_str());
        errno = error != 0 ? error : EIO;
    }
    return written;
}
