/*
 * Opens the path once, read-only and without following a link, and keeps the descriptor only for a
 * non-empty regular file within maxBytes. Reads go by offset, so Format and ReadAll never move a
 * shared file position.
 */
#include "common/local_picture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

LocalPictureFile::LocalPictureFile(const std::string& path, std::uint64_t maxBytes)
{
    // O_NONBLOCK keeps the open of a FIFO or device from waiting; such a file is then refused by
    // the S_ISREG check.
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
        static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        close(fd);
        return;
    }
    fd_ = fd;
    size_ = static_cast<std::uint64_t>(info.st_size);
}

LocalPictureFile::~LocalPictureFile()
{
    if (fd_ >= 0)
        close(fd_);
}

std::size_t LocalPictureFile::ReadStart(unsigned char* buffer, std::size_t size) const
{
    std::size_t filled = 0;
    while (fd_ >= 0 && filled < size) {
        const ssize_t n = pread(fd_, buffer + filled, size - filled, static_cast<off_t>(filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        filled += static_cast<std::size_t>(n);
    }
    return filled;
}

PictureFormat LocalPictureFile::Format() const
{
    unsigned char start[kPictureSniffBytes];
    return SniffPictureFormat(start, ReadStart(start, sizeof start));
}

std::vector<unsigned char> LocalPictureFile::ReadAll() const
{
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size_));
    // The vector shrinks to what pread delivered, so a short read leaves no zero tail.
    bytes.resize(ReadStart(bytes.data(), bytes.size()));
    return bytes;
}
