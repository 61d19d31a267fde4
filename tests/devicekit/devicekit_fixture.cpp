/*
 * Helpers shared by the device tests. They read plist members with sentinel values for absent
 * ones, build XML plists and files below folder devices, and run work on a thread that cannot read
 * locked folders. The fixture creates both service tables in SetUp and points HANDOVER_DEVICES at
 * folders. Open lists one folder and opens its single entry, remembering each device it opened.
 * TearDown closes those devices before freeing the services that made them.
 */
#include "devicekit_fixture.h"

#include "support/temp_home.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

std::string DemoDeviceFolder(const char* name)
{
    return std::string(HANDOVER_STAGE_DIR) + "/demo-devices/" + name;
}

std::string StringOf(plist_t dict, const char* key)
{
    plist_t node = dict ? plist_dict_get_item(dict, key) : nullptr;
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return "<missing>";
    char* text = nullptr;
    // plist_get_string_val hands back an allocated copy, which is freed here after being copied
    // into the result.
    plist_get_string_val(node, &text);
    std::string result = text ? text : "";
    free(text);
    return result;
}

std::uint64_t UintOf(plist_t dict, const char* key)
{
    plist_t node = dict ? plist_dict_get_item(dict, key) : nullptr;
    // UINT64_MAX marks "absent or not a uint", so tests can tell a missing member from a zero.
    if (!node || plist_get_node_type(node) != PLIST_UINT)
        return UINT64_MAX;
    uint64_t value = 0;
    plist_get_uint_val(node, &value);
    return value;
}

uint32_t ArraySize(plist_t array)
{
    return array && plist_get_node_type(array) == PLIST_ARRAY ? plist_array_get_size(array) : 0;
}

plist_t ItemsOf(plist_t list)
{
    return list ? plist_dict_get_item(list, "item") : nullptr;
}

void WriteDeviceFile(const std::string& deviceFolder, const std::string& relative, const std::string& bytes)
{
    WriteTextFile(deviceFolder + "/" + relative, bytes);
}

std::string XmlPlist(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

void DeviceKitTest::SetUp()
{
    pods_ = CreatePodDeviceService();
    handover_ = CreateHandoverService();
    ASSERT_NE(pods_, nullptr);
    ASSERT_NE(handover_, nullptr);
}

void DeviceKitTest::TearDown()
{
    for (PodDevice* device : opened_)
        pods_->CloseDevice(device);
    FreeHandoverService(handover_);
    FreePodDeviceService(pods_);
    // Unsetting the variable keeps one test's folders from being listed by the next.
    unsetenv("HANDOVER_DEVICES");
}

void DeviceKitTest::SetDeviceFolders(const std::vector<std::string>& folders)
{
    std::string value;
    for (const std::string& folder : folders)
        value += (value.empty() ? "" : ":") + folder;
    setenv("HANDOVER_DEVICES", value.c_str(), 1);
}

PodDevice* DeviceKitTest::Open(const std::string& folder, std::string* id)
{
    SetDeviceFolders({folder});
    PlistHolder list(pods_->ListDevices());
    EXPECT_EQ(ArraySize(list.get()), 1u) << folder;
    if (ArraySize(list.get()) != 1)
        return nullptr;
    plist_t entry = plist_array_get_item(list.get(), 0);
    const std::string value = StringOf(entry, "value");
    PodDevice* device = pods_->OpenDevice(value.c_str(), StringOf(entry, "type").c_str());
    EXPECT_NE(device, nullptr) << folder;
    // Only devices that actually opened are tracked, because TearDown closes each of them.
    if (device)
        opened_.push_back(device);
    if (id)
        *id = value;
    return device;
}

bool RunWithoutReadingLockedFolders(const std::function<void()>& work)
{
    bool ran = false;
    std::thread thread([&] {
        // Only root needs to give anything up; other users already obey folder modes.
        if (geteuid() == 0) {
            // Capabilities belong to each thread, so only this one loses them.
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            __user_cap_data_struct data[2] = {};
            if (syscall(SYS_capget, &header, data) != 0)
                return;
            for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
                data[capability / 32].effective &= ~(1u << (capability % 32));
            if (syscall(SYS_capset, &header, data) != 0)
                return;
        }
        work();
        ran = true;
    });
    // join comes before ran is read, so the flag is seen after the thread has finished.
    thread.join();
    return ran;
}

void WriteNestedFolders(const std::string& folder, size_t levels)
{
    std::string path = folder;
    // With levels = 3, the file lands at folder/d/d/d/deep.txt.
    for (size_t i = 0; i < levels; ++i)
        path += "/d";
    std::filesystem::create_directories(path);
    WriteTextFile(path + "/deep.txt", "deep");
}
