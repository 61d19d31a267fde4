/*
 * Runs a program in a forked child with stdout and stderr on pipes, reading both until each
 * reaches end of file, then reaps the child and turns how it ended into a status. PrepareChild
 * builds the whole environment and argument vectors before the fork, so the child only redirects
 * and calls execve. RunProgramOnTerminal also gives the child a pseudo-terminal as stdin and
 * controlling terminal. It records what that terminal echoes, types the answer once the prompt
 * shows on stderr, and kills the child after 60 seconds.
 */
#include "support/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

extern char** environ;

namespace {

// Reads once from a ready pipe; end of file or an error marks the stream closed, and the caller's
// loop ends once both are closed.
void Drain(int fd, std::string& into, bool& open)
{
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0)
        into.append(buffer, static_cast<size_t>(got));
    else
        open = false;
}

} // namespace

namespace {

// variables owns the strings and envp points into them, so variables must not grow after envp is
// filled.
struct ChildSetup {
    std::vector<std::string> variables;
    std::vector<char*> envp;
    std::vector<char*> argv;
};

// Everything the child needs, made before the fork: between fork and exec it
// only redirects and executes.
void PrepareChild(ChildSetup& setup, const std::vector<std::string>& arguments,
                  const std::map<std::string, std::string>& env)
{
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry(*variable);
        // An inherited variable is dropped whenever env names it, whatever the value; a non-empty
        // value is added back below, and an empty one leaves it unset. For example, {"LANG": ""}
        // removes LANG.
        if (env.count(entry.substr(0, entry.find('='))) == 0)
            setup.variables.push_back(entry);
    }
    for (const auto& [name, value] : env)
        if (!value.empty())
            setup.variables.push_back(name + "=" + value);
    for (std::string& variable : setup.variables)
        setup.envp.push_back(variable.data());
    setup.envp.push_back(nullptr);
    for (const std::string& argument : arguments)
        setup.argv.push_back(const_cast<char*>(argument.c_str()));
    setup.argv.push_back(nullptr);
}

} // namespace

TerminalRun RunProgramOnTerminal(const std::vector<std::string>& arguments,
                                 const std::map<std::string, std::string>& env, const std::string& prompt,
                                 const std::string& answer)
{
    TerminalRun run;
    int master = -1;
    int terminal = -1;
    int out[2];
    int err[2];
    if (openpty(&master, &terminal, nullptr, nullptr, nullptr) != 0)
        return run;
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        return run;
    // The master is closed in the child at execve, so only the parent reads and writes it.
    fcntl(master, F_SETFD, FD_CLOEXEC);
    ChildSetup setup;
    PrepareChild(setup, arguments, env);

    const pid_t child = fork();
    if (child == 0) {
        // Its own session with the terminal as its controlling one, so that
        // Ctrl+C typed there reaches it as a terminal's would.
        setsid();
        // TIOCSCTTY works only for a session leader, which setsid has just made the child;
        // tcsetpgrp then puts it in the foreground, where terminal signals go.
        ioctl(terminal, TIOCSCTTY, 0);
        tcsetpgrp(terminal, getpid());
        // The test's own runner may have left Ctrl+C ignored.
        signal(SIGINT, SIG_DFL);
        dup2(terminal, STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        execve(setup.argv[0], setup.argv.data(), setup.envp.data());
        // Reached only when execve fails; 127 then becomes the run's status.
        _exit(127);
    }
    // The parent drops its write ends, so the pipes reach end of file once the child's copies are
    // closed.
    close(out[1]);
    close(err[1]);
    bool outOpen = true;
    bool errOpen = true;
    bool answered = false;
    // A program that never ends (waiting for a line that never comes) is
    // ended after a generous time, so the test fails instead of hanging.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (outOpen || errOpen) {
        // Past the deadline the kill is sent again on every pass until both pipes close.
        if (std::chrono::steady_clock::now() > giveUp) {
            kill(child, SIGKILL);
        }
        pollfd fds[3] = {
            {outOpen ? out[0] : -1, POLLIN, 0}, {errOpen ? err[0] : -1, POLLIN, 0}, {master, POLLIN, 0}};
        poll(fds, 3, 20);
        if (fds[0].revents != 0)
            Drain(out[0], run.result.out, outOpen);
        if (fds[1].revents != 0)
            Drain(err[0], run.result.err, errOpen);
        if (fds[2].revents & POLLIN) {
            char buffer[256];
            const ssize_t got = read(master, buffer, sizeof buffer);
            if (got > 0)
                run.echoed.append(buffer, static_cast<size_t>(got));
        }
        // The whole of stderr so far is searched, so a prompt split across reads is still found;
        // answered stays set, so the answer is typed only once.
        if (!answered && run.result.err.find(prompt) != std::string::npos) {
            answered = true;
            // A failed write ends the loop early; the child is still reaped below.
            if (write(master, answer.data(), answer.size()) < 0)
                break;
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A signal death becomes 128 plus its number: SIGKILL (9) gives 137.
    run.result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    termios settings{};
    // Read after the child has been reaped, so it shows the echo setting the program left on the
    // terminal.
    run.echoRestored = tcgetattr(terminal, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
    close(out[0]);
    close(err[0]);
    close(terminal);
    close(master);
    return run;
}

ProgramResult RunProgram(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& env,
                         const std::function<bool(pid_t)>& whileRunning)
{
    ProgramResult result;
    int out[2];
    int err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        return result;
    ChildSetup setup;
    PrepareChild(setup, arguments, env);

    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        execve(setup.argv[0], setup.argv.data(), setup.envp.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    bool outOpen = true;
    bool errOpen = true;
    // An empty function is never called.
    bool watching = static_cast<bool>(whileRunning);
    while (outOpen || errOpen) {
        pollfd fds[2] = {{outOpen ? out[0] : -1, POLLIN, 0}, {errOpen ? err[0] : -1, POLLIN, 0}};
        poll(fds, 2, 20);
        if (fds[0].revents != 0)
            Drain(out[0], result.out, outOpen);
        if (fds[1].revents != 0)
            Drain(err[0], result.err, errOpen);
        // After whileRunning first returns true it is not called again, but the loop still runs
        // until both pipes close.
        if (watching && whileRunning(child))
            watching = false;
    }
    close(out[0]);
    close(err[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}
