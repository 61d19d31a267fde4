/*
 * Encodes a Canvas as an HEVC-compressed HEIF file through libheif and attaches a hand-built Exif
 * block holding the capture time. Write creates the context, encoder and RGB image, then copies
 * the pixels and encodes. It then hangs the Exif bytes from ExifTiff on the encoded image and
 * writes the context to disk. Each libheif object is held by a unique_ptr with its release
 * function, so every early false return frees what was made so far.
 */
#include "heic_writer.h"

#include <libheif/heif.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Low byte first, so 0x0112 is stored as 12 01, matching the "II" byte order of the TIFF header.
void Put16(std::vector<std::uint8_t>& bytes, std::uint16_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    Put16(bytes, static_cast<std::uint16_t>(value));
    Put16(bytes, static_cast<std::uint16_t>(value >> 16));
}

// One 12-byte IFD entry: tag, type, count, then a four-byte value or offset.
void PutEntry(std::vector<std::uint8_t>& bytes, std::uint16_t tag, std::uint16_t type, std::uint32_t count,
              std::uint32_t value)
{
    Put16(bytes, tag);
    Put16(bytes, type);
    Put32(bytes, count);
    Put32(bytes, value);
}

// A little-endian TIFF structure: IFD0 with the Orientation (1, as stored)
// and the pointer to the Exif IFD, which holds DateTimeOriginal.
std::vector<std::uint8_t> ExifTiff(const std::string& takenAt)
{
    std::vector<std::uint8_t> tiff = {'I', 'I', 42, 0};
    Put32(tiff, 8);
    // Exif IFD offset: 8 header bytes, a 2-byte entry count, two 12-byte entries and a 4-byte
    // next-IFD link, which sum to 38.
    const std::uint32_t exifIfd = 8 + 2 + 2 * 12 + 4;
    Put16(tiff, 2);
    PutEntry(tiff, 0x0112, 3, 1, 1);
    PutEntry(tiff, 0x8769, 4, 1, exifIfd);
    Put32(tiff, 0);
    // The text follows that IFD at 38 + 2 + 12 + 4 = 56. Its count includes the closing NUL, so a
    // 19-character time gives 20.
    const std::uint32_t text = exifIfd + 2 + 12 + 4;
    Put16(tiff, 1);
    PutEntry(tiff, 0x9003, 2, static_cast<std::uint32_t>(takenAt.size() + 1), text);
    Put32(tiff, 0);
    tiff.insert(tiff.end(), takenAt.begin(), takenAt.end());
    tiff.push_back(0);
    return tiff;
}

} // namespace

bool HeicWriter::Write(const Canvas& canvas, const std::string& path, const std::string& takenAt)
{
    heif_init(nullptr);
    const std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(),
                                                                              heif_context_free);
    heif_encoder* encoderHandle = nullptr;
    if (heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &encoderHandle).code !=
        heif_error_Ok)
        return false;
    const std::unique_ptr<heif_encoder, decltype(&heif_encoder_release)> encoder(encoderHandle,
                                                                                 heif_encoder_release);
    heif_encoder_set_lossy_quality(encoder.get(), 80);
    heif_image* imageHandle = nullptr;
    if (heif_image_create(canvas.Width(), canvas.Height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                          &imageHandle)
            .code != heif_error_Ok)
        return false;
    const std::unique_ptr<heif_image, decltype(&heif_image_release)> image(imageHandle, heif_image_release);
    if (heif_image_add_plane(image.get(), heif_channel_interleaved, canvas.Width(), canvas.Height(), 8).code !=
        heif_error_Ok)
        return false;
    int stride = 0;
    std::uint8_t* pixels = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
    // Copied row by row because the plane's stride can be wider than Width * 3 bytes.
    for (int y = 0; y < canvas.Height(); ++y)
        std::memcpy(pixels + static_cast<size_t>(y) * stride, canvas.Row(y),
                    static_cast<size_t>(canvas.Width()) * 3);
    heif_image_handle* handle = nullptr;
    if (heif_context_encode_image(context.get(), image.get(), encoder.get(), nullptr, &handle).code !=
        heif_error_Ok)
        return false;
    const std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> encoded(
        handle, heif_image_handle_release);
    // The Exif block belongs to the encoded handle, so it can only be added after encoding and
    // before the file is written.
    const std::vector<std::uint8_t> exif = ExifTiff(takenAt);
    if (heif_context_add_exif_metadata(context.get(), encoded.get(), exif.data(), static_cast<int>(exif.size()))
            .code != heif_error_Ok)
        return false;
    return heif_context_write_to_file(context.get(), path.c_str()).code == heif_error_Ok;
}
