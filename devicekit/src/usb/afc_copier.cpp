/*
 * Copies device files and folder trees through an AfcConnection into new local files, reporting
 * progress for each block. CopyFile stats the source, reads it into a temporary name beside the
 * target and renames it on success. CopyFolder first plans the whole tree, listing and stating
 * every entry and summing file sizes into total_. It then creates folders and files under a
 * temporary folder and renames that folder into place, and any failure removes what was written.
 * total_, done_ and entries_ are per-copy state reset by the public calls, so one copier runs one
 * copy at a time.
 */
#include "afc_copier.h"

#include "file_descriptor.h"
#include "temporary_name.h"
#include "utf8_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace devicekit {

namespace {

// O_EXCL with O_NOFOLLOW makes open fail when anything, a link included, already has the name, so
// the copy never writes through an existing file.
constexpr int kTargetFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;

// A device whose file keeps growing while we read it (or lies about its
// size) is cut off here rather than filling the disk.
std::uint64_t ReadLimit(std::uint64_t expected)
{
    // Allows 25% plus 64 MiB over the stated size: a 100 MiB file may read up to 189 MiB before it
    // is cut off.
    return expected + expected / 4 + 64u * 1024u * 1024u;
}

// A name the device gives that we can write as one component of our own.
bool UsableName(const std::string& name)
{
    // These rules keep each local path inside the folder being written: a "/" or ".." in a name
    // would reach outside it.
    return !name.empty() && name != "." && name != ".." && name.size() <= 255 &&
           name.find('/') == std::string::npos && name.find('\0') == std::string::npos && Utf8Text::IsValid(name);
}

std::string Join(const std::string& folder, const std::string& name)
{
    // Avoids a double slash under the device root: Join("/", "DCIM") gives "/DCIM".
    return folder == "/" ? "/" + name : folder + "/" + name;
}

void RemoveOurTree(const std::string& path)
{
    // Only the temporary folder this copy made and wrote.
    std::error_code ignored;
    // The error_code overload does not throw, and any failure to remove is ignored.
    std::filesystem::remove_all(path, ignored);
}

} // namespace

bool AfcCopier::Report()
{
    if (!progress_)
        return true;
    // max keeps total at least as large as done, since a file may read more than its stated size,
    // up to ReadLimit.
    return progress_(std::max(total_, done_), done_) != POD_COPY_ABANDONED;
}

int AfcCopier::CopyInto(const std::string& devicePath, std::uint64_t expected, const std::string& localFile)
{
    FileDescriptor out(open(localFile.c_str(), kTargetFileFlags, 0666));
    if (!out.IsOpen())
        return POD_COPY_FAILED;
    std::uint64_t read = 0;
    bool abandoned = false;
    bool writeFailed = false;
    const afc_error_t error = files_.Read(devicePath, blockBytes_, [&](const char* data, std::size_t size) {
        read += size;
        // Checked before writing, so the block that crosses the limit is never written.
        if (read > ReadLimit(expected))
            return false;
        if (!FileDescriptor::WriteAll(out.Get(), reinterpret_cast<const unsigned char*>(data), size)) {
            writeFailed = true;
            return false;
        }
        done_ += size;
        if (!Report()) {
            abandoned = true;
            return false;
        }
        return true;
    });
    // Closed before any result is chosen, so a close failure still counts as a failed copy.
    if (!out.Close())
        writeFailed = true;
    if (abandoned)
        return POD_COPY_ABANDONED;
    // A file that ended early (it shrank while read, or the device went away)
    // would be a damaged copy: none is better.
    if (error != AFC_E_SUCCESS || writeFailed || read != expected)
        return POD_COPY_FAILED;
    return POD_COPY_OK;
}

int AfcCopier::CopyFile(const std::string& devicePath, const std::string& target)
{
    AfcEntry entry;
    if (target.empty() || !files_.Stat(devicePath, &entry) || entry.kind != AfcEntry::Kind::File)
        return POD_COPY_FAILED;
    total_ = entry.size;
    done_ = 0;
    const std::string temporary = TemporaryName::Beside(target);
    int result = CopyInto(devicePath, entry.size, temporary);
    // An empty file gives Read no block and so was never reported; this reports it once.
    if (result == POD_COPY_OK && entry.size == 0 && !Report())
        result = POD_COPY_ABANDONED;
    if (result == POD_COPY_OK && rename(temporary.c_str(), target.c_str()) != 0)
        result = POD_COPY_FAILED;
    // The temporary file is unlinked on every failure, a failed rename included.
    if (result != POD_COPY_OK)
        unlink(temporary.c_str());
    return result;
}

