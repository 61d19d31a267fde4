#ifndef DEMO_USB_DEVICE_USB_DEVICE_WRITER_H
#define DEMO_USB_DEVICE_USB_DEVICE_WRITER_H
// Writes one emulated device folder: lockdown.plist (the lockdown values,
// the disk usage domain, the state and the connection the emulator gives
// the device) and the AFC root afc/, in which the content writers place the
// device's files by their AFC paths ("/DCIM/100APPLE/IMG_0001.JPG").

#include <plist/plist.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct UsbIdentity {
    std::string deviceName, productType, productVersion, deviceClass, serialNumber, buildVersion, udid;
    // Further lockdown values the device answers, as strings.
    std::vector<std::pair<std::string, std::string>> extra;
};

// The com.apple.disk_usage domain, in bytes. The data partition's capacity
// is what the system partition leaves of the disk.
struct UsbDiskUsage {
    std::uint64_t totalDisk = 0, totalSystem = 0, systemAvailable = 0;
    std::uint64_t dataAvailable = 0, dataReserved = 0, photos = 0, camera = 0;
};

class UsbDeviceWriter {
public:
    // Removes any earlier folder of that name (links in it are removed, not
    // followed) and starts an empty device.
    explicit UsbDeviceWriter(const std::string& folder);

    const std::string& Folder() const { return folder_; }
    // False once a file could not be written.
    bool Ok() const { return !failed_; }

    // state: "ready", "locked", ...; connection: "USB" or "Network".
    void WriteLockdown(const UsbIdentity& identity, const UsbDiskUsage& usage, const std::string& state = "ready",
                       const std::string& connection = "USB") const;
    // The same with a lockdown dictionary built by the caller (values of the
    // wrong type for the hostile device); takes the node.
    void WriteLockdownPlist(plist_t lockdown) const;
    static plist_t LockdownDict(const UsbIdentity& identity, const UsbDiskUsage& usage, const std::string& state,
                                const std::string& connection);

    // The local file behind an AFC path.
    std::string LocalPath(const std::string& afcPath) const;
    bool WriteFile(const std::string& afcPath, const std::string& bytes) const;
    // A hard link of an existing file (copied when the file system has no links).
    bool LinkFile(const std::string& existingAfcPath, const std::string& afcPath) const;
    // A symbolic link at the AFC path pointing at target, as given.
    bool Symlink(const std::string& target, const std::string& afcPath) const;
    std::uint64_t FileSize(const std::string& afcPath) const;
    // Records the result of a content writer.
    bool Check(bool ok) const;

    static std::string ReadFile(const std::string& localPath);

private:
    std::string folder_;
    mutable bool failed_ = false;
};

#endif
