#ifndef DEVICEKIT_USB_AFC_COPIER_H
#define DEVICEKIT_USB_AFC_COPIER_H
// Copies a file or a folder tree from a connected device to the computer,
// over its file service, all or nothing: what is written goes under a
// temporary name beside the target and is renamed only once complete, so a
// failed or abandoned copy, or a device pulled out half-way, leaves nothing
// at the target. Progress (total, done) in bytes after every block read and
// at the end; the callback answering -2 abandons the copy.
#include "afc_connection.h"

#include "devicekit/devicekit.h"

#include <string>
#include <vector>

namespace devicekit {

class AfcCopier {
public:
    // The block size of reads from the device: of the sizes from 1 MiB up,
    // the fastest we measured (larger reads were slower: each block is
    // copied twice on its way, and a smaller one stays in the cache; see
    // docs/benchmarks.md).
    static constexpr std::uint32_t kBlockBytes = 1024u * 1024u;
    // Folders nested deeper than this are refused (a guard against loops).
    static constexpr std::size_t kMaxDepth = 64;
    // Entries of one copied tree, at most.
    static constexpr std::size_t kMaxEntries = 200000;

    AfcCopier(AfcConnection& files, PodProgressCallback progress, std::uint32_t blockBytes = kBlockBytes)
        : files_(files), progress_(progress), blockBytes_(blockBytes)
    {
    }

    // POD_COPY_* result.
    int CopyFile(const std::string& devicePath, const std::string& target);
    // targetFolder must not exist yet. Links are skipped; a tree that cannot
    // be read completely gives POD_COPY_INCOMPLETE.
    int CopyFolder(const std::string& devicePath, const std::string& targetFolder);

private:
    struct Node {
        std::string name;
        bool folder = false;
        std::uint64_t size = 0;
        std::vector<Node> children;
    };

    int Plan(const std::string& path, std::size_t depth, std::vector<Node>* nodes);
    int CopyTree(const std::string& path, const std::string& target, const std::vector<Node>& nodes);
    // Reads one device file into a new local file; POD_COPY_* result.
    int CopyInto(const std::string& devicePath, std::uint64_t expected, const std::string& localFile);
    bool Report();

    AfcConnection& files_;
    PodProgressCallback progress_;
    std::uint32_t blockBytes_;
    std::uint64_t total_ = 0;
    std::uint64_t done_ = 0;
    std::size_t entries_ = 0;
};

} // namespace devicekit

#endif
