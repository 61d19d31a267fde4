/*
 * Tests the device detection against a fake device service: each test fills the fake world's
 * device list, runs the detection on the calling thread, then delivers the queued progress and
 * completion events to a recorder and checks them together with the shared device table, always
 * read under its mutex. SetUp installs the locale, the fake services and the recorder as
 * completion receiver; TearDown empties the fake list and detects once more so every test starts
 * with an empty table, then removes the receiver and the fake. Other checks cover texts, working
 * folders under the user files directory, trace output and the worker thread.
 */
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/event.h>
#include <wx/filefn.h>
#include <wx/time.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include "app/base/language.h"
#include "app/base/product_paths.h"
#include "device/detection/detection.h"
#include "device/detection/do_detect_device.h"
#include "device/device_services.h"
#include "device/device_table.h"
#include "device/sync_objects.h"
#include "device/thread_events.h"
#include "device/worker_threads.h"
#include "support/fake_device_service.h"
#include "support/temp_home.h"

namespace fs = std::filesystem;

namespace {

// Records what the detection queues, in arrival order.
class EventRecorder : public wxEvtHandler {
public:
    // done is false for a progress event and true for the completion; percent is meaningful only
    // for progress and is 0 for the completion.
    struct Entry {
        bool done;
        int percent;
        std::string text;
    };
    std::vector<Entry> entries;

    EventRecorder()
    {
        // A progress event carries its percent in the int and "Device name (Step)" as its text.
        Bind(EVT_DETECT_PROGRESS, [this](wxCommandEvent& e) {
            entries.push_back({false, e.GetInt(), e.GetString().utf8_string()});
        });
        // Other wxEVT_THREAD ids may reach this handler; only the detection's completion is
        // recorded.
        Bind(wxEVT_THREAD, [this](wxThreadEvent& e) {
            if (e.GetId() == ID_DETECT_DONE)
                entries.push_back({true, 0, e.GetString().utf8_string()});
        });
    }
    // The worker test polls on this until the completion arrives.
    int DoneCount() const
    {
        int n = 0;
        for (const Entry& e : entries)
            n += e.done ? 1 : 0;
        return n;
    }
    // Delivers what the worker queued, as the event loop would.
    void DeliverQueued() { wxApp::GetInstance()->ProcessPendingEvents(); }
    // Returns the first completion or null, so a test can assert that the detection finished
    // before it reads the text.
    const Entry* Done() const
    {
        for (const Entry& e : entries)
            if (e.done)
                return &e;
        return nullptr;
    }
};

class DetectionTest : public testing::Test {
protected:
    FakeDeviceWorld* world = nullptr;
    EventRecorder recorder;

    void SetUp() override
    {
        // The locale is installed before any text is produced; ProgressTextsAreTranslated switches
        // it and restores this one.
        InstallLocale(58);
        world = &InstallFakeDeviceServices();
        SetDetectDoneReceiver(&recorder);
    }
    void TearDown() override
    {
        // Leave the table empty for the next test.
        world->devices.clear();
        // Run after the device list is cleared, so the detection releases what the test opened and
        // deviceCount is back to 0 for the next test.
        RunDetection(nullptr);
        SetDetectDoneReceiver(nullptr);
        UninstallFakeDeviceServices();
    }
    void Detect()
    {
        // Cleared so that index 0 is the first event of this run.
        recorder.entries.clear();
        RunDetection(&recorder);
        // RunDetection only queues its events; without delivering them entries stays empty.
        recorder.DeliverQueued();
    }
    bool SlotInUse(int i)
    {
        // The table is shared with the detection worker, so it is read only under its mutex.
        wxMutexLocker lock(deviceTable.deviceTableMutex);
        return deviceTable.slots[i].inUse;
    }
};

} // namespace

