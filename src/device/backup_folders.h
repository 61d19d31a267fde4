#pragma once
// The folders the program looks for backups in beyond the library's standard
// places: those the user added (File > Open Backup Folder...), remembered in
// a file of one path a line, and the program's own folder of backups. The
// window and the command line hand the same list to the device library
// before a detection.

#include <vector>

#include <wx/string.h>

// What a folder the user picked holds.
enum class BackupFolderKind {
    kNone,           // no backup in it or one level down
    kBackup,         // a backup itself (it holds Manifest.db)
    kFolderOfBackups // at least one subfolder is a backup
};

BackupFolderKind ClassifyBackupFolder(const wxString& folder);

// The remembered folders in the order they were added, each once; blank
// lines and a trailing carriage return are ignored. A missing or unreadable
// file gives none.
std::vector<wxString> ReadBackupFolders(const wxString& listFile);

// Replaces the file with the folders, one a line, through a temporary file,
// so a failed write leaves the old list. False when it could not be written.
bool WriteBackupFolders(const wxString& listFile, const std::vector<wxString>& folders);

enum class RememberResult {
    kAdded,
    kAlreadyKnown,
    kNoBackup,    // the folder holds no backup; nothing was written
    kNotUsable,   // its path cannot be handed to the library (it holds ':' or a line break)
    kWriteFailed, // the list file could not be written
};

// Adds the folder (without a trailing slash) to the list file when it holds
// a backup or backups one level down.
RememberResult RememberBackupFolder(const wxString& listFile, const wxString& folder);

// The list the library takes: the remembered folders, then ownBackups,
// separated by ':'; a path the separator would break is left out.
wxString JoinBackupSearchFolders(const std::vector<wxString>& remembered, const wxString& ownBackups);

// Hands the remembered folders and the program's own backup folder (under
// the user's files) to the device library. Call before a detection, on the
// thread that starts it.
void ApplyBackupFolders();

// The message for a folder that was not remembered (kNoBackup, kNotUsable,
// kWriteFailed), in the current language; empty otherwise.
wxString RememberFailureMessage(RememberResult result, const wxString& folder);
