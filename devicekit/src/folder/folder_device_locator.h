#ifndef DEVICEKIT_FOLDER_DEVICE_LOCATOR_H
#define DEVICEKIT_FOLDER_DEVICE_LOCATOR_H
// Finds the folder devices named in the HANDOVER_DEVICES environment variable
// (folders separated by ':'), read afresh on every call so that a change of
// the variable shows at the next detection.

#include <string>
#include <vector>

namespace devicekit {

struct FolderDeviceEntry {
    std::string folder; // canonical path of the device folder
    std::string id;     // "folder-" + 16 hex digits: a safe single path component
    std::string type;   // "path", or the connection type the folder declares
};

class FolderDeviceLocator {
public:
    static constexpr const char* kVariable = "HANDOVER_DEVICES";
    static constexpr const char* kFolderType = "path";

    // Every existing folder of the variable, once each, in the variable's
    // order, with its type (read from its device.plist).
    static std::vector<FolderDeviceEntry> List();
    // The listed folder with this id; false when none has it. Reads no
    // device.plist (the type is left empty): opening a device and every
    // content-service call look a folder up, and reading every listed
    // folder's information for each of them made detection quadratic in the
    // number of devices.
    static bool Find(const char* id, FolderDeviceEntry* entry);
    // The id of a canonical folder path: a hash of the path, stable as long
    // as the folder stays where it is.
    static std::string IdOf(const std::string& canonicalFolder);
    // The same with another prefix (a backup's id is "backup-" and its hash).
    static std::string IdOf(const char* prefix, const std::string& canonicalFolder);

    // Every existing folder of the variable, canonical, once each, in order:
    // folder devices and backups alike.
    static std::vector<std::string> VariableFolders();
    // A folder that holds a backup's Manifest.db is a backup, not a folder
    // device.
    static constexpr const char* kBackupManifest = "Manifest.db";
    static bool HoldsBackup(const std::string& folder);

private:
    // The folder devices of the variable with their ids, without types.
    static std::vector<FolderDeviceEntry> Folders();
};

} // namespace devicekit

#endif
