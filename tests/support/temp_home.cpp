/*
 * Gives each test process one temporary home folder, created on the first call to TestHome and
 * removed at exit. The environment is pointed at that folder, so any code that reads HOME or the
 * XDG variables writes inside it. The folder also names a usbmuxd socket path. MakeTempFolder
 * hands out numbered subfolders under that home, and WriteTextFile and ReadTextFile move whole
 * files as raw bytes.
 */
#include "support/temp_home.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

struct HomeFolder {
    std::string path;
    HomeFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "handover-test-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, which is why the pattern is kept in a
        // writable string.
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary home");
        path = pattern;
        fs::create_directories(path + "/Documents");
        fs::create_directories(path + "/.config");
        fs::create_directories(path + "/.cache");
        fs::create_directories(path + "/.local/share");
        // The final argument 1 overwrites values already set by the calling shell.
        setenv("HOME", path.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (path + "/.config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (path + "/.cache").c_str(), 1);
        setenv("XDG_DATA_HOME", (path + "/.local/share").c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", (path + "/Documents").c_str(), 1);
        WriteTextFile(path + "/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
        // No test meets a phone plugged into this machine: usbmuxd is looked
        // for where none listens, unless a test starts its own emulator there.
        setenv("USBMUXD_SOCKET_ADDRESS", ("UNIX:" + path + "/usbmuxd.sock").c_str(), 1);
    }
    ~HomeFolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

} // namespace

const std::string& TestHome()
{
    // A function-local static is built once on the first call and destroyed after main returns, so
    // the folder outlasts every test.
    static HomeFolder home;
    return home.path;
}

std::string MakeTempFolder(const std::string& hint)
{
    static int counter = 0;
    // The counter keeps calls with the same hint apart: hint again gives tmp/again-1, then
    // tmp/again-2.
    const std::string folder = TestHome() + "/tmp/" + hint + "-" + std::to_string(++counter);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void WriteTextFile(const std::string& path, const std::string& bytes)
{
    const fs::path target(path);
    if (target.has_parent_path())
        fs::create_directories(target.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}
