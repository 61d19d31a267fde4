#include "cli/backup_password.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>

namespace {

volatile std::sig_atomic_t promptInterrupted = 0;

void OnPromptInterrupt(int)
{
    promptInterrupted = 1;
}

// Echo off while it lives; the terminal's own settings back after.
class EchoOff {
public:
    explicit EchoOff(int fd) : fd_(fd)
    {
        if (tcgetattr(fd_, &saved_) != 0)
            return;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        active_ = tcsetattr(fd_, TCSAFLUSH, &quiet) == 0;
    }
    ~EchoOff()
    {
        if (active_)
            tcsetattr(fd_, TCSAFLUSH, &saved_);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    int fd_;
    termios saved_{};
    bool active_ = false;
};

// Ctrl+C ends the wait for the line (instead of the process), so the echo
// comes back before the program ends. The signal stays blocked except inside
// ppoll, so one that comes between two reads is never lost.
class InterruptCatcher {
public:
    InterruptCatcher()
    {
        promptInterrupted = 0;
        struct sigaction action {};
        action.sa_handler = OnPromptInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(SIGINT, &action, &previous_);
        sigset_t interrupt;
        sigemptyset(&interrupt);
        sigaddset(&interrupt, SIGINT);
        sigprocmask(SIG_BLOCK, &interrupt, &previousMask_);
        waitMask_ = previousMask_;
        sigdelset(&waitMask_, SIGINT);
    }
    ~InterruptCatcher()
    {
        sigprocmask(SIG_SETMASK, &previousMask_, nullptr);
        sigaction(SIGINT, &previous_, nullptr);
    }
    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;

    // Waits until the descriptor can be read; false on Ctrl+C.
    bool WaitReadable(int fd) const
    {
        for (;;) {
            if (promptInterrupted)
                return false;
            pollfd wanted{fd, POLLIN, 0};
            const int ready = ppoll(&wanted, 1, nullptr, &waitMask_);
            if (ready > 0)
                return true;
            if (ready < 0 && errno != EINTR)
                return false;
        }
    }

private:
    struct sigaction previous_ {};
    sigset_t previousMask_{};
    sigset_t waitMask_{};
};

} // namespace

bool ReadPasswordFile(const std::string& path, std::string& password)
{
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open())
        return false;
    std::string line;
    if (!std::getline(file, line) && !file.eof())
        return false;
    if (file.bad())
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    password = line;
    return true;
}

PromptResult PromptPassword(const wxString& prompt, std::string& password)
{
    if (isatty(STDIN_FILENO) == 0)
        return PromptResult::kNoTerminal;
    InterruptCatcher catcher;
    // Echo off before the prompt shows: what is typed once it shows is
    // neither echoed nor thrown away with the input the switch flushes.
    EchoOff echoOff(STDIN_FILENO);
    std::fputs(prompt.utf8_str(), stderr);
    std::fflush(stderr);
    std::string line;
    for (;;) {
        char c = 0;
        const ssize_t got = catcher.WaitReadable(STDIN_FILENO) ? read(STDIN_FILENO, &c, 1) : -1;
        if (got < 0 && errno == EINTR && !promptInterrupted)
            continue;
        if (got <= 0 || promptInterrupted) {
            line.assign(line.size(), '\0');
            return PromptResult::kInterrupted;
        }
        if (c == '\n')
            break;
        line.push_back(c);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    password.swap(line);
    return PromptResult::kRead;
}
