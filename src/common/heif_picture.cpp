#include "common/heif_picture.h"

#include <libheif/heif.h>

#include <mutex>

#include "common/exif_reader.h"
#include "common/heif_screen.h"

namespace {

using HeifContext = std::unique_ptr<heif_context, decltype(&heif_context_free)>;
using HeifHandle = std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)>;

// No side of a picture on a phone comes near this (a panorama's long side
// is some 16000 pixels); libheif refuses larger ones before it allocates.
constexpr int kLargestSide = 1 << 15;

// A camera's Exif block fits in 64 KB and a colour profile in a few; larger
// ones are not taken along.
constexpr std::size_t kLargestExifItem = 1u << 20;
constexpr std::size_t kLargestProfile = 4u << 20;

// libheif is set up once for the process. heif_init counts its callers under
// its own lock, so the thumbnail loaders setting it up at the same moment do
// no harm.
void InitialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { heif_init(nullptr); });
}

// The context over the bytes (read without a copy: they must outlive it) and
// its primary picture; empty handle when libheif does not read them.
HeifHandle OpenPrimary(const HeifContext& context, const unsigned char* data, std::size_t size)
{
    HeifHandle none(nullptr, heif_image_handle_release);
    if (!context || size == 0)
        return none;
    heif_context_set_maximum_image_size_limit(context.get(), kLargestSide);
    if (heif_context_read_from_memory_without_copy(context.get(), data, size, nullptr).code != heif_error_Ok)
        return none;
    heif_image_handle* primary = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &primary).code != heif_error_Ok)
        return none;
    return HeifHandle(primary, heif_image_handle_release);
}

bool ExifTiffOf(const heif_image_handle* handle, std::vector<unsigned char>& tiff)
{
    const int count = heif_image_handle_get_number_of_metadata_blocks(handle, "Exif");
    if (count <= 0)
        return false;
    std::vector<heif_item_id> ids(static_cast<std::size_t>(count));
    const int listed = heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", ids.data(), count);
    for (int i = 0; i < listed; ++i) {
        const std::size_t size = heif_image_handle_get_metadata_size(handle, ids[i]);
        if (size == 0 || size > kLargestExifItem)
            continue;
        std::vector<unsigned char> item(size);
        std::size_t offset = 0;
        if (heif_image_handle_get_metadata(handle, ids[i], item.data()).code != heif_error_Ok ||
            !FindHeifExifTiff(item.data(), item.size(), offset))
            continue;
        tiff.assign(item.begin() + static_cast<std::ptrdiff_t>(offset), item.end());
        return true;
    }
    return false;
}

// An ICC profile ("prof" or "rICC"); an nclx colour description has none to
// keep.
std::vector<unsigned char> IccProfileOf(const heif_image_handle* handle)
{
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type != heif_color_profile_type_prof && type != heif_color_profile_type_rICC)
        return {};
    const std::size_t size = heif_image_handle_get_raw_color_profile_size(handle);
    if (size == 0 || size > kLargestProfile)
        return {};
    std::vector<unsigned char> profile(size);
    if (heif_image_handle_get_raw_color_profile(handle, profile.data()).code != heif_error_Ok)
        return {};
    return profile;
}

} // namespace

HeifDecodeResult DecodeHeifPicture(const unsigned char* data, std::size_t size, std::uint64_t pixelBudget,
                                   HeifPicture& picture)
{
    InitialiseOnce();
    const HeifContext context(heif_context_alloc(), heif_context_free);
    const HeifHandle primary = OpenPrimary(context, data, size);
    if (!primary)
        return HeifDecodeResult::kUnreadable;
    const int width = heif_image_handle_get_width(primary.get());
    const int height = heif_image_handle_get_height(primary.get());
    if (width <= 0 || height <= 0)
        return HeifDecodeResult::kFailed;
    // What libheif would allocate is what the coded pictures claim, read
    // before the decode.
    heif_item_id primaryId = 0;
    if (heif_context_get_primary_image_ID(context.get(), &primaryId).code != heif_error_Ok)
        return HeifDecodeResult::kFailed;
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > pixelBudget ||
        !HeifItemFitsBudget(data, size, primaryId, pixelBudget))
        return HeifDecodeResult::kTooLarge;

    // libheif's default options apply the file's turns and mirrors.
    heif_image* decoded = nullptr;
    if (heif_decode_image(primary.get(), &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr)
            .code != heif_error_Ok)
        return HeifDecodeResult::kFailed;
    std::shared_ptr<const heif_image> image(decoded, heif_image_release);
    const int decodedWidth = heif_image_get_width(decoded, heif_channel_interleaved);
    const int decodedHeight = heif_image_get_height(decoded, heif_channel_interleaved);
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    if (pixels == nullptr || decodedWidth <= 0 || decodedHeight <= 0 || stride < decodedWidth * 3 ||
        static_cast<std::uint64_t>(decodedWidth) * static_cast<std::uint64_t>(decodedHeight) > pixelBudget)
        return HeifDecodeResult::kFailed;

    HeifPicture result;
    result.image_ = std::move(image);
    result.pixels_ = pixels;
    result.stride_ = static_cast<std::size_t>(stride);
    result.width_ = decodedWidth;
    result.height_ = decodedHeight;
    ExifTiffOf(primary.get(), result.exifTiff_);
    result.iccProfile_ = IccProfileOf(primary.get());
    picture = std::move(result);
    return HeifDecodeResult::kDecoded;
}

bool ReadHeifExifTiff(const unsigned char* data, std::size_t size, std::vector<unsigned char>& tiff)
{
    InitialiseOnce();
    const HeifContext context(heif_context_alloc(), heif_context_free);
    const HeifHandle primary = OpenPrimary(context, data, size);
    return primary && ExifTiffOf(primary.get(), tiff);
}
