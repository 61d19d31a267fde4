#include "device/export/export_work_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "device/export/file_export.h"

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

void RemoveTree(const std::string& path)
{
    // remove_all removes links, it does not follow them.
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::u8path(path), ignored);
}

bool AllDigits(const std::string& text, size_t begin, size_t end)
{
    if (begin >= end)
        return false;
    for (size_t i = begin; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

// rename() that fails with EEXIST instead of replacing what is at `to`.
int RenameWithoutReplacing(const char* from, const char* to)
{
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return -1;
#endif
    // File systems without it: a new hard link never replaces anything.
    if (link(from, to) == 0) {
        unlink(from);
        return 0;
    }
    if (errno == EEXIST)
        return -1;
    // File systems without hard links either (FAT and the like): look, then
    // rename; only a file made at that name in the same instant is at risk.
    struct stat info {};
    if (lstat(to, &info) == 0) {
        errno = EEXIST;
        return -1;
    }
    return rename(from, to);
}

} // namespace

ExportWorkFolder::ExportWorkFolder(const wxString& destination)
{
    static std::atomic<unsigned> counter{0};
    const std::string folder = destination.utf8_string();
    error_ = ENOENT;
    if (folder.empty())
        return;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = folder + "/" + kPrefix + std::to_string(static_cast<long>(getpid())) + "-" +
                                 std::to_string(counter.fetch_add(1));
        if (mkdir(path.c_str(), 0700) != 0) {
            error_ = errno;
            if (error_ == EEXIST)
                continue;
            return;
        }
        path_ = path;
        error_ = 0;
        lock_ = open(path.c_str(), kFolderFlags);
        // Where locks are not supported the folder still works; it only
        // cannot tell a concurrent export that it is in use.
        if (lock_ >= 0)
            flock(lock_, LOCK_EX | LOCK_NB);
        return;
    }
}

ExportWorkFolder::~ExportWorkFolder()
{
    if (!path_.empty())
        RemoveTree(path_);
    if (lock_ >= 0)
        close(lock_);
}

wxString ExportWorkFolder::PathOf(const char* name) const
{
    return wxString::FromUTF8(path_ + "/" + name);
}

void ExportWorkFolder::Discard(const char* name) const
{
    if (!path_.empty())
        RemoveTree(path_ + "/" + name);
}

bool ExportWorkFolder::MoveOut(const char* name, const wxString& base, const wxString& extension,
                               wxString* placed) const
{
    if (path_.empty())
        return false;
    // Another program may take the free name between the look and the move;
    // then the next free one is tried.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const wxString target = FreeExportTarget(base, extension);
        if (MoveOutAs(name, target)) {
            if (placed != nullptr)
                *placed = target;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool ExportWorkFolder::MoveOutAs(const char* name, const wxString& target) const
{
    if (path_.empty())
        return false;
    const std::string from = path_ + "/" + name;
    return RenameWithoutReplacing(from.c_str(), target.utf8_str()) == 0;
}

bool ExportWorkFolder::IsWorkFolderName(const std::string& name)
{
    const size_t prefix = std::strlen(kPrefix);
    if (name.compare(0, prefix, kPrefix) != 0)
        return false;
    const size_t dash = name.find('-', prefix);
    return dash != std::string::npos && AllDigits(name, prefix, dash) && AllDigits(name, dash + 1, name.size());
}

void ExportWorkFolder::RemoveLeftovers(const wxString& destination)
{
    const std::string folder = destination.utf8_string();
    if (folder.empty())
        return;
    std::vector<std::string> leftovers;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (IsWorkFolderName(entry->d_name))
                leftovers.push_back(entry->d_name);
        }
        closedir(dir);
    }
    for (const std::string& name : leftovers) {
        const std::string path = folder + "/" + name;
        // A link or a file of that name is not ours; a folder whose lock is
        // held belongs to an export that still runs.
        const int fd = open(path.c_str(), kFolderFlags);
        if (fd < 0)
            continue;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            RemoveTree(path);
        close(fd);
    }
}