TEST_F(DetectionTest, SeventeenProgressStepsThenOneCompletion)
{
    world->devices.push_back({"dev1", "iPhone", "Phone"});
    Detect();

    // Each value equals step * 100 / 17 rounded down: step 1 gives 5, step 9 gives 900 / 17 = 52,
    // step 17 gives 100.
    const int percents[] = {5, 11, 17, 23, 29, 35, 41, 47, 52, 58, 64, 70, 76, 82, 88, 94, 100};
    const char* texts[] = {"Init Device", "Music",     "Movies",    "TV Shows",    "Podcast",     "Audiobooks",
                           "Books",       "Ringtones", "Playlists", "Voice Memos", "Camera Roll", "Photos",
                           "Contact",     "Message",   "Note",      "Bookmark",    "Call History"};
    // Seventeen progress events, then the single completion.
    ASSERT_EQ(recorder.entries.size(), 18u);
    for (int i = 0; i < 17; ++i) {
        EXPECT_FALSE(recorder.entries[i].done);
        EXPECT_EQ(recorder.entries[i].percent, percents[i]);
        EXPECT_EQ(recorder.entries[i].text, std::string("Phone (") + texts[i] + ")");
    }
    EXPECT_TRUE(recorder.entries[17].done);
    // An empty completion text means there is nothing for a message box.
    EXPECT_EQ(recorder.entries[17].text, "");

    wxMutexLocker lock(deviceTable.deviceTableMutex);
    EXPECT_EQ(deviceTable.deviceCount, 1);
    const DeviceSlot& slot = deviceTable.slots[0];
    EXPECT_TRUE(slot.inUse);
    EXPECT_EQ(slot.deviceName, "Phone");
    for (plist_t list :
         {slot.deviceInfo, slot.music, slot.movies, slot.tvShows, slot.podcasts, slot.audiobooks, slot.books,
          slot.ringtones, slot.playlists, slot.voiceMemos, slot.cameraRoll, slot.photos})
        EXPECT_NE(list, nullptr);
}

TEST_F(DetectionTest, AHugeDeviceNameIsCutForTheLabelsItShowsIn)
{
    // A name of over five million bytes, far beyond what a label shows.
    const std::string name = "Phone " + std::string(5000000, 'x');
    world->devices.push_back({"dev1", "iPhone", name});
    Detect();
    ASSERT_EQ(recorder.entries.size(), 18u);
    // The shown form keeps the first 1000 bytes and appends a three-byte mark; both the progress
    // text and the name stored in the slot use this cut form.
    const std::string shown = name.substr(0, 1000) + "\xE2\x80\xA6";
    EXPECT_EQ(recorder.entries[0].text, shown + " (Init Device)");
    wxMutexLocker lock(deviceTable.deviceTableMutex);
    EXPECT_EQ(deviceTable.slots[0].deviceName.utf8_string(), shown);
}

TEST_F(DetectionTest, ProgressTextsAreTranslated)
{
    // An empty device name makes the progress text use the unknown-device wording, here taken from
    // the other catalogue.
    world->devices.push_back({"dev1", "iPhone", ""});
    InstallLocale(89);
    Detect();
    // The original locale is restored before the assertions, so a failure cannot leave the other
    // catalogue in place for later tests.
    InstallLocale(58);
    ASSERT_GE(recorder.entries.size(), 2u);
    EXPECT_EQ(recorder.entries[1].text, "Unbekanntes Ger\xc3\xa4t (Musik)");
}

TEST_F(DetectionTest, FirstFailureTextIsReportedAndOtherDevicesStillLoad)
{
    // The fourth field is the initialisation result the fake returns; specs without it initialise
    // successfully.
    world->devices.push_back({"locked", "iPhone", "Locked", POD_INIT_LOCKED});
    world->devices.push_back({"good", "iPad", "Tablet"});
    world->devices.push_back({"gone", "iPad", "Gone", POD_INIT_NO_DEVICE});
    Detect();

    ASSERT_NE(recorder.Done(), nullptr);
    // Two devices fail, and the completion carries the text of the first failure in list order.
    EXPECT_EQ(recorder.Done()->text, "Device is protected by passcode,unlock it first.");
    EXPECT_FALSE(SlotInUse(0));
    EXPECT_TRUE(SlotInUse(1));
    EXPECT_FALSE(SlotInUse(2));
    // Failing devices produce no progress, so only the good device's 17 steps plus the completion
    // are queued.
    EXPECT_EQ(recorder.entries.size(), 18u); // progress only for the good device
    EXPECT_EQ(recorder.entries[0].text, "Tablet (Init Device)");
}

