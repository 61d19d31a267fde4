/*
 * Writes trace lines to standard output while an atomic switch, on from the start, allows it;
 * EnableTrace may flip it from any thread.
 */
#include "app/base/trace.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace {

std::atomic<bool> traceEnabled{true};

} // namespace

void EnableTrace(bool enabled)
{
    traceEnabled.store(enabled);
}

void TraceLine(const char* utf8Line)
{
    if (!traceEnabled.load())
        return;
    std::string buffer(utf8Line ? utf8Line : "");
    buffer += '\n';
    // One write per line keeps lines from different threads apart.
    std::fwrite(buffer.data(), 1, buffer.size(), stdout);
    std::fflush(stdout);
}

void TraceLine(const wxString& line)
{
    // Checking first skips the UTF-8 conversion while tracing is off.
    if (traceEnabled.load())
        TraceLine(line.utf8_str().data());
}
