// Listing and opening folder devices, and the lists of the demo devices.

#include "devicekit_fixture.h"

#include "support/temp_home.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>

namespace {

// Checks that every item of an array has exactly the given string and uint
// members (and nothing else) and returns the number of items.
void ExpectItemShape(plist_t items, const std::vector<const char*>& strings, const std::vector<const char*>& uints,
                     const std::string& where)
{
    ASSERT_NE(items, nullptr) << where;
    ASSERT_EQ(plist_get_node_type(items), PLIST_ARRAY) << where;
    for (uint32_t i = 0; i < plist_array_get_size(items); ++i) {
        plist_t item = plist_array_get_item(items, i);
        ASSERT_EQ(plist_get_node_type(item), PLIST_DICT) << where << " item " << i;
        // The member count has to equal the number of expected keys, so any extra member fails
        // even when every expected key is present.
        EXPECT_EQ(plist_dict_get_size(item), strings.size() + uints.size()) << where << " item " << i;
        for (const char* key : strings)
            EXPECT_NE(StringOf(item, key), "<missing>") << where << " item " << i << " " << key;
        for (const char* key : uints)
            EXPECT_NE(UintOf(item, key), UINT64_MAX) << where << " item " << i << " " << key;
    }
}

// The text members of every media item; kTimeSize holds the uint members most lists add.
const std::vector<const char*> kMediaText = {"title", "genre", "artist", "album", "path"};
const std::vector<const char*> kTimeSize = {"time", "size"};

// The item list of a dict-shaped category: "number" equals the item count.
void ExpectItemList(plist_t list, uint32_t count, const std::vector<const char*>& strings,
                    const std::vector<const char*>& uints, const std::string& where)
{
    ASSERT_NE(list, nullptr) << where;
    ASSERT_EQ(plist_get_node_type(list), PLIST_DICT) << where;
    // A list dict has exactly two members, "number" and "item", and "number" must match the
    // array's length.
    EXPECT_EQ(plist_dict_get_size(list), 2u) << where;
    EXPECT_EQ(UintOf(list, "number"), count) << where;
    EXPECT_EQ(ArraySize(ItemsOf(list)), count) << where;
    // ArraySize gives 0 for a missing "item", but ExpectItemShape then fails on the null array, so
    // an expected count of 0 still needs an array.
    ExpectItemShape(ItemsOf(list), strings, uints, where);
}

// Groups (playlists, shelves): array of {nameKey, number, item}.
void ExpectGroups(plist_t list, const char* nameKey, const std::vector<std::pair<std::string, uint32_t>>& groups,
                  const std::vector<const char*>& uints, const std::string& where)
{
    ASSERT_NE(list, nullptr) << where;
    ASSERT_EQ(ArraySize(list), groups.size()) << where;
    // Groups are compared in order: group i must carry the name and count in groups[i]. Each group
    // has exactly three members: the name, "number" and "item".
    for (uint32_t i = 0; i < groups.size(); ++i) {
        plist_t group = plist_array_get_item(list, i);
        EXPECT_EQ(plist_dict_get_size(group), 3u) << where;
        EXPECT_EQ(StringOf(group, nameKey), groups[i].first) << where;
        EXPECT_EQ(UintOf(group, "number"), groups[i].second) << where;
        EXPECT_EQ(ArraySize(ItemsOf(group)), groups[i].second) << where;
        ExpectItemShape(ItemsOf(group), kMediaText, uints, where + " " + groups[i].first);
    }
}

std::vector<std::string> Column(plist_t items, const char* key)
{
    std::vector<std::string> values;
    for (uint32_t i = 0; i < ArraySize(items); ++i)
        values.push_back(StringOf(plist_array_get_item(items, i), key));
    return values;
}

} // namespace