TEST_F(DetectionTest, InitialisationResultsGiveTheirTexts)
{
    const struct {
        int result;
        const char* text;
    } cases[] = {
        {POD_INIT_NO_DEVICE, "No device detected, try to connect it."},
        {POD_INIT_LOCKED, "Device is protected by passcode,unlock it first."},
        {POD_INIT_TRUST_DENIED,
         "The device does not trust this computer. Unplug it, plug it in again and tap Trust."},
        {POD_INIT_NOT_PAIRED, "The device is not paired with this computer. Unlock it, unplug it, plug it in "
                              "again and tap Trust."},
        {9, "Device connect failed."},
        {-1, "Device connect failed."},
    };
    // Each case detects one device alone; the unknown results 9 and -1 fall back to the generic
    // connect-failure text, which is also stored as the slot's openProblem, and none of these sets
    // awaitingTrust.
    for (const auto& c : cases) {
        world->devices = {{"d", "usb", "P", c.result}};
        Detect();
        ASSERT_NE(recorder.Done(), nullptr);
        EXPECT_EQ(recorder.Done()->text, c.text) << c.result;
        EXPECT_FALSE(SlotInUse(0));
        wxMutexLocker lock(deviceTable.deviceTableMutex);
        EXPECT_EQ(deviceTable.slots[0].openProblem, c.text) << c.result;
        EXPECT_FALSE(deviceTable.slots[0].awaitingTrust) << c.result;
    }
}

TEST_F(DetectionTest, DeviceAwaitingTrustIsToldWithoutAnErrorText)
{
    // This text is kept in the slot for display, but it is never the completion text, since
    // waiting for trust is not a failure.
    const char* const kPending = "Unlock the device and tap Trust on its \"Trust This Computer?\" question. The "
                                 "program goes on by itself once the device trusts this computer.";
    // Alone: the detection ends without a text for a message box.
    world->devices = {{"waiting", "usb", "Phone", POD_INIT_TRUST_PENDING}};
    Detect();
    ASSERT_NE(recorder.Done(), nullptr);
    EXPECT_EQ(recorder.Done()->text, "");
    EXPECT_FALSE(SlotInUse(0));
    {
        wxMutexLocker lock(deviceTable.deviceTableMutex);
        EXPECT_TRUE(deviceTable.slots[0].awaitingTrust);
        EXPECT_EQ(deviceTable.slots[0].openProblem, kPending);
    }

    // Beside a locked device the box tells of the locked one; once the user
    // trusted, the same slot opens and forgets that it waited.
    world->devices = {{"waiting", "usb", "Phone", POD_INIT_TRUST_PENDING},
                      {"locked", "usb", "Pad", POD_INIT_LOCKED}};
    // The locked device's text is reported even though the waiting device comes first in the list.
    Detect();
    EXPECT_EQ(recorder.Done()->text, "Device is protected by passcode,unlock it first.");
    // The same id, now ready, opens in the same slot and clears both awaitingTrust and
    // openProblem.
    world->devices = {{"waiting", "usb", "Phone", POD_INIT_READY}};
    Detect();
    EXPECT_EQ(recorder.Done()->text, "");
    EXPECT_TRUE(SlotInUse(0));
    wxMutexLocker lock(deviceTable.deviceTableMutex);
    EXPECT_FALSE(deviceTable.slots[0].awaitingTrust);
    EXPECT_TRUE(deviceTable.slots[0].openProblem.empty());
}

