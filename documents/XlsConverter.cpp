/*
 * Finds LibreOffice on PATH and runs it headless to convert a file into another format within a
 * time limit. RunChildProgram starts the program in its own process group with standard streams on
 * /dev/null, polls it every 50 ms and kills the whole group once the deadline passes.
 * LibreOfficeConvert gives each call its own profile folder, maps every outcome to a Turkish
 * message, and accepts only a non-empty output file. ConvertWithLibreOffice turns those failures
 * into EExcelError.
 */
#include "XlsConverter.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "ExcelError.h"
#include "PrivateFolder.h"

// Passed to posix_spawn so the child inherits this process's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Spawn file actions and attributes released at the end of the scope.
struct TSpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    TSpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attr);
    }
    ~TSpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    // Copying is deleted so each init is matched by exactly one destroy.
    TSpawnSetup(const TSpawnSetup&) = delete;
    TSpawnSetup& operator=(const TSpawnSetup&) = delete;
};

} // namespace

// Returns the first executable "dir/name" among the PATH entries split on ':', skipping empty
// entries, or empty when none matches. With PATH "/a::/b" it tries /a/name, then /b/name.
std::string FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // Using <= lets the entry after the last ':' be tried; end then equals size, so start becomes
    // size + 1 and the loop ends.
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

std::string FindLibreOffice()
{
    std::string found = FindProgram("soffice");
    return found.empty() ? FindProgram("libreoffice") : found;
}

TChildRun RunChildProgram(const std::vector<std::string>& args, int timeLimitSeconds)
{
    TChildRun run;
    // Empty args return a default TChildRun without starting anything.
    if (args.empty()) return run;
    // posix_spawn needs non-const char*, so argv points into this copy, which must outlive the
    // spawn.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);

    TSpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // A group of its own, so a run over its time ends with every process it started.
    posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's pid its group id, so kill(-pid) below reaches every process in the
    // group.
    posix_spawnattr_setpgroup(&setup.attr, 0);

    pid_t pid = 0;
    // posix_spawn does no PATH search, so args[0] must already be a path, as FindProgram returns.
    if (posix_spawn(&pid, copy.front().c_str(), &setup.actions, &setup.attr, argv.data(), environ) != 0) return run;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeLimitSeconds);
    int status = 0;
    for (;;) {
        // WNOHANG returns 0 while the child still runs; EINTR is treated as a retry.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) {
            run.Result = TChildRun::Lost;
            return run;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(-pid, SIGKILL);
            // Reaps the killed child so it does not stay a zombie.
            waitpid(pid, &status, 0);
            run.Result = TChildRun::TimedOut;
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    run.Result = TChildRun::Finished;
    // A child ended by a signal reports -1.
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string LibreOfficeConvert(const std::string& file, const std::string& outDir, const std::string& format,
                               int timeLimitSeconds, std::string& failure)
{
    failure.clear();
    const std::string program = FindLibreOffice();
    if (program.empty()) {
        failure = "LibreOffice bu bilgisayarda kurulu değil.";
        return {};
    }
    // Its path is given as -env:UserInstallation, so this conversion runs with its own user
    // profile.
    TPrivateFolder profile("pelorin-lo");
    const TChildRun run =
        RunChildProgram({program, "-env:UserInstallation=file://" + profile.Path(), "--headless", "--norestore",
                         "--nolockcheck", "--convert-to", format, "--outdir", outDir, file},
                        timeLimitSeconds);
    switch (run.Result) {
    case TChildRun::NotStarted: failure = "LibreOffice başlatılamadı."; return {};
    case TChildRun::Lost: failure = "LibreOffice çalışırken bir hata oluştu."; return {};
    case TChildRun::TimedOut:
        failure =
            "LibreOffice dönüştürmeyi " + std::to_string(timeLimitSeconds) + " saniyede bitiremedi; dosya yazılmadı.";
        return {};
    case TChildRun::Finished: break;
    }
    // LibreOffice names the output after the input's stem: "/tmp/a.docx" with outDir "/out" and
    // format "pdf" gives "/out/a.pdf".
    const std::string out = (fs::path(outDir) / fs::path(file).stem()).string() + "." + format;
    std::error_code ec;
    // ec keeps the checks from throwing; a missing or empty file counts as failure, even after
    // exit code 0.
    if (run.ExitCode != 0 || !fs::is_regular_file(out, ec) || fs::file_size(out, ec) == 0) {
        failure = "LibreOffice dosyayı \"" + format + "\" biçimine dönüştüremedi.";
        return {};
    }
    return out;
}

std::string ConvertWithLibreOffice(const std::string& file, const std::string& outDir, const std::string& format,
                                   int timeLimitSeconds)
{
    // Checked first so a missing LibreOffice gets the message that suggests .xlsx instead of the
    // generic one.
    if (FindLibreOffice().empty())
        throw EExcelError("Dosyayı \"" + format +
                          "\" biçiminde yazmak için LibreOffice gerekir; bu bilgisayarda kurulu değil. "
                          "\"Excel 2007 ve sonrası\" (.xlsx) biçimini seçin.");
    std::string failure;
    std::string out = LibreOfficeConvert(file, outDir, format, timeLimitSeconds, failure);
    if (out.empty()) throw EExcelError(failure);
    return out;
}
