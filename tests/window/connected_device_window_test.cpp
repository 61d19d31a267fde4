// The main window over connected devices (a fake device service and fake
// device events): what a device that does not trust this computer yet says,
// devices plugged in and out detected without Refresh, one detection for a
// burst of news and never two at once, none under an open dialog, the
// summary of a connected device, and the hints of the getting-started page.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/stattext.h>

#include "app/base/language.h"

#include "support/fake_device_service.h"
#include "support/gui_test.h"
#include "support/main_window_session.h"
#include "window/base/message_box.h"
#include "window/client/device_info_view.h"
#include "window/client/left_pane.h"
#include "window/client/no_device_view.h"
#include "window/client/right_pane.h"
#include "window/status_bar.h"
#include "window/transfer_frame.h"

namespace {

const char kUdid[] = "00008110-000A1B2C3D4E5F60";
// These are compared whole with EXPECT_EQ, so they must match the program's wording exactly.
const char kTrustPending[] =
    "Unlock the device and tap Trust on its \"Trust This Computer?\" question. The program "
    "goes on by itself once the device trusts this computer.";
const char kTrustDenied[] = "The device does not trust this computer. Unplug it, plug it in again and tap Trust.";
const char kNotPaired[] =
    "The device is not paired with this computer. Unlock it, unplug it, plug it in again and tap Trust.";

// The default is a device that opens; tests pass other POD_INIT values to make the same phone
// report a trust state instead.
FakeDeviceSpec ConnectedPhone(int initResult = POD_INIT_READY)
{
    FakeDeviceSpec phone(kUdid, "usb", "Anna's iPhone", initResult);
    phone.model = "iPhone15,2";
    phone.connection = "USB";
    return phone;
}

// Holds every detection inside its listing until released.
class ListingGate {
public:
    // Installs a hook that the fake world runs inside each listing: every detection that reaches
    // it counts itself and blocks until Release.
    void Hold(FakeDeviceWorld& world)
    {
        world.duringListing = [this] {
            std::unique_lock<std::mutex> lock(mutex_);
            ++entered_;
            // The predicate wait covers spurious wakeups and a Release that came first; after
            // Release every listing passes straight through, because released_ is never set back.
            condition_.wait(lock, [this] { return released_; });
        };
    }
    int Entered()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return entered_;
    }
    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            released_ = true;
        }
        condition_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable condition_;
    int entered_ = 0;
    bool released_ = false;
};

class ConnectedDeviceWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Fake device services must be installed before Open, so the window's first detection
        // already sees them.
        world = &InstallFakeDeviceServices();
        // Records each message box text and answers OK, so no modal box blocks the test; the list
        // is compared whole in the cases below.
        boxes = std::make_unique<ScopedMessageBoxHandler>(
            [this](const wxString& message, const wxString&, long, wxWindow*) {
                shown.push_back(message.utf8_string());
                return wxOK;
            });
    }
    void TearDown() override
    {
        // A detection still blocked in the gate would keep the window from closing, so the gate is
        // opened first; with no hook installed, Release changes nothing.
        gate.Release();
        EXPECT_TRUE(window.Close());
        // The hook captures this fixture's gate, so it is cleared before the fixture is destroyed.
        world->duringListing = nullptr;
        EXPECT_FALSE(IsFakeDeviceEventSubscribed()); // the window ended its subscription
        UninstallFakeDeviceServices();
    }

    bool Open()
    {
        // left is set only when Open succeeds; every test asserts Open before using it.
        if (!window.Open(""))
            return false;
        left = window.Left();
        return true;
    }
    // No detection runs and none is asked for.
    bool Settled() const { return !left->IsDetecting() && !left->IsDetectionPending(); }
    bool WaitUntilSettled() const
    {
        return WaitFor([this] { return Settled(); });
    }
    wxString StatusText() const { return window.Frame()->GetStatusBarPanel()->GetStatusText(); }
    NoDeviceView* NoDevice() const { return window.Right()->GetNoDeviceView(); }

    FakeDeviceWorld* world = nullptr;
    std::vector<std::string> shown;
    std::unique_ptr<ScopedMessageBoxHandler> boxes;
    ListingGate gate;
    MainWindowSession window;
    LeftPane* left = nullptr;
};

} // namespace

