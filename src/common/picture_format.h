#pragma once
// What a file holds, told by its first bytes rather than by its name: a
// device's names say little, and a picture renamed keeps its kind.

#include <cstddef>

enum class PictureFormat { Unknown, Jpeg, Png, Heif, Video };

// The first bytes a caller should read for SniffPictureFormat to see the
// brands of an ISO media file's first box.
constexpr std::size_t kPictureSniffBytes = 64;

// JPEG (FF D8 FF), PNG (its 8-byte signature), and ISO media files by the
// brands of their "ftyp" box: HEIF for heic, heix, mif1 and msf1, a video for
// QuickTime and MP4 brands. The major brand decides; when it is neither, the
// compatible brands do, HEIF first.
PictureFormat SniffPictureFormat(const unsigned char* data, std::size_t size);
