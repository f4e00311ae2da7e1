#include "XlsReaderProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "ChildRunner.h"
#include "ExcelError.h"
#include "XlsAnswerDecoder.h"
#include "XlsAnswerFormat.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* HelperName = "pelorin-xls-reader";
constexpr const char* TimeOut = "dosyanın okunması süre sınırını aştı; dosya bozuk olabilir.";

std::string FileName(const std::string& path) { return fs::path(path).filename().string(); }

[[noreturn]] void Unreadable(const std::string& path, const std::string& why)
{
    throw EExcelError("\"" + FileName(path) + "\" okunamadı: " + why);
}

// A descriptor closed at the end of its scope.
class TFd {
public:
    explicit TFd(int fd = -1) : fd_(fd) {}
    ~TFd() { Reset(); }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return fd_; }
    void Reset()
    {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// The helper process; killed and reaped when it is left running.
class TChild {
public:
    explicit TChild(pid_t pid) : pid_(pid) {}
    ~TChild()
    {
        if (pid_ > 0) {
            kill(-pid_, SIGKILL);
            kill(pid_, SIGKILL);
            int status = 0;
            while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
        }
    }
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;
    // Waits until the deadline for the end; true with the status when it ended.
    bool Wait(std::chrono::steady_clock::time_point deadline, int& status)
    {
        for (;;) {
            const pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                pid_ = -1;
                return true;
            }
            if (done < 0 && errno != EINTR) return false;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            poll(nullptr, 0, 5);
        }
    }

private:
    pid_t pid_;
};

std::string Beside(const std::string& program)
{
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path candidate = self.parent_path() / program;
    return access(candidate.c_str(), X_OK) == 0 ? candidate.string() : std::string();
}

} // namespace

std::string TXlsReaderProcess::HelperProgram()
{
    std::string found = Beside(HelperName);
    if (!found.empty()) return found;
#if defined(PELORIN_XLS_READER_BUILD_PATH) && defined(PELORIN_BUILD_DIR)
    // Only a program of the build tree takes the build's helper, never an installed one.
    std::error_code ec;
    const std::string self = fs::read_symlink("/proc/self/exe", ec).string();
    const std::string build = std::string(PELORIN_BUILD_DIR) + "/";
    if (!ec && self.compare(0, build.size(), build) == 0 && access(PELORIN_XLS_READER_BUILD_PATH, X_OK) == 0)
        return PELORIN_XLS_READER_BUILD_PATH;
#endif
    return {};
}

TExcelWorkbook TXlsReaderProcess::Read(const std::string& path) const
{
    const std::string helper = HelperPath.empty() ? HelperProgram() : HelperPath;
    if (helper.empty() || access(helper.c_str(), X_OK) != 0)
        Unreadable(path, "Excel 2003 dosyalarını okuyan yardımcı program (" + std::string(HelperName) +
                             ") bulunamadı; program yeniden kurulmalı.");
    TFd input(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (input.Get() < 0) Unreadable(path, "dosya açılamadı.");
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) Unreadable(path, "okuma süreci başlatılamadı.");
    TFd readEnd(ends[0]);
    TFd writeEnd(ends[1]);

    // Everything the child needs is made before the fork: after it, only system calls.
    const std::string program = helper;
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    char* const envp[] = {nullptr};
    const rlim_t memory = static_cast<rlim_t>(MemoryLimitBytes);
    const rlim_t cpu = static_cast<rlim_t>(TimeLimitMs / 1000 + 1);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) Unreadable(path, "okuma süreci başlatılamadı.");
    if (pid == 0) {
        BeginOwnChild(parent);
        const rlimit as{memory, memory};
        const rlimit cpuLimit{cpu, cpu};
        const rlimit noCore{0, 0};
        if (setrlimit(RLIMIT_AS, &as) != 0 || setrlimit(RLIMIT_CPU, &cpuLimit) != 0 ||
            setrlimit(RLIMIT_CORE, &noCore) != 0)
            _exit(126);
        const int devNull = open("/dev/null", O_WRONLY);
        if (dup2(input.Get(), STDIN_FILENO) < 0 || dup2(writeEnd.Get(), STDOUT_FILENO) < 0 || devNull < 0 ||
            dup2(devNull, STDERR_FILENO) < 0)
            _exit(126);
        close_range(3, ~0u, 0);
        execve(program.c_str(), argv, envp);
        _exit(127);
    }
    TChild child(pid);
    setpgid(pid, pid); // also from this side, so the group exists before any kill
    writeEnd.Reset();
    input.Reset();

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeLimitMs);
    std::string answer;
    char buf[65536];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) Unreadable(path, TimeOut);
        pollfd p{readEnd.Get(), POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue; // the deadline is checked above
        const ssize_t n = read(readEnd.Get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Unreadable(path, XlsFailureText(0));
        if (n == 0) break;
        answer.append(buf, static_cast<std::size_t>(n));
        if (answer.size() > xls_answer::MaxAnswerBytes) Unreadable(path, "dosya izin verilen boyuttan büyük.");
    }
    int status = 0;
    if (!child.Wait(deadline, status)) Unreadable(path, TimeOut);
    // A helper that did not end by itself with success may have left any answer: none is used.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Unreadable(path, XlsFailureText(0));
    TXlsDecoded decoded = DecodeXlsAnswer(answer);
    if (decoded.Result == TXlsDecoded::Failed) Unreadable(path, XlsFailureText(decoded.Failure));
    if (decoded.Result != TXlsDecoded::Ok) Unreadable(path, XlsFailureText(0));
    decoded.Book.FullName = path;
    return std::move(decoded.Book);
}
