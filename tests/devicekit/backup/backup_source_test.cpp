// Backups as devices through the public services: how they are found and
// listed, what their summary says, and that a hostile backup can neither
// crash the library, nor lead a read or a write outside our own folders, nor
// change the backup itself.

#include "backup_builder.h"
#include "devicekit_fixture.h"
#include "support/temp_home.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;

// Runs backup folders through the PodDeviceService and HandoverService interfaces. The tests cover
// listing and ids, the summary dictionary, the refusal of hostile manifest rows and links, the
// private work folder, unlocking, and per-category counts for each demo backup. Backups come from
// BackupBuilder or from the demo folders. Each test opens one, calls Initialize with a work folder
// before any read, and in several tests closes the device and checks that the work folder is empty
// again. ReadEverything walks the media lists, copies every file they name and tallies what the
// handover calls return. A FolderFingerprint taken before and after shows the reads left the
// backup unchanged.
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(2000, 'j');

std::vector<std::pair<std::string, std::string>> Listed(PodDeviceService* pods)
{
    std::vector<std::pair<std::string, std::string>> listed;
    PlistHolder list(pods->ListDevices());
    // The order of ListDevices is kept, because the tests index into the result.
    for (uint32_t i = 0; i < ArraySize(list.get()); ++i) {
        plist_t entry = plist_array_get_item(list.get(), i);
        listed.emplace_back(StringOf(entry, "type"), StringOf(entry, "value"));
    }
    return listed;
}

bool Flag(plist_t dict, const char* key)
{
    plist_t node = plist_dict_get_item(dict, key);
    uint8_t value = 0;
    // A missing key or a node that is not a boolean both read as false.
    if (node && plist_get_node_type(node) == PLIST_BOOLEAN)
        plist_get_bool_val(node, &value);
    return value != 0;
}

std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    // directory_iterator yields no set order, so callers only compare results of at most one
    // entry.
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

class BackupSourceTest : public DeviceKitTest {
protected:
    void TearDown() override
    {
        // Clears the backup folder list before the base teardown, so later tests do not see this
        // test's folders.
        SetBackupFolders(nullptr);
        DeviceKitTest::TearDown();
    }
};

TEST_F(BackupSourceTest, FoundInTheVariableTheGivenFoldersAndTheStandardPlaceOnceEach)
{
    const std::string root = MakeTempFolder("backup-places");
    BackupBuilder named(root + "/named");
    BackupBuilder given(root + "/given/00008110-AAAA");
    BackupBuilder standard(TestHome() + "/Library/Application Support/MobileSync/Backup/00008110-BBBB");
    // A folder under given that holds no backup and must not be listed.
    fs::create_directories(root + "/given/not-a-backup");

    // named appears both as a device folder and in the backup folder list, while missing and
    // nowhere do not exist. Each real backup must still be listed exactly once.
    SetDeviceFolders({DemoDeviceFolder("ipad"), root + "/named", root + "/missing"});
    SetBackupFolders((root + "/given:" + root + "/named:" + root + "/nowhere").c_str());
    const auto listed = Listed(pods_);
    // The standard place lies inside the test home, so it is removed before any ASSERT can end the
    // test early and leave it there.
    fs::remove_all(TestHome() + "/Library");

    // One path device for the demo folder and three backups, each with an id of "backup-" plus 16
    // characters.
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_EQ(listed[0].first, "path");
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(listed[i].first, "backup");
        EXPECT_EQ(listed[i].second.rfind("backup-", 0), 0u) << listed[i].second;
        EXPECT_EQ(listed[i].second.size(), 7u + 16u);
    }
    // The variable's backup, then the given folder's, then the standard place's.
    PodDevice* device = pods_->OpenDevice(listed[2].second.c_str(), "backup");
    ASSERT_NE(device, nullptr);
    PlistHolder info(device->GetDeviceInfo(device));
    EXPECT_EQ(StringOf(info.get(), "DeviceName"), "Test iPhone");
    pods_->CloseDevice(device);
}

