// Making one thumbnail: the cache name, the copy with its three tries (on a
// fake device whose copy fails on demand), the names admitted and the
// decoding by the first bytes (HEIC and films included), and
// the budgets on what is fetched and decoded (on pictures and a folder device
// made by the tests).
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/image.h>

#include "app/base/product_paths.h"
#include "device/detection/detection.h"
#include "device/device_table.h"
#include "device/thumbnails/load_picture_info.h"
#include "device/thumbnails/picture_loader_kind.h"
#include "device/thumbnails/picture_thumbnail.h"
#include "support/fake_device_service.h"
#include "support/picture_fixtures.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;

const std::string kDemoPictures = HANDOVER_STAGE_DIR "/demo-devices/iphone/files/DCIM/100APPLE/";
const std::string kJpeg = kDemoPictures + "IMG_0001.JPG";
const std::string kPng = kDemoPictures + "IMG_0004.PNG";
// A phone's HEIC picture and film, made at build time by heif-enc and ffmpeg.
const std::string kHeic = HANDOVER_THUMBNAIL_FIXTURES "/card.heic";
const std::string kMov = HANDOVER_THUMBNAIL_FIXTURES "/clip.mov";
const std::string kMp4 = HANDOVER_THUMBNAIL_FIXTURES "/clip.mp4";

void AddImageHandlers()
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr)
        wxImage::AddHandler(new wxJPEGHandler);
}

size_t CountOf(const std::string& text, const std::string& line)
{
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++count;
    return count;
}

// One fake device, detected and chosen; its copy runs `copyFile`.
class ThumbnailTest : public testing::Test {
protected:
    void SetUp() override
    {
        AddImageHandlers();
        // Devices of other tests are closed by the library that opened them.
        setenv("HANDOVER_DEVICES", "", 1);
        RunDetection(nullptr);
        world = &InstallFakeDeviceServices();
        world->devices.push_back(FakeDeviceSpec("fake-phone", "path"));
        world->copyFile = [this](const char* devicePath, const char* localPath) {
            ++copies;
            lastDevicePath = devicePath;
            if (failuresLeft > 0) {
                --failuresLeft;
                return POD_COPY_FAILED;
            }
            std::error_code error;
            fs::copy_file(source, fs::u8path(localPath), fs::copy_options::overwrite_existing, error);
            return error ? POD_COPY_FAILED : POD_COPY_OK;
        };
        RunDetection(nullptr);
        wxMutexLocker lock(deviceTable.deviceTableMutex);
        deviceTable.currentIndex = 0;
        ASSERT_NE(CurrentSlot(deviceTable), nullptr);
    }
    void TearDown() override
    {
        InstallFakeDeviceServices();
        RunDetection(nullptr);
        UninstallFakeDeviceServices();
    }

    fs::path CacheFolder() const
    {
        return fs::u8path((GetUserFilesDir() + "/fake-phone/camera-roll").utf8_string());
    }

    struct Result {
        bool bitmapReady;
        bool thumbnail;
        wxSize size;
        bool filmMark; // the film mark's black corner
    };

    // Loads the thumbnail of devicePath as the camera-roll loader does.
    Result Load(const wxString& devicePath)
    {
        LoadPictureInfo info;
        info.devicePath = devicePath;
        testing::internal::CaptureStdout();
        LoadThumbnail(CameraRollLoaderKind(), info);
        trace = testing::internal::GetCapturedStdout();
        const wxImage* image = info.thumbnail.get();
        return {info.bitmapReady, image != nullptr, image ? image->GetSize() : wxSize(),
                image != nullptr && image->GetRed(3, 3) + image->GetGreen(3, 3) + image->GetBlue(3, 3) == 0};
    }

    FakeDeviceWorld* world = nullptr;
    std::atomic<int> copies{0};
    int failuresLeft = 0;
    fs::path source = kJpeg;
    std::string lastDevicePath;
    std::string trace;
};

} // namespace

