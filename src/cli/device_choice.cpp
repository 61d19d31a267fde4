#include "cli/device_choice.h"

#include <cstdlib>

#include <wx/filename.h>
#include <wx/intl.h>

#include "device/backup_folders.h"
#include "device/detection/detection.h"
#include "device/device_services.h"
#include "device/device_table.h"
#include "device/plist_fields.h"

namespace {

bool deviceFolderUsed = false;

wxString KindOf(const wxString& type)
{
    // A folder device that says nothing of its connection is listed as "path".
    if (type.empty() || type == "path")
        return "folder";
    return type.Lower();
}

} // namespace

bool UseDeviceFolder(const std::string& word)
{
    const wxString path = wxString::FromUTF8(word);
    if (word.find('/') == std::string::npos && !wxFileName::DirExists(path))
        return false;
    // The folder device library reads its folders from this variable on
    // every listing; naming only this one keeps every other device out.
    setenv("HANDOVER_DEVICES", word.c_str(), 1);
    deviceFolderUsed = true;
    return true;
}

bool IsDeviceFolderUsed()
{
    return deviceFolderUsed;
}

std::vector<ListedDevice> DetectDevices(DeviceTable& table)
{
    if (deviceFolderUsed) {
        if (BackupService* service = GetBackupService())
            service->SetBackupFolders("");
    } else {
        ApplyBackupFolders();
    }
    RunDetection(nullptr);
    std::vector<ListedDevice> devices;
    wxMutexLocker lock(table.deviceTableMutex);
    for (int i = 0; i < table.deviceCount && i < DeviceTable::kSlotCount; ++i) {
        const DeviceSlot& slot = table.slots[i];
        ListedDevice device;
        device.slot = i;
        device.opened = slot.inUse;
        // The window goes on by itself once the device trusts this computer;
        // the command line is run again.
        device.problem = slot.awaitingTrust ? _("Unlock the device and tap Trust on its \"Trust This Computer?\" "
                                                "question, then run the command again.")
                                            : slot.openProblem;
        device.needsPassword = slot.needsPassword;
        device.shownName = slot.deviceName.empty() ? slot.deviceId : slot.deviceName;
        device.id = slot.deviceId;
        device.kind = KindOf(slot.deviceType);
        device.name = DictString(slot.deviceInfo, "DeviceName");
        device.model = DictString(slot.deviceInfo, "Type");
        device.version = DictString(slot.deviceInfo, "Version");
        devices.push_back(device);
    }
    return devices;
}

const ListedDevice* FindListedDevice(const std::vector<ListedDevice>& devices, const std::string& word,
                                     bool folderWord, bool* ambiguous)
{
    *ambiguous = false;
    if (folderWord)
        return devices.size() == 1 ? &devices.front() : nullptr;
    const wxString wanted = wxString::FromUTF8(word);
    for (const ListedDevice& device : devices)
        if (device.id == wanted)
            return &device;
    const ListedDevice* found = nullptr;
    for (const bool anyCase : {false, true}) {
        int matches = 0;
        for (const ListedDevice& device : devices) {
            // The device's own name, or the name as the list shows it (a
            // backup's with its date).
            for (const wxString& name : {device.name, device.shownName}) {
                if (name.empty())
                    continue;
                if (anyCase ? name.CmpNoCase(wanted) == 0 : name == wanted) {
                    found = &device;
                    ++matches;
                    break;
                }
            }
        }
        if (matches > 1) {
            *ambiguous = true;
            return nullptr;
        }
        if (matches == 1)
            return found;
    }
    return nullptr;
}
