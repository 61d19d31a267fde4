// The device emulator as the real libimobiledevice and libusbmuxd meet it:
// devices listed over USB and the network, lockdown values, the handshake's
// answer in each trust state, AFC reads of whole files in large blocks,
// listings, paths kept inside the device folder, a detach that cuts a read,
// and the events a subscriber gets.

#include "device_emulator/device_emulator.h"
#include "support/plist_fixture.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <libimobiledevice/afc.h>
#include <libimobiledevice/libimobiledevice.h>
#include <libimobiledevice/lockdown.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <usbmuxd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Drives a device emulator through the real client libraries, so each test checks what those
// libraries see rather than the emulator's internals. The fixture makes a temporary root folder,
// starts an emulator whose socket lives under it, and points libusbmuxd at that socket through
// USBMUXD_SOCKET_ADDRESS. Device folders are built on disk from a lockdown plist plus an afc/
// tree, and attached, so each test begins by attaching before any library call. DeviceHandle and
// AfcHandle free library objects when a test returns early on a failed assertion. EventLog
// collects subscription callbacks across threads, and EmulatorProgram runs the standalone program
// over pipes, with its own socket, to test the line commands.
extern char** environ;

namespace fs = std::filesystem;
using emulator::DeviceEmulator;
using emulator::DeviceState;

namespace {

const char kPhoneUdid[] = "00008110-001A2B3C4D5E6F70";
const char kTabletUdid[] = "00008027-000E1D2C3B4A5968";
// Five MiB is 5,242,880 bytes, more than the largest 4 MiB read block, so even the largest block
// needs a second read to reach the end.
constexpr size_t kLargeFileSize = 5 * 1024 * 1024;

struct DeviceFolder {
    // The name defaults so most tests need only a UDID; the empty state and connection leave both
    // keys out of the plist.
    DeviceFolder(std::string udid, std::string name = "Test Phone") : udid(std::move(udid)), name(std::move(name))
    {
    }
    std::string udid;
    std::string name;
    std::string state;      // empty: not written (ready)
    std::string connection; // empty: not written (USB)
};

// Writes lockdown.plist in the given folder, creating it as needed through WriteTextFile, with a
// Values domain and a DiskUsage domain the tests later read back through lockdown and AFC.
void WriteLockdownPlist(const std::string& folder, const DeviceFolder& device)
{
    PlistPtr root(Dict({
        {"Values", Dict({
                       {"DeviceName", device.name.c_str()},
                       {"ProductType", "iPhone15,2"},
                       {"ProductVersion", "17.3.1"},
                       {"BuildVersion", "21D61"},
                       {"SerialNumber", "F2LXK0TEST01"},
                       {"DeviceClass", "iPhone"},
                       {"UniqueDeviceID", device.udid.c_str()},
                   })},
        {"DiskUsage", Dict({
                          {"TotalDiskCapacity", uint64_t(128000000000)},
                          {"TotalDataCapacity", uint64_t(110000000000)},
                          {"TotalDataAvailable", uint64_t(40000000000)},
                          {"PhotoUsage", uint64_t(2000000000)},
                      })},
    }));
    // State and Connection are written only when set, so an unset field leaves the emulator's
    // default of ready over USB.
    if (!device.state.empty())
        plist_dict_set_item(root.get(), "State", plist_new_string(device.state.c_str()));
    if (!device.connection.empty())
        plist_dict_set_item(root.get(), "Connection", plist_new_string(device.connection.c_str()));
    char* xml = nullptr;
    uint32_t length = 0;
    // plist_to_xml allocates the text and gives its length; the string is built from that length
    // and the buffer freed afterwards.
    plist_to_xml(root.get(), &xml, &length);
    WriteTextFile(folder + "/lockdown.plist", std::string(xml, length));
    free(xml);
}

// Bytes that differ at every offset within a block, so a block read from the
// wrong place shows.
std::string PatternBytes(size_t size)
{
    std::string bytes(size, '\0');
    uint32_t state = 12345;
    for (size_t i = 0; i < size; ++i) {
        // Each step multiplies and adds modulo 2^32; the low bits of such a step repeat quickly
        // (the lowest just alternates), so only the top byte is kept.
        state = state * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(state >> 24);
    }
    return bytes;
}

// Frees the device on scope exit, so a test that stops at a failed ASSERT still releases its
// connection.
struct DeviceHandle {
    idevice_t device = nullptr;
    ~DeviceHandle()
    {
        if (device)
            idevice_free(device);
    }
};

struct AfcHandle {
    idevice_t device = nullptr;
    afc_client_t afc = nullptr;
    // The AFC client is freed before the device it was started on.
    ~AfcHandle()
    {
        if (afc)
            afc_client_free(afc);
        if (device)
            idevice_free(device);
    }
};

// Takes ownership of a null-terminated string array from the AFC calls, copies it and frees it; a
// null array gives an empty list and is not freed.
std::vector<std::string> TakeStrings(char** strings)
{
    std::vector<std::string> list;
    for (char** item = strings; item && *item; ++item)
        list.emplace_back(*item);
    if (strings)
        afc_dictionary_free(strings);
    return list;
}

// Key/value pairs of file or device info.
std::map<std::string, std::string> TakeInfo(char** strings)
{
    const std::vector<std::string> list = TakeStrings(strings);
    std::map<std::string, std::string> info;
    // Entries alternate key, value; an odd trailing key is dropped and a repeated key keeps its
    // last value.
    for (size_t i = 0; i + 1 < list.size(); i += 2)
        info[list[i]] = list[i + 1];
    return info;
}

class DeviceEmulatorTest : public ::testing::Test {
protected:
    // The emulator must exist before setenv, since its Address() is what libusbmuxd is pointed at;
    // each test gets a fresh root, so devices never carry over between tests.
    void SetUp() override
    {
        root_ = MakeTempFolder("emulator");
        emulator_ = std::make_unique<DeviceEmulator>(root_ + "/usbmuxd");
        setenv("USBMUXD_SOCKET_ADDRESS", emulator_->Address().c_str(), 1);
    }

