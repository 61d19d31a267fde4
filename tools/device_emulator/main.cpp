// The device emulator as a program, for demos and manual runs:
//
//   device_emulator --socket PATH DEVICE_FOLDER...
//
// attaches each folder, prints USBMUXD_SOCKET_ADDRESS=UNIX:PATH and each UDID,
// then takes commands, one a line, on standard input until "quit" or its end:
//   attach FOLDER | detach UDID | state UDID STATE | trust UDID | quit
// where STATE is ready, locked, trust-pending, trust-denied or unpaired.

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
    std::cerr << "no attached device " << udid << "\n";
    return false;
}

// Runs one command line; false for quit.
bool RunCommand(emulator::DeviceEmulator& devices, const std::string& line)
{
    std::istringstream words(line);
    std::string command;
    words >> command;
    std::string argument;
    std::getline(words >> std::ws, argument);
    if (command.empty())
        return true;
    if (command == "quit")
        return false;
    if (command == "attach") {
        try {
            std::cout << devices.Attach(argument) << std::endl;
        } catch (const std::exception& error) {
            std::cerr << error.what() << "\n";
        }
    } else if (command == "detach") {
        if (IsAttached(devices, argument))
            devices.Detach(argument);
    } else if (command == "trust") {
        if (IsAttached(devices, argument))
            devices.TapTrust(argument);
    } else if (command == "state") {
        std::istringstream parts(argument);
        std::string udid;
        std::string stateName;
        parts >> udid >> stateName;
        emulator::DeviceState state;
        if (!emulator::ParseDeviceState(stateName, &state))
            std::cerr << "unknown state \"" << stateName << "\"\n";
        else if (IsAttached(devices, udid))
            devices.SetState(udid, state);
    } else {
        std::cerr << "unknown command \"" << command << "\" (attach, detach, state, trust, quit)\n";
    }
    return true;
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
            if (!RunCommand(devices, line))
                break;
        }
    } catch (const std::exception& error) {
        std::cerr << "device_emulator: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