TEST_F(DeviceKitTest, ListsEachExistingFolderOnceWithAStableSafeId)
{
    const std::string iphone = DemoDeviceFolder("iphone");
    // Seven entries should give three devices. The empty entry and the missing folder are skipped.
    // The iphone folder with a trailing '/' and as lists/.. name the same folder as iphone, so it
    // is listed once, in the position it first appeared.
    SetDeviceFolders({iphone, "", "/no/such/folder", DemoDeviceFolder("ipad"), iphone + "/", iphone + "/lists/..",
                      DemoDeviceFolder("locked-iphone")});
    PlistHolder first(pods_->ListDevices());
    ASSERT_EQ(ArraySize(first.get()), 3u);
    const std::regex safeId("folder-[0-9a-f]{16}");
    std::set<std::string> ids;
    for (uint32_t i = 0; i < 3; ++i) {
        plist_t entry = plist_array_get_item(first.get(), i);
        EXPECT_EQ(plist_dict_get_size(entry), 2u);
        // Each entry has only "value" and "type". The id is "folder-" plus 16 lowercase hex
        // digits, and the three ids differ.
        EXPECT_TRUE(std::regex_match(StringOf(entry, "value"), safeId)) << StringOf(entry, "value");
        ids.insert(StringOf(entry, "value"));
    }
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(StringOf(plist_array_get_item(first.get(), 0), "type"), "path");
    EXPECT_EQ(StringOf(plist_array_get_item(first.get(), 1), "type"), "path");
    EXPECT_EQ(StringOf(plist_array_get_item(first.get(), 2), "type"), "usb");

    // The variable is read on every call; the ids stay the same.
    SetDeviceFolders({DemoDeviceFolder("locked-iphone"), iphone});
    PlistHolder second(pods_->ListDevices());
    ASSERT_EQ(ArraySize(second.get()), 2u);
    // locked-iphone now comes first, yet iphone's id in the second list (index 1) equals its id in
    // the first list (index 0). So the id follows the folder, not its position.
    EXPECT_EQ(StringOf(plist_array_get_item(second.get(), 1), "value"),
              StringOf(plist_array_get_item(first.get(), 0), "value"));

    unsetenv("HANDOVER_DEVICES");
    PlistHolder none(pods_->ListDevices());
    // With the variable unset, the list is an empty array, not null.
    ASSERT_NE(none.get(), nullptr);
    EXPECT_EQ(ArraySize(none.get()), 0u);
}

TEST_F(DeviceKitTest, OpensOnlyListedDevices)
{
    std::string id;
    ASSERT_NE(Open(DemoDeviceFolder("iphone"), &id), nullptr);
    SetDeviceFolders({DemoDeviceFolder("ipad")});
    // The id was valid a moment ago, but the folder is no longer listed, so opening checks the
    // current listing.
    EXPECT_EQ(pods_->OpenDevice(id.c_str(), "path"), nullptr);
    EXPECT_EQ(pods_->OpenDevice("folder-0000000000000000", "path"), nullptr);
    EXPECT_EQ(pods_->OpenDevice(nullptr, nullptr), nullptr);
    // Closing null must simply return.
    pods_->CloseDevice(nullptr);
}

TEST_F(DeviceKitTest, InitializeAnswersWhatTheFolderDeclares)
{
    PodDevice* iphone = Open(DemoDeviceFolder("iphone"));
    ASSERT_NE(iphone, nullptr);
    // Each Initialize gets a fresh work folder. iphone answers POD_INIT_READY and locked-iphone
    // answers POD_INIT_LOCKED.
    EXPECT_EQ(iphone->Initialize(iphone, MakeTempFolder("work").c_str()), POD_INIT_READY);
    PodDevice* locked = Open(DemoDeviceFolder("locked-iphone"));
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->Initialize(locked, MakeTempFolder("work").c_str()), POD_INIT_LOCKED);
}

