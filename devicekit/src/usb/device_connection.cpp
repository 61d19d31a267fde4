#include "device_connection.h"

#include "afc_connection.h"
#include "utf8_text.h"

#include "devicekit/devicekit.h"

#include <algorithm>
#include <cstring>

namespace devicekit {

namespace {

constexpr const char* kLabel = "handover";

// A value as the program may show it: cut at its first byte that is not
// UTF-8 and at a sane length, with control characters (a line break in a
// name would split a line of the command line's list, an escape sequence
// would drive the user's terminal) made spaces.
std::string ShownText(const char* value)
{
    constexpr std::size_t kMaxBytes = 1024;
    std::string text(value, Utf8Text::ValidPrefixLength(value, std::min(std::strlen(value), kMaxBytes)));
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    }
    return text;
}

std::string StringValue(lockdownd_client_t lockdown, const char* key)
{
    plist_t node = nullptr;
    std::string text;
    if (lockdownd_get_value(lockdown, nullptr, key, &node) == LOCKDOWN_E_SUCCESS && node != nullptr &&
        plist_get_node_type(node) == PLIST_STRING) {
        char* value = nullptr;
        plist_get_string_val(node, &value);
        if (value != nullptr)
            text = ShownText(value);
        free(value);
    }
    plist_free(node);
    return text;
}

} // namespace

DeviceConnection::~DeviceConnection()
{
    if (lockdown_ != nullptr)
        lockdownd_client_free(lockdown_);
    if (device_ != nullptr)
        idevice_free(device_);
}

int DeviceConnection::InitResultOf(lockdownd_error_t error, bool stillListed)
{
    switch (error) {
    case LOCKDOWN_E_SUCCESS:
        return POD_INIT_READY;
    case LOCKDOWN_E_PASSWORD_PROTECTED:
        return POD_INIT_LOCKED;
    case LOCKDOWN_E_PAIRING_DIALOG_RESPONSE_PENDING:
        return POD_INIT_TRUST_PENDING;
    case LOCKDOWN_E_USER_DENIED_PAIRING:
        return POD_INIT_TRUST_DENIED;
    case LOCKDOWN_E_INVALID_HOST_ID:
        return POD_INIT_NOT_PAIRED;
    default:
        // A device that went away while we talked to it is no device; one
        // that is still there failed in some other way.
        return stillListed ? -1 : POD_INIT_NO_DEVICE;
    }
}

int DeviceConnection::Open(const ConnectedDevice& device, std::unique_ptr<DeviceConnection>* connection)
{
    std::unique_ptr<DeviceConnection> opened(new DeviceConnection());
    const auto lookup = static_cast<idevice_options>(device.network ? IDEVICE_LOOKUP_NETWORK
                                                                    : IDEVICE_LOOKUP_USBMUX);
    if (idevice_new_with_options(&opened->device_, device.udid.c_str(), lookup) != IDEVICE_E_SUCCESS)
        return POD_INIT_NO_DEVICE;
    const lockdownd_error_t error = lockdownd_client_new_with_handshake(opened->device_, &opened->lockdown_,
                                                                        kLabel);
    if (error != LOCKDOWN_E_SUCCESS) {
        opened->lockdown_ = nullptr; // the library frees its client on failure
        ConnectedDevice listed;
        return InitResultOf(error, UsbDeviceList::Find(device.udid.c_str(), &listed));
    }
    opened->ReadValues();
    *connection = std::move(opened);
    return POD_INIT_READY;
}

void DeviceConnection::ReadValues()
{
    values_.name = StringValue(lockdown_, "DeviceName");
    values_.productType = StringValue(lockdown_, "ProductType");
    values_.version = StringValue(lockdown_, "ProductVersion");
    values_.serial = StringValue(lockdown_, "SerialNumber");
    values_.deviceClass = StringValue(lockdown_, "DeviceClass");
    plist_t usage = nullptr;
    if (lockdownd_get_value(lockdown_, "com.apple.disk_usage", nullptr, &usage) == LOCKDOWN_E_SUCCESS &&
        usage != nullptr && plist_get_node_type(usage) == PLIST_DICT)
        values_.diskUsage.reset(usage);
    else
        plist_free(usage);
}

std::unique_ptr<AfcConnection> DeviceConnection::StartFiles() const
{
    lockdownd_service_descriptor_t service = nullptr;
    if (lockdownd_start_service(lockdown_, "com.apple.afc", &service) != LOCKDOWN_E_SUCCESS || service == nullptr)
        return nullptr;
    afc_client_t client = nullptr;
    const afc_error_t error = afc_client_new(device_, service, &client);
    lockdownd_service_descriptor_free(service);
    if (error != AFC_E_SUCCESS || client == nullptr)
        return nullptr;
    return std::make_unique<AfcConnection>(client);
}

} // namespace devicekit
