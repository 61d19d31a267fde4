// Lists that would grow too large once reshaped are refused, each alone and
// all of a device together, and a detection over hostile files stays far
// below a gigabyte. The figures follow the budgets of the library: a media
// item is 15 nodes however empty its dict in the file, a list at most
// 2 Mi (2,097,152) nodes, all lists of a device 2.5 Mi.

#include "devicekit_fixture.h"

#include "support/temp_home.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <iostream>

namespace {

// A binary plist written object by object: strings, empty dicts, arrays and
// dicts of references to earlier or later objects.
class BinaryWriter {
public:
    uint64_t String(const std::string& text)
    {
        std::string object(1, static_cast<char>(0x5f));
        AppendCount(&object, text.size());
        return Add(object + text, {});
    }
    uint64_t Array(const std::vector<uint64_t>& refs) { return Container(0xa0, refs); }
    // keys and values, each a list of references
    uint64_t Dict(const std::vector<uint64_t>& keys, const std::vector<uint64_t>& values)
    {
        std::vector<uint64_t> refs = keys;
        refs.insert(refs.end(), values.begin(), values.end());
        return Container(0xd0, refs, keys.size());
    }
    // The file, with references refSize bytes wide and the given root.
    std::string Bytes(size_t refSize, uint64_t root) const
    {
        std::string file = "bplist00";
        std::vector<uint64_t> offsets;
        for (const Object& object : objects_) {
            offsets.push_back(file.size());
            file += object.head;
            for (uint64_t ref : object.refs)
                AppendBigEndian(&file, ref, refSize);
        }
        const uint64_t table = file.size();
        for (uint64_t offset : offsets)
            AppendBigEndian(&file, offset, 8);
        file.append(6, '\0');
        file.push_back(8);
        file.push_back(static_cast<char>(refSize));
        AppendBigEndian(&file, objects_.size(), 8);
        AppendBigEndian(&file, root, 8);
        AppendBigEndian(&file, table, 8);
        return file;
    }

private:
    struct Object {
        std::string head;
        std::vector<uint64_t> refs;
    };
    static void AppendBigEndian(std::string* out, uint64_t value, size_t bytes)
    {
        for (size_t i = bytes; i-- > 0;)
            out->push_back(static_cast<char>(value >> (8 * i) & 0xff));
    }
    static void AppendCount(std::string* out, uint64_t count)
    {
        out->push_back('\x13');
        AppendBigEndian(out, count, 8);
    }
    uint64_t Container(unsigned char marker, const std::vector<uint64_t>& refs, size_t count = SIZE_MAX)
    {
        std::string head(1, static_cast<char>(marker | 0x0f));
        AppendCount(&head, count == SIZE_MAX ? refs.size() : count);
        return Add(head, refs);
    }
    uint64_t Add(const std::string& head, const std::vector<uint64_t>& refs)
    {
        objects_.push_back({head, refs});
        return objects_.size() - 1;
    }
    std::vector<Object> objects_;
};

// A media list {"item": [count references to one shared empty dict]}.
std::string SharedEmptyItems(size_t count, size_t refSize)
{
    BinaryWriter writer;
    const uint64_t root = writer.Dict({1}, {2});
    writer.String("item");
    writer.Array(std::vector<uint64_t>(count, 3));
    writer.Dict({}, {});
    return writer.Bytes(refSize, root);
}

// An array of count references to one shared empty dict (a record file).
std::string SharedEmptyArray(size_t count, size_t refSize)
{
    BinaryWriter writer;
    const uint64_t root = writer.Array(std::vector<uint64_t>(count, 1));
    writer.Dict({}, {});
    return writer.Bytes(refSize, root);
}

// An XML array of count empty dicts.
std::string EmptyDicts(size_t count)
{
    std::string items;
    items.reserve(count * 7);
    for (size_t i = 0; i < count; ++i)
        items += "<dict/>";
    return XmlPlist("<array>" + items + "</array>");
}

// The same list in XML: count empty dicts, 7 bytes each.
std::string EmptyItems(size_t count)
{
    std::string items;
    items.reserve(count * 7);
    for (size_t i = 0; i < count; ++i)
        items += "<dict/>";
    return XmlPlist("<dict><key>item</key><array>" + items + "</array></dict>");
}

// Two playlists sharing one item array of count references to one empty dict.
std::string PlaylistsSharingItems(size_t count)
{
    BinaryWriter writer;
    const uint64_t root = writer.Array({1, 1});
    writer.Dict({2, 3}, {4, 5});
    writer.String("name");
    writer.String("item");
    writer.String("Everything");
    writer.Array(std::vector<uint64_t>(count, 6));
    writer.Dict({}, {});
    return writer.Bytes(4, root);
}

constexpr uint64_t kMediaItemsAtTheBudget = (2097152 - 5) / 15; // 139809

const std::string kDeviceInfo = XmlPlist("<dict><key>DeviceName</key><string>Budget</string></dict>");

} // namespace