    // A device folder with a few camera pictures, a large file, a link that
    // stays inside and one that leads out; the file "secret.txt" lies beside
    // the afc/ folder, where no path may reach.
    std::string MakeDevice(const DeviceFolder& device)
    {
        // The secret file sits in the device folder but outside afc/, so only a path or link that
        // climbs out of afc/ could reach it.
        const std::string folder = root_ + "/" + device.udid;
        WriteLockdownPlist(folder, device);
        const std::string afc = folder + "/afc";
        WriteTextFile(afc + "/DCIM/100APPLE/IMG_0001.JPG", "small picture bytes");
        WriteTextFile(afc + "/DCIM/100APPLE/IMG_0002.MOV", PatternBytes(kLargeFileSize));
        WriteTextFile(afc + "/Books/Books.plist", "<plist/>");
        WriteTextFile(folder + "/secret.txt", "outside the device");
        fs::create_symlink("DCIM/100APPLE/IMG_0001.JPG", afc + "/latest.jpg");
        // This link resolves to the secret file, one level above afc/.
        fs::create_symlink("../secret.txt", afc + "/escape.txt");
        return folder;
    }

    // Attach returns the UDID the emulator reads from the folder, which the tests compare with the
    // one written.
    std::string AttachDevice(const DeviceFolder& device) { return emulator_->Attach(MakeDevice(device)); }

    // A failure of idevice_new is folded into LOCKDOWN_E_MUX_ERROR so callers compare one error
    // type; the client is freed whenever one was made, even if the handshake failed.
    lockdownd_error_t Handshake(const std::string& udid)
    {
        DeviceHandle handle;
        if (idevice_new(&handle.device, udid.c_str()) != IDEVICE_E_SUCCESS)
            return LOCKDOWN_E_MUX_ERROR;
        lockdownd_client_t client = nullptr;
        const lockdownd_error_t result = lockdownd_client_new_with_handshake(handle.device, &client, "test");
        if (client)
            lockdownd_client_free(client);
        return result;
    }

    // Uses ASSERT inside a void helper, so a failure only returns from here; callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test too.
    void OpenAfc(const std::string& udid, AfcHandle* handle)
    {
        ASSERT_EQ(IDEVICE_E_SUCCESS, idevice_new(&handle->device, udid.c_str()));
        ASSERT_EQ(AFC_E_SUCCESS, afc_client_start_service(handle->device, &handle->afc, "test"));
    }

