#ifndef DEMO_USB_DEVICE_DEMO_USB_DEVICES_H
#define DEMO_USB_DEVICE_DEMO_USB_DEVICES_H
// The emulated devices the build writes into <build>/demo-devices/usb/: Anna's
// iPhone (the phone of the demo backup "backup", every category), an iPad on
// the network with a few songs and pictures, the hostile iPhone and a locked
// iPhone for the demo command.

#include <string>
#include <vector>

class DemoUsbDevices {
public:
    // Anna's iPhone shares its UDID with the demo backup "backup".
    static constexpr const char* kIPhoneUdid = "00008120-001A2C3E4F5A6B7C";
    static constexpr const char* kIPadUdid = "00008103-000E3D5A1C8B401E";
    static constexpr const char* kHostileUdid = "00008110-0006D6F3A2B1C666";
    static constexpr const char* kLockedUdid = "00008120-0003E9B7F1C2D3A4";

    static const std::vector<std::string>& Names();
    // Writes the named device into folder, replacing what was there.
    static bool Write(const std::string& name, const std::string& folder);
};

#endif
