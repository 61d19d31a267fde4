// A folder device with broken content gives null lists and empty fields.

#include "devicekit_fixture.h"

#include "support/temp_home.h"

#include <sys/stat.h>

#include <algorithm>
#include <functional>

namespace {

struct ListGetter {
    const char* file;
    std::function<plist_t(PodDevice*)> get;
};

const std::vector<ListGetter>& AllLists()
{
    static const std::vector<ListGetter> lists = {
        {"music", [](PodDevice* d) { return d->GetMusic(d, 0, 0); }},
        {"playlists", [](PodDevice* d) { return d->GetPlaylists(d, 0, 0); }},
        {"movies", [](PodDevice* d) { return d->GetMovies(d, 0, 0); }},
        {"podcasts", [](PodDevice* d) { return d->GetPodcasts(d, 0, 0); }},
        {"tv_shows", [](PodDevice* d) { return d->GetTvShows(d, 0, 0); }},
        {"audiobooks", [](PodDevice* d) { return d->GetAudiobooks(d, 0, 0); }},
        {"voice_memos", [](PodDevice* d) { return d->GetVoiceMemos(d, 0, 0); }},
        {"ringtones", [](PodDevice* d) { return d->GetRingtones(d, 0, 0); }},
        {"photos", [](PodDevice* d) { return d->GetPhotos(d); }},
        {"books", [](PodDevice* d) { return d->GetBooks(d, 0, 0); }},
        {"camera_roll", [](PodDevice* d) { return d->GetCameraRoll(d, 0, 0); }},
    };
    return lists;
}

// A binary plist of hand-made container objects: each object lists the
// indexes it references; an empty list makes a leaf (boolean false).
std::string BinaryPlist(const std::vector<std::vector<uint32_t>>& objects)
{
    auto be32 = [](std::string* out, uint64_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out->push_back(static_cast<char>(value >> shift & 0xff));
    };
    std::string file = "bplist00";
    std::vector<uint64_t> offsets;
    for (const auto& refs : objects) {
        offsets.push_back(file.size());
        if (refs.empty()) {
            file.push_back('\x08');
            continue;
        }
        file.push_back(static_cast<char>(0xaf));
        file.push_back('\x12'); // count as a 4-byte integer
        be32(&file, refs.size());
        for (uint32_t ref : refs)
            be32(&file, ref);
    }
    const uint64_t table = file.size();
    for (uint64_t offset : offsets)
        be32(&file, offset);
    file.append(6, '\0');
    file.push_back(4); // offset size
    file.push_back(4); // reference size
    file.append(4, '\0');
    be32(&file, objects.size());
    file.append(8, '\0'); // root: object 0
    file.append(4, '\0');
    be32(&file, table);
    return file;
}

// Arrays nested `depth` levels deep around one leaf.
std::string NestedArrays(size_t depth)
{
    std::string open;
    std::string close;
    for (size_t i = 0; i < depth; ++i) {
        open += "<array>";
        close += "</array>";
    }
    return open + "<true/>" + close;
}

// A document whose arrays nest `depth` levels deep, with as many closing
// tags before them in a place a reader of the document skips: a count of
// tags that does not skip them too sees a document of depth zero.
std::string HiddenClosingTags(const std::string& where, size_t depth)
{
    std::string closing;
    for (size_t i = 0; i < depth; ++i)
        closing += "</array>";
    const std::string plist = "<plist version=\"1.0\">" + NestedArrays(depth) + "</plist>";
    const std::string declaration = "<?xml version=\"1.0\"?>";
    if (where == "processing instruction")
        return declaration + "<?note " + closing + "?>" + plist;
    if (where == "internal subset")
        return declaration + "<!DOCTYPE plist [<?note " + closing + "?>]>" + plist;
    if (where == "comment")
        return declaration + "<!--" + closing + "-->" + plist;
    // CDATA only appears inside a value.
    return declaration + "<plist version=\"1.0\"><array><string><![CDATA[" + closing + "]]></string>" +
           NestedArrays(depth) + "</array></plist>";
}

// Nested arrays inside a comment, after a processing instruction with a
// quote in it. libplist's own parser skips quoted text inside an
// instruction, so for it the instruction ends only at the second "?>" and
// the arrays are read; for XML they are part of the comment.
std::string ArraysInACommentAfterAQuote(size_t depth)
{
    return "<?xml version=\"1.0\"?><?note \"?><!-- \"?>" + NestedArrays(depth) +
           " --><plist version=\"1.0\"><array/></plist>";
}

// A chain of arrays `levels` deep, objects first to first + levels - 1, the
// last holding the leaf at first + levels.
void AddChain(std::vector<std::vector<uint32_t>>* objects, uint32_t first, uint32_t levels)
{
    objects->resize(std::max<size_t>(objects->size(), first + levels + 1));
    for (uint32_t i = first; i < first + levels; ++i)
        (*objects)[i] = {i + 1};
}

} // namespace