TEST_F(BackupSourceTest, SummaryTellsKindDateCompletenessEncryptionAndSize)
{
    // With TZ set to UTC the BackupDate text does not depend on the machine's time zone; TZ is
    // unset again at the end.
    setenv("TZ", "UTC", 1);
    tzset();
    struct Case {
        const char* productType;
        bool complete;
        const char* type;
    };
    // Each product type must map to its Type name, and the complete flag must reach BackupComplete
    // unchanged.
    for (const Case& c :
         {Case{"iPhone15,2", true, "iPhone"}, Case{"iPad13,4", false, "iPad"}, Case{"iPod9,1", true, "iPod"}}) {
        const std::string folder = MakeTempFolder("backup-summary");
        {
            BackupBuilder backup(folder, "Anna's iPhone", c.productType, c.complete);
            backup.AddFile("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.JPG", kJpeg);
        }
        PodDevice* device = Open(folder);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->Initialize(device, MakeTempFolder("work").c_str()), POD_INIT_READY);
        PlistHolder info(device->GetDeviceInfo(device));
        EXPECT_EQ(StringOf(info.get(), "DeviceName"), "Anna's iPhone");
        EXPECT_EQ(StringOf(info.get(), "Type"), c.type);
        EXPECT_EQ(StringOf(info.get(), "Version"), "17.4.1");
        EXPECT_EQ(StringOf(info.get(), "SerialNumber"), "F2LTEST00001");
        EXPECT_EQ(StringOf(info.get(), "BackupDate"), "2026-12-01 10:15");
        EXPECT_EQ(Flag(info.get(), "BackupComplete"), c.complete);
        EXPECT_FALSE(Flag(info.get(), "BackupEncrypted"));
        std::uintmax_t bytes = 0;
        // The expected size is the sum of every regular file in the folder, so BackupSize counts
        // everything the builder wrote, the manifest included.
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            bytes += entry.is_regular_file() ? entry.file_size() : 0;
        EXPECT_EQ(UintOf(info.get(), "BackupSize"), bytes);
        // No Catacity key appears in a backup's info.
        EXPECT_EQ(plist_dict_get_item(info.get(), "Catacity"), nullptr);
        // Media a backup does not hold are absent, not empty.
        EXPECT_EQ(device->GetMusic(device, 0, 0), nullptr);
        EXPECT_EQ(device->GetBooks(device, 0, 0), nullptr);
    }
    unsetenv("TZ");
    tzset();
}

