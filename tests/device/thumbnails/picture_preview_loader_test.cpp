// The picture preview's loader: pictures and films copied off a folder
// device made by the test and decoded to fit a box, what it refuses, the
// private folder it makes below the cache folder and leaves empty between
// pictures and gone at its end; and, on a fake device whose copy reports
// progress, how a newer request overtakes an older one: the old copy is
// abandoned and only the newest result arrives.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/event.h>
#include <wx/image.h>
#include <wx/utils.h>

#include "app/base/product_paths.h"
#include "device/detection/detection.h"
#include "device/device_table.h"
#include "device/thumbnails/picture_preview_loader.h"
#include "device/thumbnails/picture_thumbnail.h"
#include "support/fake_device_service.h"
#include "support/picture_fixtures.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kJpeg = HANDOVER_STAGE_DIR "/demo-devices/iphone/files/DCIM/100APPLE/IMG_0001.JPG";
const std::string kHeic = HANDOVER_THUMBNAIL_FIXTURES "/card.heic";
const std::string kMov = HANDOVER_THUMBNAIL_FIXTURES "/clip.mov";
constexpr int kResultEvent = 7301;
const wxSize kBox(400, 300);

// Waits for the condition while delivering queued events, as the window's
// event loop would; false on timeout.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        wxApp::GetInstance()->ProcessPendingEvents();
        wxMilliSleep(1);
    }
    return true;
}

// Stands in for the preview's window: keeps the results in order, leaving
// out, as the window does, one that was queued just before its request was
// overtaken (when it is given the loader).
class ResultReceiver : public wxEvtHandler {
public:
    ResultReceiver() { Bind(wxEVT_THREAD, &ResultReceiver::OnResult, this, kResultEvent); }
    ~ResultReceiver() override { DeletePendingEvents(); }

    const PicturePreviewLoader* loader = nullptr;
    std::vector<PreviewResultPtr> results;

private:
    void OnResult(wxThreadEvent& event)
    {
        const PreviewResultPtr result = event.GetPayload<PreviewResultPtr>();
        if (loader == nullptr || loader->IsCurrent(result->generation))
            results.push_back(result);
    }
};

PreviewRequest Request(const std::string& devicePath, bool film = false, std::uint64_t listedSize = 0)
{
    PreviewRequest request;
    request.devicePath = wxString::FromUTF8(devicePath);
    request.film = film;
    request.listedSize = listedSize;
    request.box = kBox;
    return request;
}

bool IsEmptyFolder(const wxString& folder)
{
    std::error_code error;
    return fs::is_empty(fs::u8path(folder.utf8_string()), error) && !error;
}

bool Exists(const wxString& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(fs::u8path(path.utf8_string()), error));
}

// A folder device made by the test, chosen in the device table; its copies
// go through the device library as they are.
class PreviewLoaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
        const std::string device = MakeTempFolder("preview-device");
        const std::string pictures = device + "/files/DCIM/100APPLE/";
        fs::create_directories(pictures);
        fs::copy_file(kJpeg, pictures + "IMG_0001.JPG");
        fs::copy_file(kHeic, pictures + "IMG_0002.HEIC");
        fs::copy_file(kMov, pictures + "IMG_0003.MOV");
        WriteBytes(pictures + "IMG_0004.HEIC", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
        WriteSparseFile(pictures + "IMG_0005.JPG", kMaxThumbnailSourceBytes + 1);
        WriteSparseFile(pictures + "IMG_0006.MOV", kMaxPreviewFilmBytes + 1);
        setenv("HANDOVER_DEVICES", device.c_str(), 1);
        RunDetection(nullptr);
        wxMutexLocker lock(deviceTable.deviceTableMutex);
        deviceTable.currentIndex = 0;
        ASSERT_NE(CurrentSlot(deviceTable), nullptr);
    }
    void TearDown() override
    {
        setenv("HANDOVER_DEVICES", "", 1);
        RunDetection(nullptr);
    }

    ResultReceiver receiver;
};

