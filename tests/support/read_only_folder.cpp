/*
 * Makes a folder the effective user cannot write to. As root it mounts a read-only tmpfs and
 * copies that mount's state. Otherwise it sets a temporary folder to mode 0555 and counts it ready
 * only when access then denies writing.
 */
#include "support/read_only_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include "support/scoped_tmpfs.h"
#include "support/temp_home.h"

ReadOnlyFolder::ReadOnlyFolder(const std::string& hint)
{
    if (geteuid() == 0) {
        mount_ = std::make_unique<ScopedTmpfs>(hint, "size=1m", true);
        path_ = mount_->Path();
        ready_ = mount_->Mounted();
        why_ = mount_->Why();
        return;
    }
    path_ = MakeTempFolder(hint);
    permissionsTaken_ = chmod(path_.c_str(), 0555) == 0;
    ready_ = permissionsTaken_ && access(path_.c_str(), W_OK) != 0;
    if (!ready_)
        why_ = "taking the write permission away does not stop writes here";
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    // Writable again, so the test home can be removed.
    if (permissionsTaken_)
        chmod(path_.c_str(), 0755);
}
