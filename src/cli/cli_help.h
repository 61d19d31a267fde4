#pragma once
// The text of --help, in the current language: what each command does, with
// one example each, the categories, and what the exit status means.

#include <wx/string.h>

wxString CliHelpText(const wxString& programName);
// One line pointing at --help, after a usage error.
wxString CliUsageHint(const wxString& programName);
