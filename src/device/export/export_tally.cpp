#include "device/export/export_tally.h"

#include <wx/intl.h>

void ExportTally::CountFailed(ExportFailure reason, const wxString& name)
{
    if (failed_++ == 0) {
        firstFailure_ = reason;
        firstFailedName_ = name;
    }
}

wxString ExportTallyMessage(const ExportTally& tally)
{
    if (!tally.HasFailures())
        return wxString();
    wxString message = tally.Written() == 0 ? _("Nothing was exported.") : _("Some items could not be exported.");
    message += "\n\n" + wxString::Format(_("Written: %d"), tally.Written());
    message += "\n" + wxString::Format(_("Failed: %d"), tally.Failed());
    message += "\n\n";
    if (!tally.FirstFailedName().empty())
        message += wxString::Format(_("First failure: %s"), tally.FirstFailedName()) + "\n";
    message += DescribeExportFailure(tally.FirstFailure());
    return message;
}
