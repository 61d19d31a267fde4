#include "app/base/product_paths.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/thread.h>
#include <wx/utils.h>

namespace {

wxString& ExecutablePathStore()
{
    static wxString path;
    return path;
}

wxMutex& ExecutablePathMutex()
{
    static wxMutex mutex;
    return mutex;
}

// Makes one folder level if it is missing; failure shows up later, where the
// folder is used.
void EnsureFolder(const wxString& folder)
{
    if (!wxDirExists(folder))
        wxMkdir(folder, 0777);
}

// The toolkit reads the environment for the user's folders into one static
// buffer (wxGetenv), which is not safe from two threads at once; the
// thumbnail loaders and the detection ask for the user's folder while the
// window may too.
wxMutex& EnvironmentMutex()
{
    static wxMutex mutex;
    return mutex;
}

wxString DocumentsBaseFolder()
{
    wxString documents;
    {
        wxMutexLocker lock(EnvironmentMutex());
        documents = wxStandardPaths::Get().GetDocumentsDir();
        if (documents.empty() || !wxDirExists(documents))
            documents = wxGetHomeDir();
    }
    documents = ForwardSlashes(documents);
    while (documents.length() > 1 && documents.EndsWith("/"))
        documents.RemoveLast();
    return documents;
}

} // namespace

wxString ForwardSlashes(const wxString& path)
{
#ifdef __WINDOWS__
    wxString forward = path;
    forward.Replace("\\", "/");
    return forward;
#else
    // A backslash is an ordinary character of names here: a folder named
    // a\b must stay that folder.
    return path;
#endif
}

wxString GetMakerName()
{
    return "Corvane";
}

wxString GetProductDisplayName()
{
    wxString name = "Corvane+Handover+Free";
    name.Replace("/", " ");
    name.Replace("+", " ");
    return name;
}

wxString GetProductVersion()
{
    return "1.0.15";
}

wxString GetBuildDate()
{
    return __DATE__;
}

wxString BuildYearOf(const wxString& buildDate)
{
    wxString date = buildDate;
    date.Trim(true);
    return date.AfterLast(' ');
}

wxString GetMainWindowTitle()
{
    return wxString() + GetProductDisplayName();
}

void SetExecutablePath(const wxString& path)
{
    wxMutexLocker lock(ExecutablePathMutex());
    ExecutablePathStore() = path;
}

wxString GetExecutablePath()
{
    {
        wxMutexLocker lock(ExecutablePathMutex());
        if (!ExecutablePathStore().empty())
            return ExecutablePathStore();
    }
    return wxStandardPaths::Get().GetExecutablePath();
}

wxString ExecutableDirFromProgramPath(const wxString& programPath)
{
    // Both separators, whatever the platform: the derivation is checked with
    // program paths of every platform.
    wxString path = programPath;
    path.Replace("\\", "/");
    const int slash = path.Find('/', true);
    return slash == wxNOT_FOUND ? wxString() : path.Left(slash);
}

wxString ParentFolderOf(const wxString& folder)
{
    const int slash = folder.Find('/', true);
    return slash == wxNOT_FOUND ? wxString() : folder.Left(slash);
}

wxString GetExecutableDir()
{
    return ExecutableDirFromProgramPath(GetExecutablePath());
}

wxString GetInstallDir()
{
    return ParentFolderOf(GetExecutableDir());
}

wxString GetProductLinksPath()
{
    return GetInstallDir() + "/option.cfg";
}

wxString GetUserFilesDir()
{
    wxString folder = DocumentsBaseFolder() + "/" + GetMakerName() + " files";
    EnsureFolder(folder);
    folder += "/" + GetProductDisplayName();
    EnsureFolder(folder);
    return folder;
}

wxString GetUserCacheDir()
{
    wxString base;
    {
        wxMutexLocker lock(EnvironmentMutex());
        if (!wxGetEnv("XDG_CACHE_HOME", &base) || !base.StartsWith("/"))
            base = wxGetHomeDir() + "/.cache";
    }
    base = ForwardSlashes(base);
    while (base.length() > 1 && base.EndsWith("/"))
        base.RemoveLast();
    const wxString folder = base + "/" + GetProductDisplayName();
    if (!wxDirExists(folder) && !wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL))
        return wxString();
    return folder;
}

wxString GetLanguageFilePath()
{
    return GetUserFilesDir() + "/language.txt";
}

wxString GetOptionStorePath()
{
    return GetUserFilesDir() + "/options.txt";
}

wxString GetBackupFolderListPath()
{
    return GetUserFilesDir() + "/backup-folders.txt";
}

wxString GetOwnBackupsDir()
{
    return GetUserFilesDir() + "/Backups";
}

std::vector<wxString> FindMissingInstallFiles(const wxString& installDir)
{
    static const char* const kInstallFiles[] = {
        "Themes/default.zip",
        "Themes/face.xml",
        "option.cfg",
        "template.html",
        "Language/de/LC_MESSAGES/language.mo",
        "Language/fr/LC_MESSAGES/language.mo",
        "Language/it/LC_MESSAGES/language.mo",
        "Language/ja/LC_MESSAGES/language.mo",
        "Language/zh_CN/LC_MESSAGES/language.mo",
        "Language/zh_TW/LC_MESSAGES/language.mo",
    };
    std::vector<wxString> missing;
    for (const char* file : kInstallFiles) {
        if (!wxFileExists(installDir + "/" + file))
            missing.push_back(file);
    }
    return missing;
}

void OpenFolderInExplorer(const wxString& path)
{
#ifdef __WINDOWS__
    wxString native = path;
    native.Replace("/", "\\");
    wxExecute("explorer.exe " + native, wxEXEC_ASYNC);
#else
    // An argument vector, so a folder name with blanks or quotes stays one argument.
    const wxString native = path;
    const wxScopedCharBuffer utf8 = native.utf8_str();
    const char* argv[] = {"xdg-open", utf8.data(), nullptr};
    wxExecute(argv, wxEXEC_ASYNC);
#endif
}