TEST_F(BackupSourceTest, HostileManifestRowsAreLeftOutAndNothingLeavesTheFolders)
{
    const std::string folder = MakeTempFolder("backup-hostile");
    const std::string outside = MakeTempFolder("outside");
    WriteTextFile(outside + "/secret.JPG", "secret");
    {
        BackupBuilder backup(folder);
        backup.AddFile("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.JPG", kJpeg);
        backup.AddFile("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0002.AAE",
                       "<plist/>"); // an edit, not a picture
        // Rows that name files by unsafe ids or paths.
        backup.AddRow("../../../" + outside.substr(1) + "/secret.JPG", "CameraRollDomain",
                      "Media/DCIM/100APPLE/IMG_0003.JPG");
        // Forty copies of the letter g as a file id.
        backup.AddRow(std::string(40, 'g'), "CameraRollDomain", "Media/DCIM/100APPLE/IMG_0004.JPG");
        backup.AddRow(BackupBuilder::FileID("x", "y"), "CameraRollDomain", "Media/DCIM/../../../secret.JPG");
        backup.AddRow(BackupBuilder::FileID("x", "z"), "CameraRollDomain", "/etc/passwd.JPG");
        // A slash inside the domain would add a folder level to the stored path, so this row must
        // be left out too.
        backup.AddRow(BackupBuilder::FileID("x", "w"), "Camera/RollDomain", "Media/DCIM/100APPLE/IMG_0005.JPG");
        // A listed file missing from disk, and one whose stored file is a
        // link out of the backup.
        backup.AddRow(BackupBuilder::FileID("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0006.JPG"),
                      "CameraRollDomain", "Media/DCIM/100APPLE/IMG_0006.JPG");
        const std::string linked = BackupBuilder::FileID("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0007.JPG");
        backup.AddRow(linked, "CameraRollDomain", "Media/DCIM/100APPLE/IMG_0007.JPG");
        // Stored files sit in a folder named by the first two characters of their id, so the link
        // lies exactly where the real file of that row would be.
        fs::create_directories(folder + "/" + linked.substr(0, 2));
        fs::create_symlink(outside + "/secret.JPG", folder + "/" + linked.substr(0, 2) + "/" + linked);
    }
    // Taken after building and before the library opens the folder.
    const std::string before = FolderFingerprint(folder);

    PodDevice* device = Open(folder);
    ASSERT_NE(device, nullptr);
    const std::string work = MakeTempFolder("hostile-work");
    ASSERT_EQ(device->Initialize(device, work.c_str()), POD_INIT_READY);
    PlistHolder roll(device->GetCameraRoll(device, 0, 0));
    std::vector<std::string> paths;
    for (uint32_t i = 0; i < ArraySize(ItemsOf(roll.get())); ++i)
        paths.push_back(StringOf(plist_array_get_item(ItemsOf(roll.get()), i), "path"));
    // Only rows with sound ids, paths and domains are listed, and the AAE edit is left out. 0006
    // and 0007 stay listed and fail only when copied: 0006 has no file on disk, and 0007 is a
    // link.
    EXPECT_EQ(paths, (std::vector<std::string>{"/CameraRollDomain/Media/DCIM/100APPLE/IMG_0001.JPG",
                                               "/CameraRollDomain/Media/DCIM/100APPLE/IMG_0006.JPG",
                                               "/CameraRollDomain/Media/DCIM/100APPLE/IMG_0007.JPG"}));

    const std::string target = MakeTempFolder("hostile-copies");
    EXPECT_EQ(device->CopyFileToLocal(device, paths[0].c_str(), (target + "/1.JPG").c_str(), nullptr),
              POD_COPY_OK);
    EXPECT_EQ(ReadTextFile(target + "/1.JPG"), kJpeg);
    // The missing file, the link out, the traversal rows, a folder, an escape above the root, the
    // empty path and the root itself must all fail.
    for (const char* refused :
         {"/CameraRollDomain/Media/DCIM/100APPLE/IMG_0006.JPG",
          "/CameraRollDomain/Media/DCIM/100APPLE/IMG_0007.JPG",
          "/CameraRollDomain/Media/DCIM/100APPLE/IMG_0003.JPG", "/CameraRollDomain/Media/DCIM/../../../secret.JPG",
          "/CameraRollDomain/Media/DCIM", "/../etc/passwd", "", "/"}) {
        EXPECT_EQ(device->CopyFileToLocal(device, refused, (target + "/x.JPG").c_str(), nullptr), POD_COPY_FAILED)
            << refused;
    }
    // A whole folder cannot be copied this way either.
    EXPECT_EQ(device->CopyFolderToLocal(device, "/CameraRollDomain/Media", (target + "/folder").c_str(), nullptr),
              POD_COPY_FAILED);
    // Failed copies leave nothing behind in target; only the one good copy exists.
    EXPECT_EQ(Entries(target), std::vector<std::string>{"1.JPG"});
    EXPECT_EQ(FolderFingerprint(folder), before);
}

