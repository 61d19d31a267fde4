#include "backup/backup_manifest.h"

#include "sqlite_database.h"
#include "utf8_text.h"

namespace devicekit {

namespace {

constexpr std::int64_t kFileFlag = 1;

} // namespace

MbFile BackupFile::Info() const
{
    const auto info = MbFileReader::Read(reinterpret_cast<const unsigned char*>(record.data()), record.size());
    return info ? *info : MbFile();
}

bool BackupManifest::IsFileID(const std::string& text)
{
    if (text.size() != 40)
        return false;
    for (char c : text) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex)
            return false;
    }
    return true;
}

bool BackupManifest::IsSafeRelativePath(const std::string& path)
{
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos || !Utf8Text::IsValid(path))
        return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string component = path.substr(start, end - start);
        if (component == ".." || component == "." || component.empty() ||
            component.find('\\') != std::string::npos)
            return false;
        start = end + 1;
    }
    return true;
}

std::optional<BackupManifest> BackupManifest::Read(const std::string& manifestDb, std::string* problem)
{
    auto database = SqliteDatabase::Open(manifestDb, problem);
    if (!database)
        return std::nullopt;
    const auto columns = database->Columns("Files");
    for (const char* needed : {"fileID", "domain", "relativePath", "flags"}) {
        if (!columns.count(needed)) {
            if (problem)
                *problem = std::string("its Files table has no ") + needed + " column";
            return std::nullopt;
        }
    }
    const bool hasRecord = columns.count("file") != 0;
    auto rows = database->Prepare(std::string("SELECT fileID, domain, relativePath, flags") +
                                      (hasRecord ? ", file" : ", NULL") + " FROM Files",
                                  problem);
    if (!rows)
        return std::nullopt;
    BackupManifest manifest;
    while (rows->Step()) {
        if (rows->Int(3) != kFileFlag)
            continue; // folders and links name nothing to read
        BackupFile file;
        file.fileID = rows->Text(0).value_or("");
        file.domain = rows->Text(1).value_or("");
        file.relativePath = rows->Text(2).value_or("");
        if (!IsFileID(file.fileID) || file.domain.empty() || file.domain.find('/') != std::string::npos ||
            !Utf8Text::IsValid(file.domain) || !IsSafeRelativePath(file.relativePath)) {
            ++manifest.refused_;
            continue;
        }
        file.record = rows->Blob(4);
        auto key = std::make_pair(file.domain, file.relativePath);
        manifest.files_.emplace(std::move(key), std::move(file));
    }
    if (rows->Failed()) {
        if (problem)
            *problem = "its Files table cannot be read to the end";
        return std::nullopt;
    }
    return manifest;
}

const BackupFile* BackupManifest::Find(const std::string& domain, const std::string& relativePath) const
{
    const auto found = files_.find(std::make_pair(domain, relativePath));
    return found != files_.end() ? &found->second : nullptr;
}

const BackupFile* BackupManifest::FindByDevicePath(const char* devicePath) const
{
    if (!devicePath || devicePath[0] != '/')
        return nullptr;
    const std::string path(devicePath + 1);
    const std::size_t slash = path.find('/');
    if (slash == std::string::npos)
        return nullptr;
    return Find(path.substr(0, slash), path.substr(slash + 1));
}

std::vector<const BackupFile*> BackupManifest::FilesUnder(const std::string& domain,
                                                          const std::string& folder) const
{
    std::vector<const BackupFile*> found;
    for (auto it = files_.lower_bound(std::make_pair(domain, folder));
         it != files_.end() && it->first.first == domain &&
         it->first.second.compare(0, folder.size(), folder) == 0;
         ++it)
        found.push_back(&it->second);
    return found;
}

} // namespace devicekit
