#ifndef DEVICEKIT_DEVICE_LOCATOR_H
#define DEVICEKIT_DEVICE_LOCATOR_H
// Every device the library can list, whatever its source: the connected
// devices usbmuxd reports, the folder devices named in HANDOVER_DEVICES, then
// the backups (see BackupLocator). Each call
// looks afresh, so a change shows at the next detection.
//
// Devices opened by the device service stay registered under their id while
// open, so the content service reads the same open source (and the same
// decrypted files) the detection opened, rather than opening it again.
#include "device_source.h"

#include <memory>
#include <string>
#include <vector>

namespace devicekit {

struct DeviceEntry {
    std::string id;   // a safe single path component
    std::string type; // what ListDevices reports: "usb", "network", "path", "backup", or a folder's declared type
    std::string folder; // canonical; empty for a connected device
    bool backup = false;
    bool connected = false; // through usbmuxd
};

class DeviceLocator {
public:
    // Connected devices, folder devices with their types, then backups.
    static std::vector<DeviceEntry> List();
    // The listed device with this id, looked up without reading any device's
    // information; false when none has it now.
    static bool Find(const char* id, DeviceEntry* entry);
    // A new source for a listed entry.
    static std::unique_ptr<DeviceSource> Open(const DeviceEntry& entry);

    // The registry of open devices.
    static void Register(const std::string& id, const std::shared_ptr<DeviceSource>& source);
    static void Unregister(const DeviceSource* source);
    // The open source of a device that is listed now: the registered one, or
    // a new one (kept only by the caller) when the device is not open.
    static std::shared_ptr<DeviceSource> Acquire(const char* id);
};

} // namespace devicekit

#endif
