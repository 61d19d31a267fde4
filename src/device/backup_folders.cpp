/*
 * Keeps the user's list of backup folders in a UTF-8 text file and turns it into the
 * colon-separated search list the device library takes. RememberBackupFolder normalizes and
 * classifies a picked folder, then reads the list, appends to it and rewrites it through a
 * temporary file. ApplyBackupFolders reads the list, adds the program's own backup folder and
 * hands the joined result to the backup service.
 */
#include "device/backup_folders.h"

#include <algorithm>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/tokenzr.h>

#include "app/base/product_paths.h"
#include "app/base/trace.h"
#include "device/device_services.h"

namespace {

bool HoldsManifest(const wxString& folder)
{
    return wxFileExists(folder + "/Manifest.db");
}

// The colon separates entries of the joined search list and a line break separates lines of the
// list file, so a path holding either would split into wrong entries.
bool Usable(const wxString& folder)
{
    return !folder.empty() && !folder.Contains(":") && !folder.Contains("\n") && !folder.Contains("\r");
}

// Strips every trailing slash but keeps a lone "/": "/x//" gives "/x", so the same folder picked
// twice compares equal.
wxString WithoutTrailingSlash(wxString folder)
{
    while (folder.length() > 1 && folder.EndsWith("/"))
        folder.RemoveLast();
    return folder;
}

} // namespace

BackupFolderKind ClassifyBackupFolder(const wxString& folder)
{
    if (!wxDirExists(folder))
        return BackupFolderKind::kNone;
    // A folder that is itself a backup wins over any backups below it; only one level of
    // subfolders, hidden ones included, is looked at.
    if (HoldsManifest(folder))
        return BackupFolderKind::kBackup;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return BackupFolderKind::kNone;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name)) {
        if (HoldsManifest(folder + "/" + name))
            return BackupFolderKind::kFolderOfBackups;
    }
    return BackupFolderKind::kNone;
}

std::vector<wxString> ReadBackupFolders(const wxString& listFile)
{
    std::vector<wxString> folders;
    wxFFile file;
    if (!wxFileExists(listFile) || !file.Open(listFile, "rb"))
        return folders;
    wxString text;
    if (!file.ReadAll(&text, wxConvUTF8))
        return folders;
    // The '\0' escape turns escaping off, so every newline splits; a repeated line keeps only its
    // first position.
    for (wxString line : wxSplit(text, '\n', '\0')) {
        if (line.EndsWith("\r"))
            line.RemoveLast();
        if (line.empty() || std::find(folders.begin(), folders.end(), line) != folders.end())
            continue;
        folders.push_back(line);
    }
    return folders;
}

bool WriteBackupFolders(const wxString& listFile, const std::vector<wxString>& folders)
{
    wxString text;
    for (const wxString& folder : folders)
        text << folder << "\n";
    wxTempFile file(listFile);
    // Commit is reached only after a successful write; otherwise the temporary file is dropped and
    // the old list stays.
    return file.IsOpened() && file.Write(text, wxConvUTF8) && file.Commit();
}

RememberResult RememberBackupFolder(const wxString& listFile, const wxString& folder)
{
    const wxString path = WithoutTrailingSlash(folder);
    if (!Usable(path))
        return RememberResult::kNotUsable;
    // A missing folder also classifies as kNone, so it reports kNoBackup.
    if (ClassifyBackupFolder(path) == BackupFolderKind::kNone)
        return RememberResult::kNoBackup;
    std::vector<wxString> folders = ReadBackupFolders(listFile);
    if (std::find(folders.begin(), folders.end(), path) != folders.end())
        return RememberResult::kAlreadyKnown;
    folders.push_back(path);
    return WriteBackupFolders(listFile, folders) ? RememberResult::kAdded : RememberResult::kWriteFailed;
}

wxString JoinBackupSearchFolders(const std::vector<wxString>& remembered, const wxString& ownBackups)
{
    wxString joined;
    std::vector<wxString> all = remembered;
    all.push_back(ownBackups);
    // ownBackups is filtered like the rest: {"/a", "/b:c"} with "/o" gives "/a:/o", with "/b:c"
    // traced and left out.
    for (const wxString& folder : all) {
        if (!Usable(folder)) {
            TraceLine("......Backup folder left out: " + folder);
            continue;
        }
        if (!joined.empty())
            joined << ":";
        joined << folder;
    }
    return joined;
}

void ApplyBackupFolders()
{
    const wxString folders = JoinBackupSearchFolders(ReadBackupFolders(GetBackupFolderListPath()),
                                                     GetOwnBackupsDir());
    // Without a backup service the list is built but not handed over.
    if (BackupService* service = GetBackupService())
        service->SetBackupFolders(folders.utf8_str());
}

wxString RememberFailureMessage(RememberResult result, const wxString& folder)
{
    switch (result) {
    case RememberResult::kNoBackup:
        return wxString::Format(_("The folder \"%s\" holds no backup: choose a backup's own folder (it holds "
                                  "Manifest.db) or the folder of several backups."),
                                folder);
    case RememberResult::kNotUsable:
        return wxString::Format(_("The folder \"%s\" cannot be used: its path holds a colon."), folder);
    case RememberResult::kWriteFailed:
        return wxString::Format(_("The list of backup folders could not be saved in \"%s\"."),
                                GetBackupFolderListPath());
    default:
        return wxString();
    }
}
