#ifndef DEVICEKIT_BACKUP_BACKUP_DESCRIPTION_H
#define DEVICEKIT_BACKUP_BACKUP_DESCRIPTION_H
// What a backup says of itself in its three property lists: Info.plist (the
// device's name and kind, the backup's date), Manifest.plist (encrypted or
// not, the keybag and the manifest's key, the device's lockdown values) and
// Status.plist (whether the backup finished). Each is read within the plist
// limits; a missing or unusable one leaves its members empty, and the
// Manifest.plist's lockdown values stand in for a missing Info.plist.
#include <cstdint>
#include <optional>
#include <string>

namespace devicekit {

struct BackupDescription {
    std::string deviceName;
    std::string productType; // "iPhone15,2"
    std::string productVersion;
    std::string serialNumber;
    std::string uniqueId;             // the device's unique id (UDID); empty when the backup does not say
    std::optional<std::int64_t> date; // Unix seconds of the backup
    bool encrypted = false;
    bool complete = false;
    std::string keyBag;      // BackupKeyBag, when encrypted
    std::string manifestKey; // ManifestKey, when encrypted

    // "iPhone", "iPad" or "iPod" from the product type (empty when unknown).
    std::string DeviceClass() const;

    static BackupDescription Read(const std::string& folder);
};

} // namespace devicekit

#endif
