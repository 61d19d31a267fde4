// The remembered backup folders: what counts as a folder of backups, the list
// file kept under the user's files, and the list handed to the library.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/base/language.h"
#include "app/base/product_paths.h"
#include "device/backup_folders.h"
#include "support/fake_device_service.h"
#include "support/temp_home.h"

namespace fs = std::filesystem;

namespace {

// A backup folder as the library recognises it: a Manifest.db inside.
std::string MakeBackup(const std::string& folder)
{
    WriteTextFile(folder + "/Manifest.db", "SQLite format 3");
    return folder;
}

wxString W(const std::string& text)
{
    return wxString::FromUTF8(text);
}

} // namespace

TEST(BackupFolders, KindOfAFolder)
{
    const std::string root = MakeTempFolder("backup-kinds");
    MakeBackup(root + "/one");
    MakeBackup(root + "/several/00008030-001A");
    fs::create_directories(root + "/several/not-a-backup");
    fs::create_directories(root + "/empty/inner");
    MakeBackup(root + "/too-deep/a/b");
    WriteTextFile(root + "/file-named-Manifest/Manifest.db.txt", "x");

    const struct {
        const char* folder;
        BackupFolderKind kind;
    } cases[] = {
        {"/one", BackupFolderKind::kBackup},
        {"/several", BackupFolderKind::kFolderOfBackups},
        {"/empty", BackupFolderKind::kNone},
        {"/too-deep", BackupFolderKind::kNone},
        {"/file-named-Manifest", BackupFolderKind::kNone},
        {"/missing", BackupFolderKind::kNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyBackupFolder(W(root + c.folder)), c.kind) << c.folder;
}

TEST(BackupFolders, RememberedOnceEachAndOnlyWithABackup)
{
    InstallLocale(kLanguageEnglish);
    const std::string root = MakeTempFolder("backup-remember");
    const wxString list = W(root + "/backup-folders.txt");
    const std::string backup = MakeBackup(root + "/Anna");
    const std::string several = root + "/all";
    MakeBackup(several + "/b1");
    fs::create_directories(root + "/nothing");

    // A folder without a backup writes nothing, not even an empty list.
    EXPECT_EQ(RememberBackupFolder(list, W(root + "/nothing")), RememberResult::kNoBackup);
    EXPECT_FALSE(fs::exists(root + "/backup-folders.txt"));

    EXPECT_EQ(RememberBackupFolder(list, W(backup)), RememberResult::kAdded);
    EXPECT_EQ(RememberBackupFolder(list, W(several + "/")), RememberResult::kAdded);
    // The same folder again, with a trailing slash or not.
    EXPECT_EQ(RememberBackupFolder(list, W(backup + "/")), RememberResult::kAlreadyKnown);
    EXPECT_EQ(RememberBackupFolder(list, W(several)), RememberResult::kAlreadyKnown);
    EXPECT_EQ(ReadTextFile(root + "/backup-folders.txt"), backup + "\n" + several + "\n");

    // The library takes a list separated by colons: such a path cannot go in.
    const std::string colon = MakeBackup(root + "/a:b");
    EXPECT_EQ(RememberBackupFolder(list, W(colon)), RememberResult::kNotUsable);
    EXPECT_EQ(ReadBackupFolders(list).size(), 2u);

    EXPECT_NE(RememberFailureMessage(RememberResult::kNoBackup, "/x").Find("holds no backup"), wxNOT_FOUND);
    EXPECT_TRUE(RememberFailureMessage(RememberResult::kAdded, "/x").empty());
}

TEST(BackupFolders, ListFileReadTolerantly)
{
    const std::string root = MakeTempFolder("backup-read");
    WriteTextFile(root + "/list.txt", "/b/one\r\n\n/b/two\n/b/one\n\n/b/three");
    const std::vector<wxString> folders = ReadBackupFolders(W(root + "/list.txt"));
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0], "/b/one");
    EXPECT_EQ(folders[1], "/b/two");
    EXPECT_EQ(folders[2], "/b/three");
    EXPECT_TRUE(ReadBackupFolders(W(root + "/missing.txt")).empty());
}

TEST(BackupFolders, LibraryGetsTheRememberedFoldersThenTheProgramsOwn)
{
    EXPECT_EQ(JoinBackupSearchFolders({"/b/one", "/b/two"}, "/home/u/Backups"), "/b/one:/b/two:/home/u/Backups");
    EXPECT_EQ(JoinBackupSearchFolders({}, "/home/u/Backups"), "/home/u/Backups");
    // A path written into the file by hand that would break the list stays out.
    EXPECT_EQ(JoinBackupSearchFolders({"/b/a:b", "/b/two"}, "/home/u/Backups"), "/b/two:/home/u/Backups");

    FakeDeviceWorld& world = InstallFakeDeviceServices();
    const std::string root = MakeTempFolder("backup-apply");
    const std::string backup = MakeBackup(root + "/Anna");
    ASSERT_EQ(RememberBackupFolder(GetBackupFolderListPath(), W(backup)), RememberResult::kAdded);
    ApplyBackupFolders();
    UninstallFakeDeviceServices();

    ASSERT_EQ(world.backupFolderCalls.size(), 1u);
    EXPECT_EQ(world.backupFolderCalls[0], backup + ":" + GetOwnBackupsDir().utf8_string());
    // Kept with the user's files, never beside the program.
    EXPECT_EQ(GetBackupFolderListPath().Find(W(TestHome())), 0);
    EXPECT_EQ(GetOwnBackupsDir().Find(W(TestHome())), 0);
    fs::remove(GetBackupFolderListPath().utf8_string());
}
