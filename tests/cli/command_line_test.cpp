// The program's command line as a shell runs it: the real executable in its
// own process, no display, the demo devices as folder devices. Each command,
// each exit status, the usage errors, a name that collides twice, the search,
// a device named by its folder, the user's language, Ctrl+C in the middle
// of a long copy, and the camera roll with its dates and HEIC pictures
// converted (the JPEG read back by ImageMagick's identify).
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "support/program_run.h"
#include "support/temp_home.h"

namespace fs = std::filesystem;

namespace {

const std::string kProgram = HANDOVER_STAGE_DIR "/bin/" HANDOVER_PROGRAM_NAME;
const std::string kDemo = HANDOVER_STAGE_DIR "/demo-devices/";

std::map<std::string, std::string> Environment(const std::string& devices)
{
    // No display at all, and English unless a test asks for another language.
    return {{"DISPLAY", ""},    {"WAYLAND_DISPLAY", ""}, {"HANDOVER_DEVICES", devices},
            {"LANGUAGE", ""},   {"LC_ALL", ""},          {"LC_MESSAGES", ""},
            {"LANG", "C.UTF-8"}};
}

std::map<std::string, std::string> DemoEnvironment()
{
    return Environment(kDemo + "iphone:" + kDemo + "ipad:" + kDemo + "locked-iphone");
}

ProgramResult RunCli(std::vector<std::string> arguments,
                     const std::map<std::string, std::string>& env = DemoEnvironment())
{
    arguments.insert(arguments.begin(), kProgram);
    return RunProgram(arguments, env);
}

std::set<std::string> FilesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().u8string());
    return names;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// A folder device named "Test iPhone" whose music list holds the given
// songs (title, path on the device); the files are for the caller to make.
void WriteMusicDevice(const fs::path& device, const std::vector<std::pair<std::string, std::string>>& songs)
{
    const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
    std::ofstream(device / "device.plist")
        << header
        << "<dict><key>DeviceName</key><string>Test iPhone</string><key>Type</key><string>iPhone</string>"
        << "<key>Version</key><string>9.1</string></dict></plist>";
    fs::create_directories(device / "lists");
    std::ofstream list(device / "lists/music.plist");
    list << header << "<dict><key>number</key><integer>" << songs.size() << "</integer><key>item</key><array>";
    for (const auto& [title, path] : songs)
        list << "<dict><key>title</key><string>" << title << "</string><key>path</key><string>" << path
             << "</string></dict>";
    list << "</array></dict></plist>";
}

} // namespace

TEST(CommandLine, EachCommandAndItsExitStatus)
{
    const std::string out = MakeTempFolder("cli-status");
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* inOut; // a text standard output must hold, or null
        const char* inErr; // a text standard error must hold, or null
    } cases[] = {
        {{"--help"}, 0, "export DEVICE CATEGORY... --to FOLDER", nullptr},
        {{"--version"}, 0, "corvane-handover 1.", nullptr},
        {{"list"}, 0, "Anna's iPhone", "passcode"},
        {{"list", "--json"}, 0, "\"name\": \"Anna's iPad\"", nullptr},
        {{"info", "Anna's iPhone"}, 0, "contacts", nullptr},
        {{"info", "anna's ipad", "--json"}, 0, "\"categories\": {", nullptr},
        {{"info", "Nobody's Phone"}, 3, nullptr, "No device \"Nobody's Phone\" was found"},
        {{"info", "folder-0000000000000000"}, 3, nullptr, "No device"},
        {{"export", "Anna's iPhone", "music", "--to", out, "--frob"}, 2, nullptr, "Unknown option --frob."},
        {{"export", "Anna's iPhone", "films", "--to", out}, 2, nullptr, "Unknown category \"films\"."},
        {{"export", "Anna's iPhone", "playlist:Nowhere", "--to", out}, 2, nullptr, "no playlist \"Nowhere\""},
        {{"export", "Anna's iPhone", "notes", "--format", "csv", "--to", out}, 2, nullptr, "not available yet"},
        {{"export", "Anna's iPhone", "music"}, 2, nullptr, "--to FOLDER"},
        {{"lsit"}, 2, nullptr, "Unknown command \"lsit\"."},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const std::string& a : c.arguments)
            joined += " " + a;
        SCOPED_TRACE(joined);
        const ProgramResult result = RunCli(c.arguments);
        EXPECT_EQ(result.status, c.status) << result.err;
        if (c.inOut != nullptr) {
            EXPECT_NE(result.out.find(c.inOut), std::string::npos) << result.out;
        }
        if (c.inErr != nullptr) {
            EXPECT_NE(result.err.find(c.inErr), std::string::npos) << result.err;
        }
    }
    // No usage error wrote anything.
    EXPECT_TRUE(FilesIn(out).empty());
}

