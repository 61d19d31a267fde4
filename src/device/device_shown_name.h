#pragma once
// The name a device goes by in the selector, the tree and the progress
// texts: its own name, cut to what a label holds, and for a backup the date
// it was made, so that two backups of one phone can be told apart:
// "Anna's iPhone (2026-12-01 10:15)".

#include <plist/plist.h>
#include <wx/string.h>

// From a device information dict (null or not a dict: no name). A device
// without a name is "Unknown Device" in the current language.
wxString DeviceShownName(plist_t deviceInfo);

// True when the information is a backup's (it carries "BackupDate").
bool IsBackupInfo(plist_t deviceInfo);