TEST_F(DeviceKitTest, ListsOverTheirBudgetAreRefusedWithTheReason)
{
    const struct {
        const char* what;
        const char* file;
        std::string bytes;
        std::function<plist_t(PodDevice*)> get;
        const char* reason; // empty when the list is kept
    } cases[] = {
        {"xml media list at the budget", "music", EmptyItems(kMediaItemsAtTheBudget),
         [](PodDevice* d) { return d->GetMusic(d, 0, 0); }, ""},
        {"xml media list one item over", "music", EmptyItems(kMediaItemsAtTheBudget + 1),
         [](PodDevice* d) { return d->GetMusic(d, 0, 0); },
         "would hold 2097155 nodes as a list, more than the 2097152 one list may hold"},
        {"binary references to one shared item", "movies", SharedEmptyItems(150000, 4),
         [](PodDevice* d) { return d->GetMovies(d, 0, 0); },
         "would hold 2250005 nodes as a list, more than the 2097152 one list may hold"},
        {"playlists sharing their items", "playlists", PlaylistsSharingItems(70000),
         [](PodDevice* d) { return d->GetPlaylists(d, 0, 0); },
         "would hold 2100015 nodes as a list, more than the 2097152 one list may hold"},
    };
    for (const auto& c : cases) {
        const std::string folder = MakeTempFolder("budget");
        WriteDeviceFile(folder, "device.plist", kDeviceInfo);
        WriteDeviceFile(folder, std::string("lists/") + c.file + ".plist", c.bytes);
        PodDevice* device = Open(folder);
        ASSERT_NE(device, nullptr) << c.what;
        testing::internal::CaptureStderr();
        PlistHolder list(c.get(device));
        const std::string log = testing::internal::GetCapturedStderr();
        if (*c.reason) {
            EXPECT_EQ(list.get(), nullptr) << c.what;
            EXPECT_EQ(log, "devicekit: refused " + folder + "/lists/" + c.file + ".plist: it " + c.reason + "\n")
                << c.what;
        } else {
            EXPECT_EQ(UintOf(list.get(), "number"), kMediaItemsAtTheBudget) << c.what;
            EXPECT_EQ(log, "") << c.what;
        }
        // The device still opens, with that list null.
        PlistHolder info(device->GetDeviceInfo(device));
        EXPECT_EQ(StringOf(info.get(), "DeviceName"), "Budget") << c.what;
    }
}

TEST_F(DeviceKitTest, ListsOfOneDeviceShareOneBudget)
{
    const std::string folder = MakeTempFolder("shared-budget");
    WriteDeviceFile(folder, "device.plist", kDeviceInfo);
    // 1,500,005 nodes, then 700,005 (pictures are 7 nodes), then 1,500,005,
    // more than the 421,427 left of 2.5 Mi (the device information took 3);
    // three items still fit.
    WriteDeviceFile(folder, "lists/music.plist", EmptyItems(100000));
    WriteDeviceFile(folder, "lists/camera_roll.plist", EmptyItems(100000));
    WriteDeviceFile(folder, "lists/movies.plist", SharedEmptyItems(100000, 4));
    WriteDeviceFile(folder, "lists/ringtones.plist", EmptyItems(3));
    PodDevice* device = Open(folder);
    ASSERT_NE(device, nullptr);
    PlistHolder music(device->GetMusic(device, 0, 0));
    PlistHolder cameraRoll(device->GetCameraRoll(device, 0, 0));
    testing::internal::CaptureStderr();
    PlistHolder movies(device->GetMovies(device, 0, 0));
    const std::string log = testing::internal::GetCapturedStderr();
    PlistHolder ringtones(device->GetRingtones(device, 0, 0));
    EXPECT_EQ(UintOf(music.get(), "number"), 100000u);
    EXPECT_EQ(UintOf(cameraRoll.get(), "number"), 100000u);
    EXPECT_EQ(movies.get(), nullptr);
    EXPECT_NE(log.find("movies.plist: it would hold 1500005 nodes as a list, more than the 421427 left of the "
                       "2621440 all lists of a device may hold"),
              std::string::npos)
        << log;
    EXPECT_EQ(UintOf(ringtones.get(), "number"), 3u);
}

