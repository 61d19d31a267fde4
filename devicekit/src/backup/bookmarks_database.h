#ifndef DEVICEKIT_BACKUP_BOOKMARKS_DATABASE_H
#define DEVICEKIT_BACKUP_BOOKMARKS_DATABASE_H
// The browser's bookmarks of a backup (Safari's Bookmarks.db) as a tree: a
// root folder "Bookmarks" holding the top-level folders and bookmarks, each
// folder's children in the order the user gave them. The hidden folders the
// browser keeps for itself are left out, and so are bookmarks deleted but
// not yet synced; the Reading List is the user's own pages and is shown as a
// folder "Reading List", the Favorites bar as "Favorites".
//
// The table links each row to its parent by id, so a damaged file may hold
// loops or parents that do not exist: every row is placed at most once,
// rows that cannot be reached from the root are left out, and folders nested
// deeper than RecordReader::kMaxBookmarkDepth are cut off.
//
// Every record and text lives in the arena given; a file without a readable
// bookmarks table gives null and a count of 0.
#include "record_arena.h"

#include <string>

namespace devicekit {

class BookmarksDatabase {
public:
    // The root folder; count is the number of bookmarks with a URL.
    static HandoverBookmark* Read(const std::string& path, RecordArena* arena, int* count);
};

} // namespace devicekit

#endif