TEST_F(ConnectedDeviceWindowTest, ADeviceThatDoesNotTrustThisComputerSaysWhatToDo)
{
    const struct {
        int initResult;
        const char* text;
        bool inABox; // else in the no-device page and the status bar
    } cases[] = {
        {POD_INIT_TRUST_PENDING, kTrustPending, false},
        {POD_INIT_TRUST_DENIED, kTrustDenied, true},
        {POD_INIT_NOT_PAIRED, kNotPaired, true},
        {POD_INIT_LOCKED, "Device is protected by passcode,unlock it first.", true},
    };
    // The window opens on a phone waiting for trust, and the case loop then swaps in each state.
    world->devices = {ConnectedPhone(POD_INIT_TRUST_PENDING)};
    ASSERT_TRUE(Open());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.initResult);
        world->devices = {ConnectedPhone(c.initResult)};
        shown.clear();
        // DetectDevices does what Refresh does; WaitForDetection waits for that one run to end.
        left->DetectDevices();
        ASSERT_TRUE(window.WaitForDetection());
        EXPECT_EQ(window.Right()->GetShownView(), RightPane::kNoDevice);
        EXPECT_EQ(left->GetDeviceSelector()->GetCount(), 0u);
        // Denied, unpaired and locked phones give exactly one box and leave the page's notice
        // empty and hidden; a pending phone gives no box.
        if (c.inABox) {
            EXPECT_EQ(shown, std::vector<std::string>{c.text});
            EXPECT_TRUE(NoDevice()->GetNotice().empty());
            EXPECT_FALSE(NoDevice()->GetNoticeLabel()->IsShown());
        } else {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(NoDevice()->GetNotice(), c.text);
            EXPECT_TRUE(NoDevice()->GetNoticeLabel()->IsShown());
            // Wrapped to the hints' width; the window grows by its lines, so
            // the hints still show whole.
            EXPECT_LE(NoDevice()->GetNoticeLabel()->GetMinSize().x, NoDevice()->GetHelpLabel()->GetMinSize().x);
            const wxRect hints = NoDevice()->GetHelpLabel()->GetRect();
            // The hints stay entirely inside the page and start below the notice.
            EXPECT_LE(hints.GetBottom(), NoDevice()->GetClientSize().y);
            EXPECT_GE(hints.GetTop(), NoDevice()->GetNoticeLabel()->GetRect().GetBottom());
            SaveScreenshot(window.Frame(), "trust-pending");
        }
    }

    // Beside a device that opens, the page is not shown: the status bar tells.
    FakeDeviceSpec other = ConnectedPhone();
    // A second phone with its own id and name that opens normally.
    other.id = "00008030-001A2B3C4D5E6F70";
    other.name = "Ben's iPad";
    world->devices = {ConnectedPhone(POD_INIT_TRUST_PENDING), other};
    left->DetectDevices();
    ASSERT_TRUE(window.WaitForDetection());
    // Since one device opens, device info is shown and the pending notice moves to the status bar.
    EXPECT_EQ(window.Right()->GetShownView(), RightPane::kDeviceInfo);
    EXPECT_EQ(StatusText(), kTrustPending);
}

TEST_F(ConnectedDeviceWindowTest, ATrustedDeviceGoesOnByItself)
{
    world->devices = {ConnectedPhone(POD_INIT_TRUST_PENDING)};
    ASSERT_TRUE(Open());
    // Precondition: the page already shows the pending notice before the Trust tap.
    ASSERT_EQ(NoDevice()->GetNotice(), kTrustPending);
    // Listing counts are compared with this baseline, so only listings caused after this point
    // count.
    const int listings = FakeListingCount();

    // The user taps Trust: the library tells of the pairing.
    world->devices = {ConnectedPhone()};
    // One paired event is enough: exactly one more listing follows, with no Refresh.
    ASSERT_TRUE(FireFakeDeviceEvent(POD_EVENT_PAIRED, kUdid));
    ASSERT_TRUE(WaitFor([this] { return left->GetDeviceSelector()->GetCount() == 1 && Settled(); }));
    EXPECT_EQ(FakeListingCount(), listings + 1);
    EXPECT_EQ(left->GetDeviceSelector()->GetString(0), "Anna's iPhone");
    EXPECT_EQ(window.Right()->GetShownView(), RightPane::kDeviceInfo);
    EXPECT_TRUE(NoDevice()->GetNotice().empty());
    EXPECT_TRUE(StatusText().empty());
    EXPECT_TRUE(shown.empty());
}

