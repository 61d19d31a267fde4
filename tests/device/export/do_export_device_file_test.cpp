// File exports run on the export thread from folder devices: names, folders,
// the completion event, stopping, and what the export counts when items fail.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "app/base/language.h"
#include "device/detection/detection.h"
#include "device/export/do_export_device_file.h"
#include "device/export/export_progress_state.h"
#include "device/export/export_run.h"
#include "device/export/export_work_folder.h"
#include "device/export/file_export.h"
#include "device/sync_objects.h"
#include "export_fixture.h"
#include "support/fake_device_service.h"
#include "support/read_only_folder.h"
#include "support/scoped_tmpfs.h"
#include "support/temp_home.h"

namespace {

// Four MiB, far more than the 64 KiB file system of the full-disk test can hold, and large enough
// that the stop test catches its copy part-way.
const std::string kBigBytes(4 * 1024 * 1024, 'b');

// One folder device serves the whole suite; every test gets a fresh destination folder, and
// progress reports to a FinishedRecorder that counts completion events.
class FileExportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        device = new TestFolderDevice("file-export-device");
        device->AddFile("/x/Song.mp3", "song bytes");
        device->AddFile("/x/NoExtension", "plain bytes");
        device->AddFile("/Books.folder/x", "dotted folder");
        device->AddFile("/Books/x.epub/mimetype", "application/epub+zip");
        device->AddFile("/Books/x.epub/META-INF/container.xml", "<container/>");
        device->AddFile("/Books/y.epub/mimetype", "application/epub+zip");
        device->AddFile("/Books/y.epub/OEBPS/y.xhtml", "<html/>");
        device->AddFile("/Books/broken.epub/mimetype", "application/epub+zip");
        // The byte in this file name is not valid UTF-8, so packing this book fails with
        // kPartUnreadable.
        device->AddFile("/Books/broken.epub/OEBPS/caf\xe9.xhtml", "a name that is not UTF-8");
        device->AddFile("/Books/big.epub/mimetype", "application/epub+zip");
        device->AddFile("/Books/big.epub/OEBPS/big.bin", kBigBytes);
        // The extension alone is 250 characters, so the name the export builds from it is refused
        // as too long.
        device->AddFile("/x/Long." + std::string(250, 'e'), "long extension");
        device->AddFile("/big/Big.bin", kBigBytes);
    }
    static void TearDownTestSuite()
    {
        delete device;
        device = nullptr;
    }

    // Detection runs before every test because some tests detect devices of their own and replace
    // what the table lists.
    void SetUp() override
    {
        InstallLocale(kLanguageEnglish);
        DetectDevices(device->root);
        destination = MakeTempFolder("file-export-to");
    }

    // Builds a heap request aimed at this test's destination; each pair is a device path followed
    // by the name shown for it.
    std::unique_ptr<ExportCatalogInfo> Request(std::initializer_list<std::pair<const char*, const char*>> items,
                                               ExportProgressSink* sink)
    {
        auto request = std::make_unique<ExportCatalogInfo>();
        request->destination = wxString::FromUTF8(destination);
        request->progressDialog = sink;
        for (const auto& item : items)
            request->AddItem(wxString::FromUTF8(item.first), wxString::FromUTF8(item.second));
        return request;
    }

    void Export(std::initializer_list<std::pair<const char*, const char*>> items,
                ExportOutcome expected = kExportCompleted)
    {
        // The request is handed to the export thread; the test then waits for the completion event
        // and for the worker threads to join.
        ASSERT_TRUE(LaunchFileExport(Request(items, &progress)));
        ASSERT_TRUE(finished.WaitForFinished());
        EXPECT_EQ(finished.lastOutcome, expected);
        // The tally must hold failures exactly when the outcome is kExportFailed.
        EXPECT_EQ(progress.GetTally().HasFailures(), expected == kExportFailed);
        // The stop flag is set whenever no export runs, so a finished export must leave it set.
        EXPECT_TRUE(exportStopFlag.load());
    }

    static void ExpectTally(const ExportTally& tally, int written, int failed, ExportFailure reason,
                            const char* name)
    {
        EXPECT_EQ(tally.Written(), written);
        EXPECT_EQ(tally.Failed(), failed);
        EXPECT_EQ(tally.FirstFailure(), reason);
        EXPECT_EQ(tally.FirstFailedName(), name);
    }

    // Runs the export on this thread, as the export thread would, and keeps
    // the request so that its results can be looked at.
    ExportTally ExportHere(ExportCatalogInfo& request)
    {
        // The flag is cleared for the run and set again afterwards, matching the idle state the
        // other tests count on.
        exportStopFlag.store(false);
        const ExportTally tally = ExportDeviceFiles(request);
        exportStopFlag.store(true);
        return tally;
    }

    std::string Read(const std::string& name) const { return ReadTextFile(destination + "/" + name); }

    static TestFolderDevice* device;
    std::string destination;
    FinishedRecorder finished;
    // Members are built in declaration order, so progress gets a pointer to a recorder that is
    // already constructed.
    ExportProgressState progress{&finished};
};

