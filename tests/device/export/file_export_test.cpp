// The naming rules of the file export and its progress callback.
#include <unistd.h>

#include <devicekit/devicekit.h>
#include <gtest/gtest.h>

#include "app/base/language.h"
#include "device/export/export_catalog_info.h"
#include "device/export/export_progress_state.h"
#include "device/export/file_export.h"
#include "device/sync_objects.h"
#include "support/temp_home.h"

namespace {

// A device path and the extension ExportExtension must return for it, with its dot.
struct ExtensionCase {
    const char* devicePath;
    const char* extension;
};

// The cases show the extension is taken from the last dot of the part after the last '/' or '\\'.
// A dot in a folder name therefore gives none, and a name that starts with its only dot counts
// whole as an extension. A ':' inside it becomes '_', and an empty path gives an empty extension.
TEST(ExportNames, ExtensionComesFromTheFileNamePartOnly)
{
    const ExtensionCase cases[] = {
        {"/x/Song.mp3", ".mp3"},   {"/x/archive.tar.gz", ".gz"}, {"/x/NoExtension", ""},
        {"/Books.folder/x", ""},   {"\\Books.folder\\x", ""},    {"C:\\Music.dir\\Track.m4a", ".m4a"},
        {"/x/.hidden", ".hidden"}, {"/x/odd.a:b", ".a_b"},       {"", ""},
    };
    for (const ExtensionCase& c : cases)
        EXPECT_EQ(ExportExtension(wxString::FromUTF8(c.devicePath)), wxString::FromUTF8(c.extension))
            << c.devicePath;
}

struct StemCase {
    const char* name;
    const char* devicePath;
    const char* stem;
};

// In the stem, '/', '\\' and ':' become '_', and an empty name falls back to the device file's
// name without its extension. If that leaves nothing, the stem is a single '_'. Each dot of "." or
// ".." becomes '_', and other characters, non-ASCII ones included, are kept.
TEST(ExportNames, StemIsAValidSingleName)
{
    const StemCase cases[] = {
        {"Song", "/x/Song.mp3", "Song"},
        {"a/b:c", "/x/Song.mp3", "a_b_c"},
        {"..\\..\\etc", "/x/f", ".._.._etc"},
        {"", "/x/IMG_0001.JPG", "IMG_0001"},
        {"", "/x/.mp3", "_"},
        {".", "/x/a", "_"},
        {"..", "/x/a", "__"},
        {"日本語の歌", "/x/a.mp3", "日本語の歌"},
    };
    for (const StemCase& c : cases)
        EXPECT_EQ(ExportFileStem(wxString::FromUTF8(c.name), wxString::FromUTF8(c.devicePath)),
                  wxString::FromUTF8(c.stem))
            << c.name;
}

// One hundred characters of three UTF-8 bytes make 300 bytes. Only whole characters within 200
// bytes are kept: 66 of them, 198 bytes, since a 67th would make 201.
TEST(ExportNames, LongNamesAreCutOnACharacterBoundary)
{
    wxString name;
    for (int i = 0; i < 100; ++i)
        name += wxString::FromUTF8("歌"); // three bytes each
    const wxString stem = ExportFileStem(name, "/x/a.mp3");
    EXPECT_EQ(stem.length(), 66u);
    EXPECT_LE(stem.utf8_string().size(), 200u);
    EXPECT_TRUE(name.StartsWith(stem));
}

// From the cases, the stem gets at most 200 bytes, and never more than 255 less the extension and
// 12 bytes for "(n)" with ten digits. Worked: 255 − 12 − 44 = 199, and 255 − 12 − 242 = 1. Any
// larger extension gives 0 rather than a negative size.
TEST(ExportNames, StemLeavesRoomForTheExtensionAndANumber)
{
    const wxString name(wxUniChar('n'), 300);
    const struct {
        size_t extensionBytes; // dot included
        size_t stemBytes;
    } cases[] = {
        {4, 200},            // the usual cut
        {44, 199},           // 255 bytes less "(n)" with ten digits and the extension
        {242, 1},  {243, 0}, // no room: the item cannot be exported
        {250, 0},
    };
    for (const auto& c : cases) {
        // The path's extension is exactly extensionBytes long: a dot followed by extensionBytes −
        // 1 letters.
        const wxString devicePath = "/x/a." + wxString(wxUniChar('e'), c.extensionBytes - 1);
        EXPECT_EQ(ExportFileStem(name, devicePath).utf8_string().size(), c.stemBytes) << c.extensionBytes;
    }
}

// FreeExportTarget returns base plus extension when that name is free, and otherwise tries "(1)",
// "(2)" and so on. It passes over any entry already holding the name, whether a file, a folder or
// a link.
TEST(ExportNames, FreeTargetSkipsFilesFoldersAndLinks)
{
    const std::string folder = MakeTempFolder("free-target");
    const wxString base = wxString::FromUTF8(folder) + "/Song";
    EXPECT_EQ(FreeExportTarget(base, ".mp3"), base + ".mp3");

    WriteTextFile(folder + "/Song.mp3", "a");
    WriteTextFile(folder + "/Song(1).mp3/inside", "a");                       // a folder
    // The link points nowhere, yet its name still counts as taken, so the check must see the link
    // itself rather than follow it.
    ASSERT_EQ(symlink("/nonexistent", (folder + "/Song(2).mp3").c_str()), 0); // a dangling link
    EXPECT_EQ(FreeExportTarget(base, ".mp3"), base + "(3).mp3");
    // With an empty extension, base itself is free, since only ".mp3" names exist in the folder.
    EXPECT_EQ(FreeExportTarget(base, ""), base);
}

// itemTotal, currentItem and name go into the export request; total and done are the byte counts
// passed to the callback; result is what it must return.
struct CallbackCase {
    int itemTotal;
    int currentItem;
    const char* name;
    std::uint64_t total;
    std::uint64_t done;
    bool stopped;
    int result;
    const char* text; // null: text and percent left alone
    int percent;
};

// The percent is done out of total rounded down: 250 of 1000 gives 25, and 2 of 3 gives 66. 2^62
// of 2^63 must still give 50, so it cannot be formed as done × 100 in 64 bits. A zero total, or a
// set stop flag (which returns POD_COPY_ABANDONED), leaves text and percent alone. One item gives
// the singular "item".
TEST(ExportProgressCallback, LeavesTextAndPercentOrAbandons)
{
    InstallLocale(58);
    const CallbackCase cases[] = {
        {3, 2, "Song", 1000, 250, false, 0, "Exporting 2 of 3 items: Song", 25},
        {1, 1, "Solo", 3, 2, false, 0, "Exporting 1 of 1 item: Solo", 66},
        {2, 2, "a<b", 10, 10, false, 0, "Exporting 2 of 2 items: a<b", 100},
        {2, 1, "Big", 1ull << 63, 1ull << 62, false, 0, "Exporting 1 of 2 items: Big", 50},
        {2, 1, "Empty", 0, 0, false, 0, nullptr, 0},
        {2, 1, "Stopped", 100, 10, true, POD_COPY_ABANDONED, nullptr, 0},
    };
    for (const CallbackCase& c : cases) {
        ExportProgressState progress;
        // The callback never sets −1, so a percent left alone can be told apart from one set to 0.
        progress.SetPercent(-1);
        ExportCatalogInfo request;
        request.itemTotal = c.itemTotal;
        request.currentItem = c.currentItem;
        request.currentName = c.name;
        request.progressDialog = &progress;
        // The callback takes its request and stop flag from these globals rather than from its
        // arguments, so each case sets both first.
        currentExportRequest.store(&request);
        exportStopFlag.store(c.stopped);

        EXPECT_EQ(DoExportFileCallback(c.total, c.done), c.result) << c.name;
        EXPECT_EQ(progress.GetText(), c.text ? c.text : "") << c.name;
        EXPECT_EQ(progress.GetPercent(), c.text ? c.percent : -1) << c.name;
    }
    // The globals are cleared and the stop flag set afterwards, so no later callback reaches the
    // request that goes out of scope here.
    currentExportRequest.store(nullptr);
    exportStopFlag.store(true);
}

TEST(ExportProgressCallback, TranslatesTheProgressText)
{
    InstallLocale(kLanguageGerman);
    ExportProgressState progress;
    ExportCatalogInfo request;
    request.itemTotal = 3;
    request.currentItem = 2;
    request.currentName = "Song";
    request.progressDialog = &progress;
    currentExportRequest.store(&request);
    exportStopFlag.store(false);
    // The byte counts matter little here; only the translated text is checked.
    DoExportFileCallback(4, 1);
    EXPECT_EQ(progress.GetText(), "Exportiere 2 von 3 Elementen: Song");
    currentExportRequest.store(nullptr);
    exportStopFlag.store(true);
    InstallLocale(kLanguageEnglish);
}

} // namespace
