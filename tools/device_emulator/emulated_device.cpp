/*
 * Loads one emulated device from its folder's lockdown.plist: the required Values with a
 * UniqueDeviceID, the optional DiskUsage and Domains dictionaries, and State and Connection.
 * CopyValue answers lockdown queries from those copies. The state and the pair record change
 * together under mutex_, through SetState, Trust and the pair record methods. OpenServicePort
 * records a port per service, and TakeServicePort hands each recorded port out once. The
 * constructor throws std::runtime_error for an unreadable or malformed plist.
 */
#include "device_emulator/emulated_device.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace emulator {

namespace {

// The device's public key: libimobiledevice signs a device certificate for it
// when it pairs, so it must be a real RSA key in PKCS#1 form.
const char kDevicePublicKey[] = "-----BEGIN RSA PUBLIC KEY-----\n"
                                "MIGJAoGBANnhHTB6LSqWliqbiP2LTm+M3SZdeWLBtQ0ETt4iaz3qqxpGDhPNk4O2\n"
                                "1Jr0/mtiPzEo/z1JNQWWTUje2NlQuVHWu80smbo8Zlau1O1YgwT0J8fL9yMHOotM\n"
                                "FEZJR7AxIfUEwUyBLaT+ZEUM9jdKobo2Iji+jt7Ppou9oVYmmlkBAgMBAAE=\n"
                                "-----END RSA PUBLIC KEY-----\n";

// A pair record only has to carry a HostID without TLS; the certificates are
// placeholders for readers that look for them.
const char kPlaceholderCertificate[] = "-----BEGIN CERTIFICATE-----\n"
                                       "ZW11bGF0ZWQgZGV2aWNlIGNlcnRpZmljYXRl\n"
                                       "-----END CERTIFICATE-----\n";

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// libusbmuxd shows an old-style 24-character UDID with a dash after eight,
// so the emulator names it that way too.
std::string AsUsbmuxShowsIt(std::string udid)
{
    // A 24-character UDID becomes 25 characters with "-" at index 8; UDIDs of any other length
    // pass unchanged.
    if (udid.size() == 24)
        udid.insert(8, "-");
    return udid;
}

PlistPtr CopyDict(plist_t root, const char* key)
{
    plist_t item = plist_dict_get_item(root, key);
    if (!item || plist_get_node_type(item) != PLIST_DICT)
        return PlistPtr();
    // A copy, so the result does not depend on root.
    return PlistPtr(plist_copy(item));
}

} // namespace

bool ParseDeviceState(const std::string& name, DeviceState* state)
{
    static const struct {
        const char* name;
        DeviceState state;
    } kStates[] = {
        {"ready", DeviceState::Ready},
        {"locked", DeviceState::Locked},
        {"trust-pending", DeviceState::TrustPending},
        {"trust-denied", DeviceState::TrustDenied},
        {"unpaired", DeviceState::Unpaired},
    };
    for (const auto& entry : kStates) {
        // Names match exactly and case-sensitively; on no match *state is left untouched.
        if (name == entry.name) {
            *state = entry.state;
            return true;
        }
    }
    return false;
}

const char* EmulatorSystemBuid()
{
    // Every pair record of every device carries this same SystemBUID.
    return "E3B0C442-98FC-1C14-9AFB-F4C8996FB924";
}

EmulatedDevice::EmulatedDevice(const std::string& folder, uint32_t deviceId)
    : deviceId_(deviceId), afcRoot_(folder + "/afc")
{
    const std::string path = folder + "/lockdown.plist";
    const std::string bytes = ReadWholeFile(path);
    PlistPtr root = PlistFromBytes(bytes.data(), bytes.size());
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT)
        throw std::runtime_error(path + " is not a dictionary plist");

    values_ = CopyDict(root.get(), "Values");
    if (!values_)
        throw std::runtime_error(path + " has no Values dictionary");
    udid_ = AsUsbmuxShowsIt(DictString(values_.get(), "UniqueDeviceID"));
    if (udid_.empty())
        throw std::runtime_error(path + " has no Values/UniqueDeviceID");
    // A DevicePublicKey already in the plist is kept; only a missing one gets the built-in key.
    if (!plist_dict_get_item(values_.get(), "DevicePublicKey")) {
        plist_dict_set_item(values_.get(), "DevicePublicKey",
                            plist_new_data(kDevicePublicKey, strlen(kDevicePublicKey)));
    }
    diskUsage_ = CopyDict(root.get(), "DiskUsage");
    domains_ = CopyDict(root.get(), "Domains");

    const std::string stateName = DictString(root.get(), "State");
    DeviceState state = DeviceState::Ready;
    // A missing State means Ready; an unknown one throws.
    if (!stateName.empty() && !ParseDeviceState(stateName, &state))
        throw std::runtime_error(path + ": unknown State \"" + stateName + "\"");
    // Only the exact value "Network" marks the device as connected over the network.
    overNetwork_ = DictString(root.get(), "Connection") == "Network";
    // Called last so that a Ready device gets its first pair record.
    SetState(state);
}

