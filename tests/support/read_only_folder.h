#pragma once
// A folder nothing can be written into, below the test home. As root (the
// tests and CI run as root, and root writes through any permission bits) it
// is a tmpfs mounted read-only; otherwise the folder's write permission is
// taken away. Ready() is false, with Why() for GTEST_SKIP, when neither stops
// a write.

#include <memory>
#include <string>

class ScopedTmpfs;

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::string& hint);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool Ready() const { return ready_; }
    const std::string& Path() const { return path_; }
    const std::string& Why() const { return why_; }

private:
    std::unique_ptr<ScopedTmpfs> mount_;
    std::string path_;
    std::string why_;
    bool ready_ = false;
    bool permissionsTaken_ = false;
};
