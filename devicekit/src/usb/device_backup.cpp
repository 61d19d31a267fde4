/*
 * Finds the newest usable backup of one device. Every backup the locator lists has its description
 * read, and it is kept when its unique id equals the udid, ignoring case. The kept backups are
 * sorted newest first, and each is opened in turn until one initialises to ready.
 */
#include "device_backup.h"

#include "backup/backup_description.h"
#include "backup/backup_locator.h"
#include "backup/backup_source.h"

#include <strings.h>

#include <algorithm>
#include <vector>

namespace devicekit {

DeviceBackup DeviceBackupFinder::Newest(const std::string& udid)
{
    struct Candidate {
        BackupEntry entry;
        std::int64_t date;
    };
    std::vector<Candidate> candidates;
    for (const BackupEntry& entry : BackupLocator::List()) {
        const BackupDescription description = BackupDescription::Read(entry.folder);
        if (description.uniqueId.empty() || strcasecmp(description.uniqueId.c_str(), udid.c_str()) != 0)
            continue;
        // A backup without a date counts as 0 and so sorts last; stable_sort keeps the locator's
        // order among equal dates.
        candidates.push_back(Candidate{entry, description.date.value_or(0)});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.date > b.date; });
    for (const Candidate& candidate : candidates) {
        auto source = std::make_shared<BackupSource>(candidate.entry.folder, candidate.entry.id);
        // A backup that does not reach ready, such as an encrypted one still locked, falls through
        // to the next older one.
        if (source->Initialize(nullptr) == POD_INIT_READY)
            return DeviceBackup{source, candidate.date};
    }
    // No match, or none that opens, gives a null source with date 0.
    return DeviceBackup{};
}

} // namespace devicekit
