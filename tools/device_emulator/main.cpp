// The device emulator as a program, for demos and manual runs:
//
//   device_emulator --socket PATH DEVICE_FOLDER...
//
// attaches each folder, prints USBMUXD_SOCKET_ADDRESS=UNIX:PATH and each UDID,
// then takes commands, one a line, on standard input until "quit" or its end:
//   attach FOLDER | detach UDID | state UDID STATE | trust UDID | quit
// where STATE is ready, locked, trust-pending, trust-denied or unpaired. Each
// command answers one line once it has taken effect: the UDID for attach,
// "ok" for the others, or "error: ..." -- so a script can wait for it.

#include "device_emulator/device_emulator.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int Usage()
{
    std::cerr << "usage: device_emulator --socket PATH DEVICE_FOLDER...\n";
    return 2;
}

bool IsAttached(const emulator::DeviceEmulator& devices, const std::string& udid)
{
    for (const std::string& attached : devices.AttachedUdids()) {
        if (attached == udid)
            return true;
    }
    return false;
}

// Runs one command line and returns the line that answers it: the UDID for
// attach, "ok" for the others, or "error: ..." (empty for a blank line).
std::string RunCommand(emulator::DeviceEmulator& devices, const std::string& command, const std::string& argument)
{
    if (command == "attach") {
        try {
            return devices.Attach(argument);
        } catch (const std::exception& error) {
            return std::string("error: ") + error.what();
        }
    }
    std::istringstream parts(argument);
    std::string udid;
    std::string stateName;
    parts >> udid >> stateName;
    if (command != "detach" && command != "trust" && command != "state")
        return "error: unknown command \"" + command + "\" (attach, detach, state, trust, quit)";
    if (!IsAttached(devices, udid))
        return "error: no attached device " + udid;
    if (command == "detach") {
        devices.Detach(udid);
    } else if (command == "trust") {
        devices.TapTrust(udid);
    } else {
        emulator::DeviceState state;
        if (!emulator::ParseDeviceState(stateName, &state))
            return "error: unknown state \"" + stateName +
                   "\" (ready, locked, trust-pending, trust-denied, unpaired)";
        devices.SetState(udid, state);
    }
    return "ok";
}

} // namespace

int main(int argc, char** argv)
{
    std::string socketPath;
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--socket" && i + 1 < argc)
            socketPath = argv[++i];
        else if (!argument.empty() && argument[0] == '-')
            return Usage();
        else
            folders.push_back(argument);
    }
    if (socketPath.empty())
        return Usage();

    try {
        emulator::DeviceEmulator devices(socketPath);
        std::cout << "USBMUXD_SOCKET_ADDRESS=" << devices.Address() << std::endl;
        for (const std::string& folder : folders)
            std::cout << devices.Attach(folder) << std::endl;
        std::string line;
        while (std::getline(std::cin, line)) {
            std::istringstream words(line);
            std::string command;
            std::string argument;
            words >> command;
            std::getline(words >> std::ws, argument);
            if (command == "quit")
                break;
            if (!command.empty())
                std::cout << RunCommand(devices, command, argument) << std::endl;
        }
    } catch (const std::exception& error) {
        std::cerr << "device_emulator: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