TEST_F(DeviceKitTest, HostileDeviceStaysFarBelowAGigabyte)
{
    // Small files that once took many gigabytes or crashed the program: four
    // million references to one empty dict (4 MB), 28 MB of empty dicts,
    // closing tags hidden before 300,000 nested arrays, and lists that fit
    // the reading limits but not the list budget.
    std::string hiddenClosing;
    std::string nested;
    std::string nestedEnd;
    for (int i = 0; i < 300000; ++i) {
        hiddenClosing += "</array>";
        nested += "<array>";
        nestedEnd += "</array>";
    }
    const std::string folder = MakeTempFolder("hostile");
    WriteDeviceFile(folder, "device.plist", kDeviceInfo);
    WriteDeviceFile(folder, "lists/music.plist", SharedEmptyItems(4000000, 1));
    WriteDeviceFile(folder, "lists/camera_roll.plist", EmptyItems(4000000));
    WriteDeviceFile(folder, "lists/playlists.plist",
                    "<?xml version=\"1.0\"?><?note " + hiddenClosing + "?><plist>" + nested + nestedEnd +
                        "</plist>");
    WriteDeviceFile(folder, "lists/movies.plist", EmptyItems(150000));
    WriteDeviceFile(folder, "lists/podcasts.plist", SharedEmptyItems(150000, 4));
    WriteDeviceFile(folder, "records/contacts.plist", SharedEmptyArray(4000000, 1));
    WriteDeviceFile(folder, "records/messages.plist", EmptyDicts(4000000));
    std::string id;
    ASSERT_NE(Open(folder, &id), nullptr);

    // A detection's calls in a child process, whose peak memory the kernel
    // reports when it ends.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Without the budgets this needed over 10 GB; fail fast instead.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        const rlimit space{3ul << 30, 3ul << 30};
        setrlimit(RLIMIT_AS, &space);
#endif
        PodDeviceService* pods = CreatePodDeviceService();
        HandoverService* handover = CreateHandoverService();
        PodDevice* device = pods->OpenDevice(id.c_str(), "path");
        if (!device)
            _exit(100);
        int failures = 0;
        plist_free(device->GetDeviceInfo(device));
        for (auto get : {device->GetMusic, device->GetMovies, device->GetTvShows, device->GetPodcasts,
                         device->GetAudiobooks, device->GetBooks, device->GetRingtones, device->GetPlaylists,
                         device->GetVoiceMemos, device->GetCameraRoll}) {
            plist_t list = get(device, 0, 0);
            failures += list != nullptr;
            plist_free(list);
        }
        int count = 0;
        HandoverContact* contacts = handover->GetContacts(nullptr, id.c_str(), &count);
        failures += contacts != nullptr;
        failures += handover->GetMessages(nullptr, id.c_str(), &count, contacts) != nullptr;
        _exit(failures);
    }
    int status = 0;
    rusage usage{};
    ASSERT_EQ(wait4(child, &status, 0, &usage), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the detection ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "lists or records that should have been refused";
    const double peakMegabytes = usage.ru_maxrss / 1024.0;
    std::cout << "peak memory of the detection: " << peakMegabytes << " MB\n";
    RecordProperty("PeakMegabytes", static_cast<int>(peakMegabytes));
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // The budgets allow a device about 800 MB at the very most; these files
    // are refused long before that.
    EXPECT_LT(peakMegabytes, 512.0);
#endif
}