TEST(DetectionTexts, TrustTextsAreInEveryCatalogue)
{
    // Each id is looked up verbatim, so its wording must match the catalogue's message id byte for
    // byte.
    const char* const ids[] = {
        "Unlock the device and tap Trust on its \"Trust This Computer?\" question. The program goes on by itself "
        "once the device trusts this computer.",
        "The device does not trust this computer. Unplug it, plug it in again and tap Trust.",
        "The device is not paired with this computer. Unlock it, unplug it, plug it in again and tap Trust.",
    };
    for (int language : {kLanguageGerman, kLanguageFrench, kLanguageItalian, kLanguageJapanese,
                         kLanguageChineseSimplified, kLanguageChineseTraditional}) {
        SCOPED_TRACE(language);
        InstallLocale(language);
        for (const char* id : ids)
            EXPECT_NE(wxTranslations::Get()->GetTranslatedString(id, "language"), nullptr) << id;
    }
    // English is restored so later tests see the untranslated texts they expect.
    InstallLocale(kLanguageEnglish);
}

TEST_F(DetectionTest, PathDeviceGetsNoWorkingFolderAndNoInitialize)
{
    // A device of type "path" opens without a working folder: the fake records no initialisation
    // folder and none is made under the user files.
    world->devices.push_back({"folderdev", "path", "Folder"});
    Detect();
    EXPECT_TRUE(world->initFolders.empty());
    EXPECT_FALSE(wxDirExists(GetUserFilesDir() + "/folderdev"));
    EXPECT_TRUE(SlotInUse(0));
}

TEST_F(DetectionTest, SecondDetectionClosesReopensAndRecreatesTheWorkingFolder)
{
    world->devices.push_back({"dev1", "iPhone", "Phone"});
    Detect();
    const wxString folder = GetUserFilesDir() + "/dev1/database";
    ASSERT_EQ(world->initFolders.size(), 1u);
    EXPECT_EQ(wxString::FromUTF8(world->initFolders[0]), folder);
    ASSERT_TRUE(wxDirExists(folder));
    // A marker file that the second detection must remove together with the old folder.
    WriteTextFile((folder + "/stale.db").utf8_string(), "old");

    // The second run closes the open device, opens it again and recreates its database folder
    // empty.
    Detect();
    EXPECT_EQ(world->closed, std::vector<std::string>{"dev1"});
    EXPECT_EQ(world->opened.size(), 2u);
    EXPECT_EQ(world->initFolders.size(), 2u);
    EXPECT_TRUE(wxDirExists(folder));
    EXPECT_FALSE(wxFileExists(folder + "/stale.db"));
}

