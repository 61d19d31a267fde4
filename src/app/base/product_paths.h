#pragma once
// Where the program finds its files and what it calls itself. Every path is
// derived anew on each call, from the executable's location or from the
// user's documents folder; paths use forward slashes inside the program.

#include <vector>

#include <wx/string.h>

// Identity.
wxString GetMakerName();
wxString GetProductDisplayName();
wxString GetProductVersion();
wxString GetMainWindowTitle();

// The date the program was built, "Oct 23 2015" (the compiler's form, with a
// blank before a one-digit day: "Dec  1 2026").
wxString GetBuildDate();
// The year of such a date: its last blank-separated word; empty for a date
// without one.
wxString BuildYearOf(const wxString& buildDate);

// The executable's own path. The program sets it at start-up from the real
// location of its binary (so that a launcher link elsewhere still finds the
// data); tests set it to a staged installation.
void SetExecutablePath(const wxString& path);
wxString GetExecutablePath();

// Pure derivations, kept apart so they can be checked with any input.
wxString ExecutableDirFromProgramPath(const wxString& programPath);
wxString ParentFolderOf(const wxString& folder);

wxString GetExecutableDir();
wxString GetInstallDir();
wxString GetProductLinksPath();
wxString GetUserFilesDir(); // creates its two folders on demand
// The program's folder for files it can make again, such as the picture
// preview's temporary copies: $XDG_CACHE_HOME/<product name>, or
// ~/.cache/<product name> when that variable is unset or not an absolute
// path. Made on demand (for the user alone); empty when it cannot be made.
wxString GetUserCacheDir();
wxString GetLanguageFilePath();
// The user's remembered choices (option_store.h).
wxString GetOptionStorePath();
// The backup folders the user has added, one path a line, and the program's
// own folder of backups; both under the user's files, never the install folder.
wxString GetBackupFolderListPath();
wxString GetOwnBackupsDir();

// The files an installation must hold below installDir (theme, options,
// page template, the six catalogues) that are not there, as relative paths.
std::vector<wxString> FindMissingInstallFiles(const wxString& installDir);

// A path with the platform's separators turned into the forward slashes the
// program uses inside. Only where the backslash separates folders (Windows)
// is it converted; elsewhere it is an ordinary character of a name and the
// path is returned as it is.
wxString ForwardSlashes(const wxString& path);

// Opens a folder in the platform's file browser without waiting for it.
void OpenFolderInExplorer(const wxString& path);