// A fake device whose copy of "/slow.MOV" reports progress until the
// program abandons it (for twenty seconds at most); everything else is the
// demo JPEG at once.
class PreviewOvertakingTest : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("HANDOVER_DEVICES", "", 1);
        RunDetection(nullptr);
        world = &InstallFakeDeviceServices();
        world->devices.push_back(FakeDeviceSpec("first-phone", "path"));
        world->devices.push_back(FakeDeviceSpec("second-phone", "path"));
        world->copyFileWithProgress = [this](const char* devicePath, const char* localPath,
                                             PodProgressCallback progress) {
            copied.push_back(devicePath);
            if (std::string(devicePath) == "/slow.MOV") {
                for (int tick = 0; tick < 20000; ++tick) {
                    if (progress(100, static_cast<std::uint64_t>(tick % 100)) == POD_COPY_ABANDONED) {
                        ++abandoned;
                        return POD_COPY_ABANDONED;
                    }
                    wxMilliSleep(1);
                }
            }
            std::error_code error;
            fs::copy_file(kJpeg, fs::u8path(localPath), error);
            return error ? POD_COPY_FAILED : POD_COPY_OK;
        };
        RunDetection(nullptr);
        Choose(0);
    }
    void TearDown() override
    {
        InstallFakeDeviceServices();
        RunDetection(nullptr);
        UninstallFakeDeviceServices();
    }

    static void Choose(int device)
    {
        wxMutexLocker lock(deviceTable.deviceTableMutex);
        deviceTable.currentIndex = device;
    }

    FakeDeviceWorld* world = nullptr;
    // Written by the loader's worker, read by the test once it has seen
    // what follows from them.
    std::vector<std::string> copied;
    std::atomic<int> abandoned{0};
    ResultReceiver receiver;
};

} // namespace

TEST_F(PreviewLoaderTest, CopiesAndDecodesWithinTheBoxAndTheBudgets)
{
    const struct {
        const char* devicePath;
        bool film;
        std::uint64_t listedSize;
        PreviewOutcome outcome;
        wxSize size;
    } cases[] = {
        {"/DCIM/100APPLE/IMG_0001.JPG", false, 0, PreviewOutcome::Shown, {225, 300}},  // 480 x 640, fitted
        {"/DCIM/100APPLE/IMG_0002.HEIC", false, 0, PreviewOutcome::Shown, {320, 240}}, // smaller: 1:1
        {"/DCIM/100APPLE/IMG_0003.MOV", true, 0, PreviewOutcome::Shown, {400, 300}},
        {"/DCIM/100APPLE/IMG_0004.HEIC", false, 0, PreviewOutcome::NotDecoded, {}},
        {"/DCIM/100APPLE/IMG_0005.JPG", false, 0, PreviewOutcome::TooLarge, {}}, // abandoned while copied
        {"/DCIM/100APPLE/IMG_0006.MOV", true, 0, PreviewOutcome::TooLarge, {}},
        // The list says it is too large: not even asked for.
        {"/DCIM/100APPLE/IMG_0001.JPG", false, kMaxThumbnailSourceBytes + 1, PreviewOutcome::TooLarge, {}},
        {"/DCIM/100APPLE/IMG_0099.JPG", false, 0, PreviewOutcome::NotCopied, {}},
        {"/../../etc/passwd", false, 0, PreviewOutcome::NotCopied, {}},
    };
    PicturePreviewLoader loader(&receiver, kResultEvent);
    receiver.loader = &loader;
    const wxString folder = loader.GetTemporaryFolder();
    EXPECT_TRUE(folder.StartsWith(GetUserCacheDir() + "/preview-")) << folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.devicePath);
        receiver.results.clear();
        const unsigned generation = loader.Load(Request(c.devicePath, c.film, c.listedSize));
        ASSERT_TRUE(PumpUntil([&] { return !receiver.results.empty(); }));
        const PreviewResult& result = *receiver.results.front();
        EXPECT_EQ(result.generation, generation);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.fitted.picture.IsOk() ? result.fitted.picture.GetSize() : wxSize(), c.size);
        EXPECT_EQ(result.fitted.durationSeconds, c.outcome == PreviewOutcome::Shown && c.film ? 1 : -1);
        // Nothing stays between pictures, not even a partial copy.
        EXPECT_TRUE(IsEmptyFolder(folder));
    }
}

TEST_F(PreviewLoaderTest, TheFolderFollowsXdgCacheHomeAndGoesWithTheLoader)
{
    const std::string cache = MakeTempFolder("preview-cache");
    const char* saved = std::getenv("XDG_CACHE_HOME");
    const std::string restore = saved != nullptr ? saved : "";
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    wxString folder;
    {
        PicturePreviewLoader loader(&receiver, kResultEvent);
        receiver.loader = &loader;
        folder = loader.GetTemporaryFolder();
        EXPECT_TRUE(folder.StartsWith(wxString::FromUTF8(cache) + "/Corvane Handover Free/preview-")) << folder;
        EXPECT_TRUE(IsEmptyFolder(folder));
        loader.Load(Request("/DCIM/100APPLE/IMG_0001.JPG"));
        ASSERT_TRUE(PumpUntil([&] { return !receiver.results.empty(); }));
    }
    setenv("XDG_CACHE_HOME", restore.c_str(), 1);
    // The worker lets go of the folder as it ends.
    EXPECT_TRUE(PumpUntil([&] { return !Exists(folder); }));
}

