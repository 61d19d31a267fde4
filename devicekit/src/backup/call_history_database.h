#ifndef DEVICEKIT_BACKUP_CALL_HISTORY_DATABASE_H
#define DEVICEKIT_BACKUP_CALL_HISTORY_DATABASE_H
// The call history of a backup (CallHistory.storedata, a Core Data store,
// which only encrypted backups carry), newest call first. A call is named
// after the contact that has its number, else after the name the phone
// stored with it.
//
// Every record and text lives in the arena given; a file without a readable
// call table gives a null head and a count of 0.
#include "record_arena.h"

#include <string>

namespace devicekit {

class CallHistoryDatabase {
public:
    // contacts (may be null) are only read while this runs.
    static HandoverCall* Read(const std::string& path, RecordArena* arena, int* count,
                              const HandoverContact* contacts);

    // A stored duration beyond this is damage, not a call; it is shown as
    // this long.
    static constexpr int kMaxDurationSeconds = 7 * 24 * 60 * 60;
};

} // namespace devicekit

#endif