TEST(ThumbnailCacheName, IsTheLastPartOfThePathAndNeverAFolderName)
{
    const struct {
        const char* devicePath;
        const char* name;
    } cases[] = {
        {"/DCIM/100APPLE/IMG_0001.JPG", "IMG_0001.JPG"},
        {"IMG_0002.PNG", "IMG_0002.PNG"},
        {"/DCIM/a\\b.jpg", "a\\b.jpg"},
        {"/DCIM/..jpg", "..jpg"},
        {"", ""},
        {"/DCIM/", ""},
        {"/", ""},
        {"/DCIM/.", ""},
        {"/DCIM/..", ""},
        {"..", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ThumbnailCacheName(c.devicePath), c.name) << c.devicePath;
}

// The name admits a file; its first bytes choose the decoder, so a picture
// under another kind's name still decodes.
TEST(DecodeThumbnail, AdmitsTheNamesInAnyCaseAndDecodesByTheBytes)
{
    AddImageHandlers();
    const std::string folder = MakeTempFolder("decode");
    const struct {
        const char* name;
        const std::string* source; // null: an empty file; "garbage" is text
        bool decodes;
    } cases[] = {
        {"a.JPG", &kJpeg, true},       {"b.jpg", &kJpeg, true},        {"c.Png", &kPng, true},
        {"d.png", &kPng, true},        {"e.HEIC", &kJpeg, true},       {"f.MOV", &kJpeg, true},
        {"g.jpeg.txt", &kJpeg, false}, {"h.jpg", nullptr, false},      {"i.jpg", &kPng, true},
        {"j.png", &kJpeg, true},       {"noextension", &kJpeg, false}, {"k.heic", &kHeic, true},
        {"l.HEIF", &kHeic, true},      {"m.MOV", &kMov, true},         {"n.mp4", &kMp4, true},
        {"o.M4V", &kMp4, true},        {"p.heic.bak", &kHeic, false},  {"q.mov.part", &kMov, false},
    };
    for (const auto& c : cases) {
        const fs::path file = fs::path(folder) / c.name;
        if (c.source != nullptr)
            fs::copy_file(*c.source, file);
        else
            WriteTextFile(file.string(), "");
        wxImage thumbnail;
        EXPECT_EQ(DecodeThumbnail(wxString::FromUTF8(file.string()), thumbnail), c.decodes) << c.name;
        if (c.decodes) {
            EXPECT_EQ(thumbnail.GetSize(), wxSize(100, 100)) << c.name;
        }
    }
    wxImage missing;
    EXPECT_FALSE(DecodeThumbnail(wxString::FromUTF8(folder + "/missing.jpg"), missing));
}

TEST_F(ThumbnailTest, CopyIsTriedUpToThreeTimes)
{
    const struct {
        int failures;
        int copies;
        bool thumbnail;
    } cases[] = {{0, 1, true}, {1, 2, true}, {2, 3, true}, {3, 3, false}, {5, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failures);
        copies = 0;
        failuresLeft = c.failures;
        const Result info = Load("/DCIM/100APPLE/IMG_0001.JPG");
        EXPECT_EQ(copies, c.copies);
        EXPECT_EQ(lastDevicePath, "/DCIM/100APPLE/IMG_0001.JPG");
        EXPECT_EQ(CountOf(trace, "ExportFile begin\n"), static_cast<size_t>(c.copies));
        EXPECT_EQ(CountOf(trace, "ExportFile end\n"), static_cast<size_t>(c.copies));
        EXPECT_EQ(info.bitmapReady, c.thumbnail);
        EXPECT_EQ(info.thumbnail, c.thumbnail);
        if (c.thumbnail) {
            EXPECT_EQ(info.size, wxSize(100, 100));
        }
    }
}

TEST_F(ThumbnailTest, OldCopyIsFetchedAnew)
{
    fs::create_directories(CacheFolder());
    // A copy from before that decodes: it must not stand in for a failed copy.
    fs::copy_file(kJpeg, CacheFolder() / "IMG_0009.JPG", fs::copy_options::overwrite_existing);
    failuresLeft = 3;
    const Result info = Load("/DCIM/100APPLE/IMG_0009.JPG");
    EXPECT_EQ(copies, 3);
    EXPECT_FALSE(info.bitmapReady);
    EXPECT_FALSE(fs::exists(CacheFolder() / "IMG_0009.JPG"));
}

TEST_F(ThumbnailTest, UnsafeNamesTouchNothing)
{
    // Files around the cache folder that a name like ".." would reach.
    fs::create_directories(CacheFolder());
    const fs::path deviceFolder = CacheFolder().parent_path();
    WriteTextFile((deviceFolder / "keep.txt").string(), "mine");
    WriteTextFile((CacheFolder() / "keep.txt").string(), "mine");
    for (const char* path : {"", "/", "/DCIM/", "/DCIM/.", "/DCIM/..", ".."}) {
        SCOPED_TRACE(path);
        const Result info = Load(path);
        EXPECT_FALSE(info.bitmapReady);
        EXPECT_FALSE(info.thumbnail);
    }
    EXPECT_EQ(copies, 0);
    EXPECT_EQ(ReadTextFile((deviceFolder / "keep.txt").string()), "mine");
    EXPECT_EQ(ReadTextFile((CacheFolder() / "keep.txt").string()), "mine");
    EXPECT_TRUE(fs::is_directory(CacheFolder()));

    // A folder where the copy would go is left alone too.
    fs::create_directories(CacheFolder() / "IMG_0003.JPG" / "inside");
    const Result info = Load("/DCIM/IMG_0003.JPG");
    EXPECT_FALSE(info.bitmapReady);
    EXPECT_EQ(copies, 0);
    EXPECT_TRUE(fs::is_directory(CacheFolder() / "IMG_0003.JPG" / "inside"));
}

TEST_F(ThumbnailTest, NoChosenDeviceGivesNoThumbnail)
{
    {
        wxMutexLocker lock(deviceTable.deviceTableMutex);
        deviceTable.currentIndex = 5;
    }
    const Result info = Load("/DCIM/100APPLE/IMG_0001.JPG");
    EXPECT_FALSE(info.bitmapReady);
    EXPECT_EQ(copies, 0);
}

// Pictures a device can hand over that would cost far more to decode than
// their size suggests. None of them may get past the pixel budget.
TEST(DecodeThumbnail, KeepsToThePixelBudget)
{
    AddImageHandlers();
    const std::string folder = MakeTempFolder("budget");
    Bytes hugeProgressive = EncodeJpeg(64, 64, true);
    SetJpegFrameSize(hugeProgressive, 8000, 8000);
    Bytes hugeBaseline = EncodeJpeg(64, 64, false);
    SetJpegFrameSize(hugeBaseline, 26000, 26000);
    Bytes beyondBaseline = EncodeJpeg(64, 64, false);
    SetJpegFrameSize(beyondBaseline, 65000, 65000);
    const struct {
        const char* name;
        Bytes bytes;
        bool decodes;
    } cases[] = {
        // 82 KB that decode to 26000 x 26000: gigabytes for the toolkit's decoder.
        {"huge.png", BlackPng(26000, 26000), false},
        // Just over 50 megapixels.
        {"over.png", BlackPng(8000, 8000), false},
        {"within.png", BlackPng(2000, 1500), true},
        // A progressive JPEG keeps its whole picture in memory whatever the reduction.
        {"huge-progressive.jpg", hugeProgressive, false},
        {"progressive.jpg", EncodeJpeg(1200, 900, true), true},
        // One scan is decoded at an eighth: 3250 x 3250.
        {"huge-baseline.jpg", hugeBaseline, true},
        // At an eighth still over the budget.
        {"beyond-baseline.jpg", beyondBaseline, false},
    };
    for (const auto& c : cases) {
        const std::string file = folder + "/" + c.name;
        WriteBytes(file, c.bytes);
        wxImage thumbnail;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(DecodeThumbnail(wxString::FromUTF8(file), thumbnail), c.decodes) << c.name;
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0) << c.name;
        if (c.decodes) {
            EXPECT_EQ(thumbnail.GetSize(), wxSize(100, 100)) << c.name;
        }
    }

    // A file larger than any picture fetched is not read at all.
    const std::string big = folder + "/big.jpg";
    WriteSparseFile(big, kMaxThumbnailSourceBytes + 1);
    wxImage thumbnail;
    EXPECT_FALSE(DecodeThumbnail(wxString::FromUTF8(big), thumbnail));
}

