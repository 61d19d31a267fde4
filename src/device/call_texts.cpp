/*
 * Turns a call's raw fields into the display text shared by the call list and the call page.
 */
#include "device/call_texts.h"

#include <cstring>

#include <wx/intl.h>

#include "app/base/text_format.h"

wxString CallDurationText(int seconds)
{
    if (seconds < 0)
        return wxString();
    // 3725 seconds gives hours 1, minutes 2, "1:02:05"; 65 gives "1:05", with minutes unpadded
    // below an hour.
    const int hours = seconds / 3600;
    const int minutes = seconds / 60 % 60;
    if (hours > 0)
        return wxString::Format("%d:%02d:%02d", hours, minutes, seconds % 60);
    return wxString::Format("%d:%02d", minutes, seconds % 60);
}

wxString CallDirectionText(const HandoverCall& call)
{
    if (call.outgoing != 0)
        return _("Outgoing");
    return call.answered != 0 ? _("Incoming") : _("Missed");
}

wxString CallKindText(const char* kind)
{
    // wxTRANSLATE only marks the English names for the catalogue; the library's kind is matched
    // against them byte for byte before being translated.
    static const char* const kKnown[] = {wxTRANSLATE("Phone"), wxTRANSLATE("FaceTime Video"),
                                         wxTRANSLATE("FaceTime Audio")};
    if (kind == nullptr)
        return wxString();
    for (const char* known : kKnown) {
        if (std::strcmp(kind, known) == 0)
            return wxGetTranslation(known);
    }
    return Utf8ToString(kind);
}

wxString CallPartyText(const HandoverCall& call)
{
    const wxString name = Utf8ToString(call.name);
    return name.empty() ? Utf8ToString(call.address) : name;
}
