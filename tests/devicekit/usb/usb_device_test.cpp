// Connected devices through the real libimobiledevice and libusbmuxd,
// against the device emulator serving the generated demo devices: listing,
// the summary, every category, copies, trust and lock states, hot-plug and a
// hostile device.
#include "devicekit_fixture.h"
#include "support/temp_home.h"

#include "device_emulator/device_emulator.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>

namespace fs = std::filesystem;

namespace {

// The unique id the emulator reports for the demo device in the usb/iphone folder; the first test
// checks that Attach returns exactly this id.
constexpr const char* kIphoneUdid = "00008120-001A2C3E4F5A6B7C";

// Demo devices for these tests live under the "usb/" subfolder of the shared demo folder.
std::string UsbDemoFolder(const char* name)
{
    return DemoDeviceFolder("usb/") + name;
}

// A private copy of a demo device, for tests that change its files.
std::string CopyOfDemo(const char* name)
{
    // A fresh temporary folder per call, so a test that writes or truncates files never changes
    // the shared demo that other tests attach.
    const std::string copy = MakeTempFolder(std::string("usb-") + name);
    // copy_symlinks keeps any links in the demo as links rather than copying what they point to.
    fs::copy(UsbDemoFolder(name), copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    return copy;
}

// Reads one string field from every element of the list's items; the key defaults to "title", and
// Paths reuses it with "path".
std::vector<std::string> Titles(plist_t list, const char* key = "title")
{
    std::vector<std::string> titles;
    plist_t items = ItemsOf(list);
    for (uint32_t i = 0; i < ArraySize(items); ++i)
        titles.push_back(StringOf(plist_array_get_item(items, i), key));
    return titles;
}

std::vector<std::string> Paths(plist_t list)
{
    return Titles(list, "path");
}

// Each test gets its own emulator on a private socket, with libusbmuxd pointed at it for the
// test's length and no backup folders configured.
class UsbDeviceTest : public DeviceKitTest {
protected:
    void SetUp() override
    {
        DeviceKitTest::SetUp();
        // A socket in a new temporary folder, so no two tests share an emulator address.
        socket_ = MakeTempFolder("usbmuxd") + "/usbmuxd.sock";
        emulator_ = std::make_unique<emulator::DeviceEmulator>(socket_);
        // Kept as an empty string when the variable was unset, and written back as such in
        // TearDown.
        savedAddress_ = getenv("USBMUXD_SOCKET_ADDRESS") ? getenv("USBMUXD_SOCKET_ADDRESS") : "";
        // libusbmuxd reads this variable, so every device lookup in the test goes to the emulator
        // rather than a system daemon.
        setenv("USBMUXD_SOCKET_ADDRESS", emulator_->Address().c_str(), 1);
        // Starts each test with no backup folders, so records stay empty unless a test sets a
        // folder itself.
        SetBackupFolders(nullptr);
    }

    void TearDown() override
    {
        // Devices are closed while the emulator is still serving them; only then is the emulator
        // destroyed and the variable restored.
        for (PodDevice* device : opened_)
            pods_->CloseDevice(device);
        opened_.clear();
        emulator_.reset();
        setenv("USBMUXD_SOCKET_ADDRESS", savedAddress_.c_str(), 1);
        SetBackupFolders(nullptr);
        DeviceKitTest::TearDown();
    }

    // The listed entries as id -> type.
    std::map<std::string, std::string> Listed()
    {
        // Keyed by the entry's "value"; two entries with the same id would collapse into one.
        std::map<std::string, std::string> listed;
        PlistHolder list(pods_->ListDevices());
        for (uint32_t i = 0; i < ArraySize(list.get()); ++i) {
            plist_t entry = plist_array_get_item(list.get(), i);
            listed[StringOf(entry, "value")] = StringOf(entry, "type");
        }
        return listed;
    }

    // Opens a connected device; its Initialize result in *result.
    PodDevice* OpenConnected(const std::string& udid, int* result)
    {
        // Every open here passes "usb", including for a device the listing reports as reached over
        // the network.
        PodDevice* device = pods_->OpenDevice(udid.c_str(), "usb");
        if (device == nullptr)
            return nullptr;
        // Recorded before Initialize so TearDown closes the device even when Initialize reports a
        // failure.
        opened_.push_back(device);
        // A new working folder per open; working_ keeps only the most recent, which the category
        // test inspects afterwards.
        working_ = MakeTempFolder("working");
        *result = device->Initialize(device, working_.c_str());
        return device;
    }

    PodDevice* OpenReady(const std::string& udid)
    {
        // -100 is only a starting value, so a result that was never written shows up plainly in
        // the failure message.
        int result = -100;
        PodDevice* device = OpenConnected(udid, &result);
        // EXPECT rather than ASSERT so the helper can still return; callers assert on the pointer
        // again before using it.
        EXPECT_NE(device, nullptr);
        EXPECT_EQ(result, POD_INIT_READY);
        return device;
    }

    std::string socket_;
    std::string savedAddress_;
    std::string working_;
    std::unique_ptr<emulator::DeviceEmulator> emulator_;
    // Every device opened in the test, closed by TearDown in opening order.
    std::vector<PodDevice*> opened_;
};

TEST_F(UsbDeviceTest, ListsConnectedDevicesByUniqueIdWithTheirConnection)
{
    // The emulator starts with nothing attached, so the listing must be empty.
    EXPECT_TRUE(Listed().empty());
    const std::string iphone = emulator_->Attach(UsbDemoFolder("iphone"));
    const std::string ipad = emulator_->Attach(UsbDemoFolder("ipad-network"));
    EXPECT_EQ(iphone, kIphoneUdid);
    const auto listed = Listed();
    EXPECT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed.at(iphone), "usb");
    // The type in the listing follows how the emulator attached each device: "usb" for one,
    // "network" for the other.
    EXPECT_EQ(listed.at(ipad), "network");

    // One reached over the network opens all the same, and says so.
    PodDevice* device = OpenReady(ipad);
    ASSERT_NE(device, nullptr);
    PlistHolder info(device->GetDeviceInfo(device));
    EXPECT_EQ(StringOf(info.get(), "Connection"), "Network");
    EXPECT_EQ(StringOf(info.get(), "Type"), "iPad");

    // After Detach the id must drop out of the listing at once, with no refresh in between.
    emulator_->Detach(ipad);
    EXPECT_EQ(Listed().count(ipad), 0u);
}

TEST_F(UsbDeviceTest, SummaryComesFromLockdownAndTheDiskUsageDomain)
{
    const std::string udid = emulator_->Attach(UsbDemoFolder("iphone"));
    PodDevice* device = OpenReady(udid);
    ASSERT_NE(device, nullptr);
    PlistHolder info(device->GetDeviceInfo(device));
    EXPECT_EQ(StringOf(info.get(), "DeviceName"), "Anna's iPhone");
    EXPECT_EQ(StringOf(info.get(), "Type"), "iPhone");
    EXPECT_EQ(StringOf(info.get(), "Version"), "17.3.1");
    EXPECT_EQ(StringOf(info.get(), "SerialNumber"), "F2LZK0QXPLJM");
    EXPECT_EQ(StringOf(info.get(), "Connection"), "USB");
    const std::uint64_t capacity = UintOf(info.get(), "Catacity");
    const std::uint64_t available = UintOf(info.get(), "Available");
    // The capacity must be over 100 000 000 000 bytes, and the free space above zero but below it.
    EXPECT_GT(capacity, 100'000'000'000u);
    EXPECT_GT(available, 0u);
    EXPECT_LT(available, capacity);
    EXPECT_GT(UintOf(info.get(), "Audio"), 0u);
    EXPECT_GT(UintOf(info.get(), "Video"), 0u);
    EXPECT_GT(UintOf(info.get(), "Photos"), 0u);
    // The media categories, the rest and the free space together may not exceed the capacity.
    EXPECT_LE(UintOf(info.get(), "Audio") + UintOf(info.get(), "Video") + UintOf(info.get(), "Photos") +
                  UintOf(info.get(), "Others") + available,
              capacity);
    // No backup of it is known: the records stay empty and the summary says so.
    EXPECT_EQ(StringOf(info.get(), "RecordsBackupDate"), "<missing>");
    // Starts at -1 so the check shows that GetContacts writes 0 even when it returns null.
    int count = -1;
    EXPECT_EQ(handover_->GetContacts(nullptr, udid.c_str(), &count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST_F(UsbDeviceTest, RecordsComeFromTheNewestBackupOfTheSameDevice)
{
    // Points the records at the demo backups, so they come from there rather than from the device.
    SetBackupFolders(DemoDeviceFolder("backups").c_str());
    const std::string udid = emulator_->Attach(UsbDemoFolder("iphone"));
    PodDevice* device = OpenReady(udid);
    ASSERT_NE(device, nullptr);
    PlistHolder info(device->GetDeviceInfo(device));
    // The backup date is a string of exactly 16 characters; the failure message prints the value.
    EXPECT_EQ(StringOf(info.get(), "RecordsBackupDate").size(), 16u) << StringOf(info.get(), "RecordsBackupDate");

    int contacts = 0;
    HandoverContact* contactList = handover_->GetContacts(nullptr, udid.c_str(), &contacts);
    EXPECT_GT(contacts, 0);
    int conversations = 0;
    // The contact list read above goes into GetMessages.
    HandoverConversation* messages = handover_->GetMessages(nullptr, udid.c_str(), &conversations, contactList);
    EXPECT_GT(conversations, 0);
    int notes = 0;
    HandoverNote* noteList = handover_->GetNotes(nullptr, udid.c_str(), &notes);
    EXPECT_GT(notes, 0);
    int bookmarks = 0;
    HandoverBookmark* bookmarkTree = handover_->GetBookmarks(nullptr, udid.c_str(), &bookmarks);
    EXPECT_GT(bookmarks, 0);
    // Freed in the reverse of reading order, so the contacts go last, after the messages that were
    // read with them.
    handover_->FreeBookmarks(bookmarkTree);
    handover_->FreeNotes(noteList);
    handover_->FreeMessages(messages);
    handover_->FreeContacts(contactList);
}

TEST_F(UsbDeviceTest, EveryCategoryIsReadFromTheDevice)
{
    const std::string udid = emulator_->Attach(UsbDemoFolder("iphone"));
    PodDevice* device = OpenReady(udid);
    ASSERT_NE(device, nullptr);

    PlistHolder music(device->GetMusic(device, 0, 0));
    // The two newest songs are only in the database's -wal.
    EXPECT_EQ(Titles(music.get()).size(), 15u);
    // rfind with position 0 only matches at the start, so this checks that each path begins with
    // the music folder.
    for (const std::string& path : Paths(music.get()))
        EXPECT_EQ(path.rfind("/iTunes_Control/Music/", 0), 0u) << path;

    struct Category {
        const char* name;
        // The lambdas in the table capture nothing, so they convert to plain function pointers.
        plist_t (*read)(PodDevice*);
    };
    const Category categories[] = {
        {"movies", [](PodDevice* d) { return d->GetMovies(d, 0, 0); }},
        {"tv shows", [](PodDevice* d) { return d->GetTvShows(d, 0, 0); }},
        {"podcasts", [](PodDevice* d) { return d->GetPodcasts(d, 0, 0); }},
        {"audiobooks", [](PodDevice* d) { return d->GetAudiobooks(d, 0, 0); }},
        {"ringtones", [](PodDevice* d) { return d->GetRingtones(d, 0, 0); }},
        {"voice memos", [](PodDevice* d) { return d->GetVoiceMemos(d, 0, 0); }},
        {"camera roll", [](PodDevice* d) { return d->GetCameraRoll(d, 0, 0); }},
        {"photos", [](PodDevice* d) { return d->GetPhotos(d); }},
    };
    for (const Category& category : categories) {
        PlistHolder list(category.read(device));
        EXPECT_GT(ArraySize(ItemsOf(list.get())), 0u) << category.name;
        // The list's "number" field must equal the number of items it actually holds.
        EXPECT_EQ(UintOf(list.get(), "number"), ArraySize(ItemsOf(list.get()))) << category.name;
    }

    PlistHolder playlists(device->GetPlaylists(device, 0, 0));
    // Playlists and books are checked as a bare array rather than through the items of a
    // dictionary.
    EXPECT_EQ(ArraySize(playlists.get()), 2u);
    PlistHolder books(device->GetBooks(device, 0, 0));
    EXPECT_GE(ArraySize(books.get()), 1u);

    // Hidden pictures and those in Recently Deleted are left out; every
    // listed one is a file of the camera roll.
    PlistHolder roll(device->GetCameraRoll(device, 0, 0));
    for (const std::string& path : Paths(roll.get())) {
        EXPECT_EQ(path.rfind("/DCIM/", 0), 0u) << path;
        // Each listed path must exist as a regular file under the demo's afc folder.
        EXPECT_TRUE(fs::is_regular_file(UsbDemoFolder("iphone") + "/afc" + path)) << path;
    }
    // Twelve files, one in Recently Deleted and one hidden.
    EXPECT_EQ(ArraySize(ItemsOf(roll.get())), 10u);
    const std::vector<std::string> rollPaths = Paths(roll.get());
    // Both pictures left out are named explicitly, so the count of 10 cannot pass with the wrong
    // two dropped.
    EXPECT_EQ(std::count(rollPaths.begin(), rollPaths.end(), "/DCIM/100APPLE/IMG_0007.JPG"), 0);
    EXPECT_EQ(std::count(rollPaths.begin(), rollPaths.end(), "/DCIM/100APPLE/IMG_0008.JPG"), 0);

    // The database was copied with its -wal into the working folder.
    EXPECT_TRUE(fs::exists(working_ + "/MediaLibrary.sqlitedb"));
}

// Progress heard by the copy callbacks below (they take no context).
std::mutex progressMutex;
// Each report as a (total, done) pair.
std::vector<std::pair<std::uint64_t, std::uint64_t>> progressSeen;
// When set, decides what RecordProgress returns; when empty, every report returns 0 and the copy
// goes on.
std::function<int(std::uint64_t, std::uint64_t)> progressAnswer;

// The answer is copied under the lock but called after it is released, so an answer that truncates
// a file or detaches the device runs without holding progressMutex.
int RecordProgress(std::uint64_t total, std::uint64_t done)
{
    std::function<int(std::uint64_t, std::uint64_t)> answer;
    {
        std::lock_guard<std::mutex> lock(progressMutex);
        progressSeen.emplace_back(total, done);
        answer = progressAnswer;
    }
    return answer ? answer(total, done) : 0;
}

// Clears the reports and installs the answer for the next copy; with no argument, copies run to
// the end.
void ResetProgress(std::function<int(std::uint64_t, std::uint64_t)> answer = nullptr)
{
    std::lock_guard<std::mutex> lock(progressMutex);
    progressSeen.clear();
    progressAnswer = std::move(answer);
}

// The largest song of the demo device, by its device path.
std::string LargestSong(PodDevice* device, std::uint64_t* size)
{
    PlistHolder music(device->GetMusic(device, 0, 0));
    plist_t items = ItemsOf(music.get());
    std::string largest;
    *size = 0;
    for (uint32_t i = 0; i < ArraySize(items); ++i) {
        plist_t item = plist_array_get_item(items, i);
        if (UintOf(item, "size") > *size) {
            *size = UintOf(item, "size");
            largest = StringOf(item, "path");
        }
    }
    return largest;
}

// Fails on any entry in the parent folder whose name contains the target's file name, so partial
// or temporary files named after the target count as well.
bool NothingBeside(const std::string& target)
{
    for (const auto& entry : fs::directory_iterator(fs::path(target).parent_path()))
        if (entry.path().filename().string().find(fs::path(target).filename().string()) != std::string::npos)
            return false;
    return true;
}

TEST_F(UsbDeviceTest, CopiesAreWholeReportProgressAndLeaveNothingWhenStopped)
{
    // A private copy, because this test writes a new file into the device's folder and later
    // truncates it.
    const std::string folder = CopyOfDemo("iphone");
    const std::string udid = emulator_->Attach(folder);
    PodDevice* device = OpenReady(udid);
    ASSERT_NE(device, nullptr);
    std::uint64_t size = 0;
    const std::string song = LargestSong(device, &size);
    // The song must be larger than 1 MiB.
    ASSERT_GT(size, 1024u * 1024u) << "the demo device has a song of a few MiB";
    const std::string out = MakeTempFolder("copies");

    // Whole, bytes equal, progress rising to the size.
    ResetProgress();
    ASSERT_EQ(device->CopyFileToLocal(device, song.c_str(), (out + "/song").c_str(), &RecordProgress),
              POD_COPY_OK);
    // Compares the copy byte for byte with the source file in the emulator's afc folder.
    EXPECT_EQ(ReadTextFile(out + "/song"), ReadTextFile(folder + "/afc" + song));
    ASSERT_FALSE(progressSeen.empty());
    // The last report must be (size, size): the total first, then the bytes done.
    EXPECT_EQ(progressSeen.back(), std::make_pair(size, size));

    // Abandoned at the first report.
    ResetProgress([](std::uint64_t, std::uint64_t) { return POD_COPY_ABANDONED; });
    EXPECT_EQ(device->CopyFileToLocal(device, song.c_str(), (out + "/abandoned").c_str(), &RecordProgress),
              POD_COPY_ABANDONED);
    EXPECT_TRUE(NothingBeside(out + "/abandoned"));

    // A file that shrinks while it is read gives no copy rather than a short
    // one: a file of several blocks, cut after the first.
    const std::string longFile = "/iTunes_Control/Music/F00/LONG.mp3";
    const std::string source = folder + "/afc" + longFile;
    // 12u << 20 is 12 MiB of 'x'.
    WriteTextFile(source, std::string(12u << 20, 'x'));
    ResetProgress([source](std::uint64_t, std::uint64_t) {
        // At the first report the source is cut to 1000 bytes, so the reads after it come up short
        // and the copy must fail instead of writing a short file.
        truncate(source.c_str(), 1000);
        return 0;
    });
    EXPECT_EQ(device->CopyFileToLocal(device, longFile.c_str(), (out + "/shrunk").c_str(), &RecordProgress),
              POD_COPY_FAILED);
    EXPECT_TRUE(NothingBeside(out + "/shrunk"));

    // Paths that climb out of the device are refused before the device is asked.
    ResetProgress();
    // In order: a path that climbs out from the root, a relative path, and a path that climbs out
    // after entering a real folder.
    for (const char* hostile : {"/../../etc/passwd", "DCIM/100APPLE/IMG_0001.JPG", "/DCIM/../../../etc/passwd"})
        EXPECT_EQ(device->CopyFileToLocal(device, hostile, (out + "/hostile").c_str(), &RecordProgress),
                  POD_COPY_FAILED)
            << hostile;
    EXPECT_FALSE(fs::exists(out + "/hostile"));
}

TEST_F(UsbDeviceTest, ADevicePulledOutDuringACopyLeavesNothing)
{
    const std::string udid = emulator_->Attach(UsbDemoFolder("iphone"));
    PodDevice* device = OpenReady(udid);
    ASSERT_NE(device, nullptr);
    std::uint64_t size = 0;
    const std::string song = LargestSong(device, &size);
    const std::string out = MakeTempFolder("pulled");
    // A raw pointer, because the lambda is kept in a global; emulator_ lives until TearDown, which
    // comes after this copy ends.
    emulator::DeviceEmulator* emulator = emulator_.get();
    ResetProgress([emulator, udid](std::uint64_t, std::uint64_t) {
        // The first progress report detaches the device in the middle of the copy.
        emulator->Detach(udid);
        return 0;
    });
    EXPECT_EQ(device->CopyFileToLocal(device, song.c_str(), (out + "/song").c_str(), &RecordProgress),
              POD_COPY_FAILED);
    // The output folder must stay completely empty: no partial file and no temporary file.
    EXPECT_TRUE(fs::is_empty(out));
    ResetProgress();
    // Later copies fail at once, and nothing is left either.
    EXPECT_EQ(device->CopyFileToLocal(device, song.c_str(), (out + "/again").c_str(), nullptr), POD_COPY_FAILED);
    EXPECT_TRUE(fs::is_empty(out));
}

TEST_F(UsbDeviceTest, FoldersAreCopiedWholeWithoutFollowingLinks)
{
    const std::string folder = CopyOfDemo("iphone");
    // A link back up the tree and one out of the device.
    fs::create_directory_symlink("..", folder + "/afc/DCIM/100APPLE/loop");
    fs::create_symlink("/etc/passwd", folder + "/afc/DCIM/100APPLE/outside.JPG");
    const std::string udid = emulator_->Attach(folder);
    PodDevice* device = OpenReady(udid);
    ASSERT_NE(device, nullptr);
    EXPECT_NE(device->IsFolder(device, "/DCIM/100APPLE"), 0);
    EXPECT_EQ(device->IsFolder(device, "/DCIM/100APPLE/IMG_0001.JPG"), 0);

    // The target does not exist yet; it is a name inside a fresh folder, and the copy creates it.
    const std::string target = MakeTempFolder("folder") + "/100APPLE";
    ASSERT_EQ(device->CopyFolderToLocal(device, "/DCIM/100APPLE", target.c_str(), nullptr), POD_COPY_OK);
    std::set<std::string> copied;
    for (const auto& entry : fs::recursive_directory_iterator(target)) {
        // No link may be reproduced; the loop and outside checks below confirm that neither link
        // was followed as a file either.
        EXPECT_FALSE(entry.is_symlink());
        copied.insert(entry.path().filename().string());
    }
    EXPECT_EQ(copied.count("loop"), 0u);
    EXPECT_EQ(copied.count("outside.JPG"), 0u);
    EXPECT_EQ(copied.count("IMG_0001.JPG"), 1u);
    EXPECT_EQ(ReadTextFile(target + "/IMG_0001.JPG"), ReadTextFile(folder + "/afc/DCIM/100APPLE/IMG_0001.JPG"));
}

TEST_F(UsbDeviceTest, ThumbnailsComeFromTheDeviceOrThePicturesPreview)
{
    const std::string folder = UsbDemoFolder("iphone");
    const std::string udid = emulator_->Attach(folder);
    PodDevice* device = OpenReady(udid);
    ASSERT_NE(device, nullptr);
    ASSERT_NE(device->CopyThumbnailToLocal, nullptr);
    const std::string out = MakeTempFolder("thumbnails");
    int fromDevice = 0;
    int none = 0;
    PlistHolder roll(device->GetCameraRoll(device, 0, 0));
    int n = 0;
    for (const std::string& path : Paths(roll.get())) {
        // Each thumbnail goes to its own numbered file.
        const std::string target = out + "/" + std::to_string(++n);
        // A thumbnail the device keeps is a folder named after the picture's path under
        // PhotoData/Thumbnails/V2.
        const std::string kept = folder + "/afc/PhotoData/Thumbnails/V2" + path;
        const int result = device->CopyThumbnailToLocal(device, path.c_str(), target.c_str());
        if (fs::is_directory(kept)) {
            ASSERT_EQ(result, POD_COPY_OK) << path;
            ++fromDevice;
            const std::string copy = ReadTextFile(target);
            bool matches = false;
            for (const auto& entry : fs::directory_iterator(kept))
                matches = matches || ReadTextFile(entry.path().string()) == copy;
            EXPECT_TRUE(matches) << path;
        } else if (result == POD_COPY_OK) {
            // The preview embedded in a camera's JPEG: a JPEG far smaller than the picture.
            const std::string copy = ReadTextFile(target);
            ASSERT_GE(copy.size(), 4u);
            // 0xFF 0xD8 is the JPEG start marker.
            EXPECT_EQ(static_cast<unsigned char>(copy[0]), 0xFF);
            EXPECT_EQ(static_cast<unsigned char>(copy[1]), 0xD8);
            EXPECT_LT(copy.size(), fs::file_size(folder + "/afc" + path));
        } else {
            EXPECT_EQ(result, POD_COPY_FAILED);
            EXPECT_FALSE(fs::exists(target));
            ++none;
        }
    }
    EXPECT_GT(fromDevice, 0);
    // The demo must produce both kinds: pictures with a thumbnail kept on the device and pictures
    // with no small picture at all.
    EXPECT_GT(none, 0) << "some pictures have no small picture: the caller copies the original";
}

TEST_F(UsbDeviceTest, TrustAndLockStatesGiveTheirInitializeResults)
{
    const std::string udid = emulator_->Attach(UsbDemoFolder("iphone"));
    const struct {
        emulator::DeviceState state;
        int result;
    } cases[] = {
        {emulator::DeviceState::Ready, POD_INIT_READY},
        {emulator::DeviceState::Locked, POD_INIT_LOCKED},
        {emulator::DeviceState::TrustPending, POD_INIT_TRUST_PENDING},
        {emulator::DeviceState::TrustDenied, POD_INIT_TRUST_DENIED},
        {emulator::DeviceState::Unpaired, POD_INIT_NOT_PAIRED},
    };
    for (const auto& c : cases) {
        // A new device is opened after each state change, and each one goes into opened_ so
        // TearDown closes them all.
        emulator_->SetState(udid, c.state);
        int result = -100;
        PodDevice* device = OpenConnected(udid, &result);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(result, c.result) << static_cast<int>(c.state);
    }
    // Gone between the listing and the opening: no device.
    PodDevice* device = pods_->OpenDevice(udid.c_str(), "usb");
    ASSERT_NE(device, nullptr);
    // Recorded by hand, since this open does not go through OpenConnected.
    opened_.push_back(device);
    emulator_->Detach(udid);
    // Opened while still listed, then detached before Initialize, so Initialize must report
    // POD_INIT_NO_DEVICE.
    EXPECT_EQ(device->Initialize(device, MakeTempFolder("gone").c_str()), POD_INIT_NO_DEVICE);
}

// Device events heard by the subscriber below.
struct EventLog {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<int, std::string>> events;

    // The predicate searches the whole history, so an event that arrived before the wait began
    // still counts; returns false after 20 seconds without a match.
    bool WaitFor(int event, const std::string& udid)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [&] {
            for (const auto& seen : events)
                if (seen.first == event && seen.second == udid)
                    return true;
            return false;
        });
    }
};

void OnDeviceEvent(int event, const char* udid, void* context)
{
    // context is the EventLog passed to SubscribeDeviceEvents.
    auto* log = static_cast<EventLog*>(context);
    {
        std::lock_guard<std::mutex> lock(log->mutex);
        // A null udid is stored as an empty string.
        log->events.emplace_back(event, udid ? udid : "");
    }
    // Notified after the lock is released, so a waiter that wakes can take the mutex at once.
    log->changed.notify_all();
}

TEST_F(UsbDeviceTest, PluggingInUnpluggingAndTrustingAreAnnounced)
{
    EventLog log;
    // Subscribed before Attach so the device's arrival is announced to this log.
    ASSERT_EQ(SubscribeDeviceEvents(&OnDeviceEvent, &log), 0);
    const std::string udid = emulator_->Attach(UsbDemoFolder("iphone"));
    EXPECT_TRUE(log.WaitFor(POD_EVENT_ADDED, udid));
    emulator_->SetState(udid, emulator::DeviceState::TrustPending);
    // A pending device whose trust is tapped must be announced as paired.
    emulator_->TapTrust(udid);
    EXPECT_TRUE(log.WaitFor(POD_EVENT_PAIRED, udid));
    emulator_->Detach(udid);
    EXPECT_TRUE(log.WaitFor(POD_EVENT_REMOVED, udid));
    // Unsubscribed before log goes out of scope, since the subscription holds its address.
    UnsubscribeDeviceEvents();
}

TEST_F(UsbDeviceTest, AHostileDeviceGivesCleanListsAndNoWritesOutside)
{
    const std::string udid = emulator_->Attach(UsbDemoFolder("iphone-hostile"));
    PodDevice* device = OpenReady(udid);
    ASSERT_NE(device, nullptr);
    PlistHolder info(device->GetDeviceInfo(device));
    using Reader = plist_t (*)(PodDevice*);
    const Reader readers[] = {
        [](PodDevice* d) { return d->GetMusic(d, 0, 0); },
        [](PodDevice* d) { return d->GetMovies(d, 0, 0); },
        [](PodDevice* d) { return d->GetPodcasts(d, 0, 0); },
        [](PodDevice* d) { return d->GetCameraRoll(d, 0, 0); },
        [](PodDevice* d) { return d->GetVoiceMemos(d, 0, 0); },
        [](PodDevice* d) { return d->GetBooks(d, 0, 0); },
        [](PodDevice* d) { return d->GetPhotos(d); },
        [](PodDevice* d) { return d->GetPlaylists(d, 0, 0); },
    };
    // Its name keeps no control characters: a line break or an escape
    // sequence would reach a terminal through the command line's list.
    const std::string name = StringOf(info.get(), "DeviceName");
    EXPECT_NE(name, "<missing>");
    for (char c : name)
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << name;

    const std::string out = MakeTempFolder("hostile-out");
    int n = 0;
    for (Reader read : readers) {
        PlistHolder list(read(device));
        plist_t items = list && plist_get_node_type(list.get()) == PLIST_DICT ? ItemsOf(list.get()) : nullptr;
        for (const std::string& path : Paths(list.get())) {
            // No listed path may contain a "/../" step or an embedded NUL.
            EXPECT_EQ(path.find("/../"), std::string::npos) << path;
            EXPECT_EQ(path.find('\0'), std::string::npos);
            const std::string target = out + "/" + std::to_string(++n);
            // The result is ignored; the only check is where copied files end up.
            device->CopyFileToLocal(device, path.c_str(), target.c_str(), nullptr);
        }
        (void)items;
    }
    // Whatever was copied landed where asked, and nothing else appeared.
    for (const auto& entry : fs::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        // Only the numbered targets may exist, so any file written under another name fails here.
        EXPECT_TRUE(!name.empty() && std::all_of(name.begin(), name.end(), ::isdigit)) << name;
    }
}

} // namespace