TestFolderDevice* FileExportTest::device = nullptr;

TEST_F(FileExportTest, CollidingNamesTakeTheNextFreeNumber)
{
    WriteTextFile(destination + "/Song.mp3", "mine");
    WriteTextFile(destination + "/Song(1).mp3", "mine too");
    // Song.mp3 and Song(1).mp3 already belong to the user, so the two copies take (2) and (3):
    // numbering skips every taken name and overwrites none.
    Export({{"/x/Song.mp3", "Song"}, {"/x/Song.mp3", "Song"}});

    EXPECT_EQ(FolderEntries(destination),
              (std::set<std::string>{"Song.mp3", "Song(1).mp3", "Song(2).mp3", "Song(3).mp3"}));
    EXPECT_EQ(Read("Song.mp3"), "mine");
    EXPECT_EQ(Read("Song(1).mp3"), "mine too");
    EXPECT_EQ(Read("Song(2).mp3"), "song bytes");
    EXPECT_EQ(Read("Song(3).mp3"), "song bytes");
    // The text names the last item with its place in the count, and the percent ends at 100.
    EXPECT_EQ(progress.GetText(), "Exporting 2 of 2 items: Song");
    EXPECT_EQ(progress.GetPercent(), 100);
}

TEST_F(FileExportTest, NamesAreMadeValidAndTakeTheDeviceFileExtension)
{
    // Traced: "a/b:c" becomes a_b_c.mp3 because slashes and colons turn into underscores and the
    // device file's extension is added; NoExtension adds none; the dot in Books.folder belongs to
    // a folder, not to the file; ".." becomes "__"; an empty name falls back to the device file's
    // own stem, Song.
    Export({{"/x/Song.mp3", "a/b:c"},
            {"/x/NoExtension", "Plain"},
            {"/Books.folder/x", "Dotted folder"},
            {"/x/Song.mp3", ".."},
            {"/x/NoExtension", ".."},
            {"/x/Song.mp3", ""}});

    EXPECT_EQ(FolderEntries(destination),
              (std::set<std::string>{"a_b_c.mp3", "Plain", "Dotted folder", "__.mp3", "__", "Song.mp3"}));
    EXPECT_EQ(Read("a_b_c.mp3"), "song bytes");
    EXPECT_EQ(Read("Plain"), "plain bytes");
    EXPECT_EQ(Read("Dotted folder"), "dotted folder");
}

TEST_F(FileExportTest, FolderItemsTakeAFreeNameAndReplaceNothing)
{
    WriteTextFile(destination + "/Tale.epub", "the user's own book");
    // A folder of the user's that happens to carry a copy's old name stays untouched.
    WriteTextFile(destination + "/Tale.epub.dir/keep.txt", "user data");
    // Each book folder is packed into one archive under the first free numbered name, since
    // Tale.epub is the user's.
    Export({{"/Books/x.epub", "Tale"}, {"/Books/y.epub", "Tale"}});

    EXPECT_EQ(FolderEntries(destination),
              (std::set<std::string>{"Tale.epub", "Tale.epub.dir", "Tale(1).epub", "Tale(2).epub"}));
    EXPECT_EQ(Read("Tale.epub"), "the user's own book");
    EXPECT_EQ(FolderEntries(destination + "/Tale.epub.dir"), (std::set<std::string>{"keep.txt"}));
    for (const char* name : {"Tale(1).epub", "Tale(2).epub"}) {
        const std::string packed = Read(name);
        // A zip local header is 30 bytes, followed here by the name "mimetype" (8 bytes) and its
        // stored, uncompressed content "application/epub+zip" (20 bytes): 30 + 8 + 20 = 58.
        ASSERT_GT(packed.size(), 58u) << name;
        EXPECT_EQ(packed.substr(0, 4), "PK\x03\x04") << name;
        EXPECT_EQ(packed.substr(30, 28), "mimetypeapplication/epub+zip") << name; // first entry, stored
    }
    // The second archive holds y's own part, so each item packs the folder it was given.
    EXPECT_NE(Read("Tale(2).epub").find("OEBPS/y.xhtml"), std::string::npos);
}

