/*
 * Builds the crash report. WriteCrashReport adds the exception context, writes the timestamp file
 * into the report's own folder and only then adds it to the report, so the ZIP is packed from
 * files already on disk; the other two functions only format text.
 */
#include "app/base/crash_report.h"

#include <wx/datetime.h>
#include <wx/debugrpt.h>
#include <wx/ffile.h>
#include <wx/intl.h>

namespace {

constexpr const char* kStampName = "timestamp.my";

bool WriteStamp(const wxString& path, const wxDateTime& moment)
{
    wxFFile stamp;
    if (!stamp.Open(path, "wb"))
        return false;
    // The stamp counts only if both the write and the close succeed; otherwise WriteCrashReport
    // leaves it out of the report.
    const bool written = stamp.Write(FormatReportTimestamp(moment), wxConvUTF8);
    return stamp.Close() && written;
}

} // namespace

bool WriteCrashReport(wxDebugReportCompress& report, const wxDateTime& moment)
{
    report.AddAll(wxDebugReport::Context_Exception);
    const wxString folder = report.GetDirectory();
    if (WriteStamp(folder + "/" + kStampName, moment))
        report.AddFile(kStampName, "timestamp of this report");
    report.SetCompressedFileDirectory(folder);
    return report.Process();
}

wxString BuildCrashMessage(const wxString& reportFolder)
{
    wxString message = _("Application have crashed due to some unknown reasons,\n"
                         "Please email the zip crashing report file that is generated in \n%s\n to us.");
    message.Replace("%s", reportFolder);
    return message;
}

wxString FormatReportTimestamp(const wxDateTime& moment)
{
    return moment.Format("%Y-%m-%d %H:%M:%S");
}
