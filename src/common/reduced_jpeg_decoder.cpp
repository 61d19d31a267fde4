#include "common/reduced_jpeg_decoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "common/jpeg_errors.h"

namespace {

// The most memory libjpeg may take for its own buffers. A picture within the
// pixel budget needs far less; this stops whatever the header checks did not
// foresee.
constexpr long kWorkingMemoryBytes = 512L * 1024 * 1024;
constexpr unsigned kLargestDenominator = 8;

std::uint64_t ReducedSide(std::uint64_t side, unsigned denominator)
{
    return (side + denominator - 1) / denominator; // libjpeg rounds up
}

std::uint64_t ReducedPixels(std::uint64_t width, std::uint64_t height, unsigned denominator)
{
    return ReducedSide(width, denominator) * ReducedSide(height, denominator);
}

// Whether the picture reduced by the denominator is still at least as large
// as it is shown in the cover box: the scale that fits it there is at most
// 1 / denominator in one of the two directions.
bool CoversTheBox(std::uint64_t width, std::uint64_t height, unsigned denominator, const JpegReduction& reduction)
{
    if (reduction.coverWidth <= 0 || reduction.coverHeight <= 0)
        return true;
    return std::uint64_t{denominator} * static_cast<std::uint64_t>(reduction.coverWidth) <= width ||
           std::uint64_t{denominator} * static_cast<std::uint64_t>(reduction.coverHeight) <= height;
}

// The denominator of the scale the picture is decoded at; 0 when even an
// eighth is over the budget.
unsigned ChooseDenominator(std::uint64_t width, std::uint64_t height, const JpegReduction& reduction)
{
    const std::uint64_t smallest = static_cast<std::uint64_t>(std::max(1, reduction.smallestSide));
    const std::uint64_t reduceAbove = static_cast<std::uint64_t>(std::max(0, reduction.reduceAbove));
    unsigned denominator = 1;
    while (denominator < kLargestDenominator && std::max(width, height) / denominator > reduceAbove &&
           ReducedSide(width, denominator * 2) >= smallest && ReducedSide(height, denominator * 2) >= smallest &&
           CoversTheBox(width, height, denominator * 2, reduction))
        denominator *= 2;
    // Over the budget, a narrower picture is better than none.
    while (denominator < kLargestDenominator && ReducedPixels(width, height, denominator) > reduction.pixelBudget)
        denominator *= 2;
    return ReducedPixels(width, height, denominator) <= reduction.pixelBudget ? denominator : 0;
}

// One decoded row into the image's RGB bytes. Adobe's CMYK pictures store
// their values inverted, so a plain product gives the colour.
void StoreRow(const JSAMPLE* row, unsigned width, bool cmyk, unsigned char* rgb)
{
    if (!cmyk) {
        std::memcpy(rgb, row, static_cast<std::size_t>(width) * 3);
        return;
    }
    for (unsigned x = 0; x < width; ++x, row += 4, rgb += 3) {
        const unsigned black = row[3];
        rgb[0] = static_cast<unsigned char>(row[0] * black / 255);
        rgb[1] = static_cast<unsigned char>(row[1] * black / 255);
        rgb[2] = static_cast<unsigned char>(row[2] * black / 255);
    }
}

// The decoding proper. libjpeg leaves a failure by a long jump back here, so
// this function creates nothing that would need destroying: the image and
// the decompressor belong to the caller, and the row buffer to libjpeg's own
// pool.
bool DecodeInto(jpeg_decompress_struct* info, JpegErrorManager* errors, const unsigned char* data,
                std::size_t size, const JpegReduction* reduction, wxImage* image)
{
    if (setjmp(errors->jump) != 0)
        return false;
    jpeg_create_decompress(info);
    info->mem->max_memory_to_use = kWorkingMemoryBytes;
    jpeg_mem_src(info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK)
        return false;

    const std::uint64_t width = info->image_width;
    const std::uint64_t height = info->image_height;
    if (jpeg_has_multiple_scans(info) && width * height > reduction->pixelBudget)
        return false;
    const unsigned denominator = ChooseDenominator(width, height, *reduction);
    if (denominator == 0)
        return false;

    const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    info->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    info->scale_num = 1;
    info->scale_denom = denominator;
    jpeg_calc_output_dimensions(info);
    const std::uint64_t outputPixels = static_cast<std::uint64_t>(info->output_width) * info->output_height;
    if (outputPixels == 0 || outputPixels > reduction->pixelBudget)
        return false;
    if (!image->Create(static_cast<int>(info->output_width), static_cast<int>(info->output_height), false))
        return false;

    jpeg_start_decompress(info);
    JSAMPARRAY row = (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE,
                                                info->output_width * info->output_components, 1);
    const std::size_t stride = static_cast<std::size_t>(info->output_width) * 3;
    unsigned char* rgb = image->GetData();
    while (info->output_scanline < info->output_height) {
        const JDIMENSION line = info->output_scanline;
        if (jpeg_read_scanlines(info, row, 1) != 1)
            return false;
        StoreRow(row[0], info->output_width, cmyk, rgb + line * stride);
    }
    jpeg_finish_decompress(info);
    return true;
}

} // namespace

bool DecodeReducedJpeg(const unsigned char* data, std::size_t size, const JpegReduction& reduction, wxImage& image)
{
    if (data == nullptr || size == 0)
        return false;
    jpeg_decompress_struct info;
    std::memset(&info, 0, sizeof info);
    JpegErrorManager errors;
    info.err = QuietJpegErrors(errors);

    wxImage decoded;
    const bool ok = DecodeInto(&info, &errors, data, size, &reduction, &decoded);
    jpeg_destroy_decompress(&info);
    if (!ok || !decoded.IsOk())
        return false;
    image = decoded;
    return true;
}