TEST_F(FileExportTest, ItemsThatCannotBeExportedFailVisiblyAndLeaveNothing)
{
    ExportCatalogInfo request;
    request.destination = wxString::FromUTF8(destination);
    request.AddItem("/x/Song.mp3", "Song");
    request.AddItem("/x/Long." + std::string(250, 'e'), "Long");
    request.AddItem(wxString::FromUTF8("/x/caf\xe9.mp3"), "Latin-1 path"); // arrives without a path
    request.AddItem("/x/Gone.mp3", "Gone");
    // A path that climbs out of the device's root is not read; it fails as a copy failure.
    request.AddItem("/../outside.mp3", "Outside");
    request.AddItem("/Books/broken.epub", "Broken");
    const ExportTally tally = ExportHere(request);

    const ExportItemResult expected[] = {
        ExportItemResult::Exported,   ExportItemResult::NameTooLong, ExportItemResult::NoDevicePath,
        ExportItemResult::CopyFailed, ExportItemResult::CopyFailed,  ExportItemResult::Incomplete,
    };
    ASSERT_EQ(request.items.size(), std::size(expected));
    for (size_t i = 0; i < request.items.size(); ++i)
        EXPECT_EQ(request.items[i]->result, expected[i]) << request.items[i]->name;
    // Five of the six fail, and the first failure recorded is the earliest failing item, Long,
    // even though the later items fail for other reasons.
    EXPECT_EQ(request.FailedItemCount(), 5);
    ExpectTally(tally, 1, 5, ExportFailure::kNameTooLong, "Long");
    // Only the one good item is there: no partial book, no working folder.
    EXPECT_EQ(FolderEntries(destination), (std::set<std::string>{"Song.mp3"}));

    // A book part of which cannot be read says so.
    ExportCatalogInfo broken;
    broken.destination = wxString::FromUTF8(destination);
    broken.AddItem("/Books/broken.epub", "Broken");
    // On its own, the broken book's reason is kPartUnreadable; in the mixed run above, the first
    // failure belonged to Long.
    ExpectTally(ExportHere(broken), 0, 1, ExportFailure::kPartUnreadable, "Broken");
}

TEST_F(FileExportTest, ADestinationThatCannotTakeFilesFailsEveryItem)
{
    ExportCatalogInfo request;
    // The destination does not exist; every item fails and nothing is created in its parent, not
    // even the missing folder.
    request.destination = wxString::FromUTF8(destination + "/missing");
    request.AddItem("/x/Song.mp3", "Song");
    request.AddItem("/Books/x.epub", "Tale");
    ExportHere(request);
    EXPECT_EQ(request.FailedItemCount(), 2);
    EXPECT_TRUE(FolderEntries(destination).empty());
}

TEST_F(FileExportTest, ABackslashInTheDestinationIsPartOfItsName)
{
    const std::string folder = destination + "/out\\side";
    std::filesystem::create_directories(folder);
    // A folder named "out" sits beside the destination, so if the backslash were treated as a
    // separator the files would land there.
    std::filesystem::create_directories(destination + "/out");
    ExportCatalogInfo request;
    request.destination = wxString::FromUTF8(folder);
    request.AddItem("/x/Song.mp3", "Song");
    request.AddItem("/Books/x.epub", "Tale");
    ExportHere(request);

    EXPECT_EQ(request.FailedItemCount(), 0);
    EXPECT_EQ(FolderEntries(folder), (std::set<std::string>{"Song.mp3", "Tale.epub"}));
    EXPECT_TRUE(FolderEntries(destination + "/out").empty());
}