TEST_F(DeviceKitTest, DetectionReadsEachDeviceInformationTwiceHoweverManyDevices)
{
    // Ten devices, as many as the program shows. Each device.plist was once
    // read again for every open and content-service call of every device,
    // so ten devices with large ones took fifty times as long as one.
    std::vector<std::string> folders;
    for (int i = 0; i < 10; ++i) {
        folders.push_back(MakeTempFolder("many"));
        WriteDeviceFile(folders.back(), "device.plist",
                        XmlPlist("<dict><key>DeviceName</key><string>Phone " + std::to_string(i) +
                                 "</string><key>ConnectionType</key><string>usb</string></dict>"));
    }
    SetDeviceFolders(folders);
    // The watcher is nonblocking, so the read loop below ends once the queue is drained instead of
    // waiting.
    const int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watcher, 0);
    std::map<int, size_t> folderOfWatch;
    // The watch descriptor maps back to the folder index, so each open event can be counted for
    // its own folder.
    for (size_t i = 0; i < folders.size(); ++i)
        folderOfWatch[inotify_add_watch(watcher, folders[i].c_str(), IN_OPEN)] = i;

    // What a detection asks of the library.
    PlistHolder list(pods_->ListDevices());
    ASSERT_EQ(ArraySize(list.get()), folders.size());
    for (uint32_t i = 0; i < ArraySize(list.get()); ++i) {
        plist_t entry = plist_array_get_item(list.get(), i);
        const std::string id = StringOf(entry, "value");
        EXPECT_EQ(StringOf(entry, "type"), "usb");
        PodDevice* device = pods_->OpenDevice(id.c_str(), "usb");
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->Initialize(device, MakeTempFolder("work").c_str()), POD_INIT_READY);
        PlistHolder info(device->GetDeviceInfo(device));
        EXPECT_EQ(StringOf(info.get(), "DeviceName"), "Phone " + std::to_string(i));
        PlistHolder music(device->GetMusic(device, 0, 0));
        int count = 0;
        HandoverContact* contacts = handover_->GetContacts(nullptr, id.c_str(), &count);
        handover_->GetMessages(nullptr, id.c_str(), &count, contacts);
        handover_->GetNotes(nullptr, id.c_str(), &count);
        handover_->GetBookmarks(nullptr, id.c_str(), &count);
        pods_->CloseDevice(device);
    }

    std::vector<int> opens(folders.size(), 0);
    // The buffer is aligned for inotify_event because records are cast in place.
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = read(watcher, buffer, sizeof buffer);
        // A drained nonblocking watcher makes read return -1, which ends the loop.
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Only events for a file inside a watched folder carry a name (len > 0). The name is
            // NUL-padded within len, so the string stops at its end.
            if (event->len > 0 && std::string(event->name) == "device.plist")
                ++opens[folderOfWatch[event->wd]];
            // Each record is the fixed header followed by len name bytes, and that sum is the step
            // to the next record.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    close(watcher);
    // Once to list the devices, once to open each.
    for (size_t i = 0; i < folders.size(); ++i)
        EXPECT_EQ(opens[i], 2) << folders[i];
}

TEST_F(DeviceKitTest, DemoIPhoneDeviceInformation)
{
    PodDevice* device = Open(DemoDeviceFolder("iphone"));
    ASSERT_NE(device, nullptr);
    PlistHolder info(device->GetDeviceInfo(device));
    ASSERT_NE(info.get(), nullptr);
    // The dict holds exactly ten members.
    EXPECT_EQ(plist_dict_get_size(info.get()), 10u);
    EXPECT_EQ(StringOf(info.get(), "DeviceName"), "Anna's iPhone");
    EXPECT_EQ(StringOf(info.get(), "Type"), "iPhone");
    EXPECT_EQ(StringOf(info.get(), "Version"), "17.4.1");
    EXPECT_EQ(StringOf(info.get(), "SerialNumber"), "F2LDEMO00001");
    const std::uint64_t capacity = UintOf(info.get(), "Catacity");
    std::uint64_t used = 0;
    for (const char* key : {"Audio", "Video", "Photos", "Others"}) {
        ASSERT_NE(UintOf(info.get(), key), UINT64_MAX) << key;
        EXPECT_GT(UintOf(info.get(), key), 0u) << key;
        used += UintOf(info.get(), key);
    }
    EXPECT_EQ(capacity, 127881465856u);
    // "Available" must equal the capacity minus the sum of Audio, Video, Photos and Others, each
    // of which is present and above zero.
    EXPECT_EQ(UintOf(info.get(), "Available"), capacity - used);
}

