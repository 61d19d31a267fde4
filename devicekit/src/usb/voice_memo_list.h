#ifndef DEVICEKIT_USB_VOICE_MEMO_LIST_H
#define DEVICEKIT_USB_VOICE_MEMO_LIST_H
// The voice memos of a device as the list the program reads (see
// ListShapes): the recordings among the files of its Recordings folder, with
// the names and lengths the voice-memo database (Recordings.db) gives them.
// Connected devices and backups both list theirs through it.
#include "backup/voice_memo_library.h"
#include "device_file.h"
#include "plist_file.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace devicekit {

class VoiceMemoList {
public:
    // {"number", "item": [{name, title, path; time, size}]}, ordered by
    // path; null when no file is a recording. name is the user's name for
    // the memo (empty without one), title the file's name without its
    // extension, time its length in milliseconds (0 when unknown). memos:
    // VoiceMemoLibrary::Read of the database, by file name (empty when there
    // is none). Paths a list may not carry (see DeviceFile::IsPlainPath) are
    // left out.
    static PlistPtr Build(const std::vector<DeviceFile>& files,
                          const std::unordered_map<std::string, VoiceMemoInfo>& memos);
};

} // namespace devicekit

#endif
