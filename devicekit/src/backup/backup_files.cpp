/*
 * Opens a backup's stored files beneath one folder descriptor, decrypting them with keys unwrapped
 * by BackupKeys when the backup is encrypted. Write is the shared path: it opens by fileID, copies
 * or decrypts into a temporary name, and renames into place. CopyOut sends a file to a caller's
 * path, while ManifestCopy and DatabaseCopy put private copies into a working folder that is made
 * lazily under mutex_. Working folders are tracked in a process-wide set so that an exit handler
 * removes any left when the process ends.
 */
#include "backup/backup_files.h"

#include "backup/backup_decryptor.h"

#include "confined_open.h"
#include "file_descriptor.h"
#include "library_log.h"
#include "local_copier.h"
#include "temporary_name.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <vector>

namespace devicekit {

namespace {

// O_EXCL with O_NOFOLLOW makes the open fail if the name already exists, even as a link, so an
// existing file is never written through.
constexpr int kTargetFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
constexpr std::size_t kChunkBytes = 256 * 1024;

// The working folders that exist now. A process that ends without closing
// its devices (the command line returns from main with them open) still
// removes them: the set is never destroyed, so the exit handler can run
// after every other static is gone.
std::mutex liveFoldersMutex;
std::set<std::string>& LiveFolders()
{
    // The set is allocated and never freed, so it outlives other statics and the exit handler can
    // still use it.
    static auto* folders = new std::set<std::string>();
    return *folders;
}

void RemoveFolder(const std::string& folder)
{
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void RemoveLiveFoldersAtExit()
{
    // This takes the same mutex as Track and Untrack, so no folder is added while the set is being
    // emptied.
    std::lock_guard<std::mutex> lock(liveFoldersMutex);
    for (const std::string& folder : LiveFolders())
        RemoveFolder(folder);
    LiveFolders().clear();
}

void Track(const std::string& folder)
{
    static std::once_flag registered;
    // The handler is registered once, when the first folder is made.
    std::call_once(registered, [] { std::atexit(RemoveLiveFoldersAtExit); });
    std::lock_guard<std::mutex> lock(liveFoldersMutex);
    LiveFolders().insert(folder);
}

void Untrack(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(liveFoldersMutex);
    LiveFolders().erase(folder);
}

std::string TemporaryParent()
{
    const char* temporary = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp.
    return temporary && *temporary ? temporary : "/tmp";
}

// Decrypts an open stored file into an open target, reporting progress
// after every chunk; POD_COPY_* result, problem set on failure.
int Decrypt(int in, int out, const AesKey& key, std::optional<std::uint64_t> size, PodProgressCallback progress,
            std::string* problem)
{
    // Without a size, total is 0.
    const std::uint64_t total = size.value_or(0);
    std::uint64_t done = 0;
    bool abandoned = false;
    bool writeFailed = false;
    // The sink records a write failure separately, because the decryptor only reports that its
    // sink refused.
    BackupDecryptor decryptor(key, size, [&](const unsigned char* data, std::size_t bytes) {
        if (!FileDescriptor::WriteAll(out, data, bytes)) {
            writeFailed = true;
            return false;
        }
        done += bytes;
        return true;
    });
    std::vector<unsigned char> buffer(kChunkBytes);
    for (;;) {
        const ssize_t got = read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            *problem = "it cannot be read";
            return POD_COPY_FAILED;
        }
        if (got == 0)
            break;
        // After a failed Write the loop stops, and Finish below returns false with the decryptor's
        // first problem; writeFailed then tells a write failure apart from a decryption failure.
        if (!decryptor.Write(buffer.data(), static_cast<std::size_t>(got)))
            break;
        // Progress reports max(total, done) as the total, so it is never below done. With no size,
        // the total is done itself.
        if (progress && progress(std::max(total, done), done) == POD_COPY_ABANDONED) {
            abandoned = true;
            break;
        }
    }
    // An abandoned copy returns without Finish and without setting problem, so Write logs nothing
    // for it.
    if (abandoned)
        return POD_COPY_ABANDONED;
    if (!decryptor.Finish()) {
        *problem = writeFailed ? "the copy could not be written" : "it does not decrypt: " + decryptor.Problem();
        return POD_COPY_FAILED;
    }
    // A final report follows Finish, because the held last block reaches the sink only there.
    if (progress && progress(std::max(total, done), done) == POD_COPY_ABANDONED)
        return POD_COPY_ABANDONED;
    return POD_COPY_OK;
}

} // namespace

// The backup folder is opened once without following links, and every later open goes beneath this
// descriptor.
BackupFiles::BackupFiles(const std::string& folder, std::shared_ptr<const BackupKeys> keys)
    : folder_(folder),
      root_(ConfinedOpen::WithoutLinks(folder, ConfinedOpen::Want::Folder)),
      keys_(std::move(keys))
{
}

BackupFiles::~BackupFiles()
{
    // Only our own folder, made by mkdtemp and written only by us; remove_all
    // does not follow links out of it.
    if (!workingFolder_.empty()) {
        RemoveFolder(workingFolder_);
        // Untracking stops the exit handler from visiting a folder that has already been removed.
        Untrack(workingFolder_);
    }
}

void BackupFiles::SetWorkingParent(const std::string& parent)
{
    std::lock_guard<std::mutex> lock(mutex_);
    workingParent_ = parent;
}

std::string BackupFiles::WorkingFolder() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return workingFolder_;
}

