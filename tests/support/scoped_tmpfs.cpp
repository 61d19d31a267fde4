#include "support/scoped_tmpfs.h"

#include <cerrno>
#include <cstring>

#include <sys/mount.h>
#include <unistd.h>

#include "support/temp_home.h"

ScopedTmpfs::ScopedTmpfs(const std::string& hint, const std::string& options, bool readOnly)
    : path_(MakeTempFolder(hint))
{
    if (geteuid() != 0) {
        why_ = "mounting a tmpfs needs root";
        return;
    }
    const unsigned long flags = MS_NOSUID | MS_NODEV | MS_NOEXEC | (readOnly ? MS_RDONLY : 0);
    if (mount("tmpfs", path_.c_str(), "tmpfs", flags, options.c_str()) != 0) {
        why_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
        return;
    }
    mounted_ = true;
}

ScopedTmpfs::~ScopedTmpfs()
{
    // A file a test still holds open keeps the mount busy: detach it then,
    // so the test home can go at the end of the run.
    if (mounted_ && umount2(path_.c_str(), 0) != 0)
        umount2(path_.c_str(), MNT_DETACH);
}