int AfcCopier::Plan(const std::string& path, std::size_t depth, std::vector<Node>* nodes)
{
    std::vector<std::string> names;
    // List itself refuses more than kMaxEntries names, while entries_ counts across the whole
    // tree.
    if (depth > kMaxDepth || !files_.List(path, &names, kMaxEntries))
        return POD_COPY_INCOMPLETE;
    // Sorted so files are copied in a fixed order, however the device listed them.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        // A single unusable name makes the whole tree incomplete rather than being skipped.
        if (!UsableName(name) || ++entries_ > kMaxEntries)
            return POD_COPY_INCOMPLETE;
        AfcEntry entry;
        if (!files_.Stat(Join(path, name), &entry))
            return POD_COPY_INCOMPLETE;
        Node node;
        node.name = name;
        if (entry.kind == AfcEntry::Kind::Folder) {
            node.folder = true;
            // A failure deeper down stops planning at once and is passed up unchanged.
            const int planned = Plan(Join(path, name), depth + 1, &node.children);
            if (planned != POD_COPY_OK)
                return planned;
        } else if (entry.kind == AfcEntry::Kind::File) {
            node.size = entry.size;
            total_ += entry.size;
        } else {
            continue; // links (which could loop or leave the tree) and the rest are not copied
        }
        nodes->push_back(std::move(node));
    }
    return POD_COPY_OK;
}

int AfcCopier::CopyTree(const std::string& path, const std::string& target, const std::vector<Node>& nodes)
{
    for (const Node& node : nodes) {
        const std::string source = Join(path, node.name);
        const std::string local = target + "/" + node.name;
        int result = POD_COPY_OK;
        if (node.folder) {
            // mkdir fails on a name that already exists, so nothing is merged into an existing
            // folder.
            if (mkdir(local.c_str(), 0777) != 0)
                return POD_COPY_FAILED;
            // An ABANDONED or INCOMPLETE result from a subfolder passes up unchanged.
            result = CopyTree(source, local, node.children);
        } else {
            result = CopyInto(source, node.size, local);
            // A file that changed since the plan makes the tree incomplete.
            if (result == POD_COPY_FAILED)
                result = POD_COPY_INCOMPLETE;
        }
        if (result != POD_COPY_OK)
            return result;
    }
    return POD_COPY_OK;
}

int AfcCopier::CopyFolder(const std::string& devicePath, const std::string& targetFolder)
{
    AfcEntry entry;
    if (targetFolder.empty() || !files_.Stat(devicePath, &entry) || entry.kind != AfcEntry::Kind::Folder)
        return POD_COPY_FAILED;
    struct stat existing {};
    // Any existing entry at the target, even a dangling link, refuses the copy, since rename could
    // otherwise replace an empty folder.
    if (lstat(targetFolder.c_str(), &existing) == 0)
        return POD_COPY_FAILED;
    total_ = 0;
    done_ = 0;
    // Reset here so that counts from an earlier copy do not carry over.
    entries_ = 0;
    std::vector<Node> nodes;
    int result = Plan(devicePath, 0, &nodes);
    if (result != POD_COPY_OK)
        return result;
    const std::string temporary = TemporaryName::Beside(targetFolder);
    if (mkdir(temporary.c_str(), 0777) != 0)
        return POD_COPY_FAILED;
    result = CopyTree(devicePath, temporary, nodes);
    // Reports once after all files, so an empty tree still gets a final report and a chance to be
    // abandoned.
    if (result == POD_COPY_OK && !Report())
        result = POD_COPY_ABANDONED;
    if (result == POD_COPY_OK && rename(temporary.c_str(), targetFolder.c_str()) != 0)
        result = POD_COPY_FAILED;
    // Only the temporary tree is removed, never the target.
    if (result != POD_COPY_OK)
        RemoveOurTree(temporary);
    return result;
}

} // namespace devicekit
