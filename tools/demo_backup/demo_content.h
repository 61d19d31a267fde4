#ifndef DEMO_BACKUP_DEMO_CONTENT_H
#define DEMO_BACKUP_DEMO_CONTENT_H
// The demo backups' content: Anna's contacts, conversations, notes,
// bookmarks, camera roll, voice memos and (for encrypted backups) calls,
// written as the phone's databases and files into a backup.

#include "backup_content.h"
#include "backup_writer.h"

#include <cstdint>

struct DemoContentOptions {
    PhoneEra era = PhoneEra::Ios17;
    std::int64_t start = 0; // the first message's day, seconds since 1970
    bool calls = false;     // real phones back up calls only when encrypting
    // The newest messages that sit only in sms.db's write-ahead log.
    std::size_t messagesOnlyInLog = 0;
};

class DemoContent {
public:
    static bool AddTo(BackupWriter& writer, const DemoContentOptions& options);

    static std::vector<ContactRecord> Contacts(std::int64_t start, const std::string& picture);
    static MessageStore Messages(std::int64_t start);
    static NoteStore Notes(std::int64_t start);
    static std::vector<BookmarkRecord> Bookmarks();
    static std::vector<CallRecord> Calls(std::int64_t start);
};

#endif
