// The main window over the real device library and libimobiledevice, with
// the device emulator standing in for usbmuxd: a phone plugged in that asks
// "Trust This Computer?" shows its notice, goes on by itself once Trust is
// tapped, and unplugging it brings the getting-started page back, all
// without Refresh.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <plist/plist.h>
#include <wx/combobox.h>

#include "device_emulator/device_emulator.h"
#include "support/gui_test.h"
#include "support/main_window_session.h"
#include "support/temp_home.h"
#include "window/client/left_pane.h"
#include "window/client/no_device_view.h"
#include "window/client/right_pane.h"

namespace fs = std::filesystem;

namespace {

// A copy of the demo iPhone whose lockdown answers in the given state.
std::string PhoneInState(const char* state)
{
    const std::string folder = MakeTempFolder("emulated-phone");
    fs::copy(MainWindowSession::DemoDevice("usb/iphone"), folder,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks | fs::copy_options::overwrite_existing);
    const std::string lockdown = folder + "/lockdown.plist";
    const std::string xml = ReadTextFile(lockdown);
    plist_t root = nullptr;
    plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
    plist_dict_set_item(root, "State", plist_new_string(state));
    char* out = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &out, &length);
    WriteTextFile(lockdown, std::string(out, length));
    free(out);
    plist_free(root);
    return folder;
}

TEST(EmulatedPhoneWindow, APhonePluggedInAsksForTrustGoesOnByItselfAndLeavesWhenUnplugged)
{
    emulator::DeviceEmulator emulator(MakeTempFolder("usbmuxd") + "/usbmuxd.sock");
    const std::string savedAddress = getenv("USBMUXD_SOCKET_ADDRESS") ? getenv("USBMUXD_SOCKET_ADDRESS") : "";
    setenv("USBMUXD_SOCKET_ADDRESS", emulator.Address().c_str(), 1);
    {
        MainWindowSession window;
        ASSERT_TRUE(window.Open(""));
        LeftPane* left = window.Left();
        NoDeviceView* noDevice = window.Right()->GetNoDeviceView();
        auto settled = [left] { return !left->IsDetecting() && !left->IsDetectionPending(); };
        ASSERT_EQ(left->GetDeviceSelector()->GetCount(), 0u);

        const std::string udid = emulator.Attach(PhoneInState("trust-pending"));
        ASSERT_TRUE(WaitFor([&] { return !noDevice->GetNotice().empty() && settled(); }));
        EXPECT_NE(noDevice->GetNotice().Find("Trust"), wxNOT_FOUND);
        EXPECT_EQ(left->GetDeviceSelector()->GetCount(), 0u);

        emulator.TapTrust(udid);
        ASSERT_TRUE(WaitFor([&] { return left->GetDeviceSelector()->GetCount() == 1 && settled(); }));
        EXPECT_EQ(left->GetDeviceSelector()->GetString(0), "Anna's iPhone");
        EXPECT_EQ(window.Right()->GetShownView(), RightPane::kDeviceInfo);
        EXPECT_TRUE(noDevice->GetNotice().empty());

        emulator.Detach(udid);
        ASSERT_TRUE(WaitFor([&] { return left->GetDeviceSelector()->GetCount() == 0 && settled(); }));
        EXPECT_EQ(window.Right()->GetShownView(), RightPane::kNoDevice);
        EXPECT_TRUE(window.Close());
    }
    setenv("USBMUXD_SOCKET_ADDRESS", savedAddress.c_str(), 1);
}

} // namespace
