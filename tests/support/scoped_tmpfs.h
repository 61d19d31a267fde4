#pragma once
// A small tmpfs mounted over a fresh folder below the test home for one test
// and unmounted again when it goes, for the file-system troubles a test
// cannot make otherwise: a full disk (size=64k) or a read-only folder.
// Mounting needs root, as the tests and CI run; elsewhere (or in a container
// without the right) Mounted() is false and Why() says why, for GTEST_SKIP.

#include <string>

class ScopedTmpfs {
public:
    // options as for mount -o (e.g. "size=64k"); readOnly mounts it read-only.
    ScopedTmpfs(const std::string& hint, const std::string& options, bool readOnly = false);
    ~ScopedTmpfs();
    ScopedTmpfs(const ScopedTmpfs&) = delete;
    ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Path() const { return path_; }
    const std::string& Why() const { return why_; }

private:
    std::string path_;
    std::string why_;
    bool mounted_ = false;
};
