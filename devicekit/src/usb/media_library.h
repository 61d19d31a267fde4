#ifndef DEVICEKIT_USB_MEDIA_LIBRARY_H
#define DEVICEKIT_USB_MEDIA_LIBRARY_H
// The music, films, TV shows, podcasts, audiobooks, ringtones and playlists a
// connected device lists in its media library (MediaLibrary.sqlitedb), as
// the lists the program reads (see ListShapes: media dicts, and an array of
// playlists). The files themselves stay on the device under
// /iTunes_Control; this only says where each is and what it is.
#include "plist_file.h"

#include <string>

namespace devicekit {

// Each list in the exact shape the program reads; null when the device has
// none of that kind (or the list was refused as too large).
struct MediaLibraryLists {
    PlistPtr music, movies, tvShows, podcasts, audiobooks, ringtones, playlists;
};

class MediaLibrary {
public:
    // Reads our private copy of the database (with its -wal and -shm beside
    // it when the device had them: the newest rows are often only there).
    // An item is listed when its media type is one the library knows and its
    // file is a plain path below the device's media folder; a playlist is a
    // container the user made (not hidden, no special kind), its items in
    // their order, without those the lists leave out. A list that would hold
    // more than one list may, or take all lists together beyond what one
    // device may hold, is left out with a report. Everything is null when
    // the file is not a readable media library.
    static MediaLibraryLists Read(const std::string& databasePath);
};

} // namespace devicekit

#endif