// A folder device, made by the test, whose camera roll holds what the loader
// must not fetch. The copies go through the device library as they are.
class ThumbnailFetchTest : public testing::Test {
protected:
    void SetUp() override
    {
        AddImageHandlers();
        device = MakeTempFolder("fetch-device");
        const std::string pictures = device + "/files/DCIM/100APPLE/";
        fs::create_directories(pictures);
        fs::copy_file(kJpeg, pictures + "IMG_0001.JPG");
        fs::copy_file(kPng, pictures + "IMG_0002.PNG");
        fs::copy_file(kHeic, pictures + "IMG_0003.HEIC");
        WriteSparseFile(pictures + "IMG_0004.MOV", 2ull << 30);
        fs::copy_file(kMov, pictures + "IMG_0007.MOV");
        fs::copy_file(kMp4, pictures + "IMG_0008.MP4");
        WriteSparseFile(pictures + "IMG_0005.JPG", kMaxThumbnailSourceBytes + 1);
        WriteSparseFile(pictures + "IMG_0006.PNG", 2ull << 30);
        setenv("HANDOVER_DEVICES", device.c_str(), 1);
        RunDetection(nullptr);
        wxMutexLocker lock(deviceTable.deviceTableMutex);
        deviceTable.currentIndex = 0;
        ASSERT_NE(CurrentSlot(deviceTable), nullptr);
        cacheFolder = fs::u8path(
            (GetUserFilesDir() + "/" + CurrentSlot(deviceTable)->deviceId + "/camera-roll").utf8_string());
    }
    void TearDown() override
    {
        setenv("HANDOVER_DEVICES", "", 1);
        RunDetection(nullptr);
    }

