/*
 * Filters the device's files down to listable pictures and drops those the photo library marks
 * trashed or hidden. It then sorts and de-duplicates them by path. The final set is checked
 * against ItemList's size limit before any node is built, so a list that is too large is refused
 * whole. Each item's time comes from the library's creation time when it has one, else from the
 * file's modification time.
 */
#include "usb/picture_list.h"

#include "backup/apple_time.h"
#include "item_list.h"
#include "library_log.h"

#include <algorithm>

namespace devicekit {

namespace {

constexpr std::size_t kTimeTextBytes = 19; // "YYYY-MM-DD HH:MM:SS"

} // namespace

PlistPtr PictureList::Build(const std::vector<DeviceFile>& files,
                            const std::unordered_map<std::string, PhotoAsset>& assets)
{
    std::vector<const DeviceFile*> pictures;
    for (const DeviceFile& file : files) {
        if (!DeviceFile::IsPicture(file.path) || !DeviceFile::IsPlainPath(file.path))
            continue;
        // Asset keys carry no leading slash, so "/DCIM/100APPLE/IMG_0001.JPG" is looked up as
        // "DCIM/100APPLE/IMG_0001.JPG". A file the library does not know is kept.
        const auto asset = assets.find(file.path.substr(1));
        if (asset != assets.end() && (asset->second.trashed || asset->second.hidden))
            continue;
        pictures.push_back(&file);
    }
    // Sorting first puts equal paths side by side, which std::unique needs in order to drop the
    // repeats.
    std::sort(pictures.begin(), pictures.end(),
              [](const DeviceFile* a, const DeviceFile* b) { return a->path < b->path; });
    // A listing that names a file twice lists it once.
    pictures.erase(std::unique(pictures.begin(), pictures.end(),
                               [](const DeviceFile* a, const DeviceFile* b) { return a->path == b->path; }),
                   pictures.end());
    // Each item's text is counted as its path plus the full-width time, even when the time ends up
    // empty. A 27-character path therefore adds 46 bytes.
    ListSize size{ItemList::kListNodes, 0};
    for (const DeviceFile* file : pictures) {
        size.nodes += ItemList::kPictureItemNodes;
        size.textBytes += file->path.size() + kTimeTextBytes;
    }
    if (!ItemList::Fits(size)) {
        LibraryLog::Refused(pictures.front()->path, "is one of " + std::to_string(pictures.size()) +
                                                        " pictures, more than one list may hold; none are listed");
        return PlistPtr();
    }
    plist_t items = plist_new_array();
    for (const DeviceFile* file : pictures) {
        std::string time;
        const auto asset = assets.find(file->path.substr(1));
        if (asset != assets.end() && asset->second.created > 0)
            time = AppleTime::LocalTextOfUnix(asset->second.created);
        else if (file->modified > 0)
            time = AppleTime::LocalTextOfUnix(file->modified);
        plist_t item = plist_new_dict();
        plist_dict_set_item(item, "path", plist_new_string(file->path.c_str()));
        plist_dict_set_item(item, "time", plist_new_string(time.c_str()));
        plist_dict_set_item(item, "size", plist_new_uint(ItemList::Number(file->size)));
        plist_array_append_item(items, item);
    }
    return ItemList::OfAnyItems(items);
}

} // namespace devicekit
