#pragma once
// The words of a command line, read into what the user asked for. Pure: no
// device is looked at and nothing is printed, so every form of the interface
// is checked by a table.
//
//   corvane-handover list [--json]
//   corvane-handover info DEVICE [--json] [--password-file FILE]
//   corvane-handover export DEVICE CATEGORY... --to FOLDER [--format F] [--search TEXT] [--quiet]
//                                              [--convert-heic] [--password-file FILE]
//   corvane-handover --help | --version

#include <string>
#include <vector>

enum class CliCommand {
    kWindow, // no words at all: the window opens
    kHelp,
    kVersion,
    kList,
    kInfo,
    kExport,
};

struct CliArguments {
    CliCommand command = CliCommand::kWindow;
    bool json = false;
    std::string device;
    // As typed: "music", "playlist:Road Trip", "all"; checked against the
    // categories when the export is planned.
    std::vector<std::string> categories;
    std::string folder;
    std::string format; // empty: each category's own (files, or an HTML page)
    std::string search;
    bool quiet = false;
    // HEIC pictures of the camera roll and the photos are written as JPEG files.
    bool convertHeic = false;
    // Where an encrypted backup's password is (its first line); empty: ask
    // on the terminal.
    std::string passwordFile;
};

struct CliParse {
    CliArguments arguments;
    // A usage error in the user's language ("Unknown option --frob."), empty
    // when the words make a command.
    std::string error;
};

// Reads the words after the program's name. "--" ends the options, so a
// category or device that begins with a dash can still be named. Both
// "--to FOLDER" and "--to=FOLDER" are taken.
CliParse ParseCliArguments(const std::vector<std::string>& words);

// True when the words are for the command line rather than the window: a
// command, a help or version request, or anything that is not an option (a
// mistyped command is answered with usage, not with a window). Options alone
// (the toolkit's own, such as --display) still open the window.
bool IsCommandLineInvocation(const std::vector<std::string>& words);

// The formats a record category can be written in.
bool IsKnownFormat(const std::string& format);
