/*
 * Maps AFC device paths to host paths under one real root folder, resolved once by the
 * constructor. Normalise applies "." and ".." as text and refuses any climb above the root.
 * Confine resolves links with realpath and keeps only results equal to the root or under it.
 * ResolveTarget confines the whole path; ResolveEntry confines only the parent and re-appends the
 * last name, so a final link is reported rather than followed.
 */
#include "device_emulator/afc_paths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace emulator {

namespace {

std::string RealPath(const std::string& path, int* error)
{
    // With a null buffer realpath allocates the result, which is copied into a string and then
    // released with free.
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) {
        *error = errno;
        return std::string();
    }
    std::string real = resolved;
    free(resolved);
    *error = 0;
    return real;
}

} // namespace

AfcPaths::AfcPaths(const std::string& rootFolder)
{
    int error = 0;
    root_ = RealPath(rootFolder, &error);
    if (root_.empty())
        throw std::runtime_error("no AFC folder at " + rootFolder);
}

bool AfcPaths::Normalise(const std::string& devicePath, std::string* relative)
{
    std::vector<std::string> names;
    size_t start = 0;
    // Using <= makes one last pass for the text after the final slash; empty names from doubled or
    // trailing slashes are dropped. For "/a/./b/../c" the names end as a and c, and relative
    // becomes "/a/c".
    while (start <= devicePath.size()) {
        size_t end = devicePath.find('/', start);
        if (end == std::string::npos)
            end = devicePath.size();
        const std::string name = devicePath.substr(start, end - start);
        if (name == "..") {
            if (names.empty())
                return false;
            names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.push_back(name);
        }
        start = end + 1;
    }
    relative->clear();
    for (const std::string& name : names)
        *relative += "/" + name;
    return true;
}

HostPath AfcPaths::Confine(const std::string& hostPath) const
{
    HostPath result;
    int error = 0;
    const std::string real = RealPath(hostPath, &error);
    if (real.empty()) {
        // A link that leads nowhere, or a name that does not exist.
        result.error = AfcPathError::NotFound;
        return result;
    }
    // The slash in the prefix keeps a sibling folder such as root_ + "2" from passing as inside
    // the root.
    if (real != root_ && real.compare(0, root_.size() + 1, root_ + "/") != 0) {
        result.error = AfcPathError::Refused;
        return result;
    }
    result.path = real;
    return result;
}

HostPath AfcPaths::ResolveEntry(const std::string& devicePath) const
{
    std::string relative;
    if (!Normalise(devicePath, &relative))
        return HostPath{AfcPathError::Refused, std::string()};
    if (relative.empty())
        return HostPath{AfcPathError::None, root_};
    // For "/Books/x" the parent "/Books" is confined and "/x" appended; for "/x" the slash is at
    // 0, so the root itself is the parent.
    const size_t slash = relative.rfind('/');
    HostPath parent = Confine(root_ + relative.substr(0, slash));
    if (parent.error != AfcPathError::None)
        return parent;
    parent.path += relative.substr(slash);
    return parent;
}

HostPath AfcPaths::ResolveTarget(const std::string& devicePath) const
{
    std::string relative;
    if (!Normalise(devicePath, &relative))
        return HostPath{AfcPathError::Refused, std::string()};
    return Confine(root_ + relative);
}

} // namespace emulator
