/*
 * Builds HEIC files in memory with libheif for the reader's tests: a four-quarter RGB picture
 * encoded as HEVC, optionally carrying an ICC profile, an orientation and raw Exif TIFF bytes,
 * written through a callback that appends to a byte vector. Each libheif object is held by a
 * unique_ptr with its release function, so every early failure returns an empty result and frees
 * what was made. SampleIccProfile gives bytes shaped like an ICC header for the profile case.
 */
#include "support/heif_fixtures.h"

#include <libheif/heif.h>

#include <memory>

namespace {

// userdata is the Bytes passed to heif_context_write; each chunk is appended in order and success
// is always reported.
heif_error AppendTo(heif_context*, const void* data, size_t size, void* userdata)
{
    auto* bytes = static_cast<Bytes*>(userdata);
    const auto* begin = static_cast<const unsigned char*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

} // namespace

Bytes EncodeHeic(const HeicPicture& picture)
{
    heif_init(nullptr);
    const std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(),
                                                                              heif_context_free);
    heif_encoder* encoderHandle = nullptr;
    if (heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &encoderHandle).code !=
        heif_error_Ok)
        return {};
    const std::unique_ptr<heif_encoder, decltype(&heif_encoder_release)> encoder(encoderHandle,
                                                                                 heif_encoder_release);
    heif_encoder_set_lossy_quality(encoder.get(), 90);

    heif_image* imageHandle = nullptr;
    if (heif_image_create(picture.width, picture.height, heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                          &imageHandle)
            .code != heif_error_Ok)
        return {};
    const std::unique_ptr<heif_image, decltype(&heif_image_release)> image(imageHandle, heif_image_release);
    // 8 bits per interleaved sample makes each pixel 3 bytes; rows lie stride bytes apart, which
    // may be more than width * 3.
    heif_image_add_plane(image.get(), heif_channel_interleaved, picture.width, picture.height, 8);
    int stride = 0;
    uint8_t* pixels = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
    // Quarters as RGB: top left (255,0,0), top right (0,255,0), bottom left (0,0,255), bottom
    // right (255,255,255). The halves use integer division, so with width 5 columns 2 to 4 count
    // as right.
    for (int y = 0; y < picture.height; ++y) {
        const bool bottom = y >= picture.height / 2;
        for (int x = 0; x < picture.width; ++x) {
            const bool right = x >= picture.width / 2;
            uint8_t* pixel = pixels + y * stride + x * 3;
            pixel[0] = (!bottom && !right) || (bottom && right) ? 255 : 0;
            pixel[1] = right ? 255 : 0;
            pixel[2] = bottom ? 255 : 0;
        }
    }
    if (!picture.iccProfile.empty())
        heif_image_set_raw_color_profile(image.get(), "prof", picture.iccProfile.data(),
                                         picture.iccProfile.size());

    const std::unique_ptr<heif_encoding_options, decltype(&heif_encoding_options_free)> options(
        heif_encoding_options_alloc(), heif_encoding_options_free);
    // The orientation number is cast straight into libheif's enum with no check.
    options->image_orientation = static_cast<heif_orientation>(picture.orientation);
    heif_image_handle* handle = nullptr;
    if (heif_context_encode_image(context.get(), image.get(), encoder.get(), options.get(), &handle).code !=
        heif_error_Ok)
        return {};
    const std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> encoded(
        handle, heif_image_handle_release);
    // Exif attaches to the encoded image's handle, so it can only go in after encoding; a failure
    // here returns empty rather than a file without it.
    if (!picture.exifTiff.empty() &&
        heif_context_add_exif_metadata(context.get(), encoded.get(), picture.exifTiff.data(),
                                       static_cast<int>(picture.exifTiff.size()))
                .code != heif_error_Ok)
        return {};

    Bytes bytes;
    // Writer API version 1, with AppendTo as its write function.
    heif_writer writer{1, AppendTo};
    if (heif_context_write(context.get(), &writer, &bytes).code != heif_error_Ok)
        return {};
    return bytes;
}

Bytes SampleIccProfile()
{
    // An ICC header's shape: size, then "acsp" at byte 36; the rest filler.
    Bytes profile(200, 0x5A);
    profile[0] = 0;
    profile[1] = 0;
    profile[2] = 0;
    // Big-endian, so only the last byte is set: 200, the buffer's own length.
    profile[3] = 200;
    profile[36] = 'a';
    profile[37] = 'c';
    profile[38] = 's';
    profile[39] = 'p';
    return profile;
}
