// An encrypted backup on the command line, run as a shell runs it over fake
// device services: the password from a file, from the terminal without echo,
// and the clear refusals (no terminal, wrong password, unreadable file) that
// write nothing. Also the password file's first line as the reader takes it.
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "cli/backup_password.h"
#include "support/program_run.h"
#include "support/temp_home.h"

namespace fs = std::filesystem;

namespace {

const std::string kProgram = FAKE_BACKUP_PROGRAM;
// The encrypted backup's id: passed as the device argument, and expected as the first field of its
// listing line.
const std::string kBackup = "backup-0123456789abcdef";

// Empties DISPLAY so no display is offered to the program, and clears every language variable but
// LANG, set to C.UTF-8, so the English messages searched for below come out unchanged.
std::map<std::string, std::string> Environment()
{
    return {{"DISPLAY", ""}, {"LANGUAGE", ""}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "C.UTF-8"}};
}

ProgramResult RunFake(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), kProgram);
    return RunProgram(arguments, Environment());
}

// Writes the bytes exactly as given, with no newline added, and returns the path for
// --password-file or ReadPasswordFile.
std::string PasswordFile(const std::string& name, const std::string& bytes)
{
    const std::string path = MakeTempFolder("password") + "/" + name;
    WriteTextFile(path, bytes);
    return path;
}

// A folder that does not exist counts as empty, so the check holds whether or not a refused export
// created it.
bool IsEmptyFolder(const std::string& folder)
{
    return !fs::exists(folder) || fs::is_empty(folder);
}

} // namespace

// Each case pairs file bytes with the password expected: the line end, LF or CRLF, is dropped,
// trailing spaces stay, later lines are ignored, and UTF-8 bytes pass through unchanged.
TEST(BackupPasswordFile, FirstLineWithoutItsEnd)
{
    const struct {
        const char* bytes;
        const char* password;
    } cases[] = {
        {"hunter2\n", "hunter2"},
        {"hunter2", "hunter2"},
        {"hunter2\r\nsecond\n", "hunter2"},
        {"pass word \n", "pass word "},
        {"\n", ""},
        {"", ""},
        {"p\xc3\xa4ss\n", "p\xc3\xa4ss"},
    };
    for (const auto& c : cases) {
        // Starts non-empty so the empty cases prove the reader overwrites it: the bytes "" must
        // leave "", not "left over".
        std::string password = "left over";
        ASSERT_TRUE(ReadPasswordFile(PasswordFile("p.txt", c.bytes), password)) << c.bytes;
        EXPECT_EQ(password, c.password);
    }
    std::string password;
    // Both a missing path and a folder must return false rather than an empty password.
    EXPECT_FALSE(ReadPasswordFile(MakeTempFolder("no-password") + "/missing.txt", password));
    EXPECT_FALSE(ReadPasswordFile(MakeTempFolder("folder-as-password"), password));
}

TEST(BackupOnCommandLine, PasswordFromAFileOpensTheBackup)
{
    const ProgramResult result = RunFake(
        {"info", "Anna's iPhone", "--password-file", PasswordFile("right.txt", "hunter2\n")});
    // ASSERT stops the test on failure, so the searches below never run against the output of a
    // failed run.
    ASSERT_EQ(result.status, 0) << result.err;
    for (const char* line :
         {"Backup date: 2026-12-01 10:15\n", "Complete: No\n", "Encrypted: Yes\n", "Size on disk: 3.00GB\n",
          "This backup is incomplete: some content may be missing.\n"})
        EXPECT_NE(result.out.find(line), std::string::npos) << line << result.out;
    EXPECT_EQ(result.out.find("Capacity"), std::string::npos) << result.out;

    // The same backup named by its id, with a password file that lacks its final newline; the JSON
    // keys must come in this order on one line.
    const ProgramResult json = RunFake(
        {"info", kBackup, "--json", "--password-file", PasswordFile("r.txt", "hunter2")});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"backupDate\": \"2026-12-01 10:15\", \"complete\": false, \"encrypted\": true"),
              std::string::npos)
        << json.out;
}

