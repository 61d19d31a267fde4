#pragma once
// Writes small unencrypted backup folders for the tests, in the layout
// computers write: Info.plist, Manifest.plist, Status.plist, Manifest.db and
// every file at <first two hex digits of its fileID>/<fileID>. Rows and files
// can be added by hand too, to make hostile backups.

#include <cstdint>
#include <string>

struct sqlite3;

class BackupBuilder {
public:
    // Writes the three plists into folder (created) and an empty Manifest.db.
    explicit BackupBuilder(const std::string& folder, const std::string& deviceName = "Test iPhone",
                           const std::string& productType = "iPhone15,2", bool complete = true);
    ~BackupBuilder();

    // Stores a file under its fileID and adds its row with an MBFile record
    // (size, mode, times). Returns the fileID.
    std::string AddFile(const std::string& domain, const std::string& relativePath, const std::string& bytes,
                        std::int64_t unixTime = 1700000000);
    // Adds a row only (nothing on disk; record null).
    void AddRow(const std::string& fileID, const std::string& domain, const std::string& relativePath,
                int flags = 1);
    // Closes Manifest.db (the builder's destructor does too).
    void Finish();

    const std::string& Folder() const { return folder_; }

    static std::string FileID(const std::string& domain, const std::string& relativePath);
    // An NSKeyedArchiver MBFile record as backups store it.
    static std::string MbFileRecord(const std::string& relativePath, std::uint64_t size, std::int64_t unixTime);

private:
    std::string folder_;
    sqlite3* db_ = nullptr;
};

// A digest of every file below folder (paths, sizes, modes, contents), to
// show a folder was left exactly as it was.
std::string FolderFingerprint(const std::string& folder);
