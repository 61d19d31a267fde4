// The command line over fake device services, run by the tests as its own
// process: an encrypted backup of Anna's iPhone (its password is "hunter2"),
// an open phone, and three connected devices: Cleo's iPhone by cable with a
// backup of it, Dan's iPad over the network without one, and Eve's iPhone
// asking whether to trust this computer. What the real library cannot do yet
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
    FakeDeviceSpec cable("00008110-000A1B2C3D4E5F60", "usb", "Cleo's iPhone");
    cable.model = "iPhone15,2";
    cable.connection = "USB";
    cable.recordsBackupDate = "2026-11-30 21:04";
    world.devices.push_back(cable);
    FakeDeviceSpec network("00008103-001122334455667E", "network", "Dan's iPad");
    network.model = "iPad13,4";
    network.connection = "Network";
    world.devices.push_back(network);
    world.devices.push_back({"00008120-000E0E0E0E0E0E0E", "usb", "Eve's iPhone", POD_INIT_TRUST_PENDING});
    const int status = RunCommandLine(argc, argv);
    // The command line never listens for devices coming and going.
    const bool subscribed = IsFakeDeviceEventSubscribed();
    UninstallFakeDeviceServices();
    return subscribed ? 70 : status;
}