TEST_F(BackupSourceTest, PrivateCopiesLiveInAFolderOnlyWeCanReadUntilTheDeviceCloses)
{
    const std::string folder = MakeTempFolder("backup-private");
    {
        BackupBuilder backup(folder);
        backup.AddFile("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.JPG", kJpeg);
        // A Photos.sqlite that is not a database does not stop the camera roll from listing its
        // one picture.
        backup.AddFile("CameraRollDomain", "Media/PhotoData/Photos.sqlite", "not yet a database");
    }
    const std::string before = FolderFingerprint(folder);
    SetDeviceFolders({folder});
    const auto listed = Listed(pods_);
    ASSERT_EQ(listed.size(), 1u);
    PodDevice* device = pods_->OpenDevice(listed[0].second.c_str(), "backup");
    ASSERT_NE(device, nullptr);
    const std::string work = MakeTempFolder("private-work");
    ASSERT_EQ(device->Initialize(device, work.c_str()), POD_INIT_READY);
    PlistHolder roll(device->GetCameraRoll(device, 0, 0));
    EXPECT_EQ(ArraySize(ItemsOf(roll.get())), 1u);

    const auto made = Entries(work);
    ASSERT_EQ(made.size(), 1u);
    // The private folder is named with "backup-", has mode 0700 and already holds something after
    // the camera roll was read.
    EXPECT_EQ(made[0].rfind("backup-", 0), 0u);
    struct stat info {};
    ASSERT_EQ(stat((work + "/" + made[0]).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_FALSE(Entries(work + "/" + made[0]).empty());

    pods_->CloseDevice(device);
    // Closing the device removes the private folder, leaving the work folder empty.
    EXPECT_TRUE(Entries(work).empty());
    EXPECT_EQ(FolderFingerprint(folder), before);
}

TEST_F(BackupSourceTest, AManifestThatIsNotADatabaseFailsToOpenButStaysListed)
{
    struct Case {
        const char* name;
        std::string manifest;
    };
    for (const Case& c : {Case{"garbage", std::string(4096, 'x')}, Case{"empty", ""},
                          Case{"truncated", std::string("SQLite format 3\0", 16) + std::string(100, '\0')}}) {
        const std::string folder = MakeTempFolder(std::string("backup-") + c.name);
        {
            BackupBuilder backup(folder);
        }
        // Replaces the manifest the builder wrote, after the builder's scope has ended.
        WriteTextFile(folder + "/Manifest.db", c.manifest);
        PodDevice* device = Open(folder);
        ASSERT_NE(device, nullptr) << c.name;
        // Opening still succeeds, so the backup stays listed; Initialize is what reports it cannot
        // be read.
        EXPECT_NE(device->Initialize(device, MakeTempFolder("work").c_str()), POD_INIT_READY) << c.name;
        EXPECT_EQ(device->GetCameraRoll(device, 0, 0), nullptr) << c.name;
        int count = -1;
        // count starts at -1, so a value of 0 shows that GetContacts wrote it even though it
        // returned null.
        EXPECT_EQ(handover_->GetContacts(nullptr, Listed(pods_)[0].second.c_str(), &count), nullptr);
        EXPECT_EQ(count, 0);
    }
}

TEST_F(BackupSourceTest, UnlockingABackupThatIsNotEncryptedIsANoOpAndUnknownIdsFail)
{
    const std::string folder = MakeTempFolder("backup-plain");
    {
        BackupBuilder backup(folder);
    }
    SetDeviceFolders({folder});
    const auto listed = Listed(pods_);
    ASSERT_EQ(listed.size(), 1u);
    // A backup without encryption accepts any password as a no-op. An unknown id, a null id or a
    // null password fails all the same.
    EXPECT_EQ(UnlockBackup(listed[0].second.c_str(), "anything"), POD_UNLOCK_OK);
    EXPECT_EQ(UnlockBackup("backup-0000000000000000", "anything"), POD_UNLOCK_FAILED);
    EXPECT_EQ(UnlockBackup(nullptr, "anything"), POD_UNLOCK_FAILED);
    EXPECT_EQ(UnlockBackup(listed[0].second.c_str(), nullptr), POD_UNLOCK_FAILED);
}

std::string DemoBackupFolder(const char* name)
{
    return DemoDeviceFolder("backups") + "/" + name;
}

// Every category of a device read through the services, and every file its
// lists name copied into target; what was read, by category.
std::map<std::string, int> ReadEverything(PodDevice* device, HandoverService* handover, const std::string& id,
                                          const std::string& target)
{
    std::map<std::string, int> counts;
    // copied numbers the local files across both lists and advances even when a copy fails, so
    // local file i always belongs to the i-th listed item.
    int copied = 0;
    const auto copyAll = [&](plist_t list) {
        for (uint32_t i = 0; i < ArraySize(ItemsOf(list)); ++i) {
            const std::string path = StringOf(plist_array_get_item(ItemsOf(list), i), "path");
            const std::string local = target + "/" + std::to_string(copied++);
            if (device->CopyFileToLocal(device, path.c_str(), local.c_str(), nullptr) == POD_COPY_OK)
                ++counts["copied"];
        }
    };
    PlistHolder roll(device->GetCameraRoll(device, 0, 0));
    counts["camera roll"] = static_cast<int>(ArraySize(ItemsOf(roll.get())));
    copyAll(roll.get());
    PlistHolder memos(device->GetVoiceMemos(device, 0, 0));
    counts["voice memos"] = static_cast<int>(ArraySize(ItemsOf(memos.get())));
    copyAll(memos.get());

    // count is reused, and each handover call overwrites it with its own total.
    int count = 0;
    // contacts is passed to GetMessages and GetCalls, so it is freed only after both lists.
    HandoverContact* contacts = handover->GetContacts(nullptr, id.c_str(), &count);
    counts["contacts"] = count;
    HandoverConversation* messages = handover->GetMessages(nullptr, id.c_str(), &count, contacts);
    counts["conversations"] = count;
    // Conversations and their messages are singly linked lists ended by null; every message of
    // every conversation is counted.
    for (const HandoverConversation* c = messages; c; c = c->next) {
        for (const HandoverMessage* m = c->messages; m; m = m->next)
            ++counts["messages"];
    }
    handover->FreeMessages(messages);
    HandoverNote* notes = handover->GetNotes(nullptr, id.c_str(), &count);
    counts["notes"] = count;
    handover->FreeNotes(notes);
    HandoverBookmark* bookmarks = handover->GetBookmarks(nullptr, id.c_str(), &count);
    counts["bookmarks"] = count;
    handover->FreeBookmarks(bookmarks);
    HandoverCall* calls = handover->GetCalls(nullptr, id.c_str(), &count, contacts);
    counts["calls"] = count;
    handover->FreeCalls(calls);
    handover->FreeContacts(contacts);
    return counts;
}

} // namespace

TEST_F(BackupSourceTest, AnEncryptedBackupOpensWithItsPasswordOnlyAndStaysOpenForTheSession)
{
    const std::string folder = DemoBackupFolder("backup-encrypted");
    const std::string before = FolderFingerprint(folder);
    std::string id;
    PodDevice* device = Open(folder, &id);
    ASSERT_NE(device, nullptr);
    const std::string work = MakeTempFolder("encrypted-work");
    // An encrypted backup opens and still gives its info, but Initialize asks for a password
    // instead of reporting ready.
    EXPECT_EQ(device->Initialize(device, work.c_str()), POD_INIT_PASSWORD_NEEDED);
    PlistHolder info(device->GetDeviceInfo(device));
    EXPECT_TRUE(Flag(info.get(), "BackupEncrypted"));
    EXPECT_EQ(StringOf(info.get(), "DeviceName"), "Anna's iPhone");
    // Locked, nothing can be read and nothing was decrypted.
    EXPECT_EQ(device->GetCameraRoll(device, 0, 0), nullptr);
    int count = -1;
    EXPECT_EQ(handover_->GetContacts(nullptr, id.c_str(), &count), nullptr);
    EXPECT_EQ(count, 0);
    // The work folder stays empty, so nothing was decrypted or copied while locked.
    EXPECT_TRUE(Entries(work).empty());

    // Near misses of the right password, a case change, the empty string, a trailing space and a
    // doubling, are each refused as wrong.
    for (const char* wrong : {"Corvane", "", "corvane ", "corvanecorvane"})
        EXPECT_EQ(UnlockBackup(id.c_str(), wrong), POD_UNLOCK_WRONG_PASSWORD) << wrong;
    EXPECT_EQ(UnlockBackup(id.c_str(), "corvane"), POD_UNLOCK_OK);

    // The next opening (a new detection) finds the keys.
    PodDevice* again = pods_->OpenDevice(id.c_str(), "backup");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Initialize(again, work.c_str()), POD_INIT_READY);
    const std::string target = MakeTempFolder("encrypted-copies");
    const auto counts = ReadEverything(again, handover_, id, target);
    const std::string plainTarget = MakeTempFolder("plain-copies");
    // The plain demo backup is read once, inside a lambda called on the spot, so its counts and
    // copies can serve for comparison.
    const auto plain = [&] {
        std::string plainId;
        PodDevice* plainDevice = Open(DemoBackupFolder("backup"), &plainId);
        EXPECT_EQ(plainDevice->Initialize(plainDevice, MakeTempFolder("plain-work").c_str()), POD_INIT_READY);
        return ReadEverything(plainDevice, handover_, plainId, plainTarget);
    }();
    // Calls are left out because the encrypted demo holds calls that the plain one lacks.
    for (const char* category : {"camera roll", "voice memos", "contacts", "conversations", "notes", "bookmarks"})
        EXPECT_EQ(counts.at(category), plain.at(category)) << category;
    EXPECT_GT(counts.at("contacts"), 0);
    EXPECT_EQ(counts.at("copied"), plain.at("copied"));
    // The decrypted pictures and recordings are the plain backup's, byte for byte.
    EXPECT_GT(counts.at("copied"), 0);
    // Both reads number their copies in list order, so file i in each target is the same item and
    // must match byte for byte.
    for (int i = 0; i < counts.at("copied"); ++i)
        EXPECT_EQ(ReadTextFile(target + "/" + std::to_string(i)),
                  ReadTextFile(plainTarget + "/" + std::to_string(i)))
            << i;
    pods_->CloseDevice(again);
    // Closing removes the decrypted copies from the work folder.
    EXPECT_TRUE(Entries(work).empty());
    EXPECT_EQ(FolderFingerprint(folder), before);
}