    std::string device;
    fs::path cacheFolder;
};

TEST_F(ThumbnailFetchTest, FetchesOnlyPicturesWithinTheSizeLimit)
{
    const struct {
        const char* name;
        bool fetched; // a copy is tried (the trace shows it)
        bool thumbnail;
    } cases[] = {
        {"IMG_0001.JPG", true, true},  {"IMG_0002.PNG", true, true},
        {"IMG_0003.HEIC", true, true}, {"IMG_0007.MOV", true, true},
        {"IMG_0008.MP4", true, true},  {"IMG_0004.MOV", true, false}, // a 2 GiB video: abandoned early
        {"IMG_0005.JPG", true, false},                                // one byte over the limit: abandoned early
        {"IMG_0006.PNG", true, false},
    };
    const auto start = std::chrono::steady_clock::now();
    for (const auto& c : cases) {
        LoadPictureInfo info;
        info.devicePath = wxString("/DCIM/100APPLE/") + c.name;
        testing::internal::CaptureStdout();
        LoadThumbnail(CameraRollLoaderKind(), info);
        const std::string trace = testing::internal::GetCapturedStdout();
        EXPECT_EQ(info.bitmapReady, c.thumbnail) << c.name;
        // A copy that was given up is not tried again.
        EXPECT_EQ(CountOf(trace, "ExportFile begin\n"), c.fetched ? 1u : 0u) << c.name;
        EXPECT_EQ(fs::exists(cacheFolder / c.name), c.thumbnail) << c.name;
    }
    // Nothing else was left in the cache folder, not even a partial copy.
    std::set<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(cacheFolder))
        files.insert(entry.path().filename());
    EXPECT_EQ(files, (std::set<fs::path>{"IMG_0001.JPG", "IMG_0002.PNG", "IMG_0003.HEIC", "IMG_0007.MOV",
                                         "IMG_0008.MP4"}));
    // The big files were not read through.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);
}

