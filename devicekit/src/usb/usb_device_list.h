#ifndef DEVICEKIT_USB_USB_DEVICE_LIST_H
#define DEVICEKIT_USB_USB_DEVICE_LIST_H
// The devices usbmuxd reports now, by their unique ids. usbmuxd not running
// (or not installed) gives an empty list, quickly.
#include <string>
#include <vector>

namespace devicekit {

struct ConnectedDevice {
    std::string udid;     // the device's unique id; always a safe single path component
    bool network = false; // reached over the network rather than a cable
};

class UsbDeviceList {
public:
    static constexpr const char* kUsbType = "usb";
    static constexpr const char* kNetworkType = "network";

    // Each device once; a device reachable both ways is listed as USB.
    static std::vector<ConnectedDevice> List();
    static bool Find(const char* udid, ConnectedDevice* device);
    // Unique ids are letters, digits and '-', 1 to 64 of them; anything else
    // (a hostile peer on usbmuxd's socket) is not listed.
    static bool IsUsableId(const std::string& udid);
};

} // namespace devicekit

#endif
