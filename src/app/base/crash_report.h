#pragma once
// The crash report: what it holds, and the texts of the message shown to the
// user and of timestamp.my.

#include <wx/string.h>

class wxDateTime;
class wxDebugReportCompress;

// Fills the report's folder with the context of the fatal exception being
// handled and "timestamp.my" (the moment, see FormatReportTimestamp), and
// packs them into a ZIP file in that same folder. A stamp that cannot be
// written is left out; the report is made without it. True when the ZIP file
// was written.
bool WriteCrashReport(wxDebugReportCompress& report, const wxDateTime& moment);

// The translated crash text with the report folder put in place of every "%s"
// (a plain replacement, so a folder name holding "%" is shown as it is).
wxString BuildCrashMessage(const wxString& reportFolder);

// "YYYY-MM-DD HH:MM:SS": exactly 19 characters, no line end.
wxString FormatReportTimestamp(const wxDateTime& moment);
