#ifndef DEVICEKIT_BACKUP_PHOTO_LIBRARY_H
#define DEVICEKIT_BACKUP_PHOTO_LIBRARY_H
// What the photo library of a backup (Photos.sqlite) knows of each picture
// and video of the camera roll: when it was taken, whether it is a video,
// hidden or in Recently Deleted, its size and length. The files themselves
// are in the backup beside it; this only describes them.
#include <cstdint>
#include <string>
#include <unordered_map>

namespace devicekit {

struct PhotoAsset {
    std::int64_t created = 0; // Unix seconds; 0 when unknown
    int kind = 0;             // kPhoto or kVideo
    bool hidden = false;
    bool trashed = false; // in Recently Deleted
    int width = 0;        // pixels; 0 when unknown
    int height = 0;
    double duration = 0; // seconds; 0 for a photo or when unknown

    static constexpr int kPhoto = 0;
    static constexpr int kVideo = 1;
};

class PhotoLibrary {
public:
    // Each asset by its path relative to the camera roll's Media folder
    // ("DCIM/100APPLE/IMG_0001.HEIC"). Empty when the file is not a readable
    // photo library. Where two rows name one file, one that is not in
    // Recently Deleted is kept.
    static std::unordered_map<std::string, PhotoAsset> Read(const std::string& photosSqlite);

    // Stored sizes beyond these are damage, and read as unknown.
    static constexpr int kMaxSide = 1 << 20;
    static constexpr double kMaxDuration = 1e7; // seconds, about four months
};

} // namespace devicekit

#endif