TEST_F(DeviceKitTest, DemoIPhoneListsHaveTheirShapesAndCounts)
{
    PodDevice* d = Open(DemoDeviceFolder("iphone"));
    ASSERT_NE(d, nullptr);
    const struct {
        const char* name;
        std::function<plist_t()> get;
        uint32_t count;
        std::vector<const char*> strings;
        std::vector<const char*> uints;
    } lists[] = {
        {"music", [&] { return d->GetMusic(d, 0, 0); }, 40, kMediaText, kTimeSize},
        {"movies", [&] { return d->GetMovies(d, 0, 0); }, 3, kMediaText, kTimeSize},
        {"tv shows", [&] { return d->GetTvShows(d, 0, 0); }, 4, kMediaText, kTimeSize},
        {"podcasts", [&] { return d->GetPodcasts(d, 0, 0); }, 4, kMediaText, kTimeSize},
        {"audiobooks", [&] { return d->GetAudiobooks(d, 0, 0); }, 1, kMediaText, kTimeSize},
        {"ringtones", [&] { return d->GetRingtones(d, 0, 0); }, 3, kMediaText, kTimeSize},
        {"voice memos", [&] { return d->GetVoiceMemos(d, 0, 0); }, 3, {"name", "title", "path"}, kTimeSize},
        {"camera roll", [&] { return d->GetCameraRoll(d, 0, 0); }, 64, {"path", "time"}, {"size"}},
        {"photos", [&] { return d->GetPhotos(d); }, 30, {"path", "time"}, {"size"}},
    };
    for (const auto& list : lists) {
        PlistHolder value(list.get());
        ExpectItemList(value.get(), list.count, list.strings, list.uints, list.name);
    }
    PlistHolder playlists(d->GetPlaylists(d, 0, 0));
    // Playlist groups are keyed by "name", and their items have time and size. Book shelves are
    // keyed by "catalog", and their items have no uint members.
    ExpectGroups(playlists.get(), "name", {{"Road Trip", 8}, {"Late Night Jazz", 6}}, kTimeSize, "playlists");
    PlistHolder books(d->GetBooks(d, 0, 0));
    ExpectGroups(books.get(), "catalog", {{"Books", 4}, {"PDFs", 2}}, {}, "books");
}

TEST_F(DeviceKitTest, DemoIPhoneContentShowsEveryCase)
{
    PodDevice* d = Open(DemoDeviceFolder("iphone"));
    ASSERT_NE(d, nullptr);
    PlistHolder music(d->GetMusic(d, 0, 0));
    const std::vector<std::string> genres = Column(ItemsOf(music.get()), "genre");
    // Genres that differ only in case stay apart: 6 "Rock" and 5 "rock".
    EXPECT_EQ(std::count(genres.begin(), genres.end(), "Rock"), 6);
    EXPECT_EQ(std::count(genres.begin(), genres.end(), "rock"), 5);
    const std::vector<std::string> titles = Column(ItemsOf(music.get()), "title");
    EXPECT_NE(std::find(titles.begin(), titles.end(), "夜明けの街"), titles.end());
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Осенний вальс"), titles.end());
    // The first music item's time is 201000.
    EXPECT_EQ(UintOf(plist_array_get_item(ItemsOf(music.get()), 0), "time"), 201000u);

    PlistHolder memos(d->GetVoiceMemos(d, 0, 0));
    // The second memo's name is empty, and it keeps its place in the list.
    EXPECT_EQ(Column(ItemsOf(memos.get()), "name"),
              (std::vector<std::string>{"Meeting notes", "", "Guitar idea"}));

    PlistHolder roll(d->GetCameraRoll(d, 0, 0));
    const std::vector<std::string> paths = Column(ItemsOf(roll.get()), "path");
    EXPECT_EQ(paths.front(), "/DCIM/100APPLE/IMG_0001.JPG");
    // The index is the picture number minus one. Every fourth of the first sixty is a PNG, so
    // IMG_0004 sits at index 3.
    EXPECT_EQ(paths[3], "/DCIM/100APPLE/IMG_0004.PNG");
    EXPECT_EQ(paths[60], "/DCIM/100APPLE/IMG_0061.HEIC");
    EXPECT_EQ(paths[61], "/DCIM/100APPLE/IMG_0062.MOV");
    // A Live Photo: the still and its film under one name.
    EXPECT_EQ(paths[62], "/DCIM/100APPLE/IMG_0063.HEIC");
    EXPECT_EQ(paths[63], "/DCIM/100APPLE/IMG_0063.MOV");
    // Camera roll times are strings in the form "YYYY-MM-DD HH:MM:SS".
    EXPECT_EQ(StringOf(plist_array_get_item(ItemsOf(roll.get()), 0), "time"), "2023-01-04 09:07:13");

    // Exactly one book is kept as a folder.
    PlistHolder books(d->GetBooks(d, 0, 0));
    int folders = 0;
    for (uint32_t s = 0; s < ArraySize(books.get()); ++s) {
        for (const std::string& path : Column(ItemsOf(plist_array_get_item(books.get(), s)), "path"))
            folders += d->IsFolder(d, path.c_str());
    }
    EXPECT_EQ(folders, 1);
}

