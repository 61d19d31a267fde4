/*
 * Classifies and dissects device paths by their text alone. IsPicture and IsRecording compare the
 * lowered extension with fixed lists, and NameOf takes what follows the last slash. Two validators
 * check paths: one accepts absolute paths whose components are all plain, and the other rewrites a
 * relative path into a slash-led form.
 */
#include "device_file.h"

#include "utf8_text.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace devicekit {

bool DeviceFile::IsPicture(const std::string& path)
{
    static const char* const kKinds[] = {"jpg", "jpeg", "png", "heic", "heif", "gif",
                                         "tif", "tiff", "dng", "mov",  "mp4",  "m4v"};
    const std::string extension = Extension(path);
    return std::any_of(std::begin(kKinds), std::end(kKinds), [&](const char* kind) { return extension == kind; });
}

bool DeviceFile::IsRecording(const std::string& path)
{
    const std::string extension = Extension(path);
    return extension == "m4a" || extension == "caf" || extension == "wav" || extension == "aac";
}

std::string DeviceFile::Extension(const std::string& path)
{
    // A dot counts only after the last slash, so "a.b/c" has no extension, while "x.JPG" gives
    // "jpg".
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    std::string extension = path.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

std::string DeviceFile::NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // With no slash this returns the whole path; a trailing slash gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool DeviceFile::IsPlainPath(const std::string& path)
{
    // A leading slash and at least one more byte are required. A doubled or trailing slash then
    // shows up as an empty component and is refused.
    if (path.size() < 2 || path[0] != '/' || !Utf8Text::IsValid(path))
        return false;
    std::size_t start = 1;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string component = path.substr(start, end - start);
        if (component.empty() || component == "." || component == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> DeviceFile::BelowMediaFolder(const std::string& relative)
{
    // A backslash anywhere refuses the path, as does a length above kMaxPathBytes.
    if (relative.empty() || relative.front() == '/' || relative.size() > kMaxPathBytes ||
        !Utf8Text::IsValid(relative) || relative.find('\\') != std::string::npos)
        return std::nullopt;
    std::string path;
    std::size_t start = 0;
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string::npos)
            end = relative.size();
        const std::string component = relative.substr(start, end - start);
        if (component == "..")
            return std::nullopt;
        // Empty and "." components vanish: "DCIM//./100APPLE/IMG_1.JPG" becomes
        // "/DCIM/100APPLE/IMG_1.JPG".
        if (!component.empty() && component != ".")
            path += "/" + component;
        start = end + 1;
    }
    // Input made only of slashes and dots leaves nothing, and is refused.
    if (path.empty())
        return std::nullopt;
    return path;
}

} // namespace devicekit