TEST_F(DeviceKitTest, HostileNestingIsRefusedBeforeParsing)
{
    const uint32_t deep = 1000000;
    std::vector<std::vector<uint32_t>> chain;
    AddChain(&chain, 0, deep);
    std::vector<std::vector<uint32_t>> levels256;
    AddChain(&levels256, 0, 256);
    std::vector<std::vector<uint32_t>> levels257;
    AddChain(&levels257, 0, 257);
    std::vector<std::vector<uint32_t>> doubling(64);
    for (uint32_t i = 0; i + 1 < doubling.size(); ++i)
        doubling[i] = {i + 1, i + 1};
    // The root leads through object 1 to a shared chain of 200 levels, first
    // met high up, where it fits; a chain of 100 from object 2 leads to it
    // again, where it makes 301 levels.
    std::vector<std::vector<uint32_t>> sharedDeep = {{1, 2}, {102}};
    AddChain(&sharedDeep, 2, 100);
    AddChain(&sharedDeep, 102, 200);
    const struct {
        std::string what;
        std::string bytes;
        bool accepted;
    } cases[] = {
        {"xml nested a million levels", XmlPlist(NestedArrays(deep)), false},
        {"xml nested 256 levels", XmlPlist(NestedArrays(256)), true},
        {"xml nested 257 levels", XmlPlist(NestedArrays(257)), false},
        {"xml closing tags hidden in a processing instruction, 300000 levels",
         HiddenClosingTags("processing instruction", 300000), false},
        {"xml closing tags hidden in a processing instruction", HiddenClosingTags("processing instruction", 300),
         false},
        {"xml closing tags hidden in the internal subset", HiddenClosingTags("internal subset", 300), false},
        {"xml closing tags hidden in a comment", HiddenClosingTags("comment", 300), false},
        {"xml closing tags hidden in CDATA", HiddenClosingTags("cdata", 300), false},
        // Read as XML reads it: an empty list; a comment of megabytes is
        // more than the reader keeps of one token.
        {"xml arrays in a comment after a quote", ArraysInACommentAfterAQuote(300), true},
        {"xml arrays in a comment after a quote, 300000 levels", ArraysInACommentAfterAQuote(300000), false},
        {"binary nested a million levels", BinaryPlist(chain), false},
        {"binary nested 256 levels", BinaryPlist(levels256), true},
        {"binary nested 257 levels", BinaryPlist(levels257), false},
        {"binary shared chain met again deeper down", BinaryPlist(sharedDeep), false},
        {"binary loop", BinaryPlist({{0}}), false},
        {"binary reference past the table", BinaryPlist({{5}}), false},
        {"binary sharing that doubles 63 times", BinaryPlist(doubling), false},
        {"binary array of two leaves", BinaryPlist({{1, 2}, {}, {}}), true},
    };
    for (const auto& c : cases) {
        const std::string folder = MakeTempFolder("nesting");
        // Playlists are an array at the root, so the accepted cases are
        // (useless but well-formed) lists.
        WriteDeviceFile(folder, "lists/playlists.plist", c.bytes);
        PodDevice* device = Open(folder);
        ASSERT_NE(device, nullptr) << c.what;
        PlistHolder list(device->GetPlaylists(device, 0, 0));
        EXPECT_EQ(list.get() != nullptr, c.accepted) << c.what;
        EXPECT_EQ(ArraySize(list.get()), 0u) << c.what;
    }
}

TEST_F(DeviceKitTest, UnusableListFilesGiveNullLists)
{
    const struct {
        const char* what;
        std::function<void(const std::string& path)> write;
    } cases[] = {
        {"missing", [](const std::string&) {}},
        {"empty", [](const std::string& path) { WriteTextFile(path, ""); }},
        {"garbage", [](const std::string& path) { WriteTextFile(path, std::string("\x00\xff<plist", 8)); }},
        {"truncated xml",
         [](const std::string& path) {
             const std::string whole = XmlPlist("<dict><key>item</key><array><dict/></array></dict>");
             WriteTextFile(path, whole.substr(0, whole.size() - 30));
         }},
        {"binary header only", [](const std::string& path) { WriteTextFile(path, "bplist00"); }},
        {"a string root",
         [](const std::string& path) { WriteTextFile(path, XmlPlist("<string>music</string>")); }},
        {"a folder", [](const std::string& path) { mkdir(path.c_str(), 0777); }},
        {"a fifo", [](const std::string& path) { mkfifo(path.c_str(), 0600); }},
    };
    for (const auto& c : cases) {
        const std::string folder = MakeTempFolder("broken");
        WriteDeviceFile(folder, "device.plist", XmlPlist("<array/>"));
        mkdir((folder + "/lists").c_str(), 0777);
        for (const ListGetter& list : AllLists())
            c.write(folder + "/lists/" + list.file + ".plist");
        PodDevice* device = Open(folder);
        ASSERT_NE(device, nullptr) << c.what;
        for (const ListGetter& list : AllLists())
            EXPECT_EQ(list.get(device), nullptr) << c.what << ": " << list.file;
        // The device information is then an empty dict, never null.
        PlistHolder info(device->GetDeviceInfo(device));
        ASSERT_NE(info.get(), nullptr) << c.what;
        EXPECT_EQ(plist_dict_get_size(info.get()), 0u) << c.what;
    }
}