std::string BackupFiles::EnsureWorkingFolder()
{
    // Callers hold mutex_. The folder is made at most once and then reused.
    if (!workingFolder_.empty())
        return workingFolder_;
    const std::string parent = workingParent_.empty() ? TemporaryParent() : workingParent_;
    std::string pattern = parent + "/backup-XXXXXX";
    // mkdtemp rewrites the X's in place, so it needs a writable, NUL-terminated copy of the
    // pattern.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) { // mode 0700
        LibraryLog::Refused(folder_, "cannot be read: no private working folder could be made in " + parent);
        return std::string();
    }
    workingFolder_ = name.data();
    // The folder is tracked at once, so it is removed at exit even if this object is never
    // destroyed.
    Track(workingFolder_);
    return workingFolder_;
}

int BackupFiles::OpenStored(const std::string& fileID) const
{
    // The fileID is checked before it is used as a path component.
    if (!root_.IsOpen() || !BackupManifest::IsFileID(fileID))
        return -1;
    // The newer layout puts each file under a folder named by the first two characters of its
    // fileID.
    const int fd = ConfinedOpen::Beneath(root_.Get(), {fileID.substr(0, 2), fileID}, ConfinedOpen::Want::File);
    if (fd >= 0)
        return fd;
    // Backups of older systems keep every file flat in the folder.
    return ConfinedOpen::Beneath(root_.Get(), {fileID}, ConfinedOpen::Want::File);
}

int BackupFiles::Write(const BackupFile& file, const std::string& target, PodProgressCallback progress) const
{
    FileDescriptor in(OpenStored(file.fileID));
    if (!in.IsOpen())
        return POD_COPY_FAILED;
    // An unencrypted backup is copied as it is; LocalCopier handles the target and the progress
    // reports.
    if (!keys_)
        return LocalCopier(progress).CopyFile(in.Get(), target);

    const MbFile info = file.Info();
    AesKey key;
    std::string problem;
    // A record without a key, or with a key that does not unwrap, fails before any target is
    // created.
    if (!info.encryptionKey ||
        !keys_->UnwrapFileKey(reinterpret_cast<const unsigned char*>(info.encryptionKey->data()),
                              info.encryptionKey->size(), &key, &problem)) {
        LibraryLog::Refused(file.DevicePath(),
                            "has no key that opens it" + (problem.empty() ? "" : ": " + problem));
        return POD_COPY_FAILED;
    }
    // Decrypted bytes go to a temporary name beside the target and replace it by rename only after
    // a complete decryption, so the target never holds a partial file.
    const std::string temporary = TemporaryName::Beside(target);
    FileDescriptor out(open(temporary.c_str(), kTargetFileFlags, 0666));
    if (!out.IsOpen())
        return POD_COPY_FAILED;
    int result = Decrypt(in.Get(), out.Get(), key, info.size, progress, &problem);
    // A failed close can lose written data, so it turns a success into a failure.
    if (!out.Close() && result == POD_COPY_OK)
        result = POD_COPY_FAILED;
    if (result == POD_COPY_OK && rename(temporary.c_str(), target.c_str()) != 0)
        result = POD_COPY_FAILED;
    if (result != POD_COPY_OK) {
        // Any failure removes the temporary file. The problem is logged only when one was set,
        // which keeps an abandoned copy silent.
        unlink(temporary.c_str());
        if (!problem.empty())
            LibraryLog::Refused(file.DevicePath(), problem);
    }
    return result;
}