TEST_F(DeviceKitTest, EveryDemoItemNamesAFileOfItsListedSize)
{
    const std::string folder = DemoDeviceFolder("iphone");
    PodDevice* d = Open(folder);
    ASSERT_NE(d, nullptr);
    std::vector<PlistHolder> lists;
    // Each list goes into a PlistHolder so that all of them are freed. A null list gives no items
    // and would leave checked short.
    for (plist_t list : {d->GetMusic(d, 0, 0), d->GetMovies(d, 0, 0), d->GetTvShows(d, 0, 0),
                         d->GetPodcasts(d, 0, 0), d->GetAudiobooks(d, 0, 0), d->GetRingtones(d, 0, 0),
                         d->GetVoiceMemos(d, 0, 0), d->GetCameraRoll(d, 0, 0), d->GetPhotos(d)})
        lists.emplace_back(list);
    int checked = 0;
    for (const PlistHolder& list : lists) {
        plist_t items = ItemsOf(list.get());
        for (uint32_t i = 0; i < ArraySize(items); ++i, ++checked) {
            plist_t item = plist_array_get_item(items, i);
            const std::string path = StringOf(item, "path");
            struct stat info {};
            // Item paths start with '/', so each one resolves below folder/files.
            ASSERT_EQ(stat((folder + "/files" + path).c_str(), &info), 0) << path;
            EXPECT_EQ(static_cast<std::uint64_t>(info.st_size), UintOf(item, "size")) << path;
            EXPECT_EQ(d->IsFolder(d, path.c_str()), 0) << path;
        }
    }
    // 152 items: the sum of the nine list counts checked in the shapes test.
    EXPECT_EQ(checked, 40 + 3 + 4 + 4 + 1 + 3 + 3 + 64 + 30);
}

TEST_F(DeviceKitTest, DemoPicturesAreRealPicturesOfDifferentSizes)
{
    const std::string folder = DemoDeviceFolder("iphone") + "/files/DCIM/100APPLE/";
    std::set<std::pair<unsigned, unsigned>> sizes;
    // These are the first sixty pictures: every fourth is a PNG, and the rest are JPEGs.
    for (int number = 1; number <= 60; ++number) {
        const bool png = number % 4 == 0;
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04d.%s", number, png ? "PNG" : "JPG");
        const std::string bytes = ReadTextFile(folder + name);
        // More than 100 bytes keeps the IHDR reads at 16..23 and the two-byte end check in range.
        ASSERT_GT(bytes.size(), 100u) << name;
        if (png) {
            EXPECT_EQ(bytes.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0) << name;
            const auto be32 = [&](size_t at) {
                return (unsigned char)bytes[at] << 24 | (unsigned char)bytes[at + 1] << 16 |
                       (unsigned char)bytes[at + 2] << 8 | (unsigned char)bytes[at + 3];
            };
            // A PNG's 8-byte signature and the IHDR chunk's length and type come first, so the
            // width is the big-endian word at 16 and the height the one at 20.
            sizes.insert({be32(16), be32(20)});
        } else {
            EXPECT_EQ(bytes.compare(0, 3, "\xff\xd8\xff"), 0) << name;
            // A JPEG starts with FF D8 FF and ends with FF D9.
            EXPECT_EQ(bytes.compare(bytes.size() - 2, 2, "\xff\xd9"), 0) << name;
        }
    }
    // Of the 15 PNGs, at least three distinct width and height pairs must appear.
    EXPECT_GE(sizes.size(), 3u);
}

