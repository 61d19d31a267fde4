/*
 * Builds the status bar's count-and-size text from a SelectionSummary, translating each fragment
 * through the interface catalogue.
 */
#include "content/selection_summary_text.h"

#include <wx/intl.h>

#include "app/base/text_format.h"

wxString FormatSelectionSummary(const SelectionSummary& summary, bool withSize)
{
    wxString text;
    // A count of 0 leaves the text empty, and the size clause below is skipped too.
    if (summary.count == 1)
        text = wxString::Format(_("Select %d item"), 1);
    else if (summary.count > 1)
        text = wxString::Format(_("Select %d items"), static_cast<int>(summary.count));
    if (summary.count > 0 && withSize && summary.totalSize != 0)
        text += wxString::Format(_(", total %s"), FormatSize(summary.totalSize));
    return text;
}