TEST_F(ConnectedDeviceWindowTest, DevicesPluggedInAndOutAreDetectedOnceEachBurst)
{
    ASSERT_TRUE(Open());
    EXPECT_EQ(window.Right()->GetShownView(), RightPane::kNoDevice);
    const int listings = FakeListingCount();

    // Plugged in: the library tells of it more than once.
    FakeDeviceSpec phone = ConnectedPhone();
    // The backup date set here comes back inside the records note of the summary.
    phone.recordsBackupDate = "2026-11-30 21:04";
    world->devices = {phone};
    // Five events for one plug-in arrive in a burst, yet the count below allows only one listing
    // for all of them.
    for (int event : {POD_EVENT_ADDED, POD_EVENT_REMOVED, POD_EVENT_ADDED, POD_EVENT_PAIRED, POD_EVENT_ADDED})
        ASSERT_TRUE(FireFakeDeviceEvent(event, kUdid));
    ASSERT_TRUE(WaitFor([this] { return left->GetDeviceSelector()->GetCount() == 1 && Settled(); }));
    EXPECT_EQ(FakeListingCount(), listings + 1);
    EXPECT_EQ(left->GetDeviceSelector()->GetString(0), "Anna's iPhone");

    // Its summary: the storage bar, how it is connected, where its records come from.
    ASSERT_EQ(window.Right()->GetShownView(), RightPane::kDeviceInfo);
    DeviceInfoView* summary = window.Right()->GetDeviceInfoView();
    EXPECT_TRUE(summary->IsStorageShown());
    const std::vector<DeviceSummaryRow> rows = summary->GetShownRows();
    // The summary has five rows; the third is the connection.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[2].caption, "Connection: ");
    EXPECT_EQ(rows[2].value, "USB");
    EXPECT_EQ(summary->GetRecordsNote(),
              "Contacts, messages, notes and bookmarks: from the backup of 2026-11-30 21:04.");
    EXPECT_TRUE(summary->GetRecordsAdvice().empty());
    SaveScreenshot(window.Frame(), "connected-device-summary");

    // Unplugged: the getting-started page again.
    world->devices.clear();
    ASSERT_TRUE(FireFakeDeviceEvent(POD_EVENT_REMOVED, kUdid));
    ASSERT_TRUE(WaitFor([this] { return left->GetDeviceSelector()->GetCount() == 0 && Settled(); }));
    // Unplugging costs one more listing, and the explicit detection after it one more, giving + 3.
    EXPECT_EQ(FakeListingCount(), listings + 2);
    EXPECT_EQ(window.Right()->GetShownView(), RightPane::kNoDevice);
    EXPECT_TRUE(shown.empty());
    // Refresh still works.
    left->DetectDevices();
    ASSERT_TRUE(window.WaitForDetection());
    EXPECT_EQ(FakeListingCount(), listings + 3);
}

TEST_F(ConnectedDeviceWindowTest, NewsDuringADetectionBringsOneMoreAfterIt)
{
    ASSERT_TRUE(Open());
    const int listings = FakeListingCount();
    // The gate makes the first detection block inside its listing, so news can arrive while it
    // runs.
    gate.Hold(*world);
    left->DetectDevices();
    // Waits until that detection is really inside its listing.
    ASSERT_TRUE(WaitFor([this] { return gate.Entered() == 1; }));

    FakeDeviceSpec phone = ConnectedPhone();
    // A network device; its connection row below reads Wi-Fi.
    phone.type = "network";
    phone.connection = "Network";
    world->devices = {phone};
    ASSERT_TRUE(FireFakeDeviceEvent(POD_EVENT_ADDED, kUdid));
    // The news has settled while the first detection still runs.
    ASSERT_TRUE(WaitFor([this] { return left->IsDetectionQueued(); }));
    EXPECT_EQ(gate.Entered(), 1);
    left->DetectDevices(); // Refresh pressed meanwhile adds nothing more
    gate.Release();

    ASSERT_TRUE(WaitFor([this] { return left->GetDeviceSelector()->GetCount() == 1 && Settled(); }));
    // Only two listings in all: the held one and the queued one; the extra DetectDevices joined
    // the queue.
    EXPECT_EQ(FakeListingCount(), listings + 2);
    // At no moment did two listings run at once.
    EXPECT_EQ(FakeMostListingsAtOnce(), 1);
    // Without a backup of it: the summary says so and what to do.
    DeviceInfoView* summary = window.Right()->GetDeviceInfoView();
    EXPECT_EQ(summary->GetShownRows().at(2).value, "Wi-Fi");
    EXPECT_EQ(summary->GetRecordsNote(),
              "Contacts, messages, notes and bookmarks: no backup of this device was found.");
    EXPECT_EQ(summary->GetRecordsAdvice(), "Back it up (iTunes, Finder or idevicebackup2) and press Refresh.");
}

