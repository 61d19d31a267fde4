#pragma once
// The program without its window: list the devices, show one, export
// categories of one to a folder. It starts the toolkit's base only (no
// display is needed or touched) and runs the same detection, rows and export
// engines as the window, on its own thread, one after another.
//
// Exit status: 0 everything exported, 1 some items failed, 2 usage error,
// 3 the device cannot be found or opened, 130 stopped by Ctrl+C.

#include <string>
#include <vector>

enum CliExitStatus {
    kCliSuccess = 0,
    kCliSomeFailed = 1,
    kCliUsage = 2,
    kCliNoDevice = 3,
    kCliInterrupted = 130,
};

// True when the words after the program's name are for the command line
// (see IsCommandLineInvocation); the window opens otherwise.
bool WantsCommandLine(int argc, char** argv);

// Runs the command line: argv as main received it. Prints results on
// standard output, progress and errors on standard error.
int RunCommandLine(int argc, char** argv);
