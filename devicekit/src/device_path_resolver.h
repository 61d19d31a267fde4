#ifndef DEVICEKIT_DEVICE_PATH_RESOLVER_H
#define DEVICEKIT_DEVICE_PATH_RESOLVER_H
// Finds the items of a folder device by their device paths
// ("/DCIM/100APPLE/IMG_0001.JPG", backslashes allowed) in its files/ folder,
// and opens them so that nothing inside the device can lead a read outside
// files/: files/ itself is never reached through a link, and links below it
// are followed only while they stay below it (see ConfinedOpen).

#include "confined_open.h"

#include <string>
#include <vector>

namespace devicekit {

class DevicePathResolver {
public:
    // deviceFolder: the canonical device folder (the one holding files/).
    explicit DevicePathResolver(const std::string& deviceFolder);

    // The components of a device path: "/" and "\" separate, empty and "."
    // components are dropped, "/" alone is the root (no components). False
    // for null, an empty path, a ".." component or text that is not UTF-8.
    static bool Split(const char* devicePath, std::vector<std::string>* components);

    // Opens files/ (a real folder, not a link); -1 when there is none.
    int OpenRoot() const;
    // Opens the item at these components below files/; -1 when it is missing
    // or refused. The caller owns the descriptor.
    int Open(const std::vector<std::string>& components, ConfinedOpen::Want want) const;
    // The same for a device path as the caller gave it.
    int Open(const char* devicePath, ConfinedOpen::Want want) const;

private:
    std::string filesFolder_;
};

} // namespace devicekit

#endif
