#ifndef DEMO_BACKUP_LARGE_BACKUP_H
#define DEMO_BACKUP_LARGE_BACKUP_H
// The large synthetic backup for the benchmarks: 100,000 messages in 2,000
// conversations (one of 20,000), 5,000 contacts and 20,000 camera roll
// entries whose files are hard links to a few real JPEGs. Encrypted, it uses
// the round counts real phones use, so unlocking it takes seconds.

#include <string>

class LargeBackup {
public:
    static bool Write(const std::string& folder, bool encrypted);
};

#endif
