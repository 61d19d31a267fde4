#ifndef DEVICEKIT_LOCAL_COPIER_H
#define DEVICEKIT_LOCAL_COPIER_H
// Copies a file or a folder tree of a folder device to the computer.
//
// A copy is written under a temporary name beside its target and renamed
// only once it is complete, so a failed or abandoned copy (the progress
// callback answered -2) leaves nothing at the target and removes everything
// it wrote. The progress callback hears (total, done) in bytes after every
// 256 KiB and at the end.
//
// Device files are read through descriptors: a folder's entries are opened
// relative to the open folder and without following links, so an entry
// swapped for a link (or a folder for a link) after the listing is refused
// rather than read.

#include "device_path_resolver.h"
#include "devicekit/devicekit.h"

#include <cstdint>
#include <string>
#include <vector>

namespace devicekit {

class LocalCopier {
public:
    static constexpr std::uint64_t kChunkBytes = 256u * 1024u;
    // Folders nested deeper than this below the copied one are not copied
    // (a guard, not a format rule): the copy fails as incomplete.
    static constexpr size_t kMaxDepth = 128;

    explicit LocalCopier(PodProgressCallback progress) : progress_(progress) {}

    // source: an open regular file of the device. POD_COPY_* result.
    int CopyFile(int source, const std::string& target);
    // Copies the tree below the device folder open at sourceFolder, whose
    // device path has the components folderPath, into targetFolder, which
    // must not exist yet (or be an empty folder). Links to files inside the
    // device are copied as those files; other links and anything that is
    // neither a file nor a folder are skipped. A tree that cannot be read
    // completely (an unreadable folder, nesting beyond kMaxDepth, a name that
    // is not UTF-8, an entry that changed during the copy) gives
    // POD_COPY_INCOMPLETE and nothing at the target.
    int CopyFolder(const DevicePathResolver& device, const std::vector<std::string>& folderPath, int sourceFolder,
                   const std::string& targetFolder);

private:
    // One entry of the tree, as planned before anything is written.
    struct Node {
        enum class Kind { File, Folder, LinkedFile };
        std::string name;
        Kind kind = Kind::File;
        std::uint64_t size = 0;
        std::vector<Node> children; // a folder's entries, in name order
    };

    // Lists the tree below the open folder; POD_COPY_OK or POD_COPY_INCOMPLETE.
    int Plan(const DevicePathResolver& device, std::vector<std::string>& path, int folder, size_t depth,
             std::vector<Node>* nodes);
    // Copies the planned entries of one folder into an open target folder.
    int CopyTree(const DevicePathResolver& device, std::vector<std::string>& path, int sourceFolder,
                 int targetFolder, const std::vector<Node>& nodes);
    // Copies one open file into an open target; POD_COPY_* result.
    int CopyBytes(int in, int out);
    // False when the caller asked to abandon.
    bool Report();

    PodProgressCallback progress_;
    std::uint64_t total_ = 0;
    std::uint64_t done_ = 0;
    bool reported_ = false;
};

} // namespace devicekit

#endif