// Cleanup at the start of an export removes only unlocked real directories named as work folders;
// every look-alike here must survive.
TEST_F(FileExportTest, WhatAKilledExportLeftIsRemovedAndNothingElse)
{
    namespace fs = std::filesystem;
    const std::string prefix = ExportWorkFolder::kPrefix;
    // A killed export: its work folder with a half-copied book and half an archive.
    WriteTextFile(destination + "/" + prefix + "4242-0/tree/OEBPS/a.xhtml", "half");
    WriteTextFile(destination + "/" + prefix + "4242-0/.packed.4242.1.part", "PK");
    // An export that still runs holds its folder's lock.
    const std::string running = destination + "/" + prefix + "4243-7";
    WriteTextFile(running + "/file", "in progress");
    // The open directory descriptor holds an exclusive, non-blocking flock, the lock a running
    // export keeps on its work folder; cleanup has to skip a folder locked this way.
    const int lock = open(running.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
    // Names that only look similar, and a link, belong to someone else.
    const std::string elsewhere = MakeTempFolder("elsewhere");
    WriteTextFile(elsewhere + "/keep.txt", "keep");
    // A symlink bearing a matching name is kept, and so is what it points to.
    fs::create_symlink(elsewhere, destination + "/" + prefix + "4244-0");
    WriteTextFile(destination + "/" + prefix + "4245-0", "a file");
    WriteTextFile(destination + "/" + prefix + "x-1/keep.txt", "keep");
    WriteTextFile(destination + "/" + prefix + "4246-1.old/keep.txt", "keep");
    // Dropping the prefix's first character gives a name that only nearly matches.
    WriteTextFile(destination + "/" + prefix.substr(1) + "4247-0/keep.txt", "keep");
    WriteTextFile(destination + "/Tale.epub.dir/keep.txt", "keep");

    Export({{"/x/Song.mp3", "Song"}});
    // The lock is released only after the export, so cleanup saw it held the whole time.
    close(lock);

    EXPECT_EQ(
        FolderEntries(destination),
        (std::set<std::string>{"Song.mp3", prefix + "4243-7", prefix + "4244-0", prefix + "4245-0", prefix + "x-1",
                               prefix + "4246-1.old", prefix.substr(1) + "4247-0", "Tale.epub.dir"}));
    EXPECT_EQ(ReadTextFile(running + "/file"), "in progress");
    EXPECT_EQ(ReadTextFile(elsewhere + "/keep.txt"), "keep");
}

TEST_F(FileExportTest, MissingDeviceFilesAreSkipped)
{
    // Gone does not exist and Outside escapes the root; both fail, Song is still exported, and the
    // first reason is the missing file's.
    Export({{"/x/Gone.mp3", "Gone"}, {"/../outside.mp3", "Outside"}, {"/x/Song.mp3", "Song"}}, kExportFailed);
    EXPECT_EQ(FolderEntries(destination), (std::set<std::string>{"Song.mp3"}));
    ExpectTally(progress.GetTally(), 1, 2, ExportFailure::kFileGoneFromDevice, "Gone");
}

TEST_F(FileExportTest, ReadOnlyFolderFailsEveryItemAndWritesNothing)
{
    ReadOnlyFolder readOnly("file-export-read-only");
    if (!readOnly.Ready())
        GTEST_SKIP() << "no read-only folder: " << readOnly.Why();
    destination = readOnly.Path();
    Export({{"/x/Song.mp3", "Song"}, {"/Books/x.epub", "Tale"}, {"/x/NoExtension", "Plain"}}, kExportFailed);

    EXPECT_TRUE(FolderEntries(destination).empty());
    ExpectTally(progress.GetTally(), 0, 3, ExportFailure::kFolderNotWritable, "Song");
    // When nothing at all was written, the message opens with "Nothing was exported."
    EXPECT_TRUE(ExportTallyMessage(progress.GetTally()).StartsWith("Nothing was exported."));
}

TEST_F(FileExportTest, FullDiskFailsTheItemThatDoesNotFitAndKeepsTheOthersWhole)
{
    // A 64 KiB tmpfs; the test is skipped where none can be mounted.
    ScopedTmpfs disk("file-export-full-disk", "size=64k");
    if (!disk.Mounted())
        GTEST_SKIP() << "no small file system: " << disk.Why();
    destination = disk.Path();
    // A file of the user's under the name the big item would take first.
    WriteTextFile(destination + "/Big.bin", "mine");
    Export({{"/x/Song.mp3", "Song"}, {"/big/Big.bin", "Big"}, {"/x/NoExtension", "Plain"}}, kExportFailed);

    // Nothing half-written is left, and nothing that was not ours is gone.
    EXPECT_EQ(FolderEntries(destination), (std::set<std::string>{"Song.mp3", "Big.bin", "Plain"}));
    EXPECT_EQ(Read("Song.mp3"), "song bytes");
    EXPECT_EQ(Read("Plain"), "plain bytes");
    EXPECT_EQ(Read("Big.bin"), "mine");
    // The small items before and after the big one are written whole: one failure does not stop
    // the rest.
    ExpectTally(progress.GetTally(), 2, 1, ExportFailure::kDiskFull, "Big");
}

// Runs an action once, on the export thread, at the export's first progress.
class ProgressWithAction : public ExportProgressState {
public:
    ProgressWithAction(wxEvtHandler* receiver, std::function<void()> action)
        : ExportProgressState(receiver), action_(std::move(action))
    {
    }

    // The action is swapped out for null before it is called, so it runs once only, even if the
    // action itself leads to more progress calls.
    void SetPercent(int percent) override
    {
        ExportProgressState::SetPercent(percent);
        if (action_)
            std::exchange(action_, nullptr)();
    }

private:
    std::function<void()> action_; // the export thread's only
};

TEST_F(FileExportTest, DeviceFileRemovedDuringTheExportIsReportedGone)
{
    TestFolderDevice vanishing("vanishing-file-device");
    vanishing.AddFile("/a/First.mp3", "first");
    vanishing.AddFile("/a/Second.mp3", "second");
    vanishing.AddFile("/a/Third.mp3", "third");
    DetectDevices(vanishing.root);
    // Second is removed at the first progress, after First has started and before Second is
    // copied.
    ProgressWithAction removing(&finished, [&] { std::filesystem::remove(vanishing.LocalPath("/a/Second.mp3")); });
    ASSERT_TRUE(LaunchFileExport(
        Request({{"/a/First.mp3", "First"}, {"/a/Second.mp3", "Second"}, {"/a/Third.mp3", "Third"}}, &removing)));
    ASSERT_TRUE(finished.WaitForFinished());

    EXPECT_EQ(finished.lastOutcome, kExportFailed);
    EXPECT_EQ(FolderEntries(destination), (std::set<std::string>{"First.mp3", "Third.mp3"}));
    EXPECT_EQ(Read("First.mp3"), "first");
    EXPECT_EQ(Read("Third.mp3"), "third");
    // Only the removed file fails, as gone from the device; Third is still exported.
    ExpectTally(removing.GetTally(), 2, 1, ExportFailure::kFileGoneFromDevice, "Second");
}

TEST_F(FileExportTest, UnpluggedDeviceFailsTheItemsLeft)
{
    TestFolderDevice unplugged("unplugged-device");
    unplugged.AddFile("/a/First.mp3", "first");
    unplugged.AddFile("/a/Second.mp3", "second");
    unplugged.AddFile("/a/Third.mp3", "third");
    DetectDevices(unplugged.root);
    const std::string away = unplugged.root + "-away";
    // Moving the device's root away at the first progress unlists the device, so every item after
    // First fails as disconnected.
    ProgressWithAction unplugging(&finished, [&] { std::rename(unplugged.root.c_str(), away.c_str()); });
    ASSERT_TRUE(LaunchFileExport(Request(
        {{"/a/First.mp3", "First"}, {"/a/Second.mp3", "Second"}, {"/a/Third.mp3", "Third"}}, &unplugging)));
    ASSERT_TRUE(finished.WaitForFinished());
    // The root is moved back once the export has finished.
    std::rename(away.c_str(), unplugged.root.c_str());

    EXPECT_EQ(FolderEntries(destination), (std::set<std::string>{"First.mp3"}));
    EXPECT_EQ(Read("First.mp3"), "first");
    ExpectTally(unplugging.GetTally(), 1, 2, ExportFailure::kDeviceDisconnected, "Second");
}

// A connected device pulled out half-way through a copy: the library answers
// the copy with a failure (here after leaving half the file, which it should
// not), and the device is gone from the list.
TEST(FileExportOnAConnectedDevice, UnpluggedMidCopyLeavesNothingPartialAndSaysSo)
{
    InstallLocale(kLanguageEnglish);
    // The fake services report one USB device, and detection lists it.
    FakeDeviceWorld& world = InstallFakeDeviceServices();
    world.devices.push_back(FakeDeviceSpec("00008110-000A1B2C3D4E5F60", "usb", "Anna's iPhone"));
    RunDetection(nullptr);
    int copies = 0; // the export thread's only, until the export has finished
    // The first copy writes the whole file and succeeds; the second writes part of the file, takes
    // the device off the listing and fails.
    world.copyFile = [&](const char*, const char* localPath) {
        ++copies;
        if (copies == 1) {
            WriteTextFile(localPath, "first");
            return POD_COPY_OK;
        }
        WriteTextFile(localPath, "half of the sec");
        world.devices.clear(); // unplugged: the listing no longer has it
        return POD_COPY_FAILED;
    };
    const std::string destination = MakeTempFolder("unplugged-export-to");
    auto request = std::make_unique<ExportCatalogInfo>();
    request->destination = wxString::FromUTF8(destination);
    request->AddItem("/iTunes_Control/Music/F00/ABCD.mp3", "First");
    request->AddItem("/iTunes_Control/Music/F01/EFGH.mp3", "Second");
    request->AddItem("/iTunes_Control/Music/F02/IJKL.mp3", "Third");
    FinishedRecorder finished;
    ExportProgressState progress(&finished);
    request->progressDialog = &progress;
    ASSERT_TRUE(LaunchFileExport(std::move(request)));
    ASSERT_TRUE(finished.WaitForFinished());

    EXPECT_EQ(finished.lastOutcome, kExportFailed);
    EXPECT_EQ(copies, 2); // nothing more is asked of a device that is gone
    // The whole first file, nothing of the second: no partial file, no work folder.
    EXPECT_EQ(FolderEntries(destination), (std::set<std::string>{"First.mp3"}));
    EXPECT_EQ(ReadTextFile(destination + "/First.mp3"), "first");
    const ExportTally tally = progress.GetTally();
    EXPECT_EQ(tally.Written(), 1);
    EXPECT_EQ(tally.Failed(), 2);
    EXPECT_EQ(tally.FirstFailure(), ExportFailure::kDeviceDisconnected);
    // The message lists the written and failed counts, then the first failed item's name and its
    // reason sentence.
    EXPECT_EQ(ExportTallyMessage(tally), "Some items could not be exported.\n\nWritten: 1\nFailed: 2\n\n"
                                         "First failure: Second\nThe device was disconnected.");

    // Detection runs again under freshly installed fake services before they are uninstalled, so
    // the table does not keep this test's device.
    InstallFakeDeviceServices();
    RunDetection(nullptr);
    UninstallFakeDeviceServices();
}

TEST_F(FileExportTest, EmptyItemListFinishesAtOnce)
{
    // An empty list still sends exactly one completion event with a completed outcome.
    Export({});
    EXPECT_TRUE(FolderEntries(destination).empty());
    EXPECT_EQ(finished.finished, 1);
}

TEST(ExportStop, ReturnsAtOnceWhenNothingRuns)
{
    // The flag is set whenever nothing runs, so StopRunningExport has nothing to wait for and
    // leaves it set.
    ASSERT_TRUE(exportStopFlag.load());
    StopRunningExport();
    EXPECT_TRUE(exportStopFlag.load());
    EXPECT_FALSE(IsExportRunning());
}

// Holds the worker inside its first progress call until a stop was asked for.
class PausingProgress : public ExportProgressState {
public:
    using ExportProgressState::ExportProgressState;

    // Only the first call pauses: reached_ is tested and set under the mutex, the waiter is woken,
    // and then the worker polls the stop flag for at most a minute, so a stop that never comes
    // cannot hang the test forever.
    void SetPercent(int percent) override
    {
        ExportProgressState::SetPercent(percent);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (reached_)
                return;
            reached_ = true;
        }
        reachedCondition_.notify_all();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!exportStopFlag.load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Returns false if the worker has not reached its first progress within a minute.
    bool WaitUntilReached()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return reachedCondition_.wait_for(lock, std::chrono::minutes(1), [this] { return reached_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable reachedCondition_;
    bool reached_ = false;
};

TEST_F(FileExportTest, StopInsideACopyLeavesNoFileAndStillFinishes)
{
    PausingProgress pausing(&finished);
    // Big goes first so the pause falls inside its copy; Song is never reached.
    ASSERT_TRUE(LaunchFileExport(Request({{"/big/Big.bin", "Big"}, {"/x/Song.mp3", "Song"}}, &pausing)));
    ASSERT_TRUE(pausing.WaitUntilReached());
    EXPECT_EQ(pausing.GetText(), "Exporting 1 of 2 items: Big");

    StopRunningExport();
    // The export no longer counts as running once StopRunningExport returns.
    EXPECT_FALSE(IsExportRunning());
    ASSERT_TRUE(finished.WaitForFinished());
    // A stop removes the partial copy and its temporary, and skips the items left.
    EXPECT_TRUE(FolderEntries(destination).empty()); // no partial Big.bin, no temporary, no Song.mp3
    // A stop is the user's choice, not a failure: nothing to tell.
    EXPECT_EQ(finished.lastOutcome, kExportCompleted);
    EXPECT_FALSE(pausing.GetTally().HasFailures());

    // The next stop finds the flag set and returns at once.
    StopRunningExport();
}

TEST_F(FileExportTest, NothingHalfMadeIsVisibleWhileABookIsCopied)
{
    WriteTextFile(destination + "/Big.epub", "the user's own book");
    PausingProgress pausing(&finished);
    ASSERT_TRUE(LaunchFileExport(Request({{"/Books/big.epub", "Big"}}, &pausing)));
    ASSERT_TRUE(pausing.WaitUntilReached());

    // What a kill at this moment would leave: the user's file and one hidden
    // work folder, which the next export removes.
    const std::set<std::string> during = FolderEntries(destination);
    EXPECT_EQ(during.size(), 2u);
    EXPECT_EQ(during.count("Big.epub"), 1u);
    for (const std::string& name : during)
        EXPECT_TRUE(name == "Big.epub" || ExportWorkFolder::IsWorkFolderName(name)) << name;

    StopRunningExport();
    ASSERT_TRUE(finished.WaitForFinished());
    // The stop removes the work folder as well, and the user's file keeps its content.
    EXPECT_EQ(FolderEntries(destination), (std::set<std::string>{"Big.epub"}));
    EXPECT_EQ(Read("Big.epub"), "the user's own book");
}

TEST(DemoFileExport, MusicPicturesAndAPackedBookLandInTheFolder)
{
    InstallLocale(kLanguageEnglish);
    // The demo device lives under the stage directory; its files sit in the files subfolder.
    DetectDevices(DemoDevicePath("iphone"));
    const std::string destination = MakeTempFolder("demo-export");
    auto request = std::make_unique<ExportCatalogInfo>();
    request->destination = wxString::FromUTF8(destination);
    request->AddItem("/DCIM/100APPLE/IMG_0001.JPG", "IMG_0001");
    request->AddItem("/DCIM/100APPLE/IMG_0004.PNG", "IMG_0004");
    request->AddItem("/Books/Purchases/Alice in Wonderland.epub", wxString::FromUTF8("Alice's Adventures"));
    FinishedRecorder finished;
    ExportProgressState progress(&finished);
    request->progressDialog = &progress;
    ASSERT_TRUE(LaunchFileExport(std::move(request)));
    ASSERT_TRUE(finished.WaitForFinished());

    EXPECT_EQ(FolderEntries(destination),
              (std::set<std::string>{"IMG_0001.JPG", "IMG_0004.PNG", "Alice's Adventures.epub"}));
    const std::string files = DemoDevicePath("iphone") + "/files";
    EXPECT_EQ(ReadTextFile(destination + "/IMG_0001.JPG"), ReadTextFile(files + "/DCIM/100APPLE/IMG_0001.JPG"));
    EXPECT_EQ(ReadTextFile(destination + "/IMG_0004.PNG"), ReadTextFile(files + "/DCIM/100APPLE/IMG_0004.PNG"));
    // The packed book opens with the stored mimetype entry, read at the same offsets as in the
    // packing test.
    EXPECT_EQ(ReadTextFile(destination + "/Alice's Adventures.epub").substr(30, 28),
              "mimetypeapplication/epub+zip");
}

} // namespace
