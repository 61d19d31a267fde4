// The words of a command line against what they ask for, and the usage
// errors that end with status 2.
#include <gtest/gtest.h>

#include "cli/cli_arguments.h"

namespace {

// One command line, the command it should yield, and whether it must fail; the command is checked
// only when error is false.
struct ParseCase {
    std::vector<std::string> words;
    CliCommand command;
    bool error;
};

} // namespace

TEST(CliArguments, EachFormOfTheInterface)
{
    // Empty words open the window, and --help wins anywhere, even over an export missing its
    // operands. --json suits list and info only. --to needs a value, as the next word or after =.
    // Flags such as --quiet and --convert-heic refuse a =value, and --convert-heic belongs to
    // export alone. Notes take csv but not pdf.
    const ParseCase cases[] = {
        {{}, CliCommand::kWindow, false},
        {{"--help"}, CliCommand::kHelp, false},
        {{"-h"}, CliCommand::kHelp, false},
        {{"export", "x", "--help"}, CliCommand::kHelp, false},
        {{"--version"}, CliCommand::kVersion, false},
        {{"list"}, CliCommand::kList, false},
        {{"list", "--json"}, CliCommand::kList, false},
        {{"list", "extra"}, CliCommand::kList, true},
        {{"list", "--to", "x"}, CliCommand::kList, true},
        {{"info", "Anna's iPhone"}, CliCommand::kInfo, false},
        {{"info"}, CliCommand::kInfo, true},
        {{"info", "a", "b"}, CliCommand::kInfo, true},
        {{"info", "a", "--quiet"}, CliCommand::kInfo, true},
        {{"export", "dev", "music", "--to", "/tmp/x"}, CliCommand::kExport, false},
        {{"export", "dev", "music", "--to=/tmp/x"}, CliCommand::kExport, false},
        {{"export", "dev", "music"}, CliCommand::kExport, true},
        {{"export", "dev", "--to", "/tmp/x"}, CliCommand::kExport, true},
        {{"export", "dev", "music", "--to"}, CliCommand::kExport, true},
        {{"export", "dev", "notes", "--to", "f", "--format", "pdf"}, CliCommand::kExport, true},
        {{"export", "dev", "notes", "--to", "f", "--format", "csv"}, CliCommand::kExport, false},
        {{"export", "dev", "music", "--to", "f", "--frob"}, CliCommand::kExport, true},
        {{"export", "dev", "music", "--to", "f", "--quiet=yes"}, CliCommand::kExport, true},
        {{"export", "dev", "music", "--to", "f", "--json"}, CliCommand::kExport, true},
        {{"export", "dev", "camera-roll", "--to", "f", "--convert-heic"}, CliCommand::kExport, false},
        {{"export", "dev", "camera-roll", "--to", "f", "--convert-heic=yes"}, CliCommand::kExport, true},
        {{"info", "dev", "--convert-heic"}, CliCommand::kInfo, true},
        {{"frobnicate"}, CliCommand::kWindow, true},
    };
    for (const ParseCase& c : cases) {
        std::string joined;
        for (const std::string& w : c.words)
            joined += "[" + w + "]";
        SCOPED_TRACE(joined);
        const CliParse parse = ParseCliArguments(c.words);
        // An error is reported only as non-empty text, so emptiness is the whole success test.
        EXPECT_EQ(!parse.error.empty(), c.error) << parse.error;
        if (!c.error) {
            EXPECT_EQ(parse.arguments.command, c.command);
        }
    }
}

TEST(CliArguments, ExportTakesItsOperandsAndOptions)
{
    // Options sit before, between and after the operands. The first operand is the device and each
    // later one a category, and after -- even a word starting with a dash is an operand, so -odd
    // becomes a category.
    const CliParse parse = ParseCliArguments({"export", "--quiet", "Anna's iPhone", "music", "--search", "beat",
                                              "playlist:Road Trip", "--to", "/out", "--format=html", "--",
                                              "-odd"});
    ASSERT_TRUE(parse.error.empty()) << parse.error;
    const CliArguments& a = parse.arguments;
    EXPECT_EQ(a.device, "Anna's iPhone");
    EXPECT_EQ(a.categories, (std::vector<std::string>{"music", "playlist:Road Trip", "-odd"}));
    EXPECT_EQ(a.folder, "/out");
    EXPECT_EQ(a.format, "html");
    EXPECT_EQ(a.search, "beat");
    EXPECT_TRUE(a.quiet);
    // --convert-heic was not given, so it stays false.
    EXPECT_FALSE(a.convertHeic);

    const CliParse converting = ParseCliArguments(
        {"export", "Anna's iPhone", "camera-roll", "--convert-heic", "--to", "/out"});
    ASSERT_TRUE(converting.error.empty()) << converting.error;
    EXPECT_TRUE(converting.arguments.convertHeic);
    // --convert-heic is taken as a flag, so it adds nothing to the categories.
    EXPECT_EQ(converting.arguments.categories, std::vector<std::string>{"camera-roll"});
}

TEST(CliArguments, OnlyCommandsLeaveTheWindowClosed)
{
    EXPECT_FALSE(IsCommandLineInvocation({}));
    // The toolkit's own options still open the window.
    EXPECT_FALSE(IsCommandLineInvocation({"--display=:1"}));
    // A misspelled command still counts, so it ends in a usage error instead of opening the
    // window.
    for (const char* first : {"list", "info", "export", "--help", "-h", "--version", "lsit"})
        EXPECT_TRUE(IsCommandLineInvocation({first})) << first;
}

TEST(CliArguments, PasswordFileForInfoAndExportOnly)
{
    // The option is accepted for info and export, as the next word or after =, before or after the
    // device; list rejects it as unknown.
    const struct {
        std::vector<std::string> words;
        const char* file;  // expected passwordFile, or null for an error
        const char* error; // a text the error holds
    } cases[] = {
        {{"info", "Anna's iPhone", "--password-file", "/p.txt"}, "/p.txt", nullptr},
        {{"info", "--password-file=/p.txt", "Anna's iPhone"}, "/p.txt", nullptr},
        {{"export", "Anna's iPhone", "music", "--to", "/out", "--password-file", "/p.txt"}, "/p.txt", nullptr},
        {{"info", "Anna's iPhone", "--password-file"}, nullptr, "needs a value"},
        {{"list", "--password-file", "/p.txt"}, nullptr, "Unknown option --password-file."},
    };
    for (const auto& c : cases) {
        const CliParse parse = ParseCliArguments(c.words);
        if (c.file != nullptr) {
            EXPECT_TRUE(parse.error.empty()) << parse.error;
            EXPECT_EQ(parse.arguments.passwordFile, c.file);
            // Checking the device as well shows the option's value was not taken as the operand.
            EXPECT_EQ(parse.arguments.device, "Anna's iPhone");
        } else {
            // Failures are matched by a part of the message, not the whole text.
            EXPECT_NE(parse.error.find(c.error), std::string::npos) << parse.error;
        }
    }
}
