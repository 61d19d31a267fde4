#include "support/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace {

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

ProgramResult RunProgram(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& env,
                         const std::function<bool(pid_t)>& whileRunning)
{
    ProgramResult result;
    int out[2];
    int err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        return result;
    // Everything the child needs is made before the fork: between fork and
    // exec it only redirects and executes.
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry(*variable);
        if (env.count(entry.substr(0, entry.find('='))) == 0)
            variables.push_back(entry);
    }
    for (const auto& [name, value] : env)
        if (!value.empty())
            variables.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    bool outOpen = true;
    bool errOpen = true;
    bool watching = static_cast<bool>(whileRunning);
    while (outOpen || errOpen) {
        pollfd fds[2] = {{outOpen ? out[0] : -1, POLLIN, 0}, {errOpen ? err[0] : -1, POLLIN, 0}};
        poll(fds, 2, 20);
        if (fds[0].revents != 0)
            Drain(out[0], result.out, outOpen);
        if (fds[1].revents != 0)
            Drain(err[0], result.err, errOpen);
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