PlistPtr EmulatedDevice::CopyValue(const std::string& domain, const std::string& key) const
{
    plist_t dict = nullptr;
    // An empty domain reads Values, "com.apple.disk_usage" reads DiskUsage, and any other domain
    // is looked up in Domains; an empty key copies the whole dictionary.
    if (domain.empty())
        dict = values_.get();
    else if (domain == "com.apple.disk_usage")
        dict = diskUsage_.get();
    else if (domains_)
        dict = plist_dict_get_item(domains_.get(), domain.c_str());
    if (!dict || plist_get_node_type(dict) != PLIST_DICT)
        return PlistPtr();
    if (key.empty())
        return PlistPtr(plist_copy(dict));
    plist_t item = plist_dict_get_item(dict, key.c_str());
    return item ? PlistPtr(plist_copy(item)) : PlistPtr();
}

DeviceState EmulatedDevice::State() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return state_;
}

void EmulatedDevice::SetState(DeviceState state)
{
    std::lock_guard<std::mutex> lock(mutex_);
    state_ = state;
    switch (state) {
    case DeviceState::Ready:
        // A record already present is kept, so one the client saved stays valid.
        if (pairRecord_.empty())
            pairRecord_ = MakePairRecord();
        break;
    case DeviceState::Unpaired:
        // Always a fresh record with a new HostID, so the record a client held no longer matches.
        pairRecord_ = MakePairRecord();
        break;
    case DeviceState::Locked:
    case DeviceState::TrustPending:
    case DeviceState::TrustDenied:
        pairRecord_.clear();
        break;
    }
}

void EmulatedDevice::Trust()
{
    std::lock_guard<std::mutex> lock(mutex_);
    state_ = DeviceState::Ready;
    pairRecord_ = MakePairRecord();
}

std::string EmulatedDevice::PairRecord() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return pairRecord_;
}

void EmulatedDevice::SavePairRecord(const std::string& record)
{
    std::lock_guard<std::mutex> lock(mutex_);
    pairRecord_ = record;
}

void EmulatedDevice::DeletePairRecord()
{
    std::lock_guard<std::mutex> lock(mutex_);
    pairRecord_.clear();
}

void EmulatedDevice::SetNetworkEndpoint(uint32_t address, uint16_t servicePort)
{
    networkAddress_ = address;
    networkServicePort_ = servicePort;
}

uint16_t EmulatedDevice::OpenServicePort(const std::string& service)
{
    std::lock_guard<std::mutex> lock(mutex_);
    uint16_t port = networkServicePort_;
    // With a network port set, every service shares that port; otherwise ports count up from
    // nextPort_ and wrap from 65535 back to 49152.
    if (port == 0) {
        port = nextPort_;
        nextPort_ = nextPort_ == 65535 ? 49152 : static_cast<uint16_t>(nextPort_ + 1);
    }
    servicePorts_.emplace(port, service);
    return port;
}

std::string EmulatedDevice::TakeServicePort(uint16_t port)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = servicePorts_.find(port);
    // An unknown port yields an empty name; a found port is removed, so it can be taken only once.
    if (found == servicePorts_.end())
        return std::string();
    std::string service = found->second;
    servicePorts_.erase(found);
    return service;
}

// Each record gets a HostID of its own, so a record from before a state
// change is told apart from the one after it.
std::string EmulatedDevice::MakePairRecord() const
{
    // Shared by all devices and incremented atomically: for device 0x12345 the first record gets
    // HostID EMULATOR-HOST-2345-00000001.
    static std::atomic<unsigned> serial{0};
    char hostId[64];
    snprintf(hostId, sizeof hostId, "EMULATOR-HOST-%04X-%08X", deviceId_ & 0xFFFF, ++serial);

    PlistPtr record(plist_new_dict());
    const size_t certificateSize = strlen(kPlaceholderCertificate);
    plist_dict_set_item(record.get(), "HostID", plist_new_string(hostId));
    plist_dict_set_item(record.get(), "SystemBUID", plist_new_string(EmulatorSystemBuid()));
    plist_dict_set_item(record.get(), "HostCertificate", plist_new_data(kPlaceholderCertificate, certificateSize));
    plist_dict_set_item(record.get(), "DeviceCertificate",
                        plist_new_data(kPlaceholderCertificate, certificateSize));
    plist_dict_set_item(record.get(), "RootCertificate", plist_new_data(kPlaceholderCertificate, certificateSize));
    plist_dict_set_item(record.get(), "WiFiMACAddress", plist_new_string("00:00:00:00:00:00"));
    return PlistToXml(record.get());
}

} // namespace emulator