TEST_F(DeviceKitTest, DemoIPadHasFewerCategoriesAndTheLockedPhoneItsOwnType)
{
    PodDevice* d = Open(DemoDeviceFolder("ipad"));
    ASSERT_NE(d, nullptr);
    PlistHolder info(d->GetDeviceInfo(d));
    EXPECT_EQ(StringOf(info.get(), "DeviceName"), "Anna's iPad");
    EXPECT_EQ(StringOf(info.get(), "Type"), "iPad");
    PlistHolder music(d->GetMusic(d, 0, 0));
    // The iPad's music list has 12 items.
    EXPECT_EQ(UintOf(music.get(), "number"), 12u);
    for (plist_t absent : {d->GetRingtones(d, 0, 0), d->GetVoiceMemos(d, 0, 0), d->GetPodcasts(d, 0, 0),
                           d->GetTvShows(d, 0, 0), d->GetAudiobooks(d, 0, 0)})
        EXPECT_EQ(absent, nullptr);

    PodDevice* locked = Open(DemoDeviceFolder("locked-iphone"));
    ASSERT_NE(locked, nullptr);
    PlistHolder lockedInfo(locked->GetDeviceInfo(locked));
    EXPECT_EQ(StringOf(lockedInfo.get(), "DeviceName"), "Work iPhone");
    // The folder's own keys stay inside the library.
    EXPECT_EQ(plist_dict_get_item(lockedInfo.get(), "ConnectionType"), nullptr);
    EXPECT_EQ(plist_dict_get_item(lockedInfo.get(), "InitializeResult"), nullptr);
}

namespace {

// A whole device whose every text says "Outside" and whose files/ holds
// secret.txt: nothing of it may show through a device that links to it.
void WriteOutsideDevice(const std::string& folder)
{
    // Its device.plist also sets InitializeResult, which a device linking here must not pick up:
    // the test still expects POD_INIT_READY.
    WriteTextFile(folder + "/device.plist", XmlPlist("<dict><key>DeviceName</key><string>Outside</string>"
                                                     "<key>InitializeResult</key><integer>4</integer></dict>"));
    WriteTextFile(folder + "/lists/music.plist",
                  XmlPlist("<dict><key>item</key><array><dict><key>title</key><string>Outside</string>"
                           "<key>path</key><string>/secret.txt</string></dict></array></dict>"));
    WriteTextFile(folder + "/records/contacts.plist",
                  XmlPlist("<array><dict><key>name</key><string>Outside</string></dict></array>"));
    WriteTextFile(folder + "/files/secret.txt", "secret");
}

// One symbolic link to create in a fresh device folder.
struct LinkCase {
    const char* link;   // inside the device folder
    const char* target; // "@" stands for the outside device's folder
};

} // namespace

