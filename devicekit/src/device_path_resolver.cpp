/*
 * Turns a device path into components and opens the item they name below the device's files/
 * folder, starting each time from a freshly opened root.
 */
#include "device_path_resolver.h"

#include "file_descriptor.h"
#include "utf8_text.h"

namespace devicekit {

DevicePathResolver::DevicePathResolver(const std::string& deviceFolder) : filesFolder_(deviceFolder + "/files")
{
}

bool DevicePathResolver::Split(const char* devicePath, std::vector<std::string>* components)
{
    components->clear();
    if (!devicePath || !*devicePath)
        return false;
    const std::string path(devicePath);
    if (!Utf8Text::IsValid(path))
        return false;
    std::string component;
    // Runs one step past the end with a virtual '/', so the last component is flushed like the
    // others: "/a//./b" gives a and b, and "/" gives none.
    for (size_t i = 0; i <= path.size(); ++i) {
        const char c = i < path.size() ? path[i] : '/';
        if (c != '/' && c != '\\') {
            component += c;
            continue;
        }
        // A ".." anywhere refuses the whole path, even where it would stay inside, as in "a/../b".
        if (component == "..")
            return false;
        if (!component.empty() && component != ".")
            components->push_back(component);
        component.clear();
    }
    return true;
}

int DevicePathResolver::OpenRoot() const
{
    return ConfinedOpen::WithoutLinks(filesFolder_, ConfinedOpen::Want::Folder);
}

int DevicePathResolver::Open(const std::vector<std::string>& components, ConfinedOpen::Want want) const
{
    FileDescriptor root(OpenRoot());
    if (!root.IsOpen())
        return -1;
    // root closes its descriptor on return; only the descriptor Beneath opened goes to the caller.
    return ConfinedOpen::Beneath(root.Get(), components, want);
}

int DevicePathResolver::Open(const char* devicePath, ConfinedOpen::Want want) const
{
    std::vector<std::string> components;
    return Split(devicePath, &components) ? Open(components, want) : -1;
}

} // namespace devicekit
