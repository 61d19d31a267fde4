#pragma once
// Device paths of the AFC service mapped into the device's afc/ folder, and
// never out of it: ".." that climbs above the root is refused, and a link is
// followed only when where it leads stays inside.

#include <string>

namespace emulator {

enum class AfcPathError {
    None,
    NotFound, // no such file
    Refused,  // the path or a link on it leads out of the folder
};

struct HostPath {
    AfcPathError error = AfcPathError::None;
    std::string path; // in the host's file system, when error is None
};

class AfcPaths {
public:
    // Throws std::runtime_error when the folder does not exist.
    explicit AfcPaths(const std::string& rootFolder);

    // The file itself, links on the way followed (inside only), the last
    // name left as it is: for file info, which reports a link as a link.
    HostPath ResolveEntry(const std::string& devicePath) const;
    // The file the path finally names, links included: for open and listing.
    HostPath ResolveTarget(const std::string& devicePath) const;

private:
    // The path's names with "." and ".." applied; false when ".." climbs
    // above the root.
    static bool Normalise(const std::string& devicePath, std::string* relative);
    HostPath Confine(const std::string& hostPath) const;

    std::string root_; // real path, no links, no trailing slash
};

} // namespace emulator
