/*
 * Copies one open device file, or a whole device folder tree, into a local target through a
 * temporary name that is renamed into place only on success. A folder copy runs in two passes:
 * Plan lists the tree into Node records, checking names, depth and links and recording sizes, then
 * CopyTree reopens each planned entry by name and writes it into the temporary folder. CopyBytes
 * moves every file's data, adding to done_ and calling Report after each chunk; total_, done_ and
 * reported_ are reset at the start of each copy.
 */
#include "local_copier.h"

#include "file_descriptor.h"
#include "folder_listing.h"
#include "temporary_name.h"
#include "utf8_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace devicekit {

namespace {

// O_EXCL with O_NOFOLLOW makes creating a target fail if anything, a link included, already has
// that name, so an existing file is never overwritten or reached through a link.
constexpr int kTargetFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// O_NONBLOCK: a FIFO swapped in for a file must not block us.
constexpr int kSourceFileFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// True only for an open descriptor whose file type matches; size, when asked for, gets the byte
// size fstat reports.
bool IsA(int fd, mode_t type, std::uint64_t* size = nullptr)
{
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || (info.st_mode & S_IFMT) != type)
        return false;
    if (size)
        *size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

void RemoveTree(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

} // namespace

// The total passed on is never below done_, so a file that grew after its size was taken reports,
// say, (300 KiB, 300 KiB) rather than (100 KiB, 300 KiB); only the POD_COPY_ABANDONED answer stops
// the copy.
bool LocalCopier::Report()
{
    reported_ = true;
    if (!progress_)
        return true;
    return progress_(std::max(total_, done_), done_) != POD_COPY_ABANDONED;
}

int LocalCopier::CopyBytes(int in, int out)
{
    bool kernelCopy = true;
    std::unique_ptr<char[]> buffer;
    for (;;) {
        ssize_t copied = -1;
        // copy_file_range with null offsets reads and writes at the current file positions and
        // moves them, so falling back to read and write continues from where it stopped.
        if (kernelCopy) {
            copied = copy_file_range(in, nullptr, out, nullptr, kChunkBytes, 0);
            // These errors mean the kernel cannot copy between this pair of files; the fallback
            // then stays on for the rest of this file.
            if (copied < 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL ||
                               errno == EBADF || errno == EPERM)) {
                kernelCopy = false; // file systems that cannot: plain reads and writes
                continue;
            }
            if (copied < 0 && errno == EINTR)
                continue;
        } else {
            if (!buffer)
                buffer.reset(new char[kChunkBytes]);
            copied = read(in, buffer.get(), kChunkBytes);
            if (copied < 0 && errno == EINTR)
                continue;
            for (ssize_t written = 0; copied > 0 && written < copied;) {
                const ssize_t n = write(out, buffer.get() + written, static_cast<size_t>(copied - written));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return POD_COPY_FAILED;
                written += n;
            }
        }
        if (copied < 0)
            return POD_COPY_FAILED;
        // End of file: the last chunk was already reported after it was copied, so no report is
        // made here.
        if (copied == 0)
            return POD_COPY_OK;
        done_ += static_cast<std::uint64_t>(copied);
        if (!Report())
            return POD_COPY_ABANDONED;
    }
}

int LocalCopier::CopyFile(int source, const std::string& target)
{
    std::uint64_t size = 0;
    // The size comes from the open descriptor, so total_ is the file's size at the start; an empty
    // target or a source that is not a regular file fails before anything is created.
    if (target.empty() || !IsA(source, S_IFREG, &size))
        return POD_COPY_FAILED;
    total_ = size;
    done_ = 0;
    reported_ = false;

    const std::string temporary = TemporaryName::Beside(target);
    FileDescriptor out(open(temporary.c_str(), kTargetFileFlags, 0666));
    if (!out.IsOpen())
        return POD_COPY_FAILED;
    int result = CopyBytes(source, out.Get());
    // Only a file with no bytes reaches here unreported, so the callback still hears (0, 0) once.
    if (result == POD_COPY_OK && !reported_ && !Report())
        result = POD_COPY_ABANDONED;
    // Close can report a write error not seen earlier, which turns a success into a failure.
    if (!out.Close() && result == POD_COPY_OK)
        result = POD_COPY_FAILED;
    // rename replaces an existing target file in one step, so the target holds either the old file
    // or the complete copy.
    if (result == POD_COPY_OK && rename(temporary.c_str(), target.c_str()) != 0)
        result = POD_COPY_FAILED;
    if (result != POD_COPY_OK)
        unlink(temporary.c_str());
    return result;
}