TEST_F(DetectionTest, EncryptedBackupIsListedClosedUntilUnlockedThenOpens)
{
    // An encrypted backup whose password is known only to the fake; until it is unlocked the
    // detection cannot read it.
    FakeDeviceSpec backup("backup-0123456789abcdef", "backup", "Anna's iPhone");
    backup.backupDate = "2026-12-01 10:15";
    backup.password = "hunter2";
    world->devices.push_back(backup);
    world->devices.push_back({"dev1", "iPhone", "Phone"});
    Detect();

    // A question for the user, not a failure to warn about.
    ASSERT_NE(recorder.Done(), nullptr);
    // A locked backup is a question for the user, so the completion carries no text, yet its
    // working folder is still initialised, first in the list.
    EXPECT_EQ(recorder.Done()->text, "");
    EXPECT_EQ(world->initFolders.size(), 2u);
    EXPECT_EQ(wxString::FromUTF8(world->initFolders[0]), GetUserFilesDir() + "/backup-0123456789abcdef/database");
    {
        wxMutexLocker lock(deviceTable.deviceTableMutex);
        const DeviceSlot& slot = deviceTable.slots[0];
        EXPECT_FALSE(slot.inUse);
        EXPECT_TRUE(slot.needsPassword);
        EXPECT_EQ(slot.openProblem, "This backup is encrypted. Enter its password to open it.");
        // The stored name is the device name followed by the backup date in parentheses, and no
        // records such as contacts are read.
        EXPECT_EQ(slot.deviceName, "Anna's iPhone (2026-12-01 10:15)");
        EXPECT_EQ(slot.contacts, nullptr);
        EXPECT_TRUE(deviceTable.slots[1].inUse);
        EXPECT_FALSE(deviceTable.slots[1].needsPassword);
    }

    // After the unlock, the next detection opens the backup in the same slot with its records read
    // and the password state cleared.
    ASSERT_EQ(GetBackupService()->UnlockBackup("backup-0123456789abcdef", "hunter2"), POD_UNLOCK_OK);
    Detect();
    wxMutexLocker lock(deviceTable.deviceTableMutex);
    const DeviceSlot& slot = deviceTable.slots[0];
    EXPECT_TRUE(slot.inUse);
    EXPECT_FALSE(slot.needsPassword);
    EXPECT_TRUE(slot.openProblem.empty());
    EXPECT_EQ(slot.deviceName, "Anna's iPhone (2026-12-01 10:15)");
    EXPECT_NE(slot.music, nullptr);
}

TEST_F(DetectionTest, ContactsSortByteWiseWithNamelessFirst)
{
    // The sixth field lists contact names; nullptr stands for a contact without a name.
    world->devices.push_back(
        {"dev1", "iPhone", "Phone", POD_INIT_READY, false, {"b", "A", nullptr, "a", "\xc3\x89mile"}});
    Detect();
    wxMutexLocker lock(deviceTable.deviceTableMutex);
    const DeviceSlot& slot = deviceTable.slots[0];
    EXPECT_EQ(slot.contactCount, 5);
    ASSERT_EQ(slot.sortedContacts.size(), 5u);
    // A nameless contact sorts first; then plain byte order: 'A' (0x41) before 'a' (0x61) before
    // 'b' (0x62) before the entry whose first byte 0xC3 is above every ASCII letter.
    EXPECT_EQ(slot.sortedContacts[0]->name, nullptr);
    EXPECT_STREQ(slot.sortedContacts[1]->name, "A");
    EXPECT_STREQ(slot.sortedContacts[2]->name, "a");
    EXPECT_STREQ(slot.sortedContacts[3]->name, "b");
    EXPECT_STREQ(slot.sortedContacts[4]->name, "\xc3\x89mile");
    // sortedContacts holds pointers into the list; the list itself still begins with the first
    // name given.
    EXPECT_STREQ(slot.contacts->name, "b"); // the list itself keeps its order
}

// The calls are read with the device's contacts, so that they can be named,
// and released with the other records at the next detection.
TEST_F(DetectionTest, CallsAreReadWithTheContactsAndReleasedAtTheNextDetection)
{
    // The last field links each call to the next, so newest heads a chain of two calls.
    HandoverCall older{"+1 555 0199", nullptr, "2024-03-09 18:30:00", 5, 0, 0, "Phone", nullptr};
    HandoverCall newest{"+1 555 0100", "Ann", "2024-03-10 09:00:00", 75, 1, 1, "Phone", &older};
    FakeDeviceSpec phone{"dev1", "iPhone", "Phone", POD_INIT_READY, false, {"Ann"}};
    phone.calls = &newest;
    phone.callCount = 2;
    world->devices.push_back(phone);
    world->devices.push_back({"dev2", "iPad", "Pad"});
    Detect();
    {
        wxMutexLocker lock(deviceTable.deviceTableMutex);
        EXPECT_EQ(deviceTable.slots[0].calls, &newest);
        EXPECT_EQ(deviceTable.slots[0].callCount, 2);
        EXPECT_EQ(deviceTable.slots[1].calls, nullptr);
        EXPECT_EQ(deviceTable.slots[1].callCount, 0);
        // The fake records the contact list passed when each device's calls are read: one entry
        // per device, the first being the phone's own contacts.
        ASSERT_EQ(world->callContacts.size(), 2u);
        EXPECT_EQ(world->callContacts[0], deviceTable.slots[0].contacts);
        EXPECT_NE(world->callContacts[0], nullptr);
    }
    // Nothing is freed while the calls are still in the table.
    EXPECT_TRUE(world->freedCalls.empty());

    world->devices.clear();
    Detect();
    // The next detection frees the chain once, through its head.
    EXPECT_EQ(world->freedCalls, std::vector<const HandoverCall*>{&newest});
}

