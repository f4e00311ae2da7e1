// The program's children end with it: a program killed (SIGKILL) while a child
// it started through the runner works leaves no child behind, also when the
// child is LibreOffice, whose "soffice" script would leave "soffice.bin"
// converting for nobody. The test kills a child program of its own and counts
// polls of the process table until the grandchild is gone, with a generous
// bound: no step waits for a time to pass.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FakeLibreOffice.h"
#include "LibreOffice.h"
#include "SteppedChild.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Polls at most this many times, 10 ms apart: far more than any machine needs.
constexpr int MostPolls = 12000;

void PauseBetweenPolls() { ::poll(nullptr, 0, 10); }

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A process as the table shows it: its pid and when it started, so a number
// used again by another process is not taken for it.
struct TProcess {
    pid_t Pid = 0;
    std::string StartTime;
};

// Field 22 (start time) and field 3 (state) of /proc/<pid>/stat; nothing when it is gone.
std::optional<std::pair<char, std::string>> StatOf(pid_t pid)
{
    const std::string stat = ReadText("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    std::vector<std::string> fields;
    while (rest >> field) fields.push_back(field);
    if (fields.size() < 20) return std::nullopt;
    return std::make_pair(fields[0].empty() ? '?' : fields[0][0], fields[19]);
}

std::optional<TProcess> Running(pid_t pid)
{
    const auto stat = StatOf(pid);
    if (!stat || stat->first == 'Z') return std::nullopt;
    return TProcess{pid, stat->second};
}

bool StillRunning(const TProcess& p)
{
    const auto stat = StatOf(p.Pid);
    return stat && stat->first != 'Z' && stat->second == p.StartTime;
}

// True once none of the processes runs any more; false when they outlast the bound.
bool AllGone(const std::vector<TProcess>& processes)
{
    for (int poll = 0; poll < MostPolls; ++poll) {
        bool any = false;
        for (const TProcess& p : processes) any = any || StillRunning(p);
        if (!any) return true;
        PauseBetweenPolls();
    }
    return false;
}

// The pid a started program wrote into file, once it is there and whole (a line).
std::optional<pid_t> PidWritten(const std::string& file)
{
    for (int poll = 0; poll < MostPolls; ++poll) {
        const std::string text = ReadText(file);
        if (!text.empty() && text.back() == '\n') return static_cast<pid_t>(std::atol(text.c_str()));
        PauseBetweenPolls();
    }
    return std::nullopt;
}

// The processes whose command line holds both texts.
std::vector<TProcess> ProcessesWith(const std::string& a, const std::string& b)
{
    std::vector<TProcess> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string cmd = ReadText(entry.path().string() + "/cmdline");
        for (char& c : cmd)
            if (c == '\0') c = ' ';
        if (cmd.find(a) == std::string::npos || cmd.find(b) == std::string::npos) continue;
        if (const auto p = Running(static_cast<pid_t>(std::atol(name.c_str())))) found.push_back(*p);
    }
    return found;
}

// True once no process with the text in its command line runs any more (also none
// started meanwhile); false when some outlast the bound.
bool NoneLeftWith(const std::string& text)
{
    for (int poll = 0; poll < MostPolls; ++poll) {
        if (ProcessesWith(text, text).empty()) return true;
        PauseBetweenPolls();
    }
    return false;
}

// A shell line that writes its own pid into file (whole, by a rename), then becomes "sleep".
std::string PidThenSleep(const std::string& file)
{
    return "echo $$ > '" + file + ".part' && mv '" + file + ".part' '" + file + "' && exec sleep 100000";
}

void MakeScript(const std::string& path, const std::string& body)
{
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all);
}

} // namespace

namespace {

// The child program starts a long-running child through the runner named, and is killed.
void ExpectTheChildEnds(const char* runner)
{
    TempFolder dir;
    const std::string pidFile = dir.Str() + "kind.pid";
    TSteppedChild program({RUNNER_KILL_CHILD, runner, "/bin/sh", "-c", PidThenSleep(pidFile)});
    ASSERT_TRUE(program.Started());
    const auto child = PidWritten(pidFile);
    ASSERT_TRUE(child.has_value()) << "the runner's child never started";
    const auto running = Running(*child);
    ASSERT_TRUE(running.has_value());
    ASSERT_TRUE(program.Kill());
    EXPECT_TRUE(AllGone({*running})) << "the runner's child " << *child << " outlived the killed program";
    if (StillRunning(*running)) ::kill(*child, SIGKILL);
}

} // namespace

TEST(ChildDeath, AChildOfEitherRunnerEndsWhenTheProgramIsKilled)
{
    // "run": the runner of the Qt-free code; "window": the one the windows wait with.
    for (const char* runner : {"run", "window"}) {
        SCOPED_TRACE(runner);
        ExpectTheChildEnds(runner);
    }
}

