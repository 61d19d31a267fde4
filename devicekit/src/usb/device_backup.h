#ifndef DEVICEKIT_USB_DEVICE_BACKUP_H
#define DEVICEKIT_USB_DEVICE_BACKUP_H
// The newest backup of a connected device among those the backup locator
// finds: a device's contacts, messages, notes and bookmarks are not
// reachable over its file service, so they come from there.
#include "device_source.h"

#include <cstdint>
#include <memory>
#include <string>

namespace devicekit {

struct DeviceBackup {
    std::shared_ptr<DeviceSource> source; // open and initialised; null when there is none
    std::int64_t date = 0;                // Unix seconds of that backup
};

class DeviceBackupFinder {
public:
    // The newest backup of the device with this unique id that opens (an
    // encrypted one only once unlocked this session).
    static DeviceBackup Newest(const std::string& udid);
};

} // namespace devicekit

#endif
