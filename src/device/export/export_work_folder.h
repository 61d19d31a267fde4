#pragma once
// The hidden folder a file export works in, made inside the destination
// folder: copies and book archives are made there and move into the
// destination only once complete, each under a free name, never over anything
// that is already there. A killed export leaves nothing visible, only this
// folder, and the next export into the same destination removes it.
//
// While its export runs the folder is locked (flock), so an export started at
// the same time (by this program or another copy of it) never takes it for a
// leftover. The object owns the folder and removes it with everything in it.

#include <string>

#include <wx/string.h>

class ExportWorkFolder {
public:
    // Makes a new hidden folder in destination; IsReady() is false when the
    // destination cannot take one (missing, read-only).
    explicit ExportWorkFolder(const wxString& destination);
    ~ExportWorkFolder();
    ExportWorkFolder(const ExportWorkFolder&) = delete;
    ExportWorkFolder& operator=(const ExportWorkFolder&) = delete;

    bool IsReady() const { return !path_.empty(); }
    // Why the folder could not be made (an errno); 0 when ready.
    int Error() const { return error_; }

    // The path of a working entry inside the folder, e.g. PathOf("tree").
    wxString PathOf(const char* name) const;
    // Removes a working entry (file or folder) when it is there.
    void Discard(const char* name) const;
    // Moves the finished working file `name` to base + extension, or to
    // base + "(n)" + extension with the smallest n from 1 up at which nothing
    // exists; never replaces anything, even something that appears meanwhile.
    // False when it could not be placed; it then stays in the work folder.
    // placed, when given, gets the path it took.
    bool MoveOut(const char* name, const wxString& base, const wxString& extension,
                 wxString* placed = nullptr) const;
    // Moves it to exactly target, when nothing is there. False otherwise
    // (errno EEXIST when something is); it then stays in the work folder.
    bool MoveOutAs(const char* name, const wxString& target) const;

    // True for the names only this class makes: the prefix, then
    // "<process id>-<number>".
    static bool IsWorkFolderName(const std::string& name);
    // Removes what earlier exports left in destination: real folders (not
    // links) with a work folder's name that no running export holds. Nothing
    // else is looked at.
    static void RemoveLeftovers(const wxString& destination);

    static constexpr const char* kPrefix = ".corvane-handover-export-";

private:
    std::string path_; // UTF-8; empty when not ready
    int lock_ = -1;    // open on the folder, holding its lock
    int error_ = 0;
};