TEST_F(DeviceKitTest, NothingOutsideTheDeviceFolderIsRead)
{
    namespace fs = std::filesystem;
    const std::string outside = MakeTempFolder("outside-device");
    WriteOutsideDevice(outside);
    const std::string outsideName = fs::path(outside).filename().string();
    const LinkCase cases[] = {
        {"device.plist", "@/device.plist"},
        {"lists", "@/lists"},
        {"lists", "../@/lists"},
        {"lists/music.plist", "@/lists/music.plist"},
        {"records", "@/records"},
        {"records/contacts.plist", "../../@/records/contacts.plist"},
        {"files", "@/files"},
        {"files", "../@/files"},
        {"files", "/"},
    };
    for (const LinkCase& c : cases) {
        const std::string device = MakeTempFolder("linked-device");
        std::string target = c.target;
        const size_t at = target.find('@');
        // A target starting with '@' becomes the outside folder's full path. Otherwise '@' becomes
        // the outside folder's name, reached through "..". For example,
        // "../../@/records/contacts.plist" from device/records climbs to the folder that holds
        // both.
        if (at != std::string::npos)
            target.replace(at, 1, target[0] == '@' ? outside : outsideName);
        const bool filesLinked = c.link == std::string("files");
        // When files/ itself is the link, no inside.txt is written. So "/" is then not a folder,
        // and copying /inside.txt fails.
        if (!filesLinked)
            WriteTextFile(device + "/files/inside.txt", "inside");
        // Parent folders are created first so that a link like lists/music.plist sits in a real
        // lists folder.
        fs::create_directories(fs::path(device + "/" + c.link).parent_path());
        fs::create_symlink(target, device + "/" + c.link);
        const std::string where = std::string(c.link) + " -> " + c.target;

        std::string id;
        PodDevice* d = Open(device, &id);
        ASSERT_NE(d, nullptr) << where;
        PlistHolder info(d->GetDeviceInfo(d));
        // "<missing>" shows that the linked device.plist was not read at all.
        EXPECT_EQ(StringOf(info.get(), "DeviceName"), "<missing>") << where;
        EXPECT_EQ(d->Initialize(d, MakeTempFolder("work").c_str()), POD_INIT_READY) << where;
        EXPECT_EQ(d->GetMusic(d, 0, 0), nullptr) << where;
        // Starting count at -1 shows that the call set it to 0.
        int count = -1;
        EXPECT_EQ(handover_->GetContacts(nullptr, id.c_str(), &count), nullptr) << where;
        EXPECT_EQ(count, 0) << where;
        const std::string copy = MakeTempFolder("copy") + "/copy";
        // Both the device path and the host's absolute path to secret.txt must fail and leave no
        // copy behind.
        for (const std::string& path : {std::string("/secret.txt"), outside + "/files/secret.txt"}) {
            EXPECT_EQ(d->CopyFileToLocal(d, path.c_str(), copy.c_str(), nullptr), POD_COPY_FAILED)
                << where << path;
            EXPECT_FALSE(fs::exists(copy)) << where << path;
        }
        // What is inside the device still reads as ever.
        EXPECT_EQ(d->IsFolder(d, "/"), filesLinked ? 0 : 1) << where;
        EXPECT_EQ(d->CopyFileToLocal(d, "/inside.txt", copy.c_str(), nullptr),
                  filesLinked ? POD_COPY_FAILED : POD_COPY_OK)
            << where;
    }

    // The device folder itself may be named through a link.
    const std::string named = MakeTempFolder("named") + "/device";
    // Here the device folder itself is the link, so every part of the outside device reads, its
    // files included.
    fs::create_symlink(outside, named);
    std::string id;
    PodDevice* d = Open(named, &id);
    ASSERT_NE(d, nullptr);
    PlistHolder info(d->GetDeviceInfo(d));
    EXPECT_EQ(StringOf(info.get(), "DeviceName"), "Outside");
    PlistHolder music(d->GetMusic(d, 0, 0));
    EXPECT_EQ(UintOf(music.get(), "number"), 1u);
    int count = 0;
    EXPECT_NE(handover_->GetContacts(nullptr, id.c_str(), &count), nullptr);
    EXPECT_EQ(count, 1);
    const std::string copy = MakeTempFolder("copy") + "/copy";
    EXPECT_EQ(d->CopyFileToLocal(d, "/secret.txt", copy.c_str(), nullptr), POD_COPY_OK);
    EXPECT_EQ(ReadTextFile(copy), "secret");
}
