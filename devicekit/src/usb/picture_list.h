#ifndef DEVICEKIT_USB_PICTURE_LIST_H
#define DEVICEKIT_USB_PICTURE_LIST_H
// The camera roll (or the synced photos) of a connected device as the
// picture list the program reads (see ListShapes): the pictures and videos
// among the files listed in its folders, with what the photo library
// (Photos.sqlite) says of them.
#include "backup/photo_library.h"
#include "device_file.h"
#include "plist_file.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace devicekit {

class PictureList {
public:
    // {"number", "item": [{path, time, size}]}, ordered by path; null when
    // no file is a picture. files: the device's files with their device
    // paths; assets: PhotoLibrary::Read of its Photos.sqlite, by path without
    // the leading "/" (empty when there is none). Files the library has in
    // Recently Deleted or hidden are left out, as are paths a list may not
    // carry (see DeviceFile::IsPlainPath). The time is when the library says
    // the picture was taken, else the file's modification time, in local
    // time ("YYYY-MM-DD HH:MM:SS"; empty when neither is known).
    static PlistPtr Build(const std::vector<DeviceFile>& files,
                          const std::unordered_map<std::string, PhotoAsset>& assets);
};

} // namespace devicekit

#endif
