#ifndef DEMO_BACKUP_DEMO_PICTURES_H
#define DEMO_BACKUP_DEMO_PICTURES_H
// The media of the demo backups: real small JPEGs that differ by number, and
// files that only start like their type (HEIC, QuickTime, M4A), of a small
// fixed size.

#include <cstdint>
#include <string>

class DemoPictures {
public:
    // A JPEG of the given size showing the number; empty when it cannot be made.
    static std::string Jpeg(int number, int width, int height, const std::string& scratchPath);
    // An ISO base media file with the brand ("heic", "qt  ", "M4A ") and
    // totalBytes long.
    static std::string Mpeg4(const char brand[4], std::uint64_t totalBytes);
};

#endif
