/*
 * Writes one refusal line to standard error, resuming after partial writes and dropping the rest
 * once a write accepts nothing.
 */
#include "library_log.h"

#include <unistd.h>

namespace devicekit {

void LibraryLog::Refused(const std::string& file, const std::string& reason)
{
    const std::string line = "devicekit: refused " + file + ": it " + reason + "\n";
    size_t done = 0;
    while (done < line.size()) {
        const ssize_t written = write(STDERR_FILENO, line.data() + done, line.size() - done);
        if (written <= 0)
            return; // nowhere to report to
        done += static_cast<size_t>(written);
    }
}

} // namespace devicekit