TEST_F(DetectionTest, HostileIdsNeverTouchFoldersOutsideTheirOwn)
{
    const wxString userFiles = GetUserFilesDir();
    const std::string parent = (userFiles + "/..").utf8_string();
    WriteTextFile(parent + "/sentinel.txt", "keep");
    WriteTextFile(userFiles.utf8_string() + "/keep.txt", "keep");

    // Each id is empty, a dot name, or holds a path separator, a colon, a backslash or a control
    // character; each must fail with the generic text before any working folder is made.
    for (const char* id : {"", ".", "..", "../x", "a/b", "/etc", "x:y", "a\\b", "tab\there"}) {
        world->devices = {{id, "iPhone", "Evil"}};
        Detect();
        ASSERT_NE(recorder.Done(), nullptr) << id;
        EXPECT_EQ(recorder.Done()->text, "Device connect failed.") << id;
        EXPECT_FALSE(SlotInUse(0)) << id;
        EXPECT_TRUE(world->initFolders.empty()) << id;
    }
    // Files beside and inside the user files survive, no database folder appears directly in the
    // user files, and nothing is created at the parent's x.
    EXPECT_EQ(ReadTextFile(parent + "/sentinel.txt"), "keep");
    EXPECT_EQ(ReadTextFile(userFiles.utf8_string() + "/keep.txt"), "keep");
    EXPECT_FALSE(wxDirExists(userFiles + "/database"));
    EXPECT_FALSE(fs::exists(parent + "/x"));
}

TEST_F(DetectionTest, OnlyTheFirstTenDevicesAreUsed)
{
    // Eleven devices, one more than the ten slots the table holds.
    for (int i = 0; i < 11; ++i)
        world->devices.push_back({"dev" + std::to_string(i), "path", "D" + std::to_string(i)});
    testing::internal::CaptureStdout();
    Detect();
    const std::string out = testing::internal::GetCapturedStdout();
    // The eleventh device is named in the trace and never opened.
    EXPECT_NE(out.find("......Device ignored, all slots in use: dev10\n"), std::string::npos);
    EXPECT_EQ(world->opened.size(), 10u);
    wxMutexLocker lock(deviceTable.deviceTableMutex);
    EXPECT_EQ(deviceTable.deviceCount, 10);
    EXPECT_TRUE(deviceTable.slots[9].inUse);
}

TEST_F(DetectionTest, NoDevicesOrNoListEndsQuietly)
{
    // Both an empty device list and a null list from the service end with a single completion
    // without text and an empty table.
    for (bool listIsNull : {false, true}) {
        world->listIsNull = listIsNull;
        Detect();
        ASSERT_EQ(recorder.entries.size(), 1u);
        EXPECT_TRUE(recorder.entries[0].done);
        EXPECT_EQ(recorder.entries[0].text, "");
        wxMutexLocker lock(deviceTable.deviceTableMutex);
        EXPECT_EQ(deviceTable.deviceCount, 0);
    }
}

