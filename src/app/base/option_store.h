#pragma once
// The user's remembered choices (how the last export was asked for, and the
// like), kept as "key=value" lines in options.txt among the user's files
// (GetOptionStorePath). Each look reads the file afresh; each change writes
// it whole under a temporary name and renames it over the old one, so that
// a crash leaves the old file or the new, never half of one. A value is one
// line: its line ends and backslashes are stored escaped. Keys this version
// does not know are kept; lines that are no "key=value" are dropped at the
// next change. Changes come from the user-interface thread only.

#include <wx/string.h>

// The stored value of key, or fallback when none is stored (or the file
// cannot be read).
wxString ReadTextOption(const char* key, const wxString& fallback = wxString());
// "1" and "0"; anything else stored gives fallback.
bool ReadBoolOption(const char* key, bool fallback);

// Stores the value; false when the file could not be written (the choice is
// then forgotten, nothing else is lost).
bool WriteTextOption(const char* key, const wxString& value);
bool WriteBoolOption(const char* key, bool value);
