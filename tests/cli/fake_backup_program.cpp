// The command line over fake device services, run by the tests as its own
// process: two devices, an encrypted backup of Anna's iPhone (its password
// is "hunter2") and an open phone. What the real library cannot do yet
// (unlock a backup) the fake does at once.
#include <wx/string.h>

#include "app/base/product_paths.h"
#include "cli/command_line.h"
#include "support/fake_device_service.h"

int main(int argc, char** argv)
{
    // The catalogues of the staged installation.
    SetExecutablePath(HANDOVER_STAGE_DIR "/bin/" HANDOVER_PROGRAM_NAME);
    FakeDeviceWorld& world = InstallFakeDeviceServices();
    FakeDeviceSpec backup("backup-0123456789abcdef", "backup", "Anna's iPhone");
    backup.backupDate = "2026-12-01 10:15";
    backup.backupComplete = false;
    backup.backupSize = std::uint64_t{3} << 30;
    backup.password = "hunter2";
    world.devices.push_back(backup);
    world.devices.push_back({"usb-00008030", "iPhone", "Ben's iPhone"});
    const int status = RunCommandLine(argc, argv);
    UninstallFakeDeviceServices();
    return status;
}
