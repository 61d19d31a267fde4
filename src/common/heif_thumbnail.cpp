#include "common/heif_thumbnail.h"

#include <libheif/heif.h>

#include "common/heif_screen.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using HeifContext = std::unique_ptr<heif_context, decltype(&heif_context_free)>;
using HeifHandle = std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)>;
using HeifImage = std::unique_ptr<const heif_image, decltype(&heif_image_release)>;

// No side of a picture on a phone comes near this; libheif refuses larger
// ones before it allocates anything.
constexpr std::uint32_t kLargestSide = 1u << 15;

// libheif sets up its decoders once for the process; two loaders may come
// here at the same moment, so the first of them does it, and it stays for
// the life of the program.
void InitialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { heif_init(nullptr); });
}

bool WithinBudget(const heif_image_handle* handle, std::uint64_t pixelBudget)
{
    const int width = heif_image_handle_get_width(handle);
    const int height = heif_image_handle_get_height(handle);
    return width > 0 && height > 0 &&
           static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= pixelBudget;
}

// The first embedded thumbnail of the primary picture; empty without one.
HeifHandle EmbeddedThumbnail(const heif_image_handle* primary, heif_item_id& id)
{
    HeifHandle none(nullptr, heif_image_handle_release);
    const int count = heif_image_handle_get_number_of_thumbnails(primary);
    if (count <= 0)
        return none;
    std::vector<heif_item_id> ids(static_cast<size_t>(count));
    if (heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), count) < 1)
        return none;
    heif_image_handle* thumbnail = nullptr;
    if (heif_image_handle_get_thumbnail(primary, ids[0], &thumbnail).code != heif_error_Ok)
        return none;
    id = ids[0];
    return HeifHandle(thumbnail, heif_image_handle_release);
}

// Decodes with libheif's default options, which apply the file's turns and
// mirrors, into interleaved RGB copied row by row into the image.
bool Decode(const heif_image_handle* handle, wxImage& picture)
{
    heif_image* decoded = nullptr;
    if (heif_decode_image(handle, &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code !=
        heif_error_Ok)
        return false;
    const HeifImage image(decoded, heif_image_release);
    const int width = heif_image_get_width(decoded, heif_channel_interleaved);
    const int height = heif_image_get_height(decoded, heif_channel_interleaved);
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    if (plane == nullptr || width <= 0 || height <= 0 || stride < width * 3)
        return false;
    wxImage result(width, height, false);
    if (!result.IsOk())
        return false;
    unsigned char* target = result.GetData();
    for (int row = 0; row < height; ++row)
        std::memcpy(target + static_cast<size_t>(row) * width * 3, plane + static_cast<size_t>(row) * stride,
                    static_cast<size_t>(width) * 3);
    picture = result;
    return true;
}

} // namespace

bool DecodeHeifThumbnail(const unsigned char* data, std::size_t size, std::uint64_t pixelBudget, wxImage& picture,
                         bool* usedEmbedded, HeifFirst first)
{
    InitialiseOnce();
    HeifContext context(heif_context_alloc(), heif_context_free);
    if (!context || size == 0)
        return false;
    heif_context_set_maximum_image_size_limit(context.get(), static_cast<int>(kLargestSide));
    if (heif_context_read_from_memory_without_copy(context.get(), data, size, nullptr).code != heif_error_Ok)
        return false;
    heif_image_handle* primaryHandle = nullptr;
    heif_item_id primaryId = 0;
    if (heif_context_get_primary_image_handle(context.get(), &primaryHandle).code != heif_error_Ok)
        return false;
    const HeifHandle primary(primaryHandle, heif_image_handle_release);
    if (heif_context_get_primary_image_ID(context.get(), &primaryId).code != heif_error_Ok)
        return false;
    heif_item_id thumbnailId = 0;
    const HeifHandle thumbnail = EmbeddedThumbnail(primary.get(), thumbnailId);

    // libheif allocates what the coded pictures claim, which need not be the
    // size their properties give: those claims are read before each decode.
    const auto decodes = [&](const HeifHandle& handle, heif_item_id id) {
        return handle && WithinBudget(handle.get(), pixelBudget) &&
               HeifItemFitsBudget(data, size, id, pixelBudget) && Decode(handle.get(), picture);
    };
    const bool embeddedFirst = first == HeifFirst::Embedded;
    bool embedded = embeddedFirst;
    if (!decodes(embeddedFirst ? thumbnail : primary, embeddedFirst ? thumbnailId : primaryId)) {
        embedded = !embeddedFirst;
        if (!decodes(embeddedFirst ? primary : thumbnail, embeddedFirst ? primaryId : thumbnailId))
            return false;
    }
    if (usedEmbedded != nullptr)
        *usedEmbedded = embedded;
    return true;
}
