#ifndef DEVICEKIT_CONFINED_OPEN_H
#define DEVICEKIT_CONFINED_OPEN_H
// Opens files of a folder device so that nothing the device holds can
// redirect a read. Every step is an openat() relative to a folder that is
// already open, and the kernel never follows a symbolic link for us: links
// are either refused or read and walked by hand, below a root they cannot
// leave. A file swapped for a link between two steps is therefore refused,
// never followed.
//
// Only regular files and folders are opened; FIFOs, sockets and device nodes
// are refused without being opened. The caller owns the returned descriptor.

#include <string>
#include <vector>

namespace devicekit {

class ConfinedOpen {
public:
    enum class Want { File, Folder };

    // Opens a path (absolute, or relative to the working folder) when none of
    // its components is a symbolic link: the device folder's own files below
    // its canonical path. -1 (errno set) otherwise. A folder is opened for
    // reading its entries, a file for reading its bytes.
    static int WithoutLinks(const std::string& path, Want want);

    // Opens the item named by components below the folder open at rootFd.
    // Relative links are followed, at most 40 on the way, as long as they
    // stay below the root; absolute links and links that climb above the
    // root are refused. -1 (errno set) when refused or missing.
    static int Beneath(int rootFd, const std::vector<std::string>& components, Want want);
};

} // namespace devicekit

#endif