int BackupFiles::CopyOut(const BackupFile& file, const std::string& localPath, PodProgressCallback progress) const
{
    // An empty path is refused before anything is opened.
    if (localPath.empty())
        return POD_COPY_FAILED;
    return Write(file, localPath, progress);
}

std::string BackupFiles::ManifestCopy(const std::string& manifestKey, std::string* problem)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Holding mutex_ covers creating the working folder and using the fixed target name.
    const std::string folder = EnsureWorkingFolder();
    if (folder.empty()) {
        *problem = "no private working folder could be made";
        return std::string();
    }
    const std::string target = folder + "/Manifest.db";
    FileDescriptor in(
        root_.IsOpen() ? ConfinedOpen::Beneath(root_.Get(), {"Manifest.db"}, ConfinedOpen::Want::File) : -1);
    if (!in.IsOpen()) {
        *problem = "its Manifest.db cannot be opened";
        return std::string();
    }
    if (!keys_) {
        if (LocalCopier(nullptr).CopyFile(in.Get(), target) != POD_COPY_OK) {
            *problem = "its Manifest.db cannot be copied";
            return std::string();
        }
        // An unencrypted manifest may have rows only in its write-ahead log.
        for (const char* suffix : {"-wal", "-shm"}) {
            FileDescriptor side(ConfinedOpen::Beneath(root_.Get(), {std::string("Manifest.db") + suffix},
                                                      ConfinedOpen::Want::File));
            if (side.IsOpen())
                LocalCopier(nullptr).CopyFile(side.Get(), target + suffix);
        }
        return target;
    }
    AesKey key;
    // problem receives the unwrap failure's own reason.
    if (!keys_->UnwrapFileKey(reinterpret_cast<const unsigned char*>(manifestKey.data()), manifestKey.size(), &key,
                              problem))
        return std::string();
    // Mode 0600 keeps the decrypted manifest readable only by its owner.
    FileDescriptor out(open(target.c_str(), kTargetFileFlags, 0600));
    if (!out.IsOpen()) {
        *problem = "its Manifest.db cannot be decrypted into the working folder";
        return std::string();
    }
    // No size is passed for the manifest, so the decryptor checks and strips its padding instead.
    if (Decrypt(in.Get(), out.Get(), key, std::nullopt, nullptr, problem) != POD_COPY_OK || !out.Close()) {
        unlink(target.c_str());
        *problem = "its Manifest.db " + (problem->empty() ? std::string("does not decrypt") : *problem);
        return std::string();
    }
    return target;
}

std::string BackupFiles::DatabaseCopy(const BackupManifest& manifest, const std::string& domain,
                                      const std::string& relativePath)
{
    // The manifest lookup happens before mutex_ is taken.
    const BackupFile* database = manifest.Find(domain, relativePath);
    if (!database)
        return std::string();
    std::lock_guard<std::mutex> lock(mutex_);
    // Each fileID is copied once. Later calls return the same path, or the empty string recorded
    // for a failure, without trying again.
    if (const auto made = copies_.find(database->fileID); made != copies_.end())
        return made->second;
    const std::string folder = EnsureWorkingFolder();
    if (folder.empty())
        return std::string();
    // Named by a counter, not by anything from the backup; SQLite finds the
    // -wal and -shm by the database's own name.
    const std::string target = folder + "/database-" + std::to_string(nextCopy_++) + ".sqlite";
    // With no progress callback, Write runs to completion without interruption.
    if (Write(*database, target, nullptr) != POD_COPY_OK) {
        LibraryLog::Refused(database->DevicePath(), "cannot be read from the backup");
        // A failure is cached too, so the same database is reported only once.
        copies_[database->fileID] = std::string();
        return std::string();
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        if (const BackupFile* side = manifest.Find(domain, relativePath + suffix))
            Write(*side, target + suffix, nullptr);
    }
    copies_[database->fileID] = target;
    return target;
}

} // namespace devicekit
