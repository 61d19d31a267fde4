#ifndef DEVICEKIT_BACKUP_BACKUP_FILES_H
#define DEVICEKIT_BACKUP_BACKUP_FILES_H
// Reads the files of one backup: finds each by its fileID on disk
// (`<first two hex digits>/<fileID>`, or flat in older backups), decrypts it
// when the backup is encrypted, and either copies it to where the program
// asked (an export, a thumbnail) or keeps a private copy to read (a
// database, with its -wal and -shm beside it so no row is lost).
//
// Nothing is ever written inside the backup folder. Private copies go into a
// working folder of our own, made with mode 0700 below the folder the
// program gave the device (or below the system's temporary folder) and
// removed with everything in it when this object goes. The backup folder is
// opened once; each file is opened below it without following links out.
// Safe from several threads: private copies are made once, under a mutex.
#include "backup/backup_keys.h"
#include "backup/backup_manifest.h"
#include "devicekit/devicekit.h"
#include "file_descriptor.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace devicekit {

class BackupFiles {
public:
    // keys: null for a backup that is not encrypted.
    BackupFiles(const std::string& folder, std::shared_ptr<const BackupKeys> keys);
    ~BackupFiles();
    BackupFiles(const BackupFiles&) = delete;
    BackupFiles& operator=(const BackupFiles&) = delete;

    // Where the private working folder is made (before the first copy);
    // without one it goes below TMPDIR or /tmp.
    void SetWorkingParent(const std::string& parent);

    // Our private plain copy of the backup's Manifest.db (decrypted with
    // manifestKey when the backup is encrypted); empty with the reason on
    // failure.
    std::string ManifestCopy(const std::string& manifestKey, std::string* problem);

    // Our private plain copy of a database of the backup with its -wal and
    // -shm when the backup holds them; empty when the backup has no such
    // file or it cannot be read (the reason is reported).
    std::string DatabaseCopy(const BackupManifest& manifest, const std::string& domain,
                             const std::string& relativePath);

    // Copies one file, decrypted, to localPath (written under a temporary
    // name and renamed when complete). POD_COPY_* result.
    int CopyOut(const BackupFile& file, const std::string& localPath, PodProgressCallback progress) const;

    // The private working folder, once made (empty before).
    std::string WorkingFolder() const;

private:
    // Opens the stored file of a fileID; -1 when missing or refused.
    int OpenStored(const std::string& fileID) const;
    // The working folder, made on first use; empty when it cannot be made.
    std::string EnsureWorkingFolder();
    // Writes the plain bytes of a stored file into target; POD_COPY_*.
    int Write(const BackupFile& file, const std::string& target, PodProgressCallback progress) const;

    std::string folder_;
    FileDescriptor root_;
    std::shared_ptr<const BackupKeys> keys_;

    mutable std::mutex mutex_;
    std::string workingParent_;                 // guarded by mutex_
    std::string workingFolder_;                 // guarded by mutex_
    std::map<std::string, std::string> copies_; // fileID -> private copy; guarded by mutex_
    int nextCopy_ = 0;                          // guarded by mutex_
};

} // namespace devicekit

#endif
