/*
 * Tests the crash report: the message that names the report folder, the timestamp format, and a
 * report written by a real fatal signal. The signal is raised in a second run of this same test
 * binary, and the parent reads that child's output for the report folder. It then opens each ZIP
 * file found there with libzip. It compares the entries with the stamp written in the child,
 * either as a file or blocked by a directory in its place.
 */
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>
#include <zip.h>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/debugrpt.h>
#include <wx/filefn.h>

#include "app/base/crash_report.h"
#include "app/base/language.h"
#include "support/temp_home.h"

TEST(CrashReport, MessagePutsTheFolderOnItsOwnLine)
{
    InstallLocale(58);
    const wxString message = BuildCrashMessage("/tmp/report-1");
    EXPECT_EQ(message, "Application have crashed due to some unknown reasons,\n"
                       "Please email the zip crashing report file that is generated in \n"
                       "/tmp/report-1\n to us.");
}

TEST(CrashReport, TranslatedMessageStillNamesTheFolder)
{
    InstallLocale(89);
    const wxString message = BuildCrashMessage("/tmp/r%s");
    EXPECT_TRUE(message.StartsWith("Die Anwendung"));
    // A folder name holding %s must come through unchanged on its own line.
    EXPECT_NE(message.Find("\n/tmp/r%s\n"), wxNOT_FOUND);
    // Switches back, so later tests see the untranslated message.
    InstallLocale(58);
}

TEST(CrashReport, TimestampIsNineteenCharactersWithoutLineEnd)
{
    const wxDateTime moment(7, wxDateTime::Mar, 2026, 9, 5, 3);
    const wxString stamp = FormatReportTimestamp(moment);
    EXPECT_EQ(stamp, "2026-03-07 09:05:03");
    // Nineteen characters, with no line end after the seconds.
    EXPECT_EQ(stamp.length(), 19u);
}

// The crash itself runs in a child process: this test binary started again
// with HANDOVER_CRASH_CHILD set, so that the toolkit's real signal handler
// calls the application's OnFatalException, which writes the report as the
// program's does. The child prints the report folder and dies.
namespace {

constexpr const char* kChildMode = "HANDOVER_CRASH_CHILD";

class CrashingApp : public wxAppConsole {
public:
    explicit CrashingApp(bool blockStamp) : blockStamp_(blockStamp) {}
    void OnFatalException() override
    {
        wxDebugReportCompress report;
        // A folder where the stamp should go: the stamp cannot be written.
        if (blockStamp_)
            wxMkdir(report.GetDirectory() + "/timestamp.my");
        const wxString folder = report.GetDirectory();
        // The folder is printed only when writing succeeds, so a failed write leaves the parent
        // without a folder.
        if (WriteCrashReport(report, wxDateTime(7, wxDateTime::Mar, 2026, 9, 5, 3)))
            std::printf("REPORT %s\n", folder.utf8_str().data());
        // _Exit flushes no stdio buffers, and stdout is a pipe here, so the line is flushed first.
        std::fflush(stdout);
        report.Reset();
        // Ends the child at once with status 3, without destructors or exit handlers.
        std::_Exit(3);
    }

private:
    bool blockStamp_;
};

struct ChildReport {
    std::string folder;
    std::map<std::string, std::string> entries; // the ZIP file's entries
};

// Runs the crashing child in the given mode; the folder of its report and the
// entries of the ZIP file in it.
ChildReport RunCrashingChild(const char* mode)
{
    // /proc/<pid>/exe runs this very binary again, the filter runs only the child test, and the
    // child's stderr is discarded.
    const std::string command = std::string(kChildMode) + "=" + mode + " /proc/" + std::to_string(getpid()) +
                                "/exe --gtest_filter=CrashReportChild.Crashes 2>/dev/null";
    ChildReport result;
    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr)
        return result;
    char line[4096];
    while (std::fgets(line, sizeof line, child) != nullptr) {
        std::string text(line);
        if (text.rfind("REPORT ", 0) == 0)
            result.folder = text.substr(7, text.find_last_not_of("\n") - 6);
    }
    // Waits for the child to end, so its report is fully written before it is read.
    pclose(child);
    if (result.folder.empty())
        return result;
    for (const auto& file : std::filesystem::directory_iterator(result.folder)) {
        if (file.path().extension() != ".zip")
            continue;
        int error = 0;
        zip_t* zip = zip_open(file.path().c_str(), ZIP_RDONLY, &error);
        if (zip == nullptr)
            continue;
        for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
            zip_stat_t stat;
            zip_stat_index(zip, i, 0, &stat);
            // The buffer takes the size from the entry's stat; if the entry cannot be opened it
            // stays zero-filled.
            std::string bytes(stat.size, '\0');
            if (zip_file_t* entry = zip_fopen_index(zip, i, 0)) {
                zip_fread(entry, bytes.data(), bytes.size());
                zip_fclose(entry);
            }
            // Entries of later ZIP files with the same name replace earlier ones.
            result.entries[stat.name] = bytes;
        }
        zip_close(zip);
    }
    return result;
}

} // namespace

TEST(CrashReportChild, Crashes)
{
    const char* mode = std::getenv(kChildMode);
    // Without the variable, as in a normal run, this test does nothing.
    if (mode == nullptr)
        GTEST_SKIP() << "runs only as the child of the crash report tests";
    wxApp::SetInstance(new CrashingApp(std::string(mode) == "no-stamp"));
    wxHandleFatalExceptions(true);
    // With fatal exceptions handled, the raised SIGSEGV reaches the toolkit's handler and so
    // CrashingApp::OnFatalException.
    std::raise(SIGSEGV);
}

TEST(CrashReport, RealCrashWritesAReportWithItsStamp)
{
    const ChildReport report = RunCrashingChild("stamp");
    ASSERT_FALSE(report.folder.empty()) << "the child wrote no report";
    // The stamp must be on disk in the report folder and also inside the ZIP file.
    EXPECT_EQ(ReadTextFile(report.folder + "/timestamp.my"), "2026-03-07 09:05:03");
    ASSERT_EQ(report.entries.count("timestamp.my"), 1u);
    EXPECT_EQ(report.entries.at("timestamp.my"), "2026-03-07 09:05:03");
    EXPECT_GT(report.entries.size(), 1u); // the context of the crash beside it
    std::filesystem::remove_all(report.folder);
}

TEST(CrashReport, StampThatCannotBeWrittenStillGivesAReport)
{
    const ChildReport report = RunCrashingChild("no-stamp");
    ASSERT_FALSE(report.folder.empty()) << "the child wrote no report";
    // Without a stamp, the report still holds the crash's other entries.
    EXPECT_EQ(report.entries.count("timestamp.my"), 0u);
    EXPECT_FALSE(report.entries.empty());
    std::filesystem::remove_all(report.folder);
}
