/*
 * Gathers the devices of three sources into one list of DeviceEntry, finds one by id, opens a
 * source of the matching kind, and keeps a registry of open sources. Acquire ties these together:
 * it resolves an id through Find, returns the source registered under that entry's id while one
 * still lives, and otherwise opens a fresh one. The registry holds weak pointers, so it never
 * keeps a source alive; Register, Unregister and Acquire touch it only under one mutex.
 */
#include "device_locator.h"

#include "backup/backup_locator.h"
#include "backup/backup_source.h"
#include "folder/folder_device.h"
#include "folder/folder_device_locator.h"
#include "usb/usb_device_list.h"
#include "usb/usb_source.h"

#include <map>
#include <mutex>

namespace devicekit {

namespace {

// Guards every access to Registry(); it is held only around the map, never while a source is being
// opened.
std::mutex registryMutex;
// The open sources by id; an id opened twice keeps the newest.
std::map<std::string, std::weak_ptr<DeviceSource>>& Registry()
{
    static std::map<std::string, std::weak_ptr<DeviceSource>> registry;
    return registry;
}

DeviceEntry FromConnected(const ConnectedDevice& device)
{
    // A connected device has no folder and is not a backup; its type string tells network from
    // USB, and Open compares it with kNetworkType to rebuild the ConnectedDevice.
    DeviceEntry entry{device.udid, device.network ? UsbDeviceList::kNetworkType : UsbDeviceList::kUsbType, "",
                      false};
    entry.connected = true;
    return entry;
}

DeviceEntry FromFolder(const FolderDeviceEntry& folder)
{
    return DeviceEntry{folder.id, folder.type, folder.folder, false};
}

DeviceEntry FromBackup(const BackupEntry& backup)
{
    return DeviceEntry{backup.id, BackupLocator::kBackupType, backup.folder, true};
}

} // namespace

std::vector<DeviceEntry> DeviceLocator::List()
{
    std::vector<DeviceEntry> entries;
    for (const ConnectedDevice& device : UsbDeviceList::List())
        entries.push_back(FromConnected(device));
    for (const FolderDeviceEntry& folder : FolderDeviceLocator::List())
        entries.push_back(FromFolder(folder));
    for (const BackupEntry& backup : BackupLocator::List())
        entries.push_back(FromBackup(backup));
    return entries;
}

bool DeviceLocator::Find(const char* id, DeviceEntry* entry)
{
    if (!id)
        return false;
    FolderDeviceEntry folder;
    if (FolderDeviceLocator::Find(id, &folder)) {
        *entry = FromFolder(folder);
        return true;
    }
    BackupEntry backup;
    if (BackupLocator::Find(id, &backup)) {
        *entry = FromBackup(backup);
        return true;
    }
    // Asked of usbmuxd last: the other kinds are found without it.
    if (UsbDeviceList::IsUsableId(id)) {
        ConnectedDevice device;
        if (UsbDeviceList::Find(id, &device)) {
            *entry = FromConnected(device);
            return true;
        }
    }
    return false;
}

std::unique_ptr<DeviceSource> DeviceLocator::Open(const DeviceEntry& entry)
{
    if (entry.connected)
        return std::make_unique<UsbSource>(ConnectedDevice{entry.id, entry.type == UsbDeviceList::kNetworkType});
    if (entry.backup)
        return std::make_unique<BackupSource>(entry.folder, entry.id);
    return std::make_unique<FolderDevice>(entry.folder);
}

void DeviceLocator::Register(const std::string& id, const std::shared_ptr<DeviceSource>& source)
{
    std::lock_guard<std::mutex> lock(registryMutex);
    Registry()[id] = source;
}

void DeviceLocator::Unregister(const DeviceSource* source)
{
    std::lock_guard<std::mutex> lock(registryMutex);
    auto& registry = Registry();
    // Also drops every entry whose source has already gone, so expired weak pointers do not pile
    // up under ids no longer in use.
    for (auto it = registry.begin(); it != registry.end();) {
        const std::shared_ptr<DeviceSource> open = it->second.lock();
        if (!open || open.get() == source)
            it = registry.erase(it);
        else
            ++it;
    }
}

std::shared_ptr<DeviceSource> DeviceLocator::Acquire(const char* id)
{
    DeviceEntry entry;
    if (!Find(id, &entry))
        return nullptr;
    {
        std::lock_guard<std::mutex> lock(registryMutex);
        // Looked up by the entry's id as Find resolved it, rather than by the text the caller
        // passed.
        const auto found = Registry().find(entry.id);
        if (found != Registry().end()) {
            if (std::shared_ptr<DeviceSource> open = found->second.lock())
                return open;
        }
    }
    // Opened outside the lock and not registered here, so a second Acquire for the same device
    // gets a second source until someone registers one.
    return Open(entry);
}

} // namespace devicekit
