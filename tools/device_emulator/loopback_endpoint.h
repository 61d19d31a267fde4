#pragma once
// Where a device "on the network" listens: libimobiledevice connects to a
// network device directly over TCP at the address usbmuxd lists, lockdown on
// port 62078, so each such device gets a loopback address of its own
// (127.x.y.z; all of 127/8 is local on Linux) and two listening sockets there:
// lockdown, and one port for every service lockdown starts.

#include <cstdint>

namespace emulator {

struct LoopbackEndpoint {
    uint32_t address = 0;      // host byte order
    int lockdownListener = -1; // on port 62078
    int serviceListener = -1;  // on servicePort
    uint16_t servicePort = 0;
};

// Binds both sockets at a free loopback address chosen from the process and
// the device, so emulators running side by side keep apart. Throws
// std::runtime_error when no address can be had.
LoopbackEndpoint OpenLoopbackEndpoint(uint32_t deviceId);

} // namespace emulator
