#ifndef DEVICEKIT_BACKUP_APPLE_TIME_H
#define DEVICEKIT_BACKUP_APPLE_TIME_H
// Times as a handheld's databases keep them: counted from 2001-01-01 00:00:00
// UTC, in seconds (real numbers in Core Data stores) or, in the messages
// database since iOS 11, in nanoseconds. A value above 1e12 cannot be
// seconds (that would be 30,000 years on) and is taken as nanoseconds.
#include <cstdint>
#include <optional>
#include <string>

namespace devicekit {

class AppleTime {
public:
    // Seconds between 1970-01-01 and 2001-01-01.
    static constexpr std::int64_t kEpochOffset = 978307200;

    // Unix seconds of a stored value, seconds or nanoseconds; nothing for 0
    // (never set), a value that is not finite, or one before 1970 or after
    // 9999.
    static std::optional<std::int64_t> ToUnixSeconds(double stored);

    // "YYYY-MM-DD HH:MM:SS" in the computer's local time; empty when
    // ToUnixSeconds gives nothing.
    static std::string LocalText(double stored);
    // "YYYY-MM-DD HH:MM:SS" of Unix seconds in local time, or in UTC.
    static std::string LocalTextOfUnix(std::int64_t unixSeconds);
    static std::string UtcTextOfUnix(std::int64_t unixSeconds);
};

} // namespace devicekit

#endif
