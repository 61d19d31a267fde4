#ifndef DEMO_USB_DEVICE_HOSTILE_USB_DEVICE_H
#define DEMO_USB_DEVICE_HOSTILE_USB_DEVICE_H
// An iPhone whose every answer is meant to hurt a careless reader: a device
// name with control characters, lockdown values of the wrong type, library
// rows whose paths climb out of the device or start at the root, absurd
// numbers and a title of 300,000 bytes, a camera roll with a link loop, a
// link to /etc/passwd and names with newlines and right-to-left overrides, a
// Photos.sqlite that is no database and a Books.plist of the wrong types.

#include <string>

class HostileUsbDevice {
public:
    static constexpr std::size_t kLongTitleBytes = 300000;

    static bool Write(const std::string& folder, const std::string& udid);
};

#endif
