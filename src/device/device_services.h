#pragma once
// The program's handle on the device library: the device service and the
// content service, created once during static initialisation and released at
// exit, the two backup entries (where to look for backups, and unlocking an
// encrypted one) and the subscription to connected devices coming and going.
// Tests may put their own tables in place.

#include <devicekit/devicekit.h>

PodDeviceService* GetPodDeviceService();
HandoverService* GetHandoverService();

// Replaces the tables used from now on (null restores the library's own).
// The caller keeps ownership of what it passes in. Only for use while no
// worker thread runs.
void SetDeviceServices(PodDeviceService* devices, HandoverService* content);

// The library's backup entries, reached through a table so that tests can
// answer them (an unlock takes seconds in the library).
struct BackupService {
    void (*SetBackupFolders)(const char* folders);
    int (*UnlockBackup)(const char* deviceId, const char* password);
};

BackupService* GetBackupService();

// Replaces the backup entries used from now on (null restores the library's
// own). The caller keeps ownership. Only for use while no worker thread runs.
void SetBackupService(BackupService* service);

// The library's device events (connected devices coming and going), reached
// through a table so that tests can fire them.
struct DeviceEventService {
    int (*SubscribeDeviceEvents)(PodDeviceEventCallback callback, void* context);
    void (*UnsubscribeDeviceEvents)(void);
};

DeviceEventService* GetDeviceEventService();

// Replaces the event entries used from now on (null restores the library's
// own). The caller keeps ownership. Only for use while nothing is subscribed.
void SetDeviceEventService(DeviceEventService* service);
