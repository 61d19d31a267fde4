// Writes demo phone backups in the layout iTunes, Finder and idevicebackup2
// leave:
//   demo_backup <folder>                      every demo backup as a subfolder
//   demo_backup --variant NAME <folder>       one of them, into <folder>/NAME
//   demo_backup --large [--encrypted] <folder>
//       large-backup/ (or large-backup-encrypted/) for the benchmarks
// Each backup folder is removed and written afresh; the result is the same
// on every run.

#include "demo_backups.h"
#include "large_backup.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

int Usage(const char* program)
{
    std::fprintf(stderr, "usage: %s [--variant NAME] [--large [--encrypted]] <folder>\nvariants:", program);
    for (const std::string& name : DemoBackups::Names())
        std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string variant;
    bool large = false;
    bool encrypted = false;
    int index = 1;
    for (; index < argc - 1; ++index) {
        if (std::strcmp(argv[index], "--variant") == 0 && index + 1 < argc - 1)
            variant = argv[++index];
        else if (std::strcmp(argv[index], "--large") == 0)
            large = true;
        else if (std::strcmp(argv[index], "--encrypted") == 0)
            encrypted = true;
        else
            return Usage(argv[0]);
    }
    if (index != argc - 1 || (encrypted && !large) || (large && !variant.empty()))
        return Usage(argv[0]);
    const std::string folder = argv[argc - 1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);

    bool ok = true;
    if (large) {
        ok = LargeBackup::Write(folder + (encrypted ? "/large-backup-encrypted" : "/large-backup"), encrypted);
    } else if (!variant.empty()) {
        bool known = false;
        for (const std::string& name : DemoBackups::Names())
            known = known || name == variant;
        if (!known)
            return Usage(argv[0]);
        ok = DemoBackups::Write(variant, folder + "/" + variant);
    } else {
        for (const std::string& name : DemoBackups::Names())
            ok = DemoBackups::Write(name, folder + "/" + name) && ok;
    }
    if (!ok)
        std::fprintf(stderr, "demo_backup: could not write every file below %s\n", folder.c_str());
    return ok ? 0 : 1;
}
