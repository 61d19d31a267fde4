#include "confined_open.h"

#include "file_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>

namespace devicekit {

namespace {

constexpr int kMaxLinks = 40;

// Folders on the way only need to be searched, not read: O_PATH asks for no
// read permission, which a user may lack on a parent of the device folder.
#ifdef O_PATH
constexpr int kWalkFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#else
constexpr int kWalkFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#endif
// O_NONBLOCK: a FIFO swapped in after the type check must not block us.
constexpr int kFileFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::deque<std::string> Components(const std::string& path)
{
    std::deque<std::string> components;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

bool IsA(int fd, mode_t type)
{
    struct stat info {};
    return fstat(fd, &info) == 0 && (info.st_mode & S_IFMT) == type;
}

int Fail(int error)
{
    errno = error;
    return -1;
}

int Walk(int rootFd, std::deque<std::string> pending, ConfinedOpen::Want want, bool followLinks)
{
    // The real folders walked through, root first; ".." goes back one of
    // them, so it climbs where the walk came from and never above the root.
    std::vector<FileDescriptor> folders;
    folders.emplace_back(fcntl(rootFd, F_DUPFD_CLOEXEC, 0));
    if (!folders.back().IsOpen())
        return -1;
    int links = 0;
    while (!pending.empty()) {
        const std::string name = std::move(pending.front());
        pending.pop_front();
        if (name.empty() || name == ".")
            continue;
        if (name == "..") {
            if (folders.size() == 1)
                return Fail(EXDEV);
            folders.pop_back();
            continue;
        }
        const int at = folders.back().Get();
        struct stat info {};
        if (fstatat(at, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return -1;
        if (S_ISLNK(info.st_mode)) {
            if (!followLinks || ++links > kMaxLinks)
                return Fail(ELOOP);
            std::string target(PATH_MAX, '\0');
            const ssize_t length = readlinkat(at, name.c_str(), &target[0], target.size());
            if (length <= 0 || static_cast<size_t>(length) >= target.size())
                return Fail(ELOOP);
            target.resize(static_cast<size_t>(length));
            // An absolute link names a place on the computer, not on the device.
            if (target[0] == '/')
                return Fail(EXDEV);
            const std::deque<std::string> parts = Components(target);
            pending.insert(pending.begin(), parts.begin(), parts.end());
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            FileDescriptor folder(openat(at, name.c_str(), kWalkFlags));
            if (!folder.IsOpen())
                return -1;
            if (!IsA(folder.Get(), S_IFDIR))
                return Fail(ENOTDIR);
            folders.push_back(std::move(folder));
            continue;
        }
        // Anything but a folder ends the walk.
        if (!pending.empty())
            return Fail(ENOTDIR);
        if (!S_ISREG(info.st_mode) || want == ConfinedOpen::Want::Folder)
            return Fail(S_ISREG(info.st_mode) ? ENOTDIR : EINVAL);
        FileDescriptor file(openat(at, name.c_str(), kFileFlags));
        if (!file.IsOpen())
            return -1;
        if (!IsA(file.Get(), S_IFREG))
            return Fail(EINVAL);
        return file.Release();
    }
    if (want == ConfinedOpen::Want::File)
        return Fail(EISDIR);
    return openat(folders.back().Get(), ".", kFolderFlags);
}

} // namespace

int ConfinedOpen::WithoutLinks(const std::string& path, Want want)
{
    if (path.empty())
        return Fail(ENOENT);
    FileDescriptor start(open(path[0] == '/' ? "/" : ".", kWalkFlags));
    if (!start.IsOpen())
        return -1;
    return Walk(start.Get(), Components(path), want, false);
}

int ConfinedOpen::Beneath(int rootFd, const std::vector<std::string>& components, Want want)
{
    return Walk(rootFd, std::deque<std::string>(components.begin(), components.end()), want, true);
}

} // namespace devicekit
