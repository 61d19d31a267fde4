/*
 * Filters a device listing down to recordings with plain paths, sorts and de-duplicates them by
 * path, and pairs each with its database entry by file name. It then checks the whole list against
 * the list size limits before building the plist array, so a refused list makes no plist nodes.
 */
#include "usb/voice_memo_list.h"

#include "item_list.h"
#include "library_log.h"

#include <algorithm>

namespace devicekit {

PlistPtr VoiceMemoList::Build(const std::vector<DeviceFile>& files,
                              const std::unordered_map<std::string, VoiceMemoInfo>& memos)
{
    std::vector<const DeviceFile*> recordings;
    for (const DeviceFile& file : files) {
        if (DeviceFile::IsRecording(file.path) && DeviceFile::IsPlainPath(file.path))
            recordings.push_back(&file);
    }
    std::sort(recordings.begin(), recordings.end(),
              [](const DeviceFile* a, const DeviceFile* b) { return a->path < b->path; });
    // A listing that names a file twice lists it once.
    recordings.erase(std::unique(recordings.begin(), recordings.end(),
                                 [](const DeviceFile* a, const DeviceFile* b) { return a->path == b->path; }),
                     recordings.end());
    struct Memo {
        const DeviceFile* file;
        std::string name, title;
        std::uint64_t milliseconds = 0;
    };
    std::vector<Memo> list;
    ListSize size{ItemList::kListNodes, 0};
    for (const DeviceFile* file : recordings) {
        Memo memo{file, std::string(), DeviceFile::NameOf(file->path)};
        // The lookup uses the file name with its extension, because title is not trimmed yet; a
        // file without a database entry keeps an empty name and a time of 0.
        if (const auto info = memos.find(memo.title); info != memos.end()) {
            memo.name = ItemList::Text(info->second.title);
            // A negative duration from the database is clamped to 0 before the unsigned
            // conversion.
            memo.milliseconds = static_cast<std::uint64_t>(std::max<std::int64_t>(info->second.durationMs, 0));
        }
        // With no dot, rfind gives npos and the whole name stays; "Memo 3.m4a" becomes "Memo 3".
        memo.title = memo.title.substr(0, memo.title.rfind('.'));
        size.nodes += ItemList::kVoiceMemoItemNodes;
        size.textBytes += memo.name.size() + memo.title.size() + file->path.size();
        list.push_back(std::move(memo));
    }
    // Sizes are summed over every memo before any plist node is made, so the list is either built
    // whole or not at all.
    if (!ItemList::Fits(size)) {
        LibraryLog::Refused(list.front().file->path,
                            "is one of " + std::to_string(list.size()) +
                                " recordings, more than one list may hold; none are listed");
        return PlistPtr();
    }
    plist_t items = plist_new_array();
    for (const Memo& memo : list) {
        plist_t item = plist_new_dict();
        plist_dict_set_item(item, "name", plist_new_string(memo.name.c_str()));
        plist_dict_set_item(item, "title", plist_new_string(memo.title.c_str()));
        plist_dict_set_item(item, "path", plist_new_string(memo.file->path.c_str()));
        plist_dict_set_item(item, "time", plist_new_uint(memo.milliseconds));
        plist_dict_set_item(item, "size", plist_new_uint(ItemList::Number(memo.file->size)));
        plist_array_append_item(items, item);
    }
    return ItemList::OfAnyItems(items);
}

} // namespace devicekit