TEST(ChildDeath, LibreOfficesProgramItselfIsRunSoItEndsWithTheKilledProgram)
{
    // A LibreOffice installed as the real one is: "soffice" a script that starts
    // "soffice.bin" as a child of its own (as "oosplash" does) and waits.
    TempFolder dir;
    const std::string program = dir.Str() + "program/";
    fs::create_directories(program);
    const std::string pidFile = dir.Str() + "office.pid";
    MakeScript(program + "soffice", "\"$(dirname \"$0\")/soffice.bin\" \"$@\"\nexit $?");
    MakeScript(program + "soffice.bin", PidThenSleep(pidFile));
    fs::create_directories(dir.Str() + "bin");
    fs::create_symlink(program + "soffice", dir.Str() + "bin/soffice");
    const std::string input = dir.Str() + "kagit.docx";
    std::ofstream(input) << "PK";
    const char* path = std::getenv("PATH");
    TSteppedChild converting({RUNNER_KILL_CHILD, "convert", dir.Str() + "out", input},
                             {"PATH=" + dir.Str() + "bin:" + (path != nullptr ? path : "/usr/bin:/bin")});
    ASSERT_TRUE(converting.Started());
    const auto office = PidWritten(pidFile);
    ASSERT_TRUE(office.has_value()) << "the conversion never started";
    const auto running = Running(*office);
    ASSERT_TRUE(running.has_value());
    ASSERT_TRUE(converting.Kill());
    EXPECT_TRUE(AllGone({*running})) << "\"soffice.bin\" " << *office << " outlived the killed program";
    if (StillRunning(*running)) ::kill(*office, SIGKILL);
}

TEST(ChildDeath, ARealLibreOfficeConversionEndsWithTheKilledProgram)
{
    if (FindLibreOffice().empty()) GTEST_SKIP() << "LibreOffice is not installed";
    // The conversion's profile lies in the test's own temporary folder, so its
    // processes are known by that folder in their command lines.
    TempFolder dir;
    const std::string temp = dir.Str() + "gecici";
    fs::create_directories(temp);
    std::vector<std::string> args = {RUNNER_KILL_CHILD, "convert", dir.Str() + "out"};
    for (int k = 1; k <= 40; ++k) {
        const std::string file = dir.Str() + "sayfa" + std::to_string(k) + ".txt";
        std::ofstream(file) << "Sayfa " << k << "\n";
        args.push_back(file);
    }
    TSteppedChild converting(args, {"TMPDIR=" + temp});
    ASSERT_TRUE(converting.Started());
    std::vector<TProcess> office;
    for (int poll = 0; poll < MostPolls && office.empty(); ++poll) {
        office = ProcessesWith("soffice.bin", temp);
        if (office.empty()) PauseBetweenPolls();
    }
    ASSERT_FALSE(office.empty()) << "LibreOffice never started";
    ASSERT_TRUE(converting.Kill());
    // Every process of the conversion: "soffice.bin" and anything that could start another.
    const bool gone = NoneLeftWith(temp);
    for (int round = 0; round < 3; ++round)
        for (const TProcess& p : ProcessesWith(temp, temp)) ::kill(p.Pid, SIGKILL);
    EXPECT_TRUE(gone) << "LibreOffice outlived the killed program";
}

TEST(ChildDeath, LibreOfficeStartedAgainWhenItAsksAfterMakingItsProfile)
{
    // "soffice.bin" ends with 81 after it has made a new profile, asking to be started
    // again; run directly, the conversion follows the request as "oosplash" would.
    TempFolder dir;
    const std::string program = dir.Str() + "program/";
    fs::create_directories(program);
    const std::string starts = dir.Str() + "starts.txt";
    MakeScript(program + "soffice", "exit 3");
    MakeScript(program + "soffice.bin",
               "echo start >> '" + starts +
                   "'\n"
                   "[ -e '" +
                   dir.Str() + "profile' ] || { touch '" + dir.Str() +
                   "profile'; exit 81; }\n"
                   "out=''; prev=''; for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=\"$a\"; prev=\"$a\"; done\n"
                   "cp \"$a\" \"$out/kagit.pdf\"");
    fs::create_directories(dir.Str() + "bin");
    fs::create_symlink(program + "soffice", dir.Str() + "bin/soffice");
    const std::string input = dir.Str() + "kagit.docx";
    std::ofstream(input) << "PK";
    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath != nullptr ? oldPath : "";
    setenv("PATH", (dir.Str() + "bin:/usr/bin:/bin").c_str(), 1);
    TLibreOffice office;
    fs::create_directories(dir.Str() + "out");
    const auto r = office.Convert({input}, dir.Str() + "out", "pdf");
    setenv("PATH", saved.c_str(), 1);
    EXPECT_TRUE(r.Ok()) << r.Failure;
    EXPECT_EQ(ReadText(starts), "start\nstart\n");
    EXPECT_EQ(TLibreOffice::ConvertingProgram(dir.Str() + "bin/soffice"), program + "soffice.bin");
}