TEST_F(ConnectedDeviceWindowTest, NoDetectionStartsUnderAnOpenDialog)
{
    world->devices = {ConnectedPhone()};
    ASSERT_TRUE(Open());
    const int listings = FakeListingCount();
    world->devices.clear();

    // Like the progress of an export, which works on the open device.
    wxDialog dialog(window.Frame(), wxID_ANY, "Exporting");
    bool putOff = false;
    int listingsUnderTheDialog = -1;
    // The callback runs inside the dialog's modal loop: it fires the removal, waits until a
    // detection is put off, records the listing count and ends the loop.
    dialog.CallAfter([&] {
        FireFakeDeviceEvent(POD_EVENT_REMOVED, kUdid);
        putOff = WaitFor([this] { return left->DetectionsPutOff() >= 1; });
        listingsUnderTheDialog = FakeListingCount();
        dialog.EndModal(wxID_OK);
    });
    dialog.ShowModal();
    EXPECT_TRUE(putOff);
    // No listing ran while the dialog was open, and the removed device is still listed.
    EXPECT_EQ(listingsUnderTheDialog, listings);
    EXPECT_EQ(left->GetDeviceSelector()->GetCount(), 1u);

    // Once it is closed the detection runs.
    ASSERT_TRUE(WaitFor([this] { return left->GetDeviceSelector()->GetCount() == 0 && Settled(); }));
    EXPECT_EQ(FakeListingCount(), listings + 1);
}

TEST_F(ConnectedDeviceWindowTest, TheGettingStartedPageSpeaksOfThisPlatformInEveryLanguage)
{
    ASSERT_TRUE(Open());
    NoDeviceView* page = NoDevice();
    // The English text is compared whole; translations are checked only for their layout.
    const wxString english = page->GetHelpLabel()->GetLabel();
    EXPECT_EQ(english, "No device detected! Please try to fix it as below:\n\n"
                       " 1. Install usbmuxd (sudo apt install usbmuxd); it starts by itself.\n"
                       " 2. Connect the device to this computer with its cable.\n"
                       " 3. Unlock the device and tap Trust when it asks to trust this computer.\n"
                       " 4. Press Refresh.\n");
    for (int language : {kLanguageGerman, kLanguageFrench, kLanguageItalian, kLanguageJapanese,
                         kLanguageChineseSimplified, kLanguageChineseTraditional}) {
        SCOPED_TRACE(language);
        InstallLocale(language);
        page->UpdateTexts();
        const wxString text = page->GetHelpLabel()->GetLabel();
        EXPECT_NE(text, english);
        // The same layout: a sentence, a blank line, four numbered hints.
        const wxArrayString lines = wxSplit(text, '\n', '\0');
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_TRUE(lines[1].empty());
        for (int hint = 1; hint <= 4; ++hint)
            EXPECT_TRUE(lines[1 + hint].StartsWith(wxString::Format(" %d. ", hint))) << lines[1 + hint];
        // The install command stays untranslated in every language.
        EXPECT_TRUE(lines[2].Contains("sudo apt install usbmuxd"));
        EXPECT_TRUE(lines[6].empty());
    }
    // Restores English so later tests see the English texts.
    InstallLocale(kLanguageEnglish);
    page->UpdateTexts();
}
