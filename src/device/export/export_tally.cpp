/*
 * Counts an export's results and builds its closing message from them. The post-increment tests
 * let only the first failure and the first kept HEIC record a name; later calls just count.
 */
#include "device/export/export_tally.h"

#include <wx/intl.h>

void ExportTally::CountFailed(ExportFailure reason, const wxString& name)
{
    if (failed_++ == 0) {
        firstFailure_ = reason;
        firstFailedName_ = name;
    }
}

void ExportTally::CountKeptAsHeic(const wxString& name)
{
    if (keptAsHeic_++ == 0)
        firstKeptAsHeicName_ = name;
}

namespace {

wxString KeptAsHeicMessage(const ExportTally& tally)
{
    // One picture gets a singular sentence; two or more get the count and the first name.
    if (tally.KeptAsHeic() == 1)
        return wxString::Format(_("A HEIC picture could not be converted to JPEG and was exported as HEIC: %s"),
                                tally.FirstKeptAsHeicName());
    return wxString::Format(_("%d HEIC pictures could not be converted to JPEG and were exported as HEIC, the "
                              "first: %s"),
                            tally.KeptAsHeic(), tally.FirstKeptAsHeicName());
}

} // namespace

wxString ExportTallyMessage(const ExportTally& tally)
{
    if (!tally.HasFailures())
        return tally.KeptAsHeic() > 0 ? KeptAsHeicMessage(tally) : wxString();
    // Example: with 0 written and 2 failed, the message is "Nothing was exported.", then "Written:
    // 0", "Failed: 2", the first name when it has one, and the first reason.
    wxString message = tally.Written() == 0 ? _("Nothing was exported.") : _("Some items could not be exported.");
    message += "\n\n" + wxString::Format(_("Written: %d"), tally.Written());
    message += "\n" + wxString::Format(_("Failed: %d"), tally.Failed());
    message += "\n\n";
    if (!tally.FirstFailedName().empty())
        message += wxString::Format(_("First failure: %s"), tally.FirstFailedName()) + "\n";
    message += DescribeExportFailure(tally.FirstFailure());
    if (tally.KeptAsHeic() > 0)
        message += "\n\n" + KeptAsHeicMessage(tally);
    return message;
}
