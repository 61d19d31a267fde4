/*
 * Turns measured export figures into progress text: a clock form of a number of seconds, and a
 * line of items, bytes, rate and time left.
 */
#include "cli/progress_line.h"

#include <wx/intl.h>

#include "app/base/text_format.h"

wxString FormatClock(std::uint64_t seconds)
{
    // 3725 seconds gives 1 hour, 2 minutes and 5 seconds, shown as "1:02:05"; 83 gives "1:23" with
    // no hour field.
    const std::uint64_t hours = seconds / 3600;
    const std::uint64_t minutes = seconds / 60 % 60;
    const unsigned long long rest = seconds % 60;
    if (hours > 0)
        return wxString::Format("%llu:%02llu:%02llu", static_cast<unsigned long long>(hours),
                                static_cast<unsigned long long>(minutes), rest);
    return wxString::Format("%llu:%02llu", static_cast<unsigned long long>(minutes), rest);
}

wxString FormatProgressLine(const ProgressFigures& figures)
{
    wxString line = wxString::Format(figures.itemTotal == 1 ? _("%d of %d item") : _("%d of %d items"),
                                     figures.itemsDone, figures.itemTotal);
    if (figures.bytesTotal > 0)
        line += ", " +
                wxString::Format(_("%s of %s"), FormatSize(figures.bytesDone), FormatSize(figures.bytesTotal));
    // Waiting a full second and for some bytes keeps the rate from dividing by zero or swinging on
    // the first reads.
    if (figures.elapsedSeconds >= 1.0 && figures.bytesDone > 0) {
        const double rate = static_cast<double>(figures.bytesDone) / figures.elapsedSeconds;
        line += ", " + wxString::Format(_("%s/s"), FormatSize(static_cast<std::uint64_t>(rate)));
        if (figures.bytesTotal > figures.bytesDone) {
            const double left = static_cast<double>(figures.bytesTotal - figures.bytesDone) / rate;
            // Adding 0.5 before truncating rounds: 2.5 seconds left shows as "0:03".
            line += ", " + wxString::Format(_("%s left"), FormatClock(static_cast<std::uint64_t>(left + 0.5)));
        }
    }
    return line;
}
