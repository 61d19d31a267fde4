// The command line on a phone connected "by cable": the real program in its
// own process, the real libimobiledevice in it, and the device emulator in
// this test standing in for usbmuxd. Listing, exporting (pictures with the
// dates of the phone's photo library), and a phone that does not trust the
// computer yet.
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "device_emulator/device_emulator.h"
#include "support/program_run.h"
#include "support/temp_home.h"

namespace fs = std::filesystem;

namespace {

const std::string kProgram = HANDOVER_STAGE_DIR "/bin/" HANDOVER_PROGRAM_NAME;
const std::string kDemo = HANDOVER_STAGE_DIR "/demo-devices/";

class ConnectedDeviceCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        emulator_ = std::make_unique<emulator::DeviceEmulator>(MakeTempFolder("usbmuxd") + "/usbmuxd.sock");
        iphone_ = emulator_->Attach(kDemo + "usb/iphone");
        ipad_ = emulator_->Attach(kDemo + "usb/ipad-network");
    }

    ProgramResult Run(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), kProgram);
        // The phone's records come from its backup, named as a device.
        return RunProgram(arguments, {{"DISPLAY", ""},
                                      {"WAYLAND_DISPLAY", ""},
                                      {"LANGUAGE", ""},
                                      {"LC_ALL", ""},
                                      {"LANG", "C.UTF-8"},
                                      {"TZ", "UTC"},
                                      {"HANDOVER_DEVICES", kDemo + "backups/backup"},
                                      {"USBMUXD_SOCKET_ADDRESS", emulator_->Address()}});
    }

    std::unique_ptr<emulator::DeviceEmulator> emulator_;
    std::string iphone_;
    std::string ipad_;
};

TEST_F(ConnectedDeviceCli, ListNamesConnectedDevicesByTheirConnection)
{
    const ProgramResult result = Run({"list"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find(iphone_ + "\tusb\tAnna's iPhone\tiPhone\t17.3.1\n"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find(ipad_ + "\tnetwork\t"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\tbackup\tAnna's iPhone ("), std::string::npos) << result.out;
}

TEST_F(ConnectedDeviceCli, ExportCopiesPicturesAndMusicWholeAndRecordsFromTheBackup)
{
    const fs::path out = MakeTempFolder("usb-export");
    const ProgramResult result = Run(
        {"export", iphone_, "camera-roll", "music", "contacts", "--to", out.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    std::size_t pictures = 0;
    std::size_t songs = 0;
    bool contactsPage = false;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file())
            continue;
        const std::string name = entry.path().filename().string();
        if (name.rfind("IMG_", 0) == 0) {
            ++pictures;
            const fs::path original = kDemo + "usb/iphone/afc/DCIM/100APPLE/" + name;
            EXPECT_EQ(ReadTextFile(entry.path().string()), ReadTextFile(original.string())) << name;
            // The time Photos.sqlite gives picture n: day n - 1 after
            // 2024-03-01 00:00 UTC at (9 + n % 10):(4n), not the file's own.
            const int number = std::stoi(name.substr(4, 4));
            struct stat info {};
            ASSERT_EQ(stat(entry.path().c_str(), &info), 0);
            EXPECT_EQ(info.st_mtime,
                      1'709'251'200 + (number - 1) * 86'400 + (9 + number % 10) * 3600 + number * 240)
                << name;
        } else if (entry.path().extension() == ".html" || entry.path().extension() == ".htm") {
            contactsPage = true;
        } else {
            ++songs;
        }
    }
    EXPECT_EQ(pictures, 10u); // twelve, less one hidden and one in Recently Deleted
    EXPECT_EQ(songs, 15u);
    EXPECT_TRUE(contactsPage);
}

} // namespace
