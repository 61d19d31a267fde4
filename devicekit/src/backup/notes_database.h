#ifndef DEVICEKIT_BACKUP_NOTES_DATABASE_H
#define DEVICEKIT_BACKUP_NOTES_DATABASE_H
// The notes of a backup: the notes app's NoteStore.sqlite (a Core Data
// store), or on old systems its notes.sqlite. Notes come newest modification
// first, with their folder and dates where the store has them. A
// password-protected note is listed with its title and dates but no content:
// its data is encrypted and never decoded. Notes waiting to be purged are
// left out.
//
// Every record and text lives in the arena given; a file that is not a
// readable notes database gives a null head and a count of 0.
#include "record_arena.h"

#include <string>

namespace devicekit {

class NotesDatabase {
public:
    // Content "text/plain": the text of each note's gzipped protocol buffer.
    static HandoverNote* Read(const std::string& noteStore, RecordArena* arena, int* count);
    // Content "text/html": the body as the old notes app kept it.
    static HandoverNote* ReadLegacy(const std::string& notesSqlite, RecordArena* arena, int* count);

    // A note without a title is shown with its first line, cut to this many
    // bytes.
    static constexpr std::size_t kMaxTitleBytes = 200;
};

} // namespace devicekit

#endif
