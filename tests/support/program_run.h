#pragma once
// The installed program run as a user runs it from a shell: its own process,
// the given environment changes, no display, standard output and error
// captured. A watcher may act on the running process (send it a signal) once
// a condition holds.

#include <sys/types.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

struct ProgramResult {
    int status = -1; // the exit status, or 128 + signal when a signal ended it
    std::string out;
    std::string err;
};

// env: variables to set ("" unsets one). whileRunning is called about every
// 20 ms with the child's pid until it returns true or the child ends.
ProgramResult RunProgram(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& env,
                         const std::function<bool(pid_t)>& whileRunning = nullptr);

// The same with a terminal as standard input (a pseudo-terminal that is the
// child's controlling terminal; standard output and error stay pipes). Once
// standard error holds `prompt`, `answer` is typed. What the terminal showed
// (its echo) lands in echoed; echoRestored tells whether the terminal had
// its echo on again after the program ended.
struct TerminalRun {
    ProgramResult result;
    std::string echoed;
    bool echoRestored = false;
};
TerminalRun RunProgramOnTerminal(const std::vector<std::string>& arguments,
                                 const std::map<std::string, std::string>& env, const std::string& prompt,
                                 const std::string& answer);
