#ifndef DEVICEKIT_FILE_DESCRIPTOR_H
#define DEVICEKIT_FILE_DESCRIPTOR_H
// Owns one open file descriptor and closes it when it goes; -1 holds nothing.

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace devicekit {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other) {
            Close();
            fd_ = other.Release();
        }
        return *this;
    }

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    int Release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // False when close() reported an error (a write that did not reach the disk).
    bool Close()
    {
        const int fd = Release();
        return fd < 0 || close(fd) == 0;
    }

    // Writes all of data to fd, again after an interrupted or short write;
    // false when the system refuses the rest (a full disk).
    static bool WriteAll(int fd, const unsigned char* data, std::size_t size)
    {
        while (size > 0) {
            const ssize_t written = write(fd, data, size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            data += written;
            size -= static_cast<std::size_t>(written);
        }
        return true;
    }

private:
    int fd_;
};

} // namespace devicekit

#endif
