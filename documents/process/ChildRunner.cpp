/*
 * Runs programs in child processes and waits for them. Run builds argv and the environment before
 * fork, because the child makes only system calls until execve. A close-on-exec pipe tells the
 * parent whether execve failed. Otherwise the parent polls waitpid every 10 ms until the child
 * exits, the deadline passes or Cancel is called, and the last two kill the child's whole group.
 * CanLeaveNetwork probes namespace support once per process.
 */
#include "ChildRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <mutex>

#include "LogWriter.h"

extern char** environ;

namespace {

// Writes text to a file of /proc/self with system calls only (for a child before exec).
bool WriteProcFile(const char* path, const char* text, std::size_t length) noexcept
{
    // O_CLOEXEC keeps the descriptor out of the exec'd program; a short write counts as failure.
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const ssize_t written = write(fd, text, length);
    close(fd);
    return written == static_cast<ssize_t>(length);
}

} // namespace

// Each map maps the effective id to itself for a range of 1, e.g. euid 1000 gives "1000 1000 1\n";
// it is built in the parent, because strings are not allocated after fork.
TNoNetwork::TNoNetwork()
    : UserMap(std::to_string(geteuid()) + " " + std::to_string(geteuid()) + " 1\n"),
      GroupMap(std::to_string(getegid()) + " " + std::to_string(getegid()) + " 1\n")
{}

bool LeaveNetwork(const TNoNetwork& prepared) noexcept
{
    // One call: the network namespace is made by the new user namespace's own
    // rights, so no privilege is needed, and a refusal leaves the child as it was.
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return false;
    // The group map is taken only once setgroups is refused (a kernel without the file has no such rule).
    const char deny[] = "deny";
    // errno is read right after the failed write, so only a missing file passes.
    if (!WriteProcFile("/proc/self/setgroups", deny, sizeof deny - 1) && errno != ENOENT) return false;
    return WriteProcFile("/proc/self/uid_map", prepared.UserMap.data(), prepared.UserMap.size()) &&
           WriteProcFile("/proc/self/gid_map", prepared.GroupMap.data(), prepared.GroupMap.size());
}

bool CanLeaveNetwork()
{
    static std::once_flag tried;
    static bool can = false;
    std::call_once(tried, [] {
        const TNoNetwork prepared;
        const pid_t pid = fork();
        // The probe runs in a throwaway child, so the namespaces never change this process; the
        // exit code carries the answer.
        if (pid == 0) _exit(LeaveNetwork(prepared) ? 0 : 1);
        int status = 0;
        if (pid > 0)
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        // A failed fork counts as "cannot", so later children run with the network.
        can = pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!can)
            WriteLog("TChildRunner", "CanLeaveNetwork",
                     "Bu sistem ağ ad alanı açmaya izin vermiyor (kullanıcı ad alanları kapalı): LibreOffice "
                     "dönüştürmeleri ağdan ayrılmadan, yalnızca kendi ayarlarıyla korunarak çalışacak.");
    });
    return can;
}

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& variables)
{
    std::vector<std::string> env;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        // Names are compared up to '=': with TMPDIR=/tmp in the environment and TMPDIR=/x given,
        // only TMPDIR=/x reaches the child, after the kept entries.
        for (const std::string& v : variables) replaced = replaced || v.substr(0, v.find('=')) == name;
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), variables.begin(), variables.end());
    return env;
}

void EndWithParent(pid_t parent) noexcept
{
    // A parent pid that differs means the parent ended before the death signal was armed, so the
    // child exits with 127.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
}

void BeginOwnChild(pid_t parent) noexcept
{
    setpgid(0, 0);
    EndWithParent(parent);
    sigset_t none;
    sigemptyset(&none);
    // The signal mask survives fork and exec, so it is emptied for the program.
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

TChildRun TChildRunner::Run(const std::vector<std::string>& args, int timeLimitSeconds, const TChildSetup& setup)
{
    TChildRun run;
    if (args.empty()) return run;
    // Everything the child needs is made before the fork: after it, only system calls.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = ChildEnvironment(setup.Environment);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    // Decided in the parent, because CanLeaveNetwork forks and logs, which the child must not do.
    const bool offline = setup.WithoutNetwork && CanLeaveNetwork();
    const TNoNetwork prepared;
    const pid_t parent = getpid();
    const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    // Failures before the fork return the default Result, NotStarted.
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
        // The system allowed it when asked: a child that cannot leave now is not run with the network.
        if (offline && !LeaveNetwork(prepared)) {
            const int error = errno;
            // The errno goes through the pipe, so the parent reports this child as NotStarted too.
            if (write(report[1], &error, sizeof error) < 0) {}
            _exit(127);
        }
        BeginOwnChild(parent);
        if (dup2(devNull, STDIN_FILENO) < 0 || dup2(devNull, STDOUT_FILENO) < 0 || dup2(devNull, STDERR_FILENO) < 0)
            _exit(127);
        execve(argv.front(), argv.data(), envp.data());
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
    // told equals the size only when the child wrote its errno; a successful exec closes the pipe,
    // and read returns 0.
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
            // A negative pid signals the whole process group, so whatever the child started ends
            // too; the wait then reaps the child.
            kill(-pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
            run.Result = late ? TChildRun::TimedOut : TChildRun::Cancelled;
            return run;
        }
        // A poll with no descriptors is a 10 ms sleep between checks.
        poll(nullptr, 0, 10);
    }
    run.Result = TChildRun::Finished;
    // A child ended by a signal gets ExitCode -1, so Ok is false.
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void TChildRunner::Cancel() { cancel_ = true; }

std::string FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // Entries are tried in order, e.g. "/usr/bin:/bin" with "soffice" tries /usr/bin/soffice, then
    // /bin/soffice. Empty entries, as in "a::b" or after a trailing ':', are skipped.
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
