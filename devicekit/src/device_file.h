#ifndef DEVICEKIT_DEVICE_FILE_H
#define DEVICEKIT_DEVICE_FILE_H
// A file as a device or a backup lists it, before any database has said
// what it is, and what its name alone tells: whether it is a picture or a
// recording, and whether its path is one the program may be handed. The
// readers of camera rolls and voice memos of every source share these, so a
// file counts as a picture the same way wherever it was found.
#include <cstdint>
#include <optional>
#include <string>

namespace devicekit {

struct DeviceFile {
    std::string path;          // the device path, "/DCIM/100APPLE/IMG_0001.JPG"
    std::uint64_t size = 0;    // bytes
    std::int64_t modified = 0; // Unix seconds; 0 when unknown

    // By the extension, in any case: pictures and videos of a camera roll
    // (jpg jpeg png heic heif gif tif tiff dng mov mp4 m4v), recordings of
    // the voice-memo app (m4a caf wav aac).
    static bool IsPicture(const std::string& path);
    static bool IsRecording(const std::string& path);
    // The lower-case extension without its dot; empty when the last
    // component has none.
    static std::string Extension(const std::string& path);
    // The last component ("IMG_0001.JPG").
    static std::string NameOf(const std::string& path);
    // True for a device path the lists may carry: well-formed UTF-8, one
    // leading "/", and components that are neither empty, "." nor "..".
    static bool IsPlainPath(const std::string& path);
    // The device path of a path a device's database or catalog gives
    // relative to the media folder ("iTunes_Control/Music/F00/ABCD.mp3"),
    // normalised ("a//./b" is "/a/b"); nothing when it is absolute, climbs
    // with "..", holds a NUL or a backslash, is not UTF-8, is longer than
    // kMaxPathBytes or names no file.
    static std::optional<std::string> BelowMediaFolder(const std::string& relative);
    // A path beyond this is damage.
    static constexpr std::size_t kMaxPathBytes = 1024;
};

} // namespace devicekit

#endif
