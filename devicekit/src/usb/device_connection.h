#ifndef DEVICEKIT_USB_DEVICE_CONNECTION_H
#define DEVICEKIT_USB_DEVICE_CONNECTION_H
// A session with a connected device: the lockdown handshake (pairing and
// trust), the values the device tells of itself, and its file service.
#include "plist_file.h"
#include "usb_device_list.h"

#include <libimobiledevice/libimobiledevice.h>
#include <libimobiledevice/lockdown.h>

#include <cstdint>
#include <memory>
#include <string>

namespace devicekit {

class AfcConnection;

// What lockdown tells of the device; empty or 0 where it does not say.
struct DeviceValues {
    std::string name;
    std::string productType; // "iPhone15,2"
    std::string version;     // "17.3.1"
    std::string serial;
    std::string deviceClass; // "iPhone", "iPad", "iPod"
    PlistPtr diskUsage;      // the com.apple.disk_usage dictionary, or null
};

class DeviceConnection {
public:
    ~DeviceConnection();
    DeviceConnection(const DeviceConnection&) = delete;
    DeviceConnection& operator=(const DeviceConnection&) = delete;

    // Connects and makes the lockdown session: a POD_INIT_* result (the
    // trust and lock states included), with the connection when ready.
    static int Open(const ConnectedDevice& device, std::unique_ptr<DeviceConnection>* connection);
    // The POD_INIT_* result of a lockdown handshake error.
    static int InitResultOf(lockdownd_error_t error, bool stillListed);

    const DeviceValues& Values() const { return values_; }
    // A new connection to the device's file service, or null.
    std::unique_ptr<AfcConnection> StartFiles() const;

private:
    DeviceConnection() = default;
    void ReadValues();

    idevice_t device_ = nullptr;
    lockdownd_client_t lockdown_ = nullptr;
    DeviceValues values_;
};

} // namespace devicekit

#endif
