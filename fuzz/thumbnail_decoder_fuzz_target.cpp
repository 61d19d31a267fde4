// The fuzz target of the thumbnail decoders: any bytes as a picture copied
// off a device. They go through the decoder their first bytes choose (JPEG
// with its Exif block, PNG, HEIF) within a small pixel budget, through the
// same decoders as the preview asks for them (to fit a box), through the
// reader of a film's movie header, and through the readers of the date a
// picture was taken (a JPEG's Exif block, the bytes as an Exif block, a HEIF
// file's Exif item); a picture that decodes must be within the budget, the
// preview's within its box, and a date read must be one of the calendar. A
// violation aborts, which the fuzzer reports. Films'
// frames are left out: ffmpeg's decoders are not this program's code, and
// the bytes reach them only after the file's own checks.
//
// Built with libFuzzer by the HANDOVER_FUZZ option (scripts/fuzz.sh); the
// tests also run it over the kept inputs without libFuzzer.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <wx/image.h>

#include "common/exif_reader.h"
#include "common/heif_picture.h"
#include "common/movie_duration.h"
#include "common/picture_fit_decoder.h"
#include "common/thumbnail_decoder.h"

namespace {

constexpr std::uint64_t kPixelBudget = 4'000'000;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The film's movie header, read from an anonymous file holding the bytes.
void ReadMovie(const std::uint8_t* data, std::size_t size)
{
    const int fd = memfd_create("film", MFD_CLOEXEC);
    if (fd < 0)
        return;
    if (write(fd, data, size) == static_cast<ssize_t>(size)) {
        MovieHeader header;
        if (ReadMovieHeader(fd, header)) {
            Check(header.durationSeconds >= -1);
            Check(!header.hasCreationTime || header.creationTime > 0);
        }
    }
    close(fd);
}

void CheckDate(const ExifTakenTime& taken)
{
    Check(taken.year >= 1900 && taken.month >= 1 && taken.month <= 12 && taken.day >= 1 && taken.day <= 31 &&
          taken.hour <= 23 && taken.minute <= 59 && taken.second <= 59);
    Check(!taken.hasOffset || (taken.offsetMinutes >= -14 * 60 - 59 && taken.offsetMinutes <= 14 * 60 + 59));
}

void ReadTakenTimes(const std::uint8_t* data, std::size_t size)
{
    ExifTakenTime taken;
    if (ReadJpegTakenTime(data, size, taken))
        CheckDate(taken);
    if (ReadExifTakenTime(data, size, taken))
        CheckDate(taken);
    std::vector<unsigned char> tiff;
    if (ReadHeifExifTiff(data, size, tiff) && ReadExifTakenTime(tiff.data(), tiff.size(), taken))
        CheckDate(taken);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    ThumbnailLimits limits;
    limits.size = 100;
    limits.maxSourceBytes = 1u << 20;
    limits.pixelBudget = kPixelBudget;
    wxImage picture;
    if (DecodePictureBytes(data, size, limits, picture)) {
        Check(picture.IsOk());
        Check(static_cast<std::uint64_t>(picture.GetWidth()) * picture.GetHeight() <= kPixelBudget);
    }
    FitLimits fit;
    fit.box = wxSize(300, 200);
    fit.maxSourceBytes = limits.maxSourceBytes;
    fit.pixelBudget = kPixelBudget;
    FittedPicture fitted;
    if (DecodePictureBytesToFit(data, size, fit, fitted)) {
        Check(fitted.picture.IsOk());
        Check(fitted.picture.GetWidth() <= fit.box.x && fitted.picture.GetHeight() <= fit.box.y);
    }
    ReadMovie(data, size);
    ReadTakenTimes(data, size);
    return 0;
}
