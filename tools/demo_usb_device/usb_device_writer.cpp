/*
 * Places one device's files under the folder given to the constructor. lockdown.plist is built as
 * a libplist dictionary and written out as XML. Each AFC path is mapped below afc/ by LocalPath,
 * and missing parent folders are created before the file, hard link or symbolic link is made.
 * Results pass through Check, which sets failed_ on the first failure; later writes still go
 * ahead, and Ok() stays false.
 */
#include "usb_device_writer.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace fs = std::filesystem;

namespace {

void SetString(plist_t dict, const char* key, const std::string& value)
{
    plist_dict_set_item(dict, key, plist_new_string(value.c_str()));
}

void SetUint(plist_t dict, const char* key, std::uint64_t value)
{
    plist_dict_set_item(dict, key, plist_new_uint(value));
}

} // namespace

UsbDeviceWriter::UsbDeviceWriter(const std::string& folder) : folder_(folder)
{
    std::error_code error;
    fs::remove_all(folder_, error);
    fs::create_directories(folder_ + "/afc", error);
    // The error code tested here is the one create_directories left, so failed_ reflects whether
    // afc/ could be created.
    failed_ = static_cast<bool>(error);
}

plist_t UsbDeviceWriter::LockdownDict(const UsbIdentity& identity, const UsbDiskUsage& usage,
                                      const std::string& state, const std::string& connection)
{
    plist_t values = plist_new_dict();
    SetString(values, "DeviceName", identity.deviceName);
    SetString(values, "ProductType", identity.productType);
    SetString(values, "ProductVersion", identity.productVersion);
    SetString(values, "DeviceClass", identity.deviceClass);
    SetString(values, "SerialNumber", identity.serialNumber);
    SetString(values, "BuildVersion", identity.buildVersion);
    SetString(values, "UniqueDeviceID", identity.udid);
    for (const auto& [key, value] : identity.extra)
        SetString(values, key.c_str(), value);

    plist_t disk = plist_new_dict();
    // Unsigned subtraction: totalSystem must not exceed totalDisk. For example, a 128 GiB disk
    // with 8 GiB of system gives 120 GiB.
    const std::uint64_t dataCapacity = usage.totalDisk - usage.totalSystem;
    SetUint(disk, "TotalDiskCapacity", usage.totalDisk);
    SetUint(disk, "TotalSystemCapacity", usage.totalSystem);
    SetUint(disk, "TotalSystemAvailable", usage.systemAvailable);
    SetUint(disk, "TotalDataCapacity", dataCapacity);
    SetUint(disk, "TotalDataAvailable", usage.dataAvailable);
    // Clamped at zero instead of wrapping: 5 GB available with 1 GB reserved gives 4 GB, and
    // reserved above available gives 0.
    SetUint(disk, "AmountDataAvailable",
            usage.dataAvailable > usage.dataReserved ? usage.dataAvailable - usage.dataReserved : 0);
    SetUint(disk, "AmountDataReserved", usage.dataReserved);
    SetUint(disk, "PhotoUsage", usage.photos);
    SetUint(disk, "CameraUsage", usage.camera);

    plist_t lockdown = plist_new_dict();
    // plist_dict_set_item takes ownership of values and disk, so freeing lockdown frees them as
    // well.
    plist_dict_set_item(lockdown, "Values", values);
    plist_dict_set_item(lockdown, "DiskUsage", disk);
    SetString(lockdown, "State", state);
    SetString(lockdown, "Connection", connection);
    return lockdown;
}

void UsbDeviceWriter::WriteLockdown(const UsbIdentity& identity, const UsbDiskUsage& usage,
                                    const std::string& state, const std::string& connection) const
{
    WriteLockdownPlist(LockdownDict(identity, usage, state, connection));
}

void UsbDeviceWriter::WriteLockdownPlist(plist_t lockdown) const
{
    // Frees the node on every path out of this function, which is why callers hand the node over.
    std::unique_ptr<void, decltype(&plist_free)> owner(lockdown, &plist_free);
    char* xml = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(lockdown, &xml, &length);
    std::unique_ptr<char, decltype(&free)> text(xml, &free);
    std::ofstream out(folder_ + "/lockdown.plist", std::ios::binary | std::ios::trunc);
    // If conversion yields no XML, an empty file is written and Check records the failure.
    out.write(xml ? xml : "", xml ? length : 0);
    Check(xml && static_cast<bool>(out));
}

std::string UsbDeviceWriter::LocalPath(const std::string& afcPath) const
{
    // A missing leading slash is added, so "DCIM/x" and "/DCIM/x" map to the same file; an empty
    // path maps to afc/ itself.
    return folder_ + "/afc" + (afcPath.empty() || afcPath[0] != '/' ? "/" : "") + afcPath;
}

bool UsbDeviceWriter::WriteFile(const std::string& afcPath, const std::string& bytes) const
{
    const std::string path = LocalPath(afcPath);
    std::error_code error;
    // The error is ignored here; a missing folder shows up when the stream fails to open.
    fs::create_directories(fs::path(path).parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return Check(static_cast<bool>(out));
}

bool UsbDeviceWriter::LinkFile(const std::string& existingAfcPath, const std::string& afcPath) const
{
    const std::string target = LocalPath(afcPath);
    std::error_code error;
    fs::create_directories(fs::path(target).parent_path(), error);
    // A successful link returns true without touching failed_. Any link failure falls back to a
    // copy that overwrites an existing target.
    if (link(LocalPath(existingAfcPath).c_str(), target.c_str()) == 0)
        return true;
    return Check(fs::copy_file(LocalPath(existingAfcPath), target, fs::copy_options::overwrite_existing, error));
}

bool UsbDeviceWriter::Symlink(const std::string& target, const std::string& afcPath) const
{
    const std::string path = LocalPath(afcPath);
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    // The target is stored verbatim, not resolved against afc/; symlink fails if something already
    // exists at the path.
    return Check(symlink(target.c_str(), path.c_str()) == 0);
}

std::uint64_t UsbDeviceWriter::FileSize(const std::string& afcPath) const
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(LocalPath(afcPath), error);
    // A missing or unreadable file reports 0, the same as an empty file.
    return error ? 0 : size;
}

bool UsbDeviceWriter::Check(bool ok) const
{
    // Const because failed_ is mutable; returning ok lets callers test and record in one
    // expression.
    if (!ok)
        failed_ = true;
    return ok;
}

std::string UsbDeviceWriter::ReadFile(const std::string& localPath)
{
    std::ifstream in(localPath, std::ios::binary);
    // A file that can't be opened yields an empty string, with no error reported.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