    std::string root_;
    std::unique_ptr<DeviceEmulator> emulator_;
};

TEST_F(DeviceEmulatorTest, ListsUsbAndNetworkDevicesUntilDetached)
{
    const std::string phone = AttachDevice({kPhoneUdid});
    DeviceFolder tablet{kTabletUdid, "Test Tablet"};
    tablet.connection = "Network";
    const std::string tabletUdid = AttachDevice(tablet);
    EXPECT_EQ(kPhoneUdid, phone);
    EXPECT_EQ(kTabletUdid, tabletUdid);

    idevice_info_t* devices = nullptr;
    int count = 0;
    ASSERT_EQ(IDEVICE_E_SUCCESS, idevice_get_device_list_extended(&devices, &count));
    std::map<std::string, idevice_connection_type> listed;
    for (int i = 0; i < count; ++i) {
        listed[devices[i]->udid] = devices[i]->conn_type;
        // Only network entries carry address data; USB entries are not checked for it.
        if (devices[i]->conn_type == CONNECTION_NETWORK) {
            // A BSD sockaddr: its length, then the address family.
            const auto* address = static_cast<const unsigned char*>(devices[i]->conn_data);
            ASSERT_NE(nullptr, address);
            EXPECT_GT(address[0], 2);
            EXPECT_EQ(2, address[1]);
        }
    }
    idevice_device_list_extended_free(devices);
    // Both devices appear once each with their own connection type; a map makes the check
    // independent of list order.
    EXPECT_EQ((std::map<std::string, idevice_connection_type>{{kPhoneUdid, CONNECTION_USBMUXD},
                                                              {kTabletUdid, CONNECTION_NETWORK}}),
              listed);

    emulator_->Detach(phone);
    ASSERT_EQ(IDEVICE_E_SUCCESS, idevice_get_device_list_extended(&devices, &count));
    // After the phone's detach only the tablet is listed.
    ASSERT_EQ(1, count);
    EXPECT_STREQ(kTabletUdid, devices[0]->udid);
    idevice_device_list_extended_free(devices);

    DeviceHandle gone;
    // A detached UDID can no longer be opened at all.
    EXPECT_EQ(IDEVICE_E_NO_DEVICE, idevice_new(&gone.device, kPhoneUdid));
}

// libimobiledevice reaches a network device over TCP at the listed address,
// not through usbmuxd: lockdown and AFC answer there until the device goes.
TEST_F(DeviceEmulatorTest, NetworkDeviceAnswersAtItsOwnAddress)
{
    DeviceFolder tablet{kTabletUdid, "Test Tablet"};
    tablet.connection = "Network";
    const std::string udid = AttachDevice(tablet);

    AfcHandle handle;
    // IDEVICE_LOOKUP_NETWORK makes the library take the network entry and connect to its listed
    // address.
    ASSERT_EQ(IDEVICE_E_SUCCESS, idevice_new_with_options(&handle.device, udid.c_str(), IDEVICE_LOOKUP_NETWORK));
    lockdownd_client_t client = nullptr;
    ASSERT_EQ(LOCKDOWN_E_SUCCESS, lockdownd_client_new_with_handshake(handle.device, &client, "test"));
    char* name = nullptr;
    EXPECT_EQ(LOCKDOWN_E_SUCCESS, lockdownd_get_device_name(client, &name));
    EXPECT_STREQ("Test Tablet", name);
    free(name);
    lockdownd_client_free(client);

    ASSERT_EQ(AFC_E_SUCCESS, afc_client_start_service(handle.device, &handle.afc, "test"));
    uint64_t file = 0;
    ASSERT_EQ(AFC_E_SUCCESS, afc_file_open(handle.afc, "/DCIM/100APPLE/IMG_0002.MOV", AFC_FOPEN_RDONLY, &file));
    // The buffer is one byte larger than the file, so a single read must stop exactly at the end
    // and still return all 5,242,880 bytes in one reply.
    std::vector<char> buffer(kLargeFileSize + 1);
    uint32_t got = 0;
    ASSERT_EQ(AFC_E_SUCCESS,
              afc_file_read(handle.afc, file, buffer.data(), static_cast<uint32_t>(buffer.size()), &got));
    EXPECT_EQ(kLargeFileSize, got);
    EXPECT_TRUE(std::string(buffer.data(), got) == PatternBytes(kLargeFileSize));

    emulator_->Detach(udid);
    got = 0;
    // The already-open file handle fails once the device is gone, as does a fresh lockdown session
    // on the old device object.
    EXPECT_NE(AFC_E_SUCCESS, afc_file_read(handle.afc, file, buffer.data(), 1024, &got));
    lockdownd_client_t after = nullptr;
    EXPECT_NE(LOCKDOWN_E_SUCCESS, lockdownd_client_new(handle.device, &after, "test"));
}

TEST_F(DeviceEmulatorTest, ServesLockdownValuesAndTheDiskUsageDomain)
{
    const std::string udid = AttachDevice({kPhoneUdid, "Ada's iPhone"});
    DeviceHandle handle;
    ASSERT_EQ(IDEVICE_E_SUCCESS, idevice_new(&handle.device, udid.c_str()));
    lockdownd_client_t client = nullptr;
    ASSERT_EQ(LOCKDOWN_E_SUCCESS, lockdownd_client_new_with_handshake(handle.device, &client, "test"));
    // Owns the client so every early ASSERT return still frees it.
    std::unique_ptr<lockdownd_client_private, decltype(&lockdownd_client_free)> owner(client,
                                                                                      lockdownd_client_free);

    // Returns "(missing)" when the value is absent and "(not a string)" when it has another type,
    // so a failed expectation shows which case occurred.
    auto stringValue = [&](const char* domain, const char* key) {
        plist_t value = nullptr;
        std::string text = "(missing)";
        if (lockdownd_get_value(client, domain, key, &value) == LOCKDOWN_E_SUCCESS && value) {
            char* chars = nullptr;
            plist_get_string_val(value, &chars);
            text = chars ? chars : "(not a string)";
            free(chars);
        }
        plist_free(value);
        return text;
    };
    EXPECT_EQ("Ada's iPhone", stringValue(nullptr, "DeviceName"));
    EXPECT_EQ("iPhone15,2", stringValue(nullptr, "ProductType"));
    EXPECT_EQ("17.3.1", stringValue(nullptr, "ProductVersion"));
    EXPECT_EQ("iPhone", stringValue(nullptr, "DeviceClass"));
    EXPECT_EQ(kPhoneUdid, stringValue(nullptr, "UniqueDeviceID"));

    plist_t all = nullptr;
    // With neither domain nor key, the whole Values dictionary comes back, including keys the
    // single lookups above did not ask for.
    ASSERT_EQ(LOCKDOWN_E_SUCCESS, lockdownd_get_value(client, nullptr, nullptr, &all));
    PlistPtr allOwner(all);
    ASSERT_EQ(PLIST_DICT, plist_get_node_type(all));
    EXPECT_NE(nullptr, plist_dict_get_item(all, "BuildVersion"));
    EXPECT_NE(nullptr, plist_dict_get_item(all, "SerialNumber"));

    plist_t usage = nullptr;
    // The disk usage domain answers both as a whole dictionary and key by key, from the plist's
    // DiskUsage section.
    ASSERT_EQ(LOCKDOWN_E_SUCCESS, lockdownd_get_value(client, "com.apple.disk_usage", nullptr, &usage));
    PlistPtr usageOwner(usage);
    uint64_t number = 0;
    plist_get_uint_val(plist_dict_get_item(usage, "TotalDiskCapacity"), &number);
    EXPECT_EQ(128000000000u, number);
    plist_t one = nullptr;
    ASSERT_EQ(LOCKDOWN_E_SUCCESS, lockdownd_get_value(client, "com.apple.disk_usage", "TotalDataAvailable", &one));
    plist_get_uint_val(one, &number);
    plist_free(one);
    EXPECT_EQ(40000000000u, number);

    plist_t missing = nullptr;
    // An unknown key gives LOCKDOWN_E_MISSING_VALUE and leaves the output null.
    EXPECT_EQ(LOCKDOWN_E_MISSING_VALUE, lockdownd_get_value(client, nullptr, "NoSuchKey", &missing));
    EXPECT_EQ(nullptr, missing);

    lockdownd_service_descriptor_t service = nullptr;
    // Only AFC is offered as a service; it gets a nonzero port and no SSL, while other service
    // names are refused as invalid.
    EXPECT_EQ(LOCKDOWN_E_INVALID_SERVICE, lockdownd_start_service(client, "com.apple.mobilebackup2", &service));
    ASSERT_EQ(LOCKDOWN_E_SUCCESS, lockdownd_start_service(client, "com.apple.afc", &service));
    EXPECT_NE(0, service->port);
    EXPECT_EQ(0, service->ssl_enabled);
    lockdownd_service_descriptor_free(service);
}

// Each state gives the handshake the error the library reports for it; Trust
// makes the device usable, as does trust given on the device itself.
TEST_F(DeviceEmulatorTest, HandshakeAnswersEachTrustState)
{
    const std::string udid = AttachDevice({kPhoneUdid});
    const struct {
        DeviceState state;
        lockdownd_error_t expected;
    } cases[] = {
        {DeviceState::Ready, LOCKDOWN_E_SUCCESS},
        {DeviceState::Locked, LOCKDOWN_E_PASSWORD_PROTECTED},
        {DeviceState::TrustPending, LOCKDOWN_E_PAIRING_DIALOG_RESPONSE_PENDING},
        {DeviceState::TrustDenied, LOCKDOWN_E_USER_DENIED_PAIRING},
        {DeviceState::Unpaired, LOCKDOWN_E_INVALID_HOST_ID},
    };
    for (const auto& entry : cases) {
        // Each case sets the state on the attached device, so the loop order does not matter;
        // TapTrust then returns it to usable before the next case.
        emulator_->SetState(udid, entry.state);
        EXPECT_EQ(entry.expected, Handshake(udid)) << "state " << static_cast<int>(entry.state);
        emulator_->TapTrust(udid);
        EXPECT_EQ(LOCKDOWN_E_SUCCESS, Handshake(udid)) << "trusted after state " << static_cast<int>(entry.state);
    }

    // The state a device folder starts in.
    DeviceFolder locked{kTabletUdid};
    // The lowercase name in the plist's State key selects the same state as SetState with
    // DeviceState::Locked.
    locked.state = "locked";
    EXPECT_EQ(LOCKDOWN_E_PASSWORD_PROTECTED, Handshake(AttachDevice(locked)));
}

// Without a pair record the library pairs (making its keys and certificates
// for the device's public key) and saves the record through usbmuxd; the
// session then starts with that record's HostID.
TEST_F(DeviceEmulatorTest, PairingSavesTheRecordTheLibraryMade)
{
    const std::string udid = AttachDevice({kPhoneUdid});
    // Deleting the record first forces the handshake below to pair; reading it back then fails
    // with a negative result.
    ASSERT_EQ(0, usbmuxd_delete_pair_record(udid.c_str()));
    char* record = nullptr;
    uint32_t size = 0;
    EXPECT_LT(usbmuxd_read_pair_record(udid.c_str(), &record, &size), 0);
    free(record);

    EXPECT_EQ(LOCKDOWN_E_SUCCESS, Handshake(udid));

    record = nullptr;
    ASSERT_EQ(0, usbmuxd_read_pair_record(udid.c_str(), &record, &size));
    plist_t saved = nullptr;
    // The record comes back as a binary plist; HostID, HostPrivateKey and EscrowBag show it is the
    // full record the library made, and the second handshake proves it is reused.
    plist_from_bin(record, size, &saved);
    free(record);
    ASSERT_NE(nullptr, saved);
    PlistPtr savedOwner(saved);
    EXPECT_NE(nullptr, plist_dict_get_item(saved, "HostID"));
    EXPECT_NE(nullptr, plist_dict_get_item(saved, "HostPrivateKey"));
    EXPECT_NE(nullptr, plist_dict_get_item(saved, "EscrowBag"));
    EXPECT_EQ(LOCKDOWN_E_SUCCESS, Handshake(udid));
}

TEST_F(DeviceEmulatorTest, AfcReadsFilesWholeInSmallAndLargeBlocks)
{
    const std::string udid = AttachDevice({kPhoneUdid});
    AfcHandle handle;
    ASSERT_NO_FATAL_FAILURE(OpenAfc(udid, &handle));
    const std::string expected = PatternBytes(kLargeFileSize);

    // For 1 MiB blocks the loop takes five full reads and a sixth that returns 0; for 4 MiB blocks
    // it takes 4 MiB, then 1 MiB, then 0.
    for (uint32_t block : {1u << 20, 4u << 20}) {
        uint64_t file = 0;
        ASSERT_EQ(AFC_E_SUCCESS,
                  afc_file_open(handle.afc, "/DCIM/100APPLE/IMG_0002.MOV", AFC_FOPEN_RDONLY, &file));
        std::string bytes;
        std::vector<char> buffer(block);
        for (;;) {
            uint32_t got = 0;
            ASSERT_EQ(AFC_E_SUCCESS, afc_file_read(handle.afc, file, buffer.data(), block, &got));
            // A zero-byte read with success is the only end-of-file signal the loop relies on.
            if (got == 0)
                break;
            bytes.append(buffer.data(), got);
        }
        EXPECT_EQ(AFC_E_SUCCESS, afc_file_close(handle.afc, file));
        EXPECT_EQ(expected.size(), bytes.size()) << "blocks of " << block;
        EXPECT_TRUE(bytes == expected) << "blocks of " << block;
    }

    // Seek and tell place a read anywhere.
    uint64_t file = 0;
    // A path without the leading slash resolves from the same root as one with it.
    ASSERT_EQ(AFC_E_SUCCESS, afc_file_open(handle.afc, "DCIM/100APPLE/IMG_0002.MOV", AFC_FOPEN_RDONLY, &file));
    // The offset 3,000,000 lies inside the 5,242,880-byte file, so 100 full bytes follow it and
    // are compared with the same slice of the pattern.
    ASSERT_EQ(AFC_E_SUCCESS, afc_file_seek(handle.afc, file, 3000000, SEEK_SET));
    uint64_t position = 0;
    ASSERT_EQ(AFC_E_SUCCESS, afc_file_tell(handle.afc, file, &position));
    EXPECT_EQ(3000000u, position);
    char middle[100];
    uint32_t got = 0;
    ASSERT_EQ(AFC_E_SUCCESS, afc_file_read(handle.afc, file, middle, sizeof middle, &got));
    ASSERT_EQ(sizeof middle, got);
    EXPECT_EQ(expected.substr(3000000, sizeof middle), std::string(middle, got));
    EXPECT_EQ(AFC_E_SUCCESS, afc_file_close(handle.afc, file));

    char** info = nullptr;
    ASSERT_EQ(AFC_E_SUCCESS, afc_get_file_info(handle.afc, "/DCIM/100APPLE/IMG_0002.MOV", &info));
    std::map<std::string, std::string> fileInfo = TakeInfo(info);
    EXPECT_EQ(std::to_string(kLargeFileSize), fileInfo["st_size"]);
    EXPECT_EQ("S_IFREG", fileInfo["st_ifmt"]);
    EXPECT_EQ("1", fileInfo["st_nlink"]);
    // 10^18 nanoseconds is about 31.7 years, so a time given in seconds or milliseconds would fail
    // this check.
    EXPECT_GT(std::stoull(fileInfo["st_mtime"]), 1000000000ull * 1000000000ull); // nanoseconds
    EXPECT_FALSE(fileInfo["st_birthtime"].empty());
    EXPECT_FALSE(fileInfo["st_blocks"].empty());
}

TEST_F(DeviceEmulatorTest, AfcListsFoldersAndTellsDeviceInfo)
{
    const std::string udid = AttachDevice({kPhoneUdid});
    AfcHandle handle;
    ASSERT_NO_FATAL_FAILURE(OpenAfc(udid, &handle));

    char** names = nullptr;
    ASSERT_EQ(AFC_E_SUCCESS, afc_read_directory(handle.afc, "/", &names));
    // Listings come sorted, with "." and ".." first, and show both links by name whether they lead
    // inside or out.
    EXPECT_EQ((std::vector<std::string>{".", "..", "Books", "DCIM", "escape.txt", "latest.jpg"}),
              TakeStrings(names));
    names = nullptr;
    ASSERT_EQ(AFC_E_SUCCESS, afc_read_directory(handle.afc, "/DCIM/100APPLE", &names));
    EXPECT_EQ((std::vector<std::string>{".", "..", "IMG_0001.JPG", "IMG_0002.MOV"}), TakeStrings(names));

    char** info = nullptr;
    ASSERT_EQ(AFC_E_SUCCESS, afc_get_file_info(handle.afc, "/DCIM", &info));
    EXPECT_EQ("S_IFDIR", TakeInfo(info)["st_ifmt"]);

    info = nullptr;
    ASSERT_EQ(AFC_E_SUCCESS, afc_get_device_info(handle.afc, &info));
    std::map<std::string, std::string> device = TakeInfo(info);
    // The filesystem figures come from TotalDataCapacity and TotalDataAvailable in the plist, not
    // TotalDiskCapacity.
    EXPECT_EQ("110000000000", device["FSTotalBytes"]);
    EXPECT_EQ("40000000000", device["FSFreeBytes"]);
    EXPECT_EQ("4096", device["FSBlockSize"]);
}

// Nothing outside afc/ can be named, listed or opened, links included; a link
// inside is reported as a link and followed when opened; the device is read-only.
TEST_F(DeviceEmulatorTest, AfcKeepsPathsInsideTheDeviceFolder)
{
    const std::string udid = AttachDevice({kPhoneUdid});
    AfcHandle handle;
    ASSERT_NO_FATAL_FAILURE(OpenAfc(udid, &handle));

    char** info = nullptr;
    // File info describes the link itself rather than its target, giving the target text as
    // written.
    ASSERT_EQ(AFC_E_SUCCESS, afc_get_file_info(handle.afc, "/latest.jpg", &info));
    std::map<std::string, std::string> link = TakeInfo(info);
    EXPECT_EQ("S_IFLNK", link["st_ifmt"]);
    EXPECT_EQ("DCIM/100APPLE/IMG_0001.JPG", link["LinkTarget"]);
    uint64_t file = 0;
    // Opening the inside link follows it to the small picture's contents.
    ASSERT_EQ(AFC_E_SUCCESS, afc_file_open(handle.afc, "/latest.jpg", AFC_FOPEN_RDONLY, &file));
    char bytes[64];
    uint32_t got = 0;
    ASSERT_EQ(AFC_E_SUCCESS, afc_file_read(handle.afc, file, bytes, sizeof bytes, &got));
    EXPECT_EQ("small picture bytes", std::string(bytes, got));
    afc_file_close(handle.afc, file);

    info = nullptr;
    // The outward link is still reported as a link; only following it is refused, as the table
    // below checks.
    ASSERT_EQ(AFC_E_SUCCESS, afc_get_file_info(handle.afc, "/escape.txt", &info));
    EXPECT_EQ("S_IFLNK", TakeInfo(info)["st_ifmt"]);

    const struct {
        const char* path;
        afc_error_t expected;
    } refused[] = {
        {"/escape.txt", AFC_E_PERM_DENIED},
        {"/../secret.txt", AFC_E_PERM_DENIED},
        {"../secret.txt", AFC_E_PERM_DENIED},
        {"/DCIM/../../secret.txt", AFC_E_PERM_DENIED},
        {"/DCIM/100APPLE/../../../secret.txt", AFC_E_PERM_DENIED},
        {"/secret.txt", AFC_E_OBJECT_NOT_FOUND},
        {"/DCIM/100APPLE/IMG_9999.JPG", AFC_E_OBJECT_NOT_FOUND},
        {"/DCIM", AFC_E_OBJECT_IS_DIR},
    };
    for (const auto& entry : refused) {
        file = 0;
        EXPECT_EQ(entry.expected, afc_file_open(handle.afc, entry.path, AFC_FOPEN_RDONLY, &file)) << entry.path;
        // A refused open leaves the handle at zero.
        EXPECT_EQ(0u, file) << entry.path;
    }
    for (const char* path : {"/../", "/DCIM/../.."}) {
        char** names = nullptr;
        EXPECT_EQ(AFC_E_PERM_DENIED, afc_read_directory(handle.afc, path, &names)) << path;
        info = nullptr;
        EXPECT_EQ(AFC_E_PERM_DENIED, afc_get_file_info(handle.afc, path, &info)) << path;
        // Frees whatever the failed call may have returned; TakeStrings does nothing for null.
        TakeStrings(info);
    }
    info = nullptr;
    EXPECT_EQ(AFC_E_OBJECT_NOT_FOUND, afc_get_file_info(handle.afc, "/Nothing/here", &info));
    TakeStrings(info);

    // Every write, create, remove and mkdir is denied, and the file is still on disk afterwards.
    EXPECT_EQ(AFC_E_PERM_DENIED, afc_file_open(handle.afc, "/new.txt", AFC_FOPEN_WRONLY, &file));
    EXPECT_EQ(AFC_E_PERM_DENIED, afc_file_open(handle.afc, "/Books/Books.plist", AFC_FOPEN_RW, &file));
    EXPECT_EQ(AFC_E_PERM_DENIED, afc_remove_path(handle.afc, "/Books/Books.plist"));
    EXPECT_EQ(AFC_E_PERM_DENIED, afc_make_directory(handle.afc, "/New"));
    EXPECT_TRUE(fs::exists(root_ + "/" + kPhoneUdid + "/afc/Books/Books.plist"));
}

// A read loop running when the device goes ends with an error well within the
// library's own five-second timeout.
TEST_F(DeviceEmulatorTest, DetachCutsAReadInProgress)
{
    const std::string udid = AttachDevice({kPhoneUdid});
    AfcHandle handle;
    ASSERT_NO_FATAL_FAILURE(OpenAfc(udid, &handle));
    uint64_t file = 0;
    ASSERT_EQ(AFC_E_SUCCESS, afc_file_open(handle.afc, "/DCIM/100APPLE/IMG_0002.MOV", AFC_FOPEN_RDONLY, &file));

    std::mutex mutex;
    std::condition_variable changed;
    int blocksRead = 0;
    bool ended = false;
    afc_error_t endError = AFC_E_SUCCESS;
    // Reads in 1 MiB blocks until an error, recording the error and signalling both progress and
    // the end under the mutex.
    std::thread reader([&] {
        std::vector<char> buffer(1 << 20);
        afc_error_t error = AFC_E_SUCCESS;
        for (;;) {
            uint32_t got = 0;
            error = afc_file_read(handle.afc, file, buffer.data(), static_cast<uint32_t>(buffer.size()), &got);
            if (error != AFC_E_SUCCESS)
                break;
            // At end of file the reader seeks back to the start, so the loop keeps reading until
            // the detach stops it; that zero-byte read still counts as a block.
            if (got == 0)
                afc_file_seek(handle.afc, file, 0, SEEK_SET);
            std::lock_guard<std::mutex> lock(mutex);
            ++blocksRead;
            changed.notify_all();
        }
        std::lock_guard<std::mutex> lock(mutex);
        ended = true;
        endError = error;
        changed.notify_all();
    });

    std::unique_lock<std::mutex> lock(mutex);
    // Waiting for three blocks makes sure the detach lands while reads are under way.
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return blocksRead >= 3; }));
    // The lock is released before the detach, so the reader is not held at its lock_guard and
    // keeps calling afc_file_read while the device goes.
    lock.unlock();
    const auto detached = std::chrono::steady_clock::now();
    emulator_->Detach(udid);
    lock.lock();
    // The time is measured from just before the detach to the reader's end signal.
    const bool endedInTime = changed.wait_for(lock, std::chrono::seconds(30), [&] { return ended; });
    const auto took = std::chrono::steady_clock::now() - detached;
    lock.unlock();
    reader.join();
    ASSERT_TRUE(endedInTime);
    EXPECT_NE(AFC_E_SUCCESS, endError);
    EXPECT_LT(took, std::chrono::seconds(2));
}

