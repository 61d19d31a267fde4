#pragma once
// Where the command line gets an encrypted backup's password: the first line
// of a file the user named, or the terminal, read without echo.

#include <string>

#include <wx/string.h>

// The file's first line without its line end ("\n" or "\r\n"). False when the
// file cannot be opened or read.
bool ReadPasswordFile(const std::string& path, std::string& password);

enum class PromptResult {
    kRead,
    kNoTerminal,  // standard input is not a terminal: nobody to ask
    kInterrupted, // Ctrl+C, or the input ended before a line
};

// Writes the prompt on standard error and reads one line from standard
// input with the terminal's echo off; the terminal's settings come back on
// every path, Ctrl+C included.
PromptResult PromptPassword(const wxString& prompt, std::string& password);