TEST_F(ThumbnailFetchTest, OldCopyOfAFileNoLongerFetchedIsRemoved)
{
    // What an earlier run left in the cache: a video copied whole.
    fs::create_directories(cacheFolder);
    WriteSparseFile((cacheFolder / "IMG_0004.MOV").string(), 1 << 20);
    WriteTextFile((cacheFolder / "IMG_0005.JPG").string(), "an earlier copy");
    for (const char* name : {"IMG_0004.MOV", "IMG_0005.JPG"}) {
        LoadPictureInfo info;
        info.devicePath = wxString("/DCIM/100APPLE/") + name;
        testing::internal::CaptureStdout();
        LoadThumbnail(CameraRollLoaderKind(), info);
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(info.bitmapReady) << name;
        EXPECT_FALSE(fs::exists(cacheFolder / name)) << name;
    }
}

TEST_F(ThumbnailTest, TheDevicesOwnThumbnailComesFirstAndTheWholePictureAfterIt)
{
    const std::string kGarbage = "not a picture";
    const struct {
        const char* devicePath;
        int answer;                // what CopyThumbnailToLocal answers
        const std::string* writes; // what it leaves at the target; null: nothing
        int wholeCopies;
        bool thumbnail;
    } cases[] = {
        // A picture the decoder cannot read itself gets the device's JPEG.
        {"/DCIM/100APPLE/IMG_0001.HEIC", POD_COPY_OK, &kJpeg, 0, true},
        // The small picture may be a PNG whatever the item is.
        {"/DCIM/100APPLE/IMG_0002.JPG", POD_COPY_OK, &kPng, 0, true},
        // None on the device, or one that does not decode: the whole picture.
        {"/DCIM/100APPLE/IMG_0003.JPG", POD_COPY_FAILED, nullptr, 1, true},
        {"/DCIM/100APPLE/IMG_0004.JPG", POD_COPY_OK, &kGarbage, 1, true},
        {"/DCIM/100APPLE/IMG_0005.JPG", POD_COPY_OK, nullptr, 1, true},
        // A failure that still left a file is not believed.
        {"/DCIM/100APPLE/IMG_0006.JPG", POD_COPY_FAILED, &kJpeg, 1, true},
        // Without one, a HEIC is fetched whole and decoded itself.
        {"/DCIM/100APPLE/IMG_0007.HEIC", POD_COPY_FAILED, nullptr, 1, true},
        // A small picture that is a film is not taken for one.
        {"/DCIM/100APPLE/IMG_0008.JPG", POD_COPY_OK, &kMov, 1, true},
        // The device's picture of a film gets the film mark.
        {"/DCIM/100APPLE/IMG_0009.MOV", POD_COPY_OK, &kJpeg, 0, true},
    };
    std::vector<std::string> asked;
    std::vector<std::string> targets;
    const std::string* writes = nullptr;
    int answer = POD_COPY_OK;
    world->copyThumbnail = [&](const char* devicePath, const char* localPath) {
        asked.push_back(devicePath);
        targets.push_back(localPath);
        if (writes == &kGarbage)
            WriteTextFile(localPath, kGarbage);
        else if (writes != nullptr)
            fs::copy_file(*writes, fs::u8path(localPath));
        return answer;
    };
    // The devices are opened with the entry the world offers now.
    RunDetection(nullptr);
    {
        wxMutexLocker lock(deviceTable.deviceTableMutex);
        deviceTable.currentIndex = 0;
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.devicePath);
        copies = 0;
        asked.clear();
        targets.clear();
        writes = c.writes;
        answer = c.answer;
        const Result info = Load(c.devicePath);
        ASSERT_EQ(asked, std::vector<std::string>{c.devicePath});
        const std::string name = fs::u8path(c.devicePath).filename().string();
        EXPECT_EQ(fs::u8path(targets[0]), CacheFolder() / (name + ".thumbnail"));
        EXPECT_EQ(copies, c.wholeCopies);
        EXPECT_EQ(info.bitmapReady, c.thumbnail);
        if (c.thumbnail) {
            EXPECT_EQ(info.size, wxSize(100, 100));
        }
        EXPECT_EQ(info.filmMark, wxString(c.devicePath).Lower().EndsWith(".mov"));
    }
}