TEST(CommandLine, ListPrintsOneLineOfFiveFieldsPerDevice)
{
    const ProgramResult result = RunCli({"list"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 3u) << result.out;
    for (const std::string& line : lines) {
        size_t tabs = 0;
        for (char c : line)
            tabs += c == '\t';
        EXPECT_EQ(tabs, 4u) << line;
        EXPECT_EQ(line.rfind("folder-", 0), 0u) << line;
    }
    EXPECT_NE(lines[0].find("\tfolder\tAnna's iPhone\tiPhone\t"), std::string::npos) << lines[0];
    // The locked device is listed by its id, and why it cannot be read is said apart.
    EXPECT_NE(result.err.find("Device is protected by passcode"), std::string::npos) << result.err;
    // Nothing of the program's trace gets into what a script reads.
    EXPECT_EQ(result.out.find("Entry "), std::string::npos);
}

TEST(CommandLine, LockedDeviceEndsWithThreeAndSaysWhatToDo)
{
    const ProgramResult list = RunCli({"list"});
    const std::string locked = Lines(list.out).at(2).substr(0, Lines(list.out).at(2).find('\t'));
    const ProgramResult result = RunCli({"info", locked});
    EXPECT_EQ(result.status, 3);
    EXPECT_NE(result.err.find("unlock it first"), std::string::npos) << result.err;
}

TEST(CommandLine, ExportWritesEachCategoryAndNumbersACollidingName)
{
    const fs::path out = MakeTempFolder("cli-export");
    const ProgramResult first = RunCli({"export", "Anna's iPhone", "music", "contacts", "--to", out.string()});
    ASSERT_EQ(first.status, 0) << first.err;
    const std::set<std::string> once = FilesIn(out);
    EXPECT_EQ(once.count("Contacts.html"), 1u);
    const size_t songs = once.size() - 1;
    ASSERT_GT(songs, 3u);

    // The same export twice more: every song's name is taken, so each comes
    // again as name(1) and then name(2), and no song is replaced. The page is
    // written anew in its place, as the window's export writes it.
    for (int round = 1; round <= 2; ++round)
        ASSERT_EQ(RunCli({"export", "Anna's iPhone", "music", "contacts", "--to", out.string(), "--quiet"}).status,
                  0);
    const std::set<std::string> thrice = FilesIn(out);
    EXPECT_EQ(thrice.size(), 3 * songs + 1);
    for (const std::string& name : once) {
        if (name == "Contacts.html")
            continue;
        const size_t dot = name.rfind('.');
        for (const char* number : {"(1)", "(2)"})
            EXPECT_EQ(thrice.count(name.substr(0, dot) + number + name.substr(dot)), 1u) << name << number;
    }
    EXPECT_NE(first.err.find(std::to_string(songs + 1) + " exported, 0 failed"), std::string::npos) << first.err;
}

TEST(CommandLine, SearchNarrowsTheListAsTheSearchBoxDoes)
{
    const fs::path all = MakeTempFolder("cli-all");
    const fs::path some = MakeTempFolder("cli-some");
    ASSERT_EQ(RunCli({"export", "Anna's iPhone", "music", "--to", all.string()}).status, 0);
    ASSERT_EQ(RunCli({"export", "Anna's iPhone", "music", "--search", "NORTHERN", "--to", some.string()}).status,
              0);
    const std::set<std::string> found = FilesIn(some);
    EXPECT_GT(found.size(), 0u);
    EXPECT_LT(found.size(), FilesIn(all).size());
    for (const std::string& name : found)
        EXPECT_EQ(FilesIn(all).count(name), 1u) << name;
}

TEST(CommandLine, DeviceNamedByItsFolder)
{
    const fs::path out = MakeTempFolder("cli-folder");
    // Only the named folder is looked at, whatever the environment lists.
    const ProgramResult result = RunCli({"export", kDemo + "ipad", "notes", "contacts", "--to", out.string()},
                                        Environment(kDemo + "iphone"));
    ASSERT_EQ(result.status, 0) << result.err;
    // The iPad has notes and no contacts; the iPhone, which the environment
    // lists, has both.
    EXPECT_EQ(FilesIn(out), std::set<std::string>{"Notes.html"});
    EXPECT_NE(result.err.find("Contacts: nothing to export."), std::string::npos) << result.err;
    EXPECT_EQ(RunCli({"info", "/nowhere/at/all"}).status, 3);
}

TEST(CommandLine, MessagesFollowTheUsersLanguage)
{
    std::map<std::string, std::string> env = DemoEnvironment();
    env["LANGUAGE"] = "de";
    env["LANG"] = "de_DE.UTF-8";
    const ProgramResult result = RunCli({"export", "Anna's iPhone", "films", "--to", "/tmp/x"}, env);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.find("Unknown category"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("films"), std::string::npos) << result.err;
}

TEST(CommandLine, CtrlCDuringALongCopyLeavesNoPartialFile)
{
    // A folder device whose first song is a 4 GiB sparse file: its copy
    // takes seconds, long enough to be interrupted in the middle.
    const fs::path device = MakeTempFolder("cli-long-device");
    const fs::path song = device / "files/iTunes_Control/Music/F00/long.m4a";
    fs::create_directories(song.parent_path());
    std::ofstream(song, std::ios::binary) << "ID3";
    fs::resize_file(song, std::uintmax_t(4) << 30);
    std::ofstream(device / "files/iTunes_Control/Music/F00/short.mp3", std::ios::binary) << "ID3 short";
    WriteMusicDevice(device, {{"Long", "/iTunes_Control/Music/F00/long.m4a"},
                              {"Short", "/iTunes_Control/Music/F00/short.mp3"}});

    const fs::path out = MakeTempFolder("cli-interrupted");
    bool sent = false;
    const ProgramResult result = RunProgram(
        {kProgram, "export", "Test iPhone", "music", "--to", out.string()}, Environment(device.string()),
        [&](pid_t child) {
            // Once some of the long copy is on disk (in the export's hidden
            // work folder), the user presses Ctrl+C.
            std::error_code error;
            for (const auto& entry : fs::recursive_directory_iterator(out, error)) {
                if (entry.is_regular_file(error) && entry.file_size(error) > (std::uintmax_t(64) << 20)) {
                    kill(child, SIGINT);
                    sent = true;
                    return true;
                }
            }
            return false;
        });
    ASSERT_TRUE(sent) << "the copy ended before it could be interrupted: " << result.err;
    EXPECT_EQ(result.status, 130) << result.err;
    EXPECT_NE(result.err.find("Stopped"), std::string::npos) << result.err;
    // Nothing is left: neither the interrupted song, nor the one after it,
    // nor the work folder.
    EXPECT_TRUE(FilesIn(out).empty()) << *FilesIn(out).begin();
    fs::remove_all(device);
}

TEST(CommandLine, AFailedItemIsNamedWithItsReasonAndTheRestIsWritten)
{
    const fs::path device = MakeTempFolder("cli-gap-device");
    fs::create_directories(device / "files/iTunes_Control/Music/F00");
    std::ofstream(device / "files/iTunes_Control/Music/F00/here.mp3", std::ios::binary) << "ID3 here";
    std::ofstream(device / "files/iTunes_Control/Music/F00/also.mp3", std::ios::binary) << "ID3 also";
    WriteMusicDevice(device, {{"Here", "/iTunes_Control/Music/F00/here.mp3"},
                              {"Gone", "/iTunes_Control/Music/F00/gone.mp3"},
                              {"Also", "/iTunes_Control/Music/F00/also.mp3"}});
    const fs::path out = MakeTempFolder("cli-gap");
    const ProgramResult result = RunProgram({kProgram, "export", "Test iPhone", "music", "--to", out.string()},
                                            Environment(device.string()));
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_EQ(FilesIn(out), (std::set<std::string>{"Here.mp3", "Also.mp3"}));
    EXPECT_EQ(ReadTextFile((out / "Also.mp3").string()), "ID3 also");
    EXPECT_NE(result.err.find("Gone: "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("2 exported, 1 failed"), std::string::npos) << result.err;
    fs::remove_all(device);
}

TEST(CommandLine, CameraRollKeepsItsDatesAndConvertsHeicWhenAsked)
{
    const fs::path out = MakeTempFolder("cli-camera-roll");
    // The list's times are the phone's local time: read here in UTC.
    std::map<std::string, std::string> env = DemoEnvironment();
    env["TZ"] = "UTC";
    const std::vector<std::string> command = {"export",         "Anna's iPhone", "camera-roll",
                                              "--convert-heic", "--to",          out.string()};
    const ProgramResult result = RunCli(command, env);
    // The demo's first HEIC holds only the start of one: it goes out as it
    // is and is named; that is no failure.
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("IMG_0061: It could not be converted to JPEG and was exported as HEIC."),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("64 exported, 0 failed"), std::string::npos) << result.err;

    const std::set<std::string> files = FilesIn(out);
    EXPECT_EQ(files.size(), 64u);
    for (const char* name :
         {"IMG_0001.JPG", "IMG_0004.PNG", "IMG_0061.HEIC", "IMG_0062.MOV", "IMG_0063.jpg", "IMG_0063.MOV"})
        EXPECT_EQ(files.count(name), 1u) << name;
    EXPECT_EQ(files.count("IMG_0063.HEIC"), 0u);

    // Each file has the time the list gives.
    const auto utc = [](int year, int month, int day, int hour, int minute, int second) {
        std::tm civil{};
        civil.tm_year = year - 1900;
        civil.tm_mon = month - 1;
        civil.tm_mday = day;
        civil.tm_hour = hour;
        civil.tm_min = minute;
        civil.tm_sec = second;
        return static_cast<std::int64_t>(timegm(&civil));
    };
    const auto modified = [&](const std::string& name) {
        struct stat info {};
        EXPECT_EQ(stat((out / name).c_str(), &info), 0) << name;
        return static_cast<std::int64_t>(info.st_mtime);
    };
    EXPECT_EQ(modified("IMG_0001.JPG"), utc(2023, 1, 4, 9, 7, 13));
    EXPECT_EQ(modified("IMG_0063.jpg"), utc(2023, 7, 9, 11, 21, 39));
    EXPECT_EQ(modified("IMG_0063.MOV"), utc(2023, 7, 9, 11, 21, 39));

    // A real reader of JPEG files takes the converted picture, upright at
    // its size, with the date of its Exif block.
    const ProgramResult identify = RunProgram({"/usr/bin/identify", "-format",
                                               "%m %w %h %[EXIF:DateTimeOriginal] %[EXIF:Orientation]",
                                               (out / "IMG_0063.jpg").string()},
                                              {});
    ASSERT_EQ(identify.status, 0) << identify.err;
    EXPECT_EQ(identify.out, "JPEG 800 600 2023:07:09 11:21:39 1");

    // Once more into the same folder: every name is taken, and the Live
    // Photo's two halves are numbered alike.
    ASSERT_EQ(RunCli(command, env).status, 0);
    const std::set<std::string> twice = FilesIn(out);
    EXPECT_EQ(twice.size(), 128u);
    for (const char* name : {"IMG_0063(1).jpg", "IMG_0063(1).MOV", "IMG_0061(1).HEIC", "IMG_0001(1).JPG"})
        EXPECT_EQ(twice.count(name), 1u) << name;
    EXPECT_EQ(modified("IMG_0063(1).MOV"), utc(2023, 7, 9, 11, 21, 39));

    // Without the option the HEIC goes out as it is.
    const fs::path plain = MakeTempFolder("cli-camera-roll-plain");
    ASSERT_EQ(RunCli({"export", "Anna's iPhone", "camera-roll", "--quiet", "--to", plain.string()}, env).status,
              0);
    EXPECT_EQ(FilesIn(plain).count("IMG_0063.HEIC"), 1u);
    EXPECT_EQ(FilesIn(plain).count("IMG_0063.jpg"), 0u);
}

TEST(CommandLine, ABackupsPicturesKeepThePhotoLibrarysDates)
{
    // The demo backup's library says picture n was made on day n - 1 after
    // 2024-03-01 00:00 UTC at 12:(5n); its files' own times are other ones.
    const fs::path out = MakeTempFolder("cli-backup-pictures");
    std::map<std::string, std::string> env = DemoEnvironment();
    env["TZ"] = "UTC";
    const ProgramResult result = RunCli({"export", kDemo + "backups/backup", "camera-roll", "--to", out.string()},
                                        env);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::set<std::string> files = FilesIn(out);
    // Ten, less the one in the bin (a backup lists the hidden one).
    ASSERT_EQ(files.size(), 9u);
    for (int number : {1, 2, 3, 4, 5, 6, 8, 9, 10}) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04d.%s", number,
                      number == 9    ? "HEIC"
                      : number == 10 ? "MOV"
                                     : "JPG");
        struct stat info {};
        ASSERT_EQ(stat((out / name).c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_mtime, 1'709'251'200 + (number - 1) * 86'400 + 12 * 3600 + number * 5 * 60) << name;
    }
}
