#include "ChildRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <chrono>

extern char** environ;

void EndWithParent(pid_t parent) noexcept
{
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
}

void BeginOwnChild(pid_t parent) noexcept
{
    setpgid(0, 0);
    EndWithParent(parent);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

TChildRun TChildRunner::Run(const std::vector<std::string>& args, int timeLimitSeconds)
{
    TChildRun run;
    if (args.empty()) return run;
    // Everything the child needs is made before the fork: after it, only system calls.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (devNull < 0) return run;
    // The child tells a failed exec through this pipe; a successful one closes it.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        close(devNull);
        return run;
    }

    cancel_ = false;
    const pid_t pid = fork();
    if (pid == 0) {
        BeginOwnChild(parent);
        if (dup2(devNull, STDIN_FILENO) < 0 || dup2(devNull, STDOUT_FILENO) < 0 || dup2(devNull, STDERR_FILENO) < 0)
            _exit(127);
        execve(argv.front(), argv.data(), environ);
        const int error = errno;
        if (write(report[1], &error, sizeof error) < 0) {}
        _exit(127);
    }
    close(devNull);
    close(report[1]);
    if (pid < 0) {
        close(report[0]);
        return run;
    }
    setpgid(pid, pid); // also from this side, so the group exists before any kill
    int execError = 0;
    ssize_t told = 0;
    while ((told = read(report[0], &execError, sizeof execError)) < 0 && errno == EINTR) {}
    close(report[0]);
    int status = 0;
    if (told == static_cast<ssize_t>(sizeof execError)) {
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        return run; // NotStarted
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeLimitSeconds);
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) {
            run.Result = TChildRun::Lost;
            return run;
        }
        const bool late = std::chrono::steady_clock::now() > deadline;
        if (late || cancel_) {
            kill(-pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
            run.Result = late ? TChildRun::TimedOut : TChildRun::Cancelled;
            return run;
        }
        poll(nullptr, 0, 10);
    }
    run.Result = TChildRun::Finished;
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void TChildRunner::Cancel() { cancel_ = true; }

std::string FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            const std::string candidate = dir + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}
