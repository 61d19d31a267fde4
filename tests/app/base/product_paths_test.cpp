/*
 * Tests product identity and paths: the fixed names and version, and the build year taken from the
 * build date string. It also covers how the executable and install folders are derived from the
 * program path, and separator handling. Further tests cover the staged installation tree and the
 * files it must hold, and the per-user files and cache folders under the test home. The folder
 * getters create what they return. The cache folder follows XDG_CACHE_HOME only when its value is
 * absolute.
 */
#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include "app/base/product_paths.h"
#include "support/temp_home.h"

TEST(ProductIdentity, NamesAndVersion)
{
    // These exact strings appear in the update messages and in the user folder path, so they are
    // pinned here.
    EXPECT_EQ(GetMakerName(), "Corvane");
    EXPECT_EQ(GetProductDisplayName(), "Corvane Handover Free");
    EXPECT_EQ(GetMainWindowTitle(), "Corvane Handover Free");
    EXPECT_EQ(GetProductVersion(), "1.0.15");
}

TEST(ProductIdentity, BuildYearIsTheLastWordOfTheBuildDate)
{
    const struct {
        const char* date;
        const char* year;
    } cases[] = {
        {"Oct 23 2015", "2015"},  {"Dec  1 2026", "2026"}, // the compiler pads a one-digit day
        {"Oct 23 2015 ", "2015"}, {"2015", "2015"},        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildYearOf(c.date), c.year) << '"' << c.date << '"';

    // Whatever the real build date is, it must give a four-digit number.
    const wxString year = BuildYearOf(GetBuildDate());
    EXPECT_EQ(year.length(), 4u);
    EXPECT_TRUE(year.IsNumber());
}

TEST(ProductPaths, ExecutableAndInstallFolderFromProgramPath)
{
    const struct {
        const char* program;
        const char* exeDir;
        const char* installDir;
    } cases[] = {
        {"D:\\Apps\\Prod\\bin\\app.exe", "D:/Apps/Prod/bin", "D:/Apps/Prod"},
        {"/opt/corvane/bin/corvane-handover", "/opt/corvane/bin", "/opt/corvane"},
        {"bin/app", "bin", ""},
        {"app", "", ""},
    };
    for (const auto& c : cases) {
        const wxString exeDir = ExecutableDirFromProgramPath(c.program);
        EXPECT_EQ(exeDir, c.exeDir) << c.program;
        EXPECT_EQ(ParentFolderOf(exeDir), c.installDir) << c.program;
    }
}

TEST(ProductPaths, ForwardSlashesOnlyWhereBackslashesSeparate)
{
    // Only on Windows do backslashes become slashes; elsewhere a backslash is an ordinary name
    // character and stays.
    EXPECT_EQ(ForwardSlashes("/home/anna/Music"), "/home/anna/Music");
#ifdef __WINDOWS__
    EXPECT_EQ(ForwardSlashes("C:\\Users\\anna"), "C:/Users/anna");
#else
    EXPECT_EQ(ForwardSlashes("/home/anna/out\\side"), "/home/anna/out\\side");
#endif
}

TEST(ProductPaths, InstallationFilesComeFromTheStagedTree)
{
    // In the test build the install folder is the staged tree, so the installation files checked
    // below are real files there.
    EXPECT_EQ(GetInstallDir(), HANDOVER_STAGE_DIR);
    EXPECT_EQ(GetProductLinksPath(), HANDOVER_STAGE_DIR "/option.cfg");
    EXPECT_TRUE(wxFileExists(GetProductLinksPath()));
    EXPECT_TRUE(wxFileExists(GetInstallDir() + "/Themes/face.xml"));
    EXPECT_TRUE(wxFileExists(GetInstallDir() + "/Themes/default.zip"));
    EXPECT_TRUE(wxFileExists(GetInstallDir() + "/template.html"));
    EXPECT_TRUE(FindMissingInstallFiles(GetInstallDir()).empty());
}

TEST(ProductPaths, MissingInstallationFilesAreNamed)
{
    const std::string folder = MakeTempFolder("install");
    // An empty folder lacks all ten required files: four data files plus six language catalogues.
    EXPECT_EQ(FindMissingInstallFiles(folder).size(), 10u);

    // Everything but one catalogue.
    for (const char* file : {"Themes/default.zip", "Themes/face.xml", "option.cfg", "template.html"})
        WriteTextFile(folder + "/" + file, "x");
    for (const char* lang : {"de", "fr", "it", "ja", "zh_CN"})
        WriteTextFile(folder + "/Language/" + lang + "/LC_MESSAGES/language.mo", "x");
    // Only the zh_TW catalogue was not written, so it is the one entry, named by its path relative
    // to the folder.
    EXPECT_EQ(FindMissingInstallFiles(folder), std::vector<wxString>{"Language/zh_TW/LC_MESSAGES/language.mo"});
}

TEST(ProductPaths, UserFilesFolderIsCreatedOnceUnderTheDocumentsFolder)
{
    // The folder sits under Documents in the test home, inside a maker folder and then a product
    // folder.
    const wxString expected = wxString::FromUTF8(TestHome()) + "/Documents/Corvane files/Corvane Handover Free";
    const wxString first = GetUserFilesDir();
    EXPECT_EQ(first, expected);
    EXPECT_TRUE(wxDirExists(first));
    // A second call returns the same path, and the folder made by the first call is still there.
    EXPECT_EQ(GetUserFilesDir(), first);
    EXPECT_EQ(GetLanguageFilePath(), expected + "/language.txt");
}

TEST(ProductPaths, CacheFolderFollowsXdgCacheHome)
{
    const std::string home = TestHome();
    const struct {
        const char* variable; // null: unset
        std::string expected;
    } cases[] = {
        {".cache-elsewhere/", home + "/.cache/Corvane Handover Free"}, // not absolute: ignored
        {nullptr, home + "/.cache/Corvane Handover Free"},
        {"", home + "/.cache/Corvane Handover Free"},
    };
    const char* saved = std::getenv("XDG_CACHE_HOME");
    // An unset variable is restored as empty, which the cases above show is read the same way as
    // unset.
    const std::string restore = saved != nullptr ? saved : "";
    for (const auto& c : cases) {
        if (c.variable != nullptr)
            setenv("XDG_CACHE_HOME", c.variable, 1);
        else
            unsetenv("XDG_CACHE_HOME");
        EXPECT_EQ(GetUserCacheDir(), wxString::FromUTF8(c.expected)) << (c.variable ? c.variable : "unset");
    }
    // Absolute: taken as it is, made with its missing parents.
    const std::string elsewhere = home + "/cache/of/the/user/";
    setenv("XDG_CACHE_HOME", elsewhere.c_str(), 1);
    const wxString folder = GetUserCacheDir();
    EXPECT_EQ(folder, wxString::FromUTF8(home + "/cache/of/the/user/Corvane Handover Free"));
    // Before this call cache/of/the/user did not exist, so every missing parent was created.
    EXPECT_TRUE(wxDirExists(folder));
    setenv("XDG_CACHE_HOME", restore.c_str(), 1);
}