TEST_F(BackupSourceTest, ReadingAndCopyingEverythingLeavesEveryDemoBackupAsItWas)
{
    // The encrypted demo is not in this list because it must be unlocked before it can be read.
    for (const char* name : {"backup", "backup-ios12", "backup-incomplete", "backup-hostile"}) {
        const std::string folder = DemoBackupFolder(name);
        const std::string before = FolderFingerprint(folder);
        std::string id;
        PodDevice* device = Open(folder, &id);
        ASSERT_NE(device, nullptr) << name;
        EXPECT_EQ(device->Initialize(device, MakeTempFolder("work").c_str()), POD_INIT_READY) << name;
        ReadEverything(device, handover_, id, MakeTempFolder("copies"));
        EXPECT_EQ(FolderFingerprint(folder), before) << name;
    }
}

TEST_F(BackupSourceTest, EachDemoBackupGivesWhatItHoldsInEveryCategory)
{
    struct Case {
        const char* name;
        const char* password;
        std::map<std::string, int> counts;
    };
    // The same phone's content in every well-formed variant: the camera roll
    // without the picture in the bin, the notes without the deleted one; the
    // older layout with its newest messages only in the log beside sms.db;
    // the incomplete backup without the note store it lacks (and without the
    // pictures missing from disk when copied); the hostile one with what its
    // damaged and lying files still give.
    const std::map<std::string, int> phone{{"camera roll", 9},   {"voice memos", 3}, {"contacts", 15},
                                           {"conversations", 6}, {"notes", 5},       {"bookmarks", 5},
                                           {"calls", 0},         {"copied", 12}};
    std::map<std::string, int> encrypted = phone;
    // The encrypted variant is the only one holding calls, six of them.
    encrypted["calls"] = 6;
    std::map<std::string, int> incomplete = phone;
    incomplete["notes"] = 0;
    incomplete["copied"] = 9;
    const std::map<std::string, int> hostile{{"camera roll", 1},   {"voice memos", 0}, {"contacts", 0},
                                             {"conversations", 0}, {"notes", 3},       {"bookmarks", 0},
                                             {"calls", 0},         {"copied", 1}};
    std::map<std::string, std::map<std::string, int>> read;
    for (const Case& c :
         {Case{"backup", nullptr, phone}, Case{"backup-ios12", nullptr, phone},
          Case{"backup-encrypted", "corvane", encrypted}, Case{"backup-incomplete", nullptr, incomplete},
          Case{"backup-hostile", nullptr, hostile}}) {
        SCOPED_TRACE(c.name);
        std::string id;
        PodDevice* device = Open(DemoBackupFolder(c.name), &id);
        ASSERT_NE(device, nullptr);
        // The encrypted backup is unlocked before Initialize, which otherwise would report that a
        // password is needed.
        if (c.password) {
            ASSERT_EQ(UnlockBackup(id.c_str(), c.password), POD_UNLOCK_OK);
        }
        ASSERT_EQ(device->Initialize(device, MakeTempFolder("work").c_str()), POD_INIT_READY);
        read[c.name] = ReadEverything(device, handover_, id, MakeTempFolder("copies"));
        for (const auto& [category, expected] : c.counts)
            EXPECT_EQ(read[c.name][category], expected) << category;
    }
    // Message totals are not in the per-case maps, so they are checked here: above zero for the
    // plain backup, and equal to it for the older layout and the encrypted one.
    EXPECT_GT(read["backup"]["messages"], 0);
    EXPECT_EQ(read["backup-ios12"]["messages"], read["backup"]["messages"]);
    EXPECT_EQ(read["backup-encrypted"]["messages"], read["backup"]["messages"]);
}
