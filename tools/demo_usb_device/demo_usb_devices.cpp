/*
 * Builds the folders of the demo devices: each builder opens a UsbDeviceWriter on its folder,
 * writes the lockdown record from an identity and disk usage, then a camera roll and a media
 * library. The main phone also gets synced photos, books and recordings. Names lists the accepted
 * names and Write picks a builder by name, handing the hostile device to HostileUsbDevice. Each
 * builder reports success through device.Ok() at the end, not through the results of the calls it
 * makes.
 */
#include "demo_usb_devices.h"

#include "camera_roll.h"
#include "hostile_usb_device.h"
#include "usb_device_writer.h"
#include "usb_media.h"

#include <cstdint>

namespace {

// Decimal units, the way disk sizes are reported, not powers of two.
constexpr std::uint64_t kGB = 1000ull * 1000 * 1000;
constexpr std::uint64_t kMB = 1000ull * 1000;

// 2024-03-01 00:00 UTC: the camera roll starts here, a shot a day.
constexpr std::int64_t kFirstShot = 1709251200;

// Seconds of a shot taken `day` days after kFirstShot at hour:minute. For example, Day(3, 13, 16)
// = kFirstShot + 259200 + 46800 + 960; the ll suffix keeps the day product in 64 bits.
std::int64_t Day(int day, int hour, int minute)
{
    return kFirstShot + day * 86400ll + hour * 3600 + minute * 60;
}

// extra holds lockdown key and value pairs that have no named field in UsbIdentity.
UsbIdentity AnnasIPhone()
{
    UsbIdentity id;
    id.deviceName = "Anna's iPhone";
    id.productType = "iPhone15,2";
    id.productVersion = "17.3.1";
    id.deviceClass = "iPhone";
    id.serialNumber = "F2LZK0QXPLJM";
    id.buildVersion = "21D61";
    id.udid = DemoUsbDevices::kIPhoneUdid;
    id.extra = {{"HardwareModel", "D73AP"},           {"CPUArchitecture", "arm64e"},
                {"ProductName", "iPhone OS"},         {"DeviceColor", "1"},
                {"PhoneNumber", "+1 (415) 555-0100"}, {"ActivationState", "Activated"},
                {"TimeZone", "Europe/Paris"},         {"WiFiAddress", "a4:cf:99:12:7e:01"}};
    return id;
}

// 128 GB: about 40 GB free.
UsbDiskUsage IPhoneDisk()
{
    UsbDiskUsage usage;
    usage.totalDisk = 128 * kGB;
    usage.totalSystem = 7 * kGB + 381 * kMB;
    usage.systemAvailable = 412 * kMB;
    usage.dataAvailable = 40 * kGB + 214 * kMB;
    usage.dataReserved = 200 * kMB;
    usage.photos = 31 * kGB + 902 * kMB;
    usage.camera = 29 * kGB + 457 * kMB;
    return usage;
}

bool WriteIPhone(const std::string& folder)
{
    UsbDeviceWriter device(folder);
    // The lockdown is written first, through the WriteLockdown overload without a state and
    // connection.
    device.WriteLockdown(AnnasIPhone(), IPhoneDisk());
    // Two pictures without a device thumbnail: the one with an Exif preview
    // and a screenshot; one picture in the bin and one hidden.
    std::vector<CameraShot> shots;
    // One extension per shot number, read at number - 1. Shot 4, the one with the Exif preview, is
    // a JPG, and shot 9 is a PNG.
    const char* extensions[] = {"JPG", "HEIC", "PNG", "JPG", "JPG", "MOV",
                                "JPG", "JPG",  "PNG", "JPG", "MOV", "HEIC"};
    for (int number = 1; number <= 12; ++number) {
        CameraShot shot;
        shot.number = number;
        shot.extension = extensions[number - 1];
        // The hour is 9 + number % 10 and the minute is number * 4, at most 48. Shot 4 lands on
        // day 3 at 13:16, shot 10 at 9:40 and shot 12 at 11:48.
        shot.taken = Day(number - 1, 9 + number % 10, number * 4);
        shot.exifPreview = number == 4;
        shot.deviceThumbnail = number != 4 && number != 9;
        shot.trashed = number == 7;
        shot.hidden = number == 8;
        shots.push_back(shot);
    }
    // The model and software strings are written only into shots with exifPreview set, here shot
    // 4.
    CameraRoll::Write(device, shots, "iPhone 14 Pro", "17.3.1");
    CameraRoll::WriteSynced(device, 3);
    LibraryOptions library;
    library.otherKinds = true;
    library.playlists = true;
    library.songsOnlyInLog = 2;
    UsbMedia::WriteLibrary(device, library);
    UsbMedia::WriteBooks(device);
    UsbMedia::WriteRecordings(device);
    // False if any step the writer checked has failed.
    return device.Ok();
}

// A small device: a few songs and pictures.
bool WriteSmallDevice(const std::string& folder, const UsbIdentity& id, const UsbDiskUsage& usage,
                      const std::string& state, const std::string& connection, std::size_t firstSong,
                      std::size_t songCount, int firstPicture)
{
    UsbDeviceWriter device(folder);
    // The state and connection come from the caller, for example "locked" over "USB".
    device.WriteLockdown(id, usage, state, connection);
    std::vector<CameraShot> shots;
    // Four shots numbered firstPicture to firstPicture + 3, on days 20 to 23 at 14:00, 14:11,
    // 14:22 and 14:33. The last one is a PNG, and the other fields keep their defaults: a device
    // thumbnail, no Exif preview, neither trashed nor hidden.
    for (int i = 0; i < 4; ++i) {
        CameraShot shot;
        shot.number = firstPicture + i;
        shot.extension = i == 3 ? "PNG" : "JPG";
        shot.taken = Day(20 + i, 14, i * 11);
        shots.push_back(shot);
    }
    CameraRoll::Write(device, shots, id.deviceClass, id.productVersion);
    LibraryOptions library;
    // Only the song range is set; every other library option keeps its default.
    library.firstSong = firstSong;
    library.songCount = songCount;
    UsbMedia::WriteLibrary(device, library);
    return device.Ok();
}

bool WriteIPad(const std::string& folder)
{
    UsbIdentity id;
    id.deviceName = "Anna's iPad";
    id.productType = "iPad13,1";
    id.productVersion = "16.7.2";
    id.deviceClass = "iPad";
    id.serialNumber = "DMPXR4K2Q1GC";
    id.buildVersion = "20H115";
    id.udid = DemoUsbDevices::kIPadUdid;
    id.extra = {{"HardwareModel", "J307AP"}, {"ProductName", "iPhone OS"}};
    UsbDiskUsage usage;
    usage.totalDisk = 64 * kGB;
    usage.totalSystem = 6 * kGB + 120 * kMB;
    usage.systemAvailable = 980 * kMB;
    usage.dataAvailable = 21 * kGB + 377 * kMB;
    usage.dataReserved = 200 * kMB;
    usage.photos = 2 * kGB + 10 * kMB;
    usage.camera = 1 * kGB + 506 * kMB;
    // The iPad is "ready" over "Network", with five songs from index 5 and pictures 30 to 33.
    return WriteSmallDevice(folder, id, usage, "ready", "Network", 5, 5, 30);
}

bool WriteLockedIPhone(const std::string& folder)
{
    UsbIdentity id;
    id.deviceName = "Work iPhone";
    id.productType = "iPhone14,5";
    id.productVersion = "17.5";
    id.deviceClass = "iPhone";
    id.serialNumber = "F17ZQ9X3N72K";
    id.buildVersion = "21F79";
    id.udid = DemoUsbDevices::kLockedUdid;
    UsbDiskUsage usage;
    usage.totalDisk = 256 * kGB;
    usage.totalSystem = 7 * kGB + 500 * kMB;
    usage.systemAvailable = 300 * kMB;
    usage.dataAvailable = 188 * kGB;
    usage.dataReserved = 200 * kMB;
    usage.photos = 9 * kGB;
    usage.camera = 8 * kGB;
    // The locked phone is "locked" over "USB", with three songs from index 10 and pictures 40 to
    // 43.
    return WriteSmallDevice(folder, id, usage, "locked", "USB", 10, 3, 40);
}

} // namespace

const std::vector<std::string>& DemoUsbDevices::Names()
{
    // Built once on first use; each name matches one branch in Write.
    static const std::vector<std::string> names = {"iphone", "ipad-network", "iphone-hostile", "locked-iphone"};
    return names;
}

bool DemoUsbDevices::Write(const std::string& name, const std::string& folder)
{
    if (name == "iphone")
        return WriteIPhone(folder);
    if (name == "ipad-network")
        return WriteIPad(folder);
    if (name == "iphone-hostile")
        return HostileUsbDevice::Write(folder, kHostileUdid);
    if (name == "locked-iphone")
        return WriteLockedIPhone(folder);
    // An unknown name returns false without writing anything to folder.
    return false;
}
