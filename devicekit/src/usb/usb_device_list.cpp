/*
 * Asks libimobiledevice for every device usbmuxd reports, drops entries whose id fails IsUsableId,
 * and merges repeated ids into one entry. Find lists again on each call and copies the match out;
 * it leaves *device untouched when nothing matches.
 */
#include "usb_device_list.h"

#include <libimobiledevice/libimobiledevice.h>

#include <algorithm>

namespace devicekit {

bool UsbDeviceList::IsUsableId(const std::string& udid)
{
    if (udid.empty() || udid.size() > 64)
        return false;
    // Only ASCII letters, digits and '-' pass, so an id can hold no '/' or '.' and stays one path
    // component.
    return std::all_of(udid.begin(), udid.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    });
}

std::vector<ConnectedDevice> UsbDeviceList::List()
{
    std::vector<ConnectedDevice> devices;
    idevice_info_t* infos = nullptr;
    int count = 0;
    if (idevice_get_device_list_extended(&infos, &count) != IDEVICE_E_SUCCESS || infos == nullptr)
        return devices;
    for (int i = 0; i < count; ++i) {
        const idevice_info_t info = infos[i];
        if (info == nullptr || info->udid == nullptr || !IsUsableId(info->udid))
            continue;
        // The same id can arrive once per connection type. The first entry is kept, and its
        // network flag is cleared when any of its entries comes by cable.
        const bool network = info->conn_type == CONNECTION_NETWORK;
        auto known = std::find_if(devices.begin(), devices.end(),
                                  [&](const ConnectedDevice& device) { return device.udid == info->udid; });
        if (known == devices.end())
            devices.push_back(ConnectedDevice{info->udid, network});
        else if (!network)
            known->network = false; // the cable wins
    }
    idevice_device_list_extended_free(infos);
    return devices;
}

bool UsbDeviceList::Find(const char* udid, ConnectedDevice* device)
{
    if (udid == nullptr)
        return false;
    for (const ConnectedDevice& listed : List()) {
        if (listed.udid == udid) {
            *device = listed;
            return true;
        }
    }
    return false;
}

} // namespace devicekit
