// The fuzz target of the plist readers: any bytes as a device's file. It is
// read within the limits, reshaped into every list shape and read as every
// kind of record, and checked on the way: the tree is no deeper and no
// larger than the limits allow, and every list is exactly as large as its
// measure said. A violation aborts, which the fuzzer reports.
//
// Built with libFuzzer by the HANDOVER_FUZZ option (scripts/fuzz.sh); the
// tests also run it over the kept inputs without libFuzzer.

#include "folder/list_shapes.h"
#include "folder/record_reader.h"
#include "plist_file.h"
#include "record_arena.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using namespace devicekit;

// Nodes (dict keys included), string bytes and depth of arrays and dicts of
// a tree, counted without recursion.
struct TreeFigures {
    std::uint64_t nodes = 0;
    std::uint64_t textBytes = 0;
    int depth = 0;
};

TreeFigures Figures(plist_t root)
{
    TreeFigures figures;
    std::vector<std::pair<plist_t, int>> pending;
    if (root)
        pending.emplace_back(root, 0);
    while (!pending.empty()) {
        const auto [node, level] = pending.back();
        pending.pop_back();
        ++figures.nodes;
        const plist_type type = plist_get_node_type(node);
        if (type == PLIST_STRING) {
            uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            figures.textBytes += text ? std::strlen(text) : 0;
        }
        if (type != PLIST_ARRAY && type != PLIST_DICT)
            continue;
        if (level + 1 > figures.depth)
            figures.depth = level + 1;
        if (type == PLIST_ARRAY) {
            plist_array_iter iterator = nullptr;
            plist_array_new_iter(node, &iterator);
            for (plist_t child = nullptr;;) {
                plist_array_next_item(node, iterator, &child);
                if (!child)
                    break;
                pending.emplace_back(child, level + 1);
            }
            std::free(iterator);
        } else {
            plist_dict_iter iterator = nullptr;
            plist_dict_new_iter(node, &iterator);
            for (;;) {
                // Without the key: libplist asserts that a key it copies out
                // has no NUL inside, which a UTF-16 key of a binary plist can
                // have. The library itself reads keys only by comparing them.
                plist_t child = nullptr;
                plist_dict_next_item(node, iterator, nullptr, &child);
                if (!child)
                    break;
                ++figures.nodes; // the key
                pending.emplace_back(child, level + 1);
            }
            std::free(iterator);
        }
    }
    return figures;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Smaller than the library's own limits so that each run is quick; the
    // checks are the same.
    PlistLimits limits;
    limits.maxFileBytes = 1u << 20;
    limits.maxBinaryFileBytes = 1u << 20;
    limits.maxNodes = 1u << 16;
    limits.maxTextBytes = 1u << 20;

    std::string problem;
    PlistPtr root = PlistFile::Parse(reinterpret_cast<const char*>(data), size, limits, &problem);
    Check(!root == !problem.empty());
    if (!root)
        return 0;
    const TreeFigures tree = Figures(root.get());
    Check(tree.depth <= limits.maxDepth);
    Check(tree.nodes <= limits.maxNodes);

    for (ListShapes::Shape shape :
         {ListShapes::Shape::Media, ListShapes::Shape::Playlists, ListShapes::Shape::Books,
          ListShapes::Shape::VoiceMemos, ListShapes::Shape::Pictures, ListShapes::Shape::DeviceInfo}) {
        const ListSize measured = ListShapes::Measure(shape, root.get());
        PlistPtr list = ListShapes::Build(shape, root.get());
        const TreeFigures built = Figures(list.get());
        Check(built.nodes == measured.nodes && built.textBytes == measured.textBytes);
        Check(built.depth <= 4);
    }

    RecordArena arena;
    int count = 0;
    const HandoverContact* contacts = RecordReader::ContactsFrom(root.get(), &arena, &count);
    Check(count >= 0);
    RecordReader::MessagesFrom(root.get(), &arena, &count, contacts);
    RecordReader::NotesFrom(root.get(), &arena, &count);
    RecordReader::BookmarksFrom(root.get(), &arena, &count);
    Check(count >= 0);
    return 0;
}
