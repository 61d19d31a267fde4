#pragma once
// One device behind the emulated usbmuxd: its lockdown values read from
// <folder>/lockdown.plist, its trust state and pair record, and the service
// ports lockdown has handed out. The values are fixed after loading and read
// without a lock; state, pair record and ports are guarded by the device's
// mutex, since the API thread and the connection threads share them.

#include "device_emulator/device_emulator.h"
#include "device_emulator/wire.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace emulator {

class EmulatedDevice {
public:
    // Reads <folder>/lockdown.plist; throws std::runtime_error when it is
    // missing, malformed or has no UniqueDeviceID.
    EmulatedDevice(const std::string& folder, uint32_t deviceId);

    const std::string& Udid() const { return udid_; }
    uint32_t DeviceId() const { return deviceId_; }
    bool OverNetwork() const { return overNetwork_; }
    const std::string& AfcRoot() const { return afcRoot_; }

    // A copy of a lockdown value: domain empty for the plain values, key
    // empty for the whole domain. Null when there is no such value.
    PlistPtr CopyValue(const std::string& domain, const std::string& key) const;

    DeviceState State() const;
    // Moving to Ready gives the device a pair record when it has none; the
    // states before trust take it away; Unpaired leaves a stale one.
    void SetState(DeviceState state);
    // The user taps Trust: Ready, with a fresh pair record.
    void Trust();

    // The pair record usbmuxd keeps for the device (plist bytes); empty when
    // there is none.
    std::string PairRecord() const;
    void SavePairRecord(const std::string& record);
    void DeletePairRecord();

    // A device over the network is reached at its own loopback address
    // (host byte order), lockdown on its usual port and every service on
    // servicePort. Set once, before the device is shared.
    void SetNetworkEndpoint(uint32_t address, uint16_t servicePort);
    uint32_t NetworkAddress() const { return networkAddress_; }
    uint16_t NetworkServicePort() const { return networkServicePort_; }

    // Lockdown starts a service: a port for a later connection, used once.
    uint16_t OpenServicePort(const std::string& service);
    // The service waiting on port, forgotten once taken; empty when none.
    std::string TakeServicePort(uint16_t port);

private:
    std::string MakePairRecord() const;

    std::string udid_;
    uint32_t deviceId_;
    bool overNetwork_ = false;
    uint32_t networkAddress_ = 0;
    uint16_t networkServicePort_ = 0;
    std::string afcRoot_;
    PlistPtr values_;    // dict
    PlistPtr diskUsage_; // dict or null
    PlistPtr domains_;   // dict of dicts or null

    mutable std::mutex mutex_;
    DeviceState state_ = DeviceState::Ready;
    std::string pairRecord_;
    uint16_t nextPort_ = 49152;
    std::multimap<uint16_t, std::string> servicePorts_;
};

// The SystemBUID the emulated usbmuxd answers ReadBUID with.
const char* EmulatorSystemBuid();

} // namespace emulator
