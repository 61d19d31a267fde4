/*
 * Hands out the device library's service tables, each reached through an atomic override pointer
 * that replaces the library's own while it is non-null. The device and content services are
 * created and freed with the static LibraryServices object, and the backup and event tables are
 * static structs of the library's functions.
 */
#include "device/device_services.h"

#include <atomic>
#include <memory>

namespace {

struct LibraryServices {
    // Each service is released through the library's matching Free function when libraryServices
    // is destroyed at exit.
    std::unique_ptr<PodDeviceService, decltype(&FreePodDeviceService)> devices{CreatePodDeviceService(),
                                                                               &FreePodDeviceService};
    std::unique_ptr<HandoverService, decltype(&FreeHandoverService)> content{CreateHandoverService(),
                                                                             &FreeHandoverService};
};

// Built during static initialisation, released by the static destructor.
LibraryServices libraryServices;

// Atomic, so worker threads can read an override pointer without a data race on the pointer
// itself.
std::atomic<PodDeviceService*> deviceOverride{nullptr};
std::atomic<HandoverService*> contentOverride{nullptr};

BackupService libraryBackupService{&SetBackupFolders, &UnlockBackup};
std::atomic<BackupService*> backupOverride{nullptr};

DeviceEventService libraryEventService{&SubscribeDeviceEvents, &UnsubscribeDeviceEvents};
std::atomic<DeviceEventService*> eventOverride{nullptr};

} // namespace

PodDeviceService* GetPodDeviceService()
{
    PodDeviceService* override = deviceOverride.load();
    // A null override falls back to the library's table, so SetDeviceServices(nullptr, nullptr)
    // restores both library services.
    return override ? override : libraryServices.devices.get();
}

HandoverService* GetHandoverService()
{
    HandoverService* override = contentOverride.load();
    return override ? override : libraryServices.content.get();
}

void SetDeviceServices(PodDeviceService* devices, HandoverService* content)
{
    deviceOverride = devices;
    contentOverride = content;
}

BackupService* GetBackupService()
{
    BackupService* override = backupOverride.load();
    return override ? override : &libraryBackupService;
}

void SetBackupService(BackupService* service)
{
    backupOverride = service;
}

DeviceEventService* GetDeviceEventService()
{
    DeviceEventService* override = eventOverride.load();
    return override ? override : &libraryEventService;
}

void SetDeviceEventService(DeviceEventService* service)
{
    eventOverride = service;
}
