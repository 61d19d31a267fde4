/*
 * Reads a folder's entry names with readdir, drops "." and ".." and sorts the rest, starting
 * either from a path or from an open descriptor. The path form opens the folder and defers to the
 * descriptor form.
 */
#include "folder_listing.h"

#include "file_descriptor.h"

#include <dirent.h>
#include <fcntl.h>

#include <algorithm>
#include <cerrno>

namespace devicekit {

bool FolderListing::SortedNames(const std::string& folder, std::vector<std::string>* names)
{
    names->clear();
    FileDescriptor fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.IsOpen() && SortedNames(fd.Get(), names);
}

bool FolderListing::SortedNames(int folderFd, std::vector<std::string>* names)
{
    names->clear();
    // fdopendir takes over its descriptor; reading from a fresh one of our
    // own leaves the caller's position alone.
    FileDescriptor own(openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!own.IsOpen())
        return false;
    DIR* dir = fdopendir(own.Get());
    if (!dir)
        return false;
    // Once fdopendir succeeds, the DIR owns the descriptor and closedir closes it, so own must
    // give it up. If fdopendir fails, own still closes it.
    own.Release();
    bool complete = true;
    for (;;) {
        // errno is reset before each call because readdir returns null both at the end and on an
        // error. After an error, the names read so far are still sorted and returned, but with
        // false.
        errno = 0;
        const dirent* entry = readdir(dir);
        if (!entry) {
            complete = errno == 0;
            break;
        }
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names->push_back(name);
    }
    closedir(dir);
    std::sort(names->begin(), names->end());
    return complete;
}

} // namespace devicekit