// Records events from the library's callback thread; the mutex guards the list, and the condition
// variable wakes any WaitFor call.
struct EventLog {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<int, std::string>> events; // event type, UDID

    // Passed to idevice_event_subscribe with the log as its user data.
    static void Record(const idevice_event_t* event, void* data)
    {
        auto* log = static_cast<EventLog*>(data);
        std::lock_guard<std::mutex> lock(log->mutex);
        log->events.emplace_back(event->event, event->udid);
        log->changed.notify_all();
    }

    // Scans the whole log, so an event that arrived before the call still counts; gives false
    // after 30 seconds without a match.
    bool WaitFor(int type, const std::string& udid)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30), [&] {
            for (const auto& event : events) {
                if (event.first == type && event.second == udid)
                    return true;
            }
            return false;
        });
    }
};

TEST_F(DeviceEmulatorTest, SubscribersSeeAttachTrustAndDetach)
{
    const std::string present = AttachDevice({kPhoneUdid});
    EventLog log;
    ASSERT_EQ(IDEVICE_E_SUCCESS, idevice_event_subscribe(&EventLog::Record, &log));
    // A device already attached before subscribing is still reported with an ADD event.
    EXPECT_TRUE(log.WaitFor(IDEVICE_DEVICE_ADD, present));

    DeviceFolder tablet{kTabletUdid};
    // The tablet starts pending trust, so its PAIRED event can only come from the TapTrust below.
    tablet.state = "trust-pending";
    const std::string arriving = AttachDevice(tablet);
    EXPECT_TRUE(log.WaitFor(IDEVICE_DEVICE_ADD, arriving));
    emulator_->TapTrust(arriving);
    EXPECT_TRUE(log.WaitFor(IDEVICE_DEVICE_PAIRED, arriving));
    emulator_->Detach(present);
    EXPECT_TRUE(log.WaitFor(IDEVICE_DEVICE_REMOVE, present));
    EXPECT_EQ(IDEVICE_E_SUCCESS, idevice_event_unsubscribe());

    // The callback thread may still hold the mutex, so the log is read under the lock.
    std::lock_guard<std::mutex> lock(log.mutex);
    const std::vector<std::pair<int, std::string>> expectedStart = {
        {IDEVICE_DEVICE_ADD, present},
        {IDEVICE_DEVICE_ADD, arriving},
        {IDEVICE_DEVICE_PAIRED, arriving},
        {IDEVICE_DEVICE_REMOVE, present},
    };
    // Checked first so the four-element slice below never runs past the end; later events, if any,
    // are ignored.
    ASSERT_GE(log.events.size(), expectedStart.size());
    const std::vector<std::pair<int, std::string>> start(log.events.begin(), log.events.begin() + 4);
    EXPECT_EQ(expectedStart, start);
}