// A folder a killed program left is removed by the next preview; one of a
// program still running, anything else in the cache and a link stay.
TEST_F(PreviewLoaderTest, FoldersOfProgramsNoLongerRunningAreRemoved)
{
    const std::string cache = GetUserCacheDir().utf8_string();
    const std::string abandoned = cache + "/preview-2147483646-abcdef";
    const std::string running = cache + "/preview-" + std::to_string(getppid()) + "-abcdef";
    const std::string elsewhere = MakeTempFolder("preview-elsewhere");
    for (const std::string& folder : {abandoned, running, cache + "/thumbnails"})
        fs::create_directories(folder + "/inside");
    WriteBytes(abandoned + "/picture", Bytes{1, 2, 3});
    fs::create_directories(elsewhere + "/kept");
    fs::create_directory_symlink(elsewhere, cache + "/preview-2147483645-link");

    PicturePreviewLoader loader(&receiver, kResultEvent);
    EXPECT_FALSE(Exists(wxString::FromUTF8(abandoned)));
    EXPECT_TRUE(Exists(wxString::FromUTF8(running + "/inside")));
    EXPECT_TRUE(Exists(wxString::FromUTF8(cache + "/thumbnails/inside")));
    EXPECT_TRUE(Exists(wxString::FromUTF8(elsewhere + "/kept")));
    EXPECT_TRUE(loader.GetTemporaryFolder().StartsWith(wxString::FromUTF8(cache) +
                                                       wxString::Format("/preview-%d-", getpid())));
    fs::remove_all(running);
    fs::remove_all(cache + "/thumbnails");
    fs::remove(cache + "/preview-2147483645-link");
}

TEST_F(PreviewOvertakingTest, AMoveAbandonsTheCopyUnderWayAndOnlyTheNewestArrives)
{
    PicturePreviewLoader loader(&receiver, kResultEvent);
    receiver.loader = &loader;
    loader.Load(Request("/slow.MOV", true));
    ASSERT_TRUE(PumpUntil([&] { return loader.CopyPercent() >= 0; }));
    loader.Load(Request("/b.JPG"));
    const unsigned newest = loader.Load(Request("/c.JPG"));
    ASSERT_TRUE(PumpUntil([&] { return !receiver.results.empty(); }));
    EXPECT_EQ(abandoned, 1);
    ASSERT_EQ(receiver.results.size(), 1u);
    EXPECT_EQ(receiver.results[0]->generation, newest);
    EXPECT_EQ(receiver.results[0]->outcome, PreviewOutcome::Shown);
    // The middle one was overtaken before or after it began; the newest was
    // fetched last.
    EXPECT_EQ(copied.front(), "/slow.MOV");
    EXPECT_EQ(copied.back(), "/c.JPG");

    // Cancelled: nothing arrives for it; the next one still does.
    receiver.results.clear();
    loader.Load(Request("/d.JPG"));
    loader.Cancel();
    const unsigned after = loader.Load(Request("/e.JPG"));
    ASSERT_TRUE(PumpUntil([&] { return !receiver.results.empty(); }));
    ASSERT_EQ(receiver.results.size(), 1u);
    EXPECT_EQ(receiver.results[0]->generation, after);
}

TEST_F(PreviewOvertakingTest, AnotherDeviceChosenMeanwhileIsNotCopiedFrom)
{
    PicturePreviewLoader loader(&receiver, kResultEvent);
    receiver.loader = &loader;
    loader.Load(Request("/a.JPG"));
    ASSERT_TRUE(PumpUntil([&] { return receiver.results.size() == 1; }));
    EXPECT_EQ(receiver.results[0]->outcome, PreviewOutcome::Shown);
    Choose(1);
    loader.Load(Request("/b.JPG"));
    ASSERT_TRUE(PumpUntil([&] { return receiver.results.size() == 2; }));
    EXPECT_EQ(receiver.results[1]->outcome, PreviewOutcome::NotCopied);
    EXPECT_EQ(copied, std::vector<std::string>{"/a.JPG"});
}

TEST_F(PreviewOvertakingTest, ClosingAbandonsTheCopyAndQueuesNothing)
{
    wxString folder;
    {
        PicturePreviewLoader loader(&receiver, kResultEvent);
        receiver.loader = &loader;
        folder = loader.GetTemporaryFolder();
        loader.Load(Request("/slow.MOV", true));
        ASSERT_TRUE(PumpUntil([&] { return loader.CopyPercent() >= 0; }));
    }
    EXPECT_TRUE(PumpUntil([&] { return abandoned == 1 && !Exists(folder); }));
    // The worker has ended: whatever it could have queued is there by now.
    wxApp::GetInstance()->ProcessPendingEvents();
    EXPECT_TRUE(receiver.results.empty());
}
