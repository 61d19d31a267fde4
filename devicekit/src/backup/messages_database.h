#ifndef DEVICEKIT_BACKUP_MESSAGES_DATABASE_H
#define DEVICEKIT_BACKUP_MESSAGES_DATABASE_H
// The conversations of a backup's messages database (sms.db): one per chat
// that has messages to show, newest first, and one per handle for messages
// that belong to no chat. Each message carries its text (from `text`, or from
// `attributedBody` where newer systems keep it only there), who sent it, its
// attachments and the reactions to it; reactions, edits and group events are
// rows of their own in the database and are not shown as messages.
//
// Each table is read with one query and joined here, so a database of a
// hundred thousand messages reads in a fraction of a second. The file is
// hostile and its columns vary by system version: a missing optional column
// counts as empty, a missing table drops what it holds, texts are cut at
// their first byte that is not UTF-8.
#include "record_arena.h"

#include <string>

namespace devicekit {

class MessagesDatabase {
public:
    // The conversations of the database at smsDb (a private copy of sms.db),
    // named after contacts where one has the number or address. Every record
    // and text lives in arena; contacts may be freed afterwards. A database
    // that cannot be read gives null and a count of 0.
    static HandoverConversation* Read(const std::string& smsDb, RecordArena* arena, int* count,
                                      const HandoverContact* contacts);
};

} // namespace devicekit

#endif
