/*
 * Reads the folder list from the environment afresh on every call, canonicalises and deduplicates
 * it, sets aside folders holding a backup manifest, and names each remaining folder by a hash of
 * its canonical path. List adds each folder's declared type from its device.plist; Find matches
 * ids against the untyped list only.
 */
#include "folder/folder_device_locator.h"

#include "folder/folder_device.h"
#include "plist_file.h"

#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace devicekit {

std::string FolderDeviceLocator::IdOf(const std::string& canonicalFolder)
{
    return IdOf("folder-", canonicalFolder);
}

std::string FolderDeviceLocator::IdOf(const char* prefix, const std::string& canonicalFolder)
{
    // FNV-1a, 64 bits: stable across runs and builds, unlike std::hash.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : canonicalFolder) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char digits[32];
    // Zero-padded to 16 lower-case hex digits, so a hash of 0x1f gives "000000000000001f" and the
    // id "folder-000000000000001f".
    std::snprintf(digits, sizeof digits, "%016" PRIx64, hash);
    return prefix + std::string(digits);
}

std::vector<std::string> FolderDeviceLocator::VariableFolders()
{
    std::vector<std::string> canonical;
    const char* variable = std::getenv(kVariable);
    if (!variable)
        return canonical;
    const std::string folders(variable);
    size_t start = 0;
    // The <= visits the empty segment after a trailing ':', which the empty check skips: "/a::/b:"
    // yields "/a" and "/b", and start then passes the end.
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        start = end + 1;
        if (folder.empty())
            continue;
        // realpath resolves links and relative parts, so two spellings of one folder collapse into
        // one entry below; a path that does not resolve, or is not a folder, is skipped.
        std::unique_ptr<char, decltype(&free)> real(realpath(folder.c_str(), nullptr), &free);
        struct stat info {};
        if (!real || stat(real.get(), &info) != 0 || !S_ISDIR(info.st_mode))
            continue;
        bool seen = false;
        for (const std::string& other : canonical)
            seen = seen || other == real.get();
        if (!seen)
            canonical.push_back(real.get());
    }
    return canonical;
}

bool FolderDeviceLocator::HoldsBackup(const std::string& folder)
{
    struct stat info {};
    // lstat, so only a regular file named Manifest.db marks a backup, not a link of that name.
    return lstat((folder + "/" + kBackupManifest).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<FolderDeviceEntry> FolderDeviceLocator::Folders()
{
    std::vector<FolderDeviceEntry> entries;
    for (const std::string& folder : VariableFolders()) {
        if (HoldsBackup(folder))
            continue; // a backup, listed as one
        FolderDeviceEntry entry;
        entry.folder = folder;
        entry.id = IdOf(folder);
        entries.push_back(entry);
    }
    return entries;
}

std::vector<FolderDeviceEntry> FolderDeviceLocator::List()
{
    std::vector<FolderDeviceEntry> entries = Folders();
    for (FolderDeviceEntry& entry : entries) {
        PlistPtr infoPlist = PlistFile::Read(entry.folder + "/" + FolderDevice::kInfoFile);
        entry.type = PlistFile::GetString(infoPlist.get(), FolderDevice::kConnectionTypeKey);
        // An empty type, whatever the cause, becomes "path".
        if (entry.type.empty())
            entry.type = kFolderType;
    }
    return entries;
}

bool FolderDeviceLocator::Find(const char* id, FolderDeviceEntry* entry)
{
    if (!id)
        return false;
    for (const FolderDeviceEntry& candidate : Folders()) {
        if (candidate.id == id) {
            *entry = candidate;
            return true;
        }
    }
    return false;
}

} // namespace devicekit