TEST_F(DetectionTest, UnopenableDeviceFailsWithoutCrashing)
{
    // The fifth field true makes the fake fail to open this device; it fails with the generic text
    // while the next device still loads into slot 1.
    world->devices.push_back({"ghost", "iPhone", "Ghost", POD_INIT_READY, true});
    world->devices.push_back({"dev1", "iPhone", "Phone"});
    Detect();
    ASSERT_NE(recorder.Done(), nullptr);
    EXPECT_EQ(recorder.Done()->text, "Device connect failed.");
    EXPECT_FALSE(SlotInUse(0));
    EXPECT_TRUE(SlotInUse(1));
}

TEST_F(DetectionTest, TraceLinesWordForWord)
{
    world->devices.push_back({"dev1", "iPhone", "Phone"});
    testing::internal::CaptureStdout();
    Detect();
    const std::string out = testing::internal::GetCapturedStdout();
    // The whole trace for one device; only the "Init dir" line varies, with the user files
    // directory.
    const std::string expected = "Entry DoDetectDevice::Entry()\n"
                                 "id_str: dev1\n"
                                 "type_str: iPhone\n"
                                 "......Init dir: " +
                                 (GetUserFilesDir() + "/dev1/database").utf8_string() +
                                 "\n"
                                 "Leave DoDetectDevice::Entry()\n";
    EXPECT_EQ(out, expected);
}

TEST_F(DetectionTest, RaisesLoaderGenerationsBeforeLoading)
{
    // No device is listed here, yet each generation rises by exactly one per detection.
    const int cameraRoll = CurrentCameraRollGeneration();
    const int photo = CurrentPhotoGeneration();
    recorder.entries.clear();
    RunDetection(nullptr);
    EXPECT_EQ(CurrentCameraRollGeneration(), cameraRoll + 1);
    EXPECT_EQ(CurrentPhotoGeneration(), photo + 1);
}

TEST_F(DetectionTest, WorkerReportsThroughQueuedEventsAndIsJoined)
{
    world->devices.push_back({"dev1", "iPhone", "Phone"});
    EventRecorder threadRecorder;
    SetDetectDoneReceiver(&threadRecorder);
    // StartDetection runs the detection on a worker thread, so events arrive only through the
    // queue, delivered every 2 ms until the completion or 30 seconds pass.
    ASSERT_TRUE(StartDetection(&threadRecorder));

    const wxLongLong deadline = wxGetLocalTimeMillis() + 30000;
    while (threadRecorder.DoneCount() == 0 && wxGetLocalTimeMillis() < deadline) {
        threadRecorder.DeliverQueued();
        wxMilliSleep(2);
    }
    // Joined: the thread has left the process, so the recorder may go.
    EXPECT_TRUE(WorkerThreads::Get().JoinAll(30000));
    EXPECT_EQ(WorkerThreads::Get().Running(), 0);
    // The receiver is removed so nothing refers to the local recorder after the test.
    SetDetectDoneReceiver(nullptr);
    ASSERT_EQ(threadRecorder.DoneCount(), 1);
    EXPECT_EQ(threadRecorder.entries.size(), 18u);
    wxMutexLocker lock(deviceTable.deviceTableMutex);
    EXPECT_TRUE(deviceTable.slots[0].inUse);
}

TEST_F(DetectionTest, StopRequestLeavesOutTheDevicesNotYetRead)
{
    world->devices.push_back({"dev1", "iPhone", "Phone"});
    world->devices.push_back({"dev2", "iPad", "Pad"});
    // With the stop request set beforehand, no device is read and the table stays empty; the flag
    // must be withdrawn or later detections would stop too.
    SetDetectionStopRequested(true);
    RunDetection(nullptr);
    SetDetectionStopRequested(false);
    {
        wxMutexLocker lock(deviceTable.deviceTableMutex);
        EXPECT_EQ(deviceTable.deviceCount, 0);
    }
    // Withdrawn, the next detection reads every device again.
    RunDetection(nullptr);
    wxMutexLocker lock(deviceTable.deviceTableMutex);
    EXPECT_EQ(deviceTable.deviceCount, 2);
}