// The program with a pipe on either side, as a script drives it.
class EmulatorProgram {
public:
    // If either pipe cannot be made, the constructor returns with no process and no reader, and
    // Started() reports false.
    explicit EmulatorProgram(const std::vector<std::string>& arguments)
    {
        int input[2];
        int output[2];
        // O_CLOEXEC keeps the pipes from leaking into the child; the dup2 copies on standard input
        // and output do not carry the flag, so only those reach the program.
        if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        // argv[0] is used as a path, not searched for, so it must name the program's location.
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent closes the child's ends, so closing its own write end gives the program end
        // of input, and the program's exit gives fgets end of file.
        close(input[0]);
        close(output[1]);
        toProgram_ = input[1];
        fromProgram_ = fdopen(output[0], "r");
    }
    // Closing input first lets a still-running program end; SIGKILL and waitpid then make sure it
    // is gone and reaped.
    ~EmulatorProgram()
    {
        CloseInput();
        if (fromProgram_)
            fclose(fromProgram_);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    bool Started() const { return pid_ > 0 && fromProgram_; }

    // The next line of its output, without the newline; empty at its end.
    std::string ReadLine()
    {
        // A line longer than the buffer comes back in parts over several calls.
        char line[4096];
        if (!fgets(line, sizeof line, fromProgram_))
            return std::string();
        std::string text = line;
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }

    // Sends one command line and returns the single reply line; a short write gives "(not
    // written)" instead of reading.
    std::string Command(const std::string& line)
    {
        const std::string text = line + "\n";
        if (write(toProgram_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
            return "(not written)";
        return ReadLine();
    }

    void CloseInput()
    {
        if (toProgram_ >= 0)
            close(toProgram_);
        toProgram_ = -1;
    }

    // Its exit status once it ends by itself.
    int Wait()
    {
        int status = 0;
        if (waitpid(pid_, &status, 0) != pid_)
            return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int toProgram_ = -1;
    FILE* fromProgram_ = nullptr;
};

// The program answers each command once it has taken effect, and ends with
// its input, taking its socket with it.
TEST_F(DeviceEmulatorTest, ProgramTakesCommandsFromItsInput)
{
    const std::string folder = MakeDevice({kPhoneUdid});
    const std::string socket = root_ + "/program.sock";
    EmulatorProgram program({DEVICE_EMULATOR_PROGRAM, "--socket", socket, folder});
    ASSERT_TRUE(program.Started());
    // The program first prints the socket setting to use and then the UDID of each folder it
    // attached.
    ASSERT_EQ("USBMUXD_SOCKET_ADDRESS=UNIX:" + socket, program.ReadLine());
    ASSERT_EQ(kPhoneUdid, program.ReadLine());
    // From here the library calls in this process reach the program's socket instead of the
    // fixture's emulator.
    setenv("USBMUXD_SOCKET_ADDRESS", ("UNIX:" + socket).c_str(), 1);

    EXPECT_EQ("ok", program.Command(std::string("state ") + kPhoneUdid + " locked"));
    EXPECT_EQ(LOCKDOWN_E_PASSWORD_PROTECTED, Handshake(kPhoneUdid));
    EXPECT_EQ("ok", program.Command(std::string("trust ") + kPhoneUdid));
    EXPECT_EQ(LOCKDOWN_E_SUCCESS, Handshake(kPhoneUdid));
    // rfind with position 0 only matches at the start, so each check tests that the reply begins
    // with "error: ".
    EXPECT_EQ(0, program.Command(std::string("state ") + kPhoneUdid + " sleepy").rfind("error: ", 0));
    EXPECT_EQ(0, program.Command("reboot").rfind("error: ", 0));

    EXPECT_EQ("ok", program.Command(std::string("detach ") + kPhoneUdid));
    DeviceHandle gone;
    EXPECT_EQ(IDEVICE_E_NO_DEVICE, idevice_new(&gone.device, kPhoneUdid));
    // A second detach of the same UDID is an error, and attaching the folder again gives back its
    // UDID.
    EXPECT_EQ(0, program.Command(std::string("detach ") + kPhoneUdid).rfind("error: ", 0));
    EXPECT_EQ(kPhoneUdid, program.Command("attach " + folder));
    EXPECT_EQ(0, program.Command("attach " + root_ + "/no-such-device").rfind("error: ", 0));

    program.CloseInput();
    // Closing its input ends the program with status 0, and its socket file goes with it.
    EXPECT_EQ(0, program.Wait());
    EXPECT_FALSE(fs::exists(socket));
}

} // namespace