TEST_F(DeviceKitTest, ListRootsOfTheOtherShapeGiveNullLists)
{
    const std::string folder = MakeTempFolder("shapes");
    // Dict-shaped categories get an array, array-shaped ones a dict.
    for (const ListGetter& list : AllLists()) {
        const bool arrayShaped = std::string(list.file) == "playlists" || std::string(list.file) == "books";
        WriteDeviceFile(folder, std::string("lists/") + list.file + ".plist",
                        XmlPlist(arrayShaped ? "<dict><key>item</key><array/></dict>" : "<array><dict/></array>"));
    }
    PodDevice* device = Open(folder);
    ASSERT_NE(device, nullptr);
    for (const ListGetter& list : AllLists())
        EXPECT_EQ(list.get(device), nullptr) << list.file;
}

TEST_F(DeviceKitTest, ItemMembersOfTheWrongTypeBecomeEmptyFields)
{
    const std::string folder = MakeTempFolder("fields");
    WriteDeviceFile(folder, "lists/music.plist",
                    XmlPlist("<dict><key>number</key><string>lots</string><key>item</key><array>"
                             "<dict><key>title</key><integer>5</integer><key>genre</key><string>Rock</string>"
                             "<key>time</key><string>3:21</string><key>size</key><integer>42</integer>"
                             "<key>extra</key><string>dropped</string></dict>"
                             "<string>not an item</string>"
                             "<dict/>"
                             "</array></dict>"));
    WriteDeviceFile(folder, "lists/books.plist",
                    XmlPlist("<array><dict><key>catalog</key><true/><key>number</key><integer>9</integer>"
                             "<key>item</key><dict/></dict><integer>1</integer></array>"));
    WriteDeviceFile(folder, "lists/photos.plist",
                    XmlPlist("<dict><key>item</key><array><dict><key>path</key><string>/a.jpg</string>"
                             "<key>time</key><integer>7</integer></dict></array></dict>"));
    WriteDeviceFile(folder, "device.plist",
                    XmlPlist("<dict><key>DeviceName</key><integer>1</integer><key>Type</key><string>iPod</string>"
                             "<key>Catacity</key><string>big</string><key>Audio</key><integer>5</integer>"
                             "<key>InitializeResult</key><string>four</string>"
                             "<key>ConnectionType</key><array/></dict>"));
    std::string id;
    PodDevice* device = Open(folder, &id);
    ASSERT_NE(device, nullptr);

    PlistHolder music(device->GetMusic(device, 0, 0));
    ASSERT_NE(music.get(), nullptr);
    EXPECT_EQ(UintOf(music.get(), "number"), 2u);
    plist_t items = ItemsOf(music.get());
    ASSERT_EQ(ArraySize(items), 2u);
    plist_t first = plist_array_get_item(items, 0);
    EXPECT_EQ(plist_dict_get_size(first), 7u);
    EXPECT_EQ(StringOf(first, "title"), "");
    EXPECT_EQ(StringOf(first, "genre"), "Rock");
    EXPECT_EQ(StringOf(first, "path"), "");
    EXPECT_EQ(UintOf(first, "time"), 0u);
    EXPECT_EQ(UintOf(first, "size"), 42u);
    plist_t second = plist_array_get_item(items, 1);
    EXPECT_EQ(StringOf(second, "artist"), "");
    EXPECT_EQ(UintOf(second, "size"), 0u);

    PlistHolder books(device->GetBooks(device, 0, 0));
    ASSERT_EQ(ArraySize(books.get()), 1u);
    plist_t shelf = plist_array_get_item(books.get(), 0);
    EXPECT_EQ(StringOf(shelf, "catalog"), "");
    EXPECT_EQ(UintOf(shelf, "number"), 0u);
    EXPECT_EQ(ArraySize(ItemsOf(shelf)), 0u);

    PlistHolder photos(device->GetPhotos(device));
    plist_t photo = plist_array_get_item(ItemsOf(photos.get()), 0);
    EXPECT_EQ(StringOf(photo, "path"), "/a.jpg");
    EXPECT_EQ(StringOf(photo, "time"), "");
    EXPECT_EQ(UintOf(photo, "size"), 0u);

    PlistHolder info(device->GetDeviceInfo(device));
    EXPECT_EQ(plist_dict_get_size(info.get()), 2u);
    EXPECT_EQ(StringOf(info.get(), "Type"), "iPod");
    EXPECT_EQ(UintOf(info.get(), "Audio"), 5u);
    // A declared type of the wrong kind lists the folder as "path"; a result
    // of the wrong kind initialises it.
    PlistHolder listed(pods_->ListDevices());
    EXPECT_EQ(StringOf(plist_array_get_item(listed.get(), 0), "type"), "path");
    EXPECT_EQ(device->Initialize(device, MakeTempFolder("work").c_str()), POD_INIT_READY);
    // No files/ folder: nothing can be copied, nothing is a folder.
    EXPECT_EQ(device->IsFolder(device, "/"), 0);
    EXPECT_EQ(device->CopyFileToLocal(device, "/a.jpg", (MakeTempFolder("out") + "/a.jpg").c_str(), nullptr),
              POD_COPY_FAILED);
}

