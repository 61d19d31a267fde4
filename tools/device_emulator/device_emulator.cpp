/*
 * Forwards each call to the UsbmuxServer created in the constructor; only Address adds anything,
 * the "UNIX:" prefix before the socket path.
 */
#include "device_emulator/device_emulator.h"

#include "device_emulator/usbmux_server.h"

namespace emulator {

DeviceEmulator::DeviceEmulator(const std::string& socketPath) : server_(std::make_unique<UsbmuxServer>(socketPath))
{
}

// Defaulted here, where UsbmuxServer is a complete type, so the unique_ptr can delete it.
DeviceEmulator::~DeviceEmulator() = default;

std::string DeviceEmulator::Address() const
{
    return "UNIX:" + server_->SocketPath();
}

std::string DeviceEmulator::Attach(const std::string& deviceFolder)
{
    return server_->Attach(deviceFolder);
}

void DeviceEmulator::Detach(const std::string& udid)
{
    server_->Detach(udid);
}

void DeviceEmulator::SetState(const std::string& udid, DeviceState state)
{
    server_->SetState(udid, state);
}

void DeviceEmulator::TapTrust(const std::string& udid)
{
    server_->TapTrust(udid);
}

std::vector<std::string> DeviceEmulator::AttachedUdids() const
{
    return server_->AttachedUdids();
}

} // namespace emulator
