// Packing a folder into one ZIP file; EPUB folders give EPUB containers.

#include "devicekit_fixture.h"

#include "support/temp_home.h"

#include <zip.h>

#include <sys/stat.h>

#include <filesystem>
#include <iostream>
#include <set>

namespace fs = std::filesystem;

namespace {

// zip_discard frees the archive without writing any changes back. Every archive here is opened
// read-only, so discarding loses nothing.
struct ZipClose {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipHolder = std::unique_ptr<zip_t, ZipClose>;

// ZIP_CHECKCONS makes libzip check the archive's consistency while opening it, so a damaged
// archive comes back as null. The error code is dropped because callers only compare the result
// against nullptr.
ZipHolder OpenZip(const std::string& path)
{
    int error = 0;
    return ZipHolder(zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
}

// Names come back in central-directory index order, so tests can check both the order (mimetype
// first) and the exact list of entries.
std::vector<std::string> EntryNames(zip_t* archive)
{
    std::vector<std::string> names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
        names.push_back(zip_get_name(archive, static_cast<zip_uint64_t>(i), 0));
    return names;
}

// Returns the entry's whole contents, or a marker instead: "<missing>" when the name is absent,
// "<unreadable>" when it cannot be opened, and "<short>" when fewer bytes arrive than zip_stat
// promised. A failed EXPECT_EQ then shows which step went wrong.
std::string EntryText(zip_t* archive, const char* name)
{
    zip_stat_t info;
    if (zip_stat(archive, name, 0, &info) != 0)
        return "<missing>";
    // The buffer is sized from the uncompressed size reported by zip_stat, so a full read must
    // return exactly that many bytes.
    std::string bytes(info.size, '\0');
    zip_file_t* file = zip_fopen(archive, name, 0);
    if (!file)
        return "<unreadable>";
    const zip_int64_t got = zip_fread(file, bytes.data(), bytes.size());
    zip_fclose(file);
    return got == static_cast<zip_int64_t>(bytes.size()) ? bytes : "<short>";
}

} // namespace

// Copies the demo book's folder off the demo iPhone, packs it, and checks the result twice: once
// as raw bytes and once through libzip.
TEST_F(DeviceKitTest, PackedDemoBookIsAnEpubContainer)
{
    PodDevice* device = Open(DemoDeviceFolder("iphone"));
    ASSERT_NE(device, nullptr);
    const std::string work = MakeTempFolder("pack");
    const std::string tree = work + "/Alice.epub.dir";
    const std::string book = work + "/Alice.epub";
    ASSERT_EQ(
        device->CopyFolderToLocal(device, "/Books/Purchases/Alice in Wonderland.epub", tree.c_str(), nullptr),
        POD_COPY_OK);
    ASSERT_EQ(PackFolder(tree.c_str(), book.c_str()), 0);

    // The container rule: "mimetype" first, stored, no extra field, so its
    // text sits at byte 38 of the file.
    const std::string bytes = ReadTextFile(book);
    // A local file header is 30 fixed bytes, and the 8-byte name fills bytes 30 to 37. With no
    // extra field the data starts at 38, and 38 plus the 20 bytes of "application/epub+zip" is 58.
    // The size guard keeps the substr calls in range.
    ASSERT_GT(bytes.size(), 58u);
    EXPECT_EQ(bytes.substr(0, 4), "PK\x03\x04");
    EXPECT_EQ(bytes.substr(30, 8), "mimetype");
    EXPECT_EQ(bytes.substr(38, 20), "application/epub+zip");

    ZipHolder archive = OpenZip(book);
    ASSERT_NE(archive, nullptr);
    const std::vector<std::string> names = EntryNames(archive.get());
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "mimetype");
    zip_stat_t info;
    // Entry 0 must also be stored uncompressed, or its text would not appear verbatim at byte 38.
    ASSERT_EQ(zip_stat_index(archive.get(), 0, 0, &info), 0);
    EXPECT_EQ(info.comp_method, ZIP_CM_STORE);
    // Each listed entry must match, byte for byte, the file copied into the tree. The streamed
    // name labels any failure.
    for (const char* name :
         {"META-INF/container.xml", "OEBPS/content.opf", "OEBPS/nav.xhtml", "OEBPS/chapter1.xhtml"})
        EXPECT_EQ(EntryText(archive.get(), name), ReadTextFile(tree + "/" + name)) << name;
    // Guards against a copy that matches only because both sides are empty.
    EXPECT_NE(EntryText(archive.get(), "OEBPS/content.opf").find("Alice"), std::string::npos);
}

TEST_F(DeviceKitTest, PacksAnyFolderAndNothingElse)
{
    const std::string work = MakeTempFolder("pack");
    const std::string tree = work + "/tree";
    WriteTextFile(tree + "/b.txt", "bee");
    // 100000 repeated bytes compress well, which is why this entry is expected to be deflated
    // rather than stored.
    WriteTextFile(tree + "/a/nested/deep.txt", std::string(100000, 'x'));
    WriteTextFile(work + "/outside.txt", "outside");
    // The symlink points outside the tree. The expected entry list leaves out link.txt, so links
    // are neither followed nor packed.
    fs::create_symlink(work + "/outside.txt", tree + "/link.txt");

    ASSERT_EQ(PackFolder(tree.c_str(), (work + "/tree.zip").c_str()), 0);
    ZipHolder archive = OpenZip(work + "/tree.zip");
    ASSERT_NE(archive, nullptr);
    // Folders get their own entries with a trailing slash, each parent comes before its children,
    // and names are sorted, so "a/" comes before "b.txt".
    EXPECT_EQ(EntryNames(archive.get()),
              (std::vector<std::string>{"a/", "a/nested/", "a/nested/deep.txt", "b.txt"}));
    EXPECT_EQ(EntryText(archive.get(), "a/nested/deep.txt"), std::string(100000, 'x'));
    zip_stat_t info;
    ASSERT_EQ(zip_stat(archive.get(), "a/nested/deep.txt", 0, &info), 0);
    EXPECT_EQ(info.comp_method, ZIP_CM_DEFLATE);

    // An empty folder still gives a valid (empty) archive.
    fs::create_directories(work + "/empty");
    ASSERT_EQ(PackFolder((work + "/empty").c_str(), (work + "/empty.zip").c_str()), 0);
    ZipHolder empty = OpenZip(work + "/empty.zip");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(zip_get_num_entries(empty.get(), 0), 0);

    // No folder, no file.
    EXPECT_NE(PackFolder((work + "/missing").c_str(), (work + "/missing.zip").c_str()), 0);
    // A regular file is not a folder, so it must be refused just like a missing path or null.
    EXPECT_NE(PackFolder((work + "/outside.txt").c_str(), (work + "/file.zip").c_str()), 0);
    EXPECT_NE(PackFolder(nullptr, (work + "/null.zip").c_str()), 0);
    // Every failure must leave no output file behind.
    EXPECT_FALSE(fs::exists(work + "/missing.zip"));
    EXPECT_FALSE(fs::exists(work + "/file.zip"));
    EXPECT_FALSE(fs::exists(work + "/null.zip"));
}

TEST_F(DeviceKitTest, AFolderThatCannotBePackedCompletelyGivesNoArchive)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& tree)> make;
    };
    // Each case makes the tree impossible to pack completely: a name that is not UTF-8, nesting
    // 129 folders deep, or a folder that cannot be read.
    const Case cases[] = {
        {"a name that is not UTF-8",
         [](const std::string& tree) { WriteTextFile(tree + "/OEBPS/\xff.xhtml", "x"); }},
        {"folders nested 129 levels deep", [](const std::string& tree) { WriteNestedFolders(tree, 129); }},
        {"an unreadable folder",
         [](const std::string& tree) {
             WriteTextFile(tree + "/locked/x.txt", "x");
             // Mode 0 takes away every permission, so listing the folder fails, unless the process
             // runs as root.
             chmod((tree + "/locked").c_str(), 0);
         }},
    };
    for (const Case& c : cases) {
        const std::string work = MakeTempFolder("pack");
        const std::string tree = work + "/tree";
        // A valid first entry is written in every case, so the failure must come after packing has
        // started and still leave no archive.
        WriteTextFile(tree + "/mimetype", "application/epub+zip");
        c.make(tree);
        int result = 0;
        // When this reports false, the pack could not be run without reading locked folders, and
        // the case is skipped instead of failed.
        const bool ran = RunWithoutReadingLockedFolders(
            [&] { result = PackFolder(tree.c_str(), (work + "/book.epub").c_str()); });
        // Permissions are restored before any check or skip so the temp folder can be removed. The
        // call runs for every case; where no locked folder exists it simply finds nothing to
        // change.
        chmod((tree + "/locked").c_str(), 0700);
        if (!ran) {
            std::cout << "skipped \"" << c.what << "\": root cannot give up reading every folder here\n";
            continue;
        }
        // The failure code must be exactly -1, not just any nonzero value.
        EXPECT_EQ(result, -1) << c.what;
        std::set<std::string> left;
        // Only "tree" may remain in the work folder: neither book.epub nor any partial file.
        for (const auto& entry : fs::directory_iterator(work))
            left.insert(entry.path().filename().string());
        EXPECT_EQ(left, std::set<std::string>{"tree"}) << c.what;
    }
}