TEST_F(DeviceKitTest, NumbersOutsideTheirRangeAreInvalid)
{
    // An int result beyond int is a failure, never truncated to a valid one;
    // a negative size (its two's complement is what libplist keeps) is no size.
    const struct {
        const char* initializeResult;
        int expected;
    } results[] = {
        {nullptr, POD_INIT_READY}, {"0", POD_INIT_READY},       {"4", POD_INIT_LOCKED},     {"-4", -4},
        {"4294967296", -1}, // 2^32, once taken as 0: ready
        {"4294967300", -1}, // once taken as 4: locked
        {"-4294967296", -1},       {"9223372036854775808", -1}, {"2147483647", 2147483647},
    };
    for (const auto& r : results) {
        for (bool binary : {false, true}) {
            const std::string what = std::string(r.initializeResult ? r.initializeResult : "none") +
                                     (binary ? " (binary)" : " (xml)");
            std::string members = "<key>Catacity</key><integer>-1</integer><key>Audio</key><integer>-5</integer>"
                                  "<key>Video</key><integer>9223372036854775807</integer>"
                                  "<key>Available</key><integer>1000</integer>";
            if (r.initializeResult)
                members += std::string("<key>InitializeResult</key><integer>") + r.initializeResult + "</integer>";
            members += "<key>ConnectionType</key><string>usb</string>";
            std::string xml = XmlPlist("<dict>" + members + "</dict>");
            std::string music = XmlPlist(
                "<dict><key>item</key><array><dict><key>size</key><integer>-2048</integer>"
                "<key>time</key><integer>-1</integer></dict></array></dict>");
            if (binary) {
                auto toBinary = [](const std::string& text) {
                    plist_t node = nullptr;
                    plist_from_xml(text.data(), static_cast<uint32_t>(text.size()), &node);
                    char* bytes = nullptr;
                    uint32_t length = 0;
                    plist_to_bin(node, &bytes, &length);
                    std::string result(bytes, length);
                    plist_to_bin_free(bytes);
                    plist_free(node);
                    return result;
                };
                xml = toBinary(xml);
                music = toBinary(music);
            }
            const std::string folder = MakeTempFolder("ranges");
            WriteDeviceFile(folder, "device.plist", xml);
            WriteDeviceFile(folder, "lists/music.plist", music);
            PodDevice* device = Open(folder);
            ASSERT_NE(device, nullptr) << what;
            EXPECT_EQ(device->Initialize(device, MakeTempFolder("work").c_str()), r.expected) << what;
            PlistHolder info(device->GetDeviceInfo(device));
            EXPECT_EQ(UintOf(info.get(), "Catacity"), UINT64_MAX) << what << ": dropped";
            EXPECT_EQ(UintOf(info.get(), "Audio"), UINT64_MAX) << what << ": dropped";
            EXPECT_EQ(UintOf(info.get(), "Video"), 9223372036854775807u) << what;
            EXPECT_EQ(UintOf(info.get(), "Available"), 1000u) << what;
            PlistHolder list(device->GetMusic(device, 0, 0));
            plist_t item = plist_array_get_item(ItemsOf(list.get()), 0);
            EXPECT_EQ(UintOf(item, "size"), 0u) << what;
            EXPECT_EQ(UintOf(item, "time"), 0u) << what;
        }
    }
}