int LocalCopier::Plan(const DevicePathResolver& device, std::vector<std::string>& path, int folder, size_t depth,
                      std::vector<Node>* nodes)
{
    std::vector<std::string> names;
    // depth starts at 0 for the copied folder, so a folder 129 levels below it makes the whole
    // plan incomplete.
    if (depth > kMaxDepth || !FolderListing::SortedNames(folder, &names))
        return POD_COPY_INCOMPLETE;
    for (const std::string& name : names) {
        // A name we could not hand on as UTF-8 would be lost from the copy.
        if (!Utf8Text::IsValid(name))
            return POD_COPY_INCOMPLETE;
        struct stat info {};
        if (fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return POD_COPY_INCOMPLETE;
        Node node;
        node.name = name;
        if (S_ISLNK(info.st_mode)) {
            // Links to files inside the device are copied as those files;
            // links that leave it, dangling links and links to folders
            // (which could loop) are not.
            path.push_back(name);
            // The link is resolved through the device resolver from the device path naming this
            // entry; path is restored right after so it again names the current folder.
            FileDescriptor linked(device.Open(path, ConfinedOpen::Want::File));
            path.pop_back();
            // Anything the resolver cannot open as a regular file is skipped rather than making
            // the plan incomplete; the size recorded is that of the file the link reaches.
            if (!IsA(linked.Get(), S_IFREG, &node.size))
                continue;
            node.kind = Node::Kind::LinkedFile;
        } else if (S_ISDIR(info.st_mode)) {
            node.kind = Node::Kind::Folder;
            FileDescriptor inner(openat(folder, name.c_str(), kFolderFlags));
            if (!inner.IsOpen())
                return POD_COPY_INCOMPLETE;
            path.push_back(name);
            // An incomplete subtree makes the whole plan incomplete, so no folder is ever copied
            // in part.
            const int result = Plan(device, path, inner.Get(), depth + 1, &node.children);
            path.pop_back();
            if (result != POD_COPY_OK)
                return result;
        } else if (S_ISREG(info.st_mode)) {
            node.size = static_cast<std::uint64_t>(info.st_size);
        } else {
            continue; // FIFOs, sockets and device nodes are no content
        }
        nodes->push_back(std::move(node));
    }
    return POD_COPY_OK;
}

int LocalCopier::CopyTree(const DevicePathResolver& device, std::vector<std::string>& path, int sourceFolder,
                          int targetFolder, const std::vector<Node>& nodes)
{
    for (const Node& node : nodes) {
        const char* name = node.name.c_str();
        if (node.kind == Node::Kind::Folder) {
            // Opened again by name, relative to its parent and without
            // following links: a folder swapped for a link is refused.
            FileDescriptor from(openat(sourceFolder, name, kFolderFlags));
            if (!IsA(from.Get(), S_IFDIR))
                return POD_COPY_INCOMPLETE;
            if (mkdirat(targetFolder, name, 0777) != 0)
                return POD_COPY_FAILED;
            FileDescriptor to(openat(targetFolder, name, kFolderFlags));
            if (!to.IsOpen())
                return POD_COPY_FAILED;
            path.push_back(node.name);
            const int result = CopyTree(device, path, from.Get(), to.Get(), node.children);
            path.pop_back();
            if (result != POD_COPY_OK)
                return result;
            continue;
        }
        FileDescriptor in;
        // Plain files are opened relative to the reopened folder without following links; linked
        // files are resolved again through the device, so a link whose target changed is checked
        // anew.
        if (node.kind == Node::Kind::File) {
            in = FileDescriptor(openat(sourceFolder, name, kSourceFileFlags));
        } else {
            path.push_back(node.name);
            in = FileDescriptor(device.Open(path, ConfinedOpen::Want::File));
            path.pop_back();
        }
        // An entry that no longer opens as a regular file makes the copy incomplete.
        if (!IsA(in.Get(), S_IFREG))
            return POD_COPY_INCOMPLETE;
        FileDescriptor out(openat(targetFolder, name, kTargetFileFlags, 0666));
        if (!out.IsOpen())
            return POD_COPY_FAILED;
        int result = CopyBytes(in.Get(), out.Get());
        if (!out.Close() && result == POD_COPY_OK)
            result = POD_COPY_FAILED;
        if (result != POD_COPY_OK)
            return result;
    }
    return POD_COPY_OK;
}

int LocalCopier::CopyFolder(const DevicePathResolver& device, const std::vector<std::string>& folderPath,
                            int sourceFolder, const std::string& targetFolder)
{
    if (targetFolder.empty() || !IsA(sourceFolder, S_IFDIR))
        return POD_COPY_FAILED;
    std::vector<std::string> path = folderPath;
    std::vector<Node> nodes;
    const int planned = Plan(device, path, sourceFolder, 0, &nodes);
    if (planned != POD_COPY_OK)
        return planned;
    total_ = 0;
    done_ = 0;
    reported_ = false;
    // Sums planned sizes with an explicit stack instead of recursion: a root holding files of 10
    // and 20 bytes and a folder with a 5-byte file gives total_ = 35, folders themselves adding 0.
    std::vector<const std::vector<Node>*> pending{&nodes};
    while (!pending.empty()) {
        const std::vector<Node>* level = pending.back();
        pending.pop_back();
        for (const Node& node : *level) {
            total_ += node.size;
            pending.push_back(&node.children);
        }
    }

    // If the temporary folder cannot be made, nothing was written and there is nothing to remove.
    const std::string temporary = TemporaryName::Beside(targetFolder);
    if (mkdir(temporary.c_str(), 0777) != 0)
        return POD_COPY_FAILED;
    FileDescriptor target(open(temporary.c_str(), kFolderFlags));
    int result = target.IsOpen() ? CopyTree(device, path, sourceFolder, target.Get(), nodes) : POD_COPY_FAILED;
    target.Close();
    if (result == POD_COPY_OK && !reported_ && !Report())
        result = POD_COPY_ABANDONED;
    // rename() replaces only an empty folder, so an existing tree is never lost.
    if (result == POD_COPY_OK && rename(temporary.c_str(), targetFolder.c_str()) != 0)
        result = POD_COPY_FAILED;
    // Everything written under the temporary name is removed on any result other than success,
    // abandonment included.
    if (result != POD_COPY_OK)
        RemoveTree(temporary);
    return result;
}

} // namespace devicekit
