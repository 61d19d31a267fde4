/*
 * Turns a stored device time into Unix seconds, and formats Unix seconds as "YYYY-MM-DD HH:MM:SS"
 * text. LocalText feeds ToUnixSeconds into LocalTextOfUnix, and each formatter gives an empty
 * string when the C library cannot split the time.
 */
#include "backup/apple_time.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace devicekit {

namespace {

// Magnitudes above this are read as nanoseconds. The test uses the absolute value, so a negative
// value is scaled the same way.
constexpr double kNanosecondsAbove = 1e12;
constexpr std::int64_t kLastUnixSecond = 253402300799; // 9999-12-31 23:59:59 UTC

std::string Format(const std::tm& parts)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

} // namespace

std::optional<std::int64_t> AppleTime::ToUnixSeconds(double stored)
{
    if (!std::isfinite(stored) || stored == 0)
        return std::nullopt;
    // Example: 7e17 is above the limit and becomes 7e8 seconds. Adding kEpochOffset then gives
    // 1678307200.
    double seconds = std::fabs(stored) > kNanosecondsAbove ? stored / 1e9 : stored;
    // Flooring before the offset drops fractions toward the earlier second, so -0.5 becomes one
    // second before 2001.
    seconds = std::floor(seconds) + static_cast<double>(kEpochOffset);
    if (seconds < 0 || seconds > static_cast<double>(kLastUnixSecond))
        return std::nullopt;
    return static_cast<std::int64_t>(seconds);
}

std::string AppleTime::LocalText(double stored)
{
    const auto unix = ToUnixSeconds(stored);
    return unix ? LocalTextOfUnix(*unix) : std::string();
}

std::string AppleTime::LocalTextOfUnix(std::int64_t unixSeconds)
{
    const std::time_t time = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    if (!localtime_r(&time, &parts))
        return std::string();
    return Format(parts);
}

std::string AppleTime::UtcTextOfUnix(std::int64_t unixSeconds)
{
    const std::time_t time = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    if (!gmtime_r(&time, &parts))
        return std::string();
    return Format(parts);
}

} // namespace devicekit
