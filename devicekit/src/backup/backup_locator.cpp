#include "backup/backup_locator.h"

#include "folder/folder_device_locator.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace devicekit {

namespace {

std::mutex foldersMutex;
std::vector<std::string> givenFolders; // guarded by foldersMutex

std::string Canonical(const std::string& folder)
{
    std::unique_ptr<char, decltype(&free)> real(realpath(folder.c_str(), nullptr), &free);
    struct stat info {};
    if (!real || stat(real.get(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::string();
    return real.get();
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

std::vector<std::string> Split(const std::string& list)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        if (end > start)
            parts.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

class Collector {
public:
    // A canonical folder that is a backup, once.
    void AddBackup(const std::string& canonical)
    {
        if (canonical.empty() || !FolderDeviceLocator::HoldsBackup(canonical))
            return;
        for (const BackupEntry& entry : entries_) {
            if (entry.folder == canonical)
                return;
        }
        entries_.push_back(BackupEntry{canonical, FolderDeviceLocator::IdOf("backup-", canonical)});
    }

    // A folder that is a backup or holds backups one level down (in name
    // order; hidden folders are skipped).
    void AddBackupOrParent(const std::string& folder)
    {
        const std::string canonical = Canonical(folder);
        if (canonical.empty())
            return;
        if (FolderDeviceLocator::HoldsBackup(canonical)) {
            AddBackup(canonical);
            return;
        }
        std::unique_ptr<DIR, DirCloser> dir(opendir(canonical.c_str()));
        if (!dir)
            return;
        std::vector<std::string> names;
        while (dirent* entry = readdir(dir.get())) {
            if (entry->d_name[0] == '.')
                continue;
            names.push_back(entry->d_name);
            if (names.size() >= BackupLocator::kMaxSubfolders)
                break;
        }
        std::sort(names.begin(), names.end());
        for (const std::string& name : names)
            AddBackup(Canonical(canonical + "/" + name));
    }

    std::vector<BackupEntry> Take() { return std::move(entries_); }

private:
    std::vector<BackupEntry> entries_;
};

} // namespace

void BackupLocator::SetFolders(const std::string& folders)
{
    std::lock_guard<std::mutex> lock(foldersMutex);
    givenFolders = Split(folders);
}

std::vector<std::string> BackupLocator::StandardPlaces()
{
    std::vector<std::string> places;
    if (const char* home = std::getenv("HOME"); home && *home)
        places.push_back(std::string(home) + "/Library/Application Support/MobileSync/Backup");
    if (const char* appData = std::getenv("APPDATA"); appData && *appData)
        places.push_back(std::string(appData) + "/Apple Computer/MobileSync/Backup");
    if (const char* profile = std::getenv("USERPROFILE"); profile && *profile)
        places.push_back(std::string(profile) + "/Apple/MobileSync/Backup");
    return places;
}

std::vector<BackupEntry> BackupLocator::List()
{
    Collector collector;
    for (const std::string& folder : FolderDeviceLocator::VariableFolders())
        collector.AddBackup(folder);
    std::vector<std::string> given;
    {
        std::lock_guard<std::mutex> lock(foldersMutex);
        given = givenFolders;
    }
    for (const std::string& folder : given)
        collector.AddBackupOrParent(folder);
    for (const std::string& place : StandardPlaces())
        collector.AddBackupOrParent(place);
    return collector.Take();
}

bool BackupLocator::Find(const char* id, BackupEntry* entry)
{
    if (!id)
        return false;
    for (const BackupEntry& candidate : List()) {
        if (candidate.id == id) {
            *entry = candidate;
            return true;
        }
    }
    return false;
}

} // namespace devicekit
