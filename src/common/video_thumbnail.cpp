/*
 * Takes a film's frame through libffmpegthumbnailer, whose thumbnailer and image buffer are held
 * by unique_ptrs with the library's own destroy functions, checks the returned sizes before
 * copying the RGB buffer into a wxImage, and then reads the duration separately from the same
 * descriptor.
 */
#include "common/video_thumbnail.h"

#include <libffmpegthumbnailer/videothumbnailerc.h>

#include <cstring>
#include <memory>
#include <string>

#include "common/movie_duration.h"

namespace {

using Thumbnailer = std::unique_ptr<video_thumbnailer, decltype(&video_thumbnailer_destroy)>;
using ImageData = std::unique_ptr<image_data, decltype(&video_thumbnailer_destroy_image_data)>;

// A tenth of the way in: past a fade from black at the start.
constexpr int kSeekPercentage = 10;

} // namespace

bool DecodeVideoThumbnail(int fd, int size, wxImage& frame, std::int64_t& durationSeconds)
{
    durationSeconds = -1;
    const Thumbnailer thumbnailer(video_thumbnailer_create(), video_thumbnailer_destroy);
    const ImageData data(video_thumbnailer_create_image_data(), video_thumbnailer_destroy_image_data);
    // Both objects are created before the size is checked, and their deleters run on every return.
    if (!thumbnailer || !data || size <= 0)
        return false;
    thumbnailer->seek_percentage = kSeekPercentage;
    thumbnailer->thumbnail_image_type = Rgb;
    thumbnailer->maintain_aspect_ratio = 1;
    video_thumbnailer_set_size(thumbnailer.get(), size, size);
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (video_thumbnailer_generate_thumbnail_to_buffer(thumbnailer.get(), path.c_str(), data.get()) != 0)
        return false;
    const int width = data->image_data_width;
    const int height = data->image_data_height;
    // A frame over four times the requested size, or a buffer shorter than 3 bytes for each pixel,
    // gives false, so the copy below reads no more than image_data_size bytes.
    if (data->image_data_ptr == nullptr || width <= 0 || height <= 0 || width > 4 * size || height > 4 * size ||
        data->image_data_size < width * height * 3)
        return false;
    wxImage result(width, height, false);
    if (!result.IsOk())
        return false;
    // With Rgb output, both the buffer and the wxImage data hold 3 bytes a pixel, row after row,
    // so one copy moves the whole frame.
    std::memcpy(result.GetData(), data->image_data_ptr, static_cast<size_t>(width) * height * 3);
    frame = result;
    std::int64_t seconds = 0;
    // A duration that cannot be read leaves -1, but the frame is still returned.
    if (ReadMovieDuration(fd, seconds))
        durationSeconds = seconds;
    return true;
}
