#pragma once
// An emulated usbmuxd with devices behind it, for tests and demos without
// hardware. The real libimobiledevice and libusbmuxd talk to it through
// USBMUXD_SOCKET_ADDRESS=Address(): it lists the attached devices, sends
// Attached, Detached and Paired to listeners, serves pair records, and answers
// lockdown and AFC on each device's behalf from a device folder:
//
//   <folder>/lockdown.plist   Values, DiskUsage, State, Connection
//   <folder>/afc/             the media folder AFC serves, read-only
//
// Everything runs on the emulator's own threads; every method may be called
// from any thread. Destroying it closes every connection and waits for its
// threads.

#include <memory>
#include <string>
#include <vector>

namespace emulator {

// What the device answers a computer that asks for a trusted session.
enum class DeviceState {
    Ready,        // paired: the session starts
    Locked,       // no pair record; pairing answers that a passcode protects it
    TrustPending, // no pair record; "Trust this computer?" is showing
    TrustDenied,  // no pair record; the user tapped Don't Trust
    Unpaired,     // a stale pair record that the device no longer accepts
};

class UsbmuxServer;

class DeviceEmulator {
public:
    // Listens at socketPath at once (a stale socket file there is replaced);
    // throws std::runtime_error when it cannot.
    explicit DeviceEmulator(const std::string& socketPath);
    ~DeviceEmulator();
    DeviceEmulator(const DeviceEmulator&) = delete;
    DeviceEmulator& operator=(const DeviceEmulator&) = delete;

    // "UNIX:" + socketPath, the value for USBMUXD_SOCKET_ADDRESS.
    std::string Address() const;

    // Attaches the device in the folder and tells listeners; returns its UDID.
    // Throws std::runtime_error for a folder without a readable lockdown.plist
    // with a UniqueDeviceID, or a device that is attached already.
    std::string Attach(const std::string& deviceFolder);
    // Tells listeners the device is gone and cuts its open connections.
    // Nothing happens for a UDID that is not attached.
    void Detach(const std::string& udid);
    void SetState(const std::string& udid, DeviceState state);
    // The user taps Trust: the device becomes Ready with a pair record, and
    // listeners get Paired.
    void TapTrust(const std::string& udid);

    std::vector<std::string> AttachedUdids() const;

private:
    std::unique_ptr<UsbmuxServer> server_;
};

// "ready", "locked", "trust-pending", "trust-denied", "unpaired".
bool ParseDeviceState(const std::string& name, DeviceState* state);

} // namespace emulator
