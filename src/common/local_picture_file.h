#pragma once
// A local copy of a device's picture or film, opened for a decoder: a
// regular file reached without following a link, neither empty nor larger
// than the caller's limit, whose kind is told by its first bytes. The
// thumbnail decoder and the preview's decoder open their files through it.
//
// The descriptor is closed with the object.

#include <cstdint>
#include <string>
#include <vector>

#include "common/picture_format.h"

class LocalPictureFile {
public:
    // Opens the file; IsOpen() says whether it is one a decoder may read.
    LocalPictureFile(const std::string& path, std::uint64_t maxBytes);
    ~LocalPictureFile();
    LocalPictureFile(const LocalPictureFile&) = delete;
    LocalPictureFile& operator=(const LocalPictureFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    std::uint64_t Size() const { return size_; }

    // The kind of file by its first bytes; Unknown when it is not open.
    PictureFormat Format() const;

    // The whole file; a file that shrank since it was opened gives what it
    // has, and nothing could be read gives an empty vector.
    std::vector<unsigned char> ReadAll() const;

private:
    // Reads up to size bytes from the file's start; how many arrived.
    std::size_t ReadStart(unsigned char* buffer, std::size_t size) const;

    int fd_ = -1;
    std::uint64_t size_ = 0;
};