TEST(BackupOnCommandLine, RefusalsAreClearAndWriteNothing)
{
    // The file exists and reads fine but holds a wrong password, so its refusals end with status
    // 3, while an unreadable file is a usage error with status 2.
    const std::string wrong = PasswordFile("wrong.txt", "hunter3\n");
    // The export target, and also the parent of the missing password file, which is never created.
    const std::string out = MakeTempFolder("backup-export");
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* inErr;
    } cases[] = {
        {{"export", "Anna's iPhone", "music", "--to", out, "--password-file", wrong}, 3, "Wrong password.\n"},
        {{"info", kBackup, "--password-file", wrong}, 3, "Wrong password.\n"},
        // Standard input is not a terminal here: nobody to ask.
        {{"export", kBackup, "music", "--to", out},
         3,
         "This backup is encrypted: give its password with --password-file.\n"},
        {{"info", kBackup, "--password-file", out + "/missing.txt"}, 2, "cannot be read"},
        // Said even for a device that needs none: the option is wrong either way.
        {{"info", "Ben's iPhone", "--password-file", out + "/missing.txt"}, 2, "cannot be read"},
        {{"list", "--password-file", wrong}, 2, "Unknown option --password-file."},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const std::string& a : c.arguments)
            joined += " " + a;
        SCOPED_TRACE(joined);
        const ProgramResult result = RunFake(c.arguments);
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_NE(result.err.find(c.inErr), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty()) << result.out;
    }
    // After every refused export, nothing has been written to the target.
    EXPECT_TRUE(IsEmptyFolder(out));

    // A device without a password needs none, and the listing names the
    // closed backup with what to do.
    const ProgramResult list = RunFake({"list"});
    ASSERT_EQ(list.status, 0) << list.err;
    // Standard output gets a tab-separated line of the id, the word backup and the device name,
    // while the encrypted note goes to standard error.
    EXPECT_NE(list.out.find(kBackup + "\tbackup\tAnna's iPhone"), std::string::npos) << list.out;
    EXPECT_NE(list.err.find(kBackup + ": This backup is encrypted."), std::string::npos) << list.err;
}

TEST(BackupOnCommandLine, TerminalAsksWithoutEchoAndRestoresIt)
{
    const std::vector<std::string> info = {kProgram, "info", "Anna's iPhone"};
    const std::string prompt = "Password for Anna's iPhone (2026-12-01 10:15): ";

    TerminalRun right = RunProgramOnTerminal(info, Environment(), prompt, "hunter2\n");
    EXPECT_EQ(right.result.status, 0) << right.result.err;
    EXPECT_NE(right.result.out.find("Encrypted: Yes"), std::string::npos) << right.result.out;
    // Echo was off while the password was typed, so it never appears in what the terminal showed.
    EXPECT_EQ(right.echoed.find("hunter2"), std::string::npos) << right.echoed;
    EXPECT_TRUE(right.echoRestored);

    TerminalRun wrong = RunProgramOnTerminal(info, Environment(), prompt, "hunter3\n");
    EXPECT_EQ(wrong.result.status, 3);
    EXPECT_NE(wrong.result.err.find("Wrong password."), std::string::npos) << wrong.result.err;
    EXPECT_TRUE(wrong.result.out.empty());
    EXPECT_TRUE(wrong.echoRestored);

    // Ctrl+C at the prompt ends the program, with the echo back on.
    TerminalRun stopped = RunProgramOnTerminal(info, Environment(), prompt, "hun\x03");
    // The 0x03 byte is what a terminal sends for Ctrl+C, and 130 is 128 plus SIGINT's number, the
    // status a shell reports for it.
    EXPECT_EQ(stopped.result.status, 130) << stopped.result.err;
    EXPECT_TRUE(stopped.result.out.empty());
    EXPECT_TRUE(stopped.echoRestored);
}
