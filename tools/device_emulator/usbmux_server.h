#pragma once
// The emulated usbmuxd: a Unix socket speaking the usbmux plist protocol
// (16-byte little-endian header, then an XML plist). It answers ListDevices,
// Listen (then Attached, Detached and Paired as they happen), Connect (after
// which the connection belongs to the device's lockdown or AFC service),
// ReadPairRecord, SavePairRecord, DeletePairRecord and ReadBUID.
//
// A device on the network is also reached directly over TCP at its own
// loopback address (see loopback_endpoint.h), as libimobiledevice does.
//
// One thread accepts, on the usbmux socket and every network device's
// listeners; each connection gets a thread of its own. The server owns the
// sockets and threads and the table of attached devices (shared with the
// sessions still serving a device, which keep it alive); every blocking read
// ends when the server is destroyed or the connection's device is detached,
// by shutting its socket down.

#include "device_emulator/emulated_device.h"

#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace emulator {

class UsbmuxServer {
public:
    // Listens at socketPath; throws std::runtime_error when it cannot.
    explicit UsbmuxServer(const std::string& socketPath);
    ~UsbmuxServer();
    UsbmuxServer(const UsbmuxServer&) = delete;
    UsbmuxServer& operator=(const UsbmuxServer&) = delete;

    const std::string& SocketPath() const { return socketPath_; }

    // Loads the folder as a device with the next DeviceID and announces it.
    std::string Attach(const std::string& deviceFolder);
    void Detach(const std::string& udid);
    void SetState(const std::string& udid, DeviceState state);
    void TapTrust(const std::string& udid);
    std::vector<std::string> AttachedUdids() const;

private:
    struct Connection {
        int fd = -1;
        std::thread thread;
        std::atomic<bool> finished{false};
        bool listening = false;                 // guarded by mutex_
        std::shared_ptr<EmulatedDevice> device; // the device it is connected to; guarded by mutex_
    };

    // A listening socket of a network device: its lockdown or its services.
    struct NetworkListener {
        int fd = -1;
        bool lockdown = false;
        std::shared_ptr<EmulatedDevice> device;
    };

    void AcceptLoop();
    // Takes a connection that arrived on the usbmux socket or a device's
    // listener and starts its thread; caller holds mutex_.
    void StartConnection(int fd, const NetworkListener* listener);
    void Serve(Connection* connection);
    void ServeNetwork(Connection* connection, bool lockdown);
    static void RunService(int fd, EmulatedDevice& device, bool lockdown);
    void Wake();
    // Answers one request; false when the connection should end here or has
    // been handed to a device service (which then ran to its end).
    bool Answer(Connection* connection, uint32_t tag, plist_t request);
    void ServeDevice(Connection* connection, uint32_t tag, plist_t request);
    plist_t DeviceList() const; // caller holds mutex_
    // Sends to every listening connection; caller holds mutex_.
    void Announce(plist_t message);
    // Joins the threads of connections that have ended; caller holds mutex_.
    void ReapFinished();
    std::shared_ptr<EmulatedDevice> FindDevice(const std::string& udid) const; // caller holds mutex_

    std::string socketPath_;
    int listenFd_ = -1;
    int wakeFd_ = -1; // an eventfd that makes the accept thread look again
    std::thread acceptThread_;

    mutable std::mutex mutex_;
    bool stopping_ = false;
    uint32_t nextDeviceId_ = 1;
    std::map<std::string, std::shared_ptr<EmulatedDevice>> devices_; // by UDID
    std::list<std::unique_ptr<Connection>> connections_;
    std::vector<NetworkListener> networkListeners_; // polled by the accept thread
    std::vector<int> listenersToClose_;             // closed by the accept thread
};

// Sends one usbmux plist message; false when the connection is gone.
bool SendUsbmuxPlist(int fd, uint32_t tag, plist_t message);

} // namespace emulator
