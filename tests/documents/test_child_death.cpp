// The program's children end with it: a program killed (SIGKILL) while a child
// it started through the runner works leaves no child behind, also when the
// child is LibreOffice, whose "soffice" script would leave "soffice.bin"
// converting for nobody. The test kills a child program of its own and counts
// polls of the process table until the grandchild is gone, with a generous
// bound: no step waits for a time to pass.

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FakeLibreOffice.h"
#include "ChildRunner.h"
#include "LibreOffice.h"
#include "PrivateFolder.h"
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

namespace {

// LibreOffice's temporary folders ("lu*.tmp") directly in folder, or at any depth below it.
std::vector<std::string> LibreOfficeTempFolders(const std::string& folder, bool deep)
{
    std::vector<std::string> found;
    std::error_code ec;
    const auto look = [&found](const fs::directory_entry& e) {
        const std::string name = e.path().filename().string();
        if (name.starts_with("lu") && name.ends_with(".tmp")) found.push_back(e.path().string());
    };
    if (deep)
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) look(*it);
    else
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) look(*it);
    return found;
}

// True once the process is stopped; false when it is gone or not stopped within the bound.
bool Stopped(const TProcess& p)
{
    for (int poll = 0; poll < MostPolls; ++poll) {
        const auto stat = StatOf(p.Pid);
        if (!stat || stat->second != p.StartTime || stat->first == 'Z') return false;
        if (stat->first == 'T' || stat->first == 't') return true;
        PauseBetweenPolls();
    }
    return false;
}

// Holds the conversion whose command line names temp: once "soffice.bin" runs and
// has made its temporary folder, it is stopped (SIGSTOP), so that it can neither
// finish nor clean up before the program is killed, however fast the machine is.
// A stopped process still takes a death signal (SIGKILL); with TAdoptOrphans in
// place nothing else ends it. Nothing when it never got there.
std::optional<TProcess> HeldConversion(const std::string& temp)
{
    for (int poll = 0; poll < MostPolls; ++poll) {
        const std::vector<TProcess> office = ProcessesWith("soffice.bin", temp);
        if (office.size() == 1 && !LibreOfficeTempFolders(temp, true).empty()) {
            const TProcess& p = office.front();
            ::kill(p.Pid, SIGSTOP);
            // Its temporary folder is looked for again once it is stopped: one that a
            // process before it (ended after making the profile) left would be gone by now.
            if (Stopped(p) && !LibreOfficeTempFolders(temp, true).empty()) return p;
            ::kill(p.Pid, SIGCONT);
        }
        PauseBetweenPolls();
    }
    return std::nullopt;
}

// Ends whatever of the conversion outlived the test (a stopped process takes SIGKILL too).
void EndLeftovers(const std::string& temp)
{
    for (int round = 0; round < 3; ++round)
        for (const TProcess& p : ProcessesWith(temp, temp)) ::kill(p.Pid, SIGKILL);
}

// While it lives, this test program adopts the orphans of its children (a child
// subreaper). A stopped process whose parent is killed keeps a parent in its
// session then, so the kernel does not send it the hang-up and go-on that end the
// stopped processes of an orphaned group: only a death signal can end it.
class TAdoptOrphans {
public:
    TAdoptOrphans() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~TAdoptOrphans()
    {
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
        int status = 0;
        while (::waitpid(-1, &status, WNOHANG) > 0) {} // the adopted ones that have ended
    }
    TAdoptOrphans(const TAdoptOrphans&) = delete;
    TAdoptOrphans& operator=(const TAdoptOrphans&) = delete;
};

// A conversion started by a program of the test, whose processes are known by the
// test's own temporary folder in their command lines (the profile lies in it).
struct TRealConversion {
    TAdoptOrphans Adopt;
    TempFolder Dir;
    std::string Temp = Dir.Str() + "gecici";
    std::string Out = Dir.Str() + "out";
    std::string Input = Dir.Str() + "sayfa.txt";
    std::string Output = Dir.Str() + "out/sayfa.pdf";
    TRealConversion()
    {
        fs::create_directories(Temp);
        fs::create_directories(Out);
        std::ofstream(Input) << "Sayfa 1\n";
    }
    // Whether every process of the conversion is gone: "soffice.bin" and anything that
    // could start another. What is left is ended, so no test leaves a converter behind.
    bool AllEnded(const TProcess& office) const
    {
        const bool gone = AllGone({office}) && NoneLeftWith(Temp);
        EndLeftovers(Temp);
        return gone;
    }
};

} // namespace

TEST(ChildDeath, ARealLibreOfficeConversionEndsWithTheKilledProgram)
{
    if (FindLibreOffice().empty()) GTEST_SKIP() << "LibreOffice is not installed";
    TRealConversion c;
    TSteppedChild converting({RUNNER_KILL_CHILD, "convert", c.Out, c.Input}, {"TMPDIR=" + c.Temp});
    ASSERT_TRUE(converting.Started());
    const auto office = HeldConversion(c.Temp);
    ASSERT_TRUE(office.has_value()) << "LibreOffice never started";
    EXPECT_FALSE(fs::exists(c.Output)) << "the conversion was done before the program was killed";
    ASSERT_TRUE(StillRunning(*office));
    ASSERT_TRUE(converting.Kill());
    const bool gone = c.AllEnded(*office);
    EXPECT_TRUE(gone) << "LibreOffice outlived the killed program";
}

// LibreOffice keeps a temporary folder of its own ("lu" ... ".tmp") while it runs and
// removes it when it ends by itself; a killed one leaves it behind. The program's
// conversions keep it in their private folder, which the next start-up's sweep removes.
TEST(ChildDeath, AKilledConversionLeavesNoLibreOfficeTemporaryFolderInTheSystemsOwn)
{
    if (FindLibreOffice().empty()) GTEST_SKIP() << "LibreOffice is not installed";
    TRealConversion c;
    TSteppedChild converting({RUNNER_KILL_CHILD, "convert", c.Out, c.Input}, {"TMPDIR=" + c.Temp});
    ASSERT_TRUE(converting.Started());
    const auto office = HeldConversion(c.Temp);
    ASSERT_TRUE(office.has_value()) << "LibreOffice never started";
    ASSERT_TRUE(converting.Kill());
    const bool gone = c.AllEnded(*office);
    ASSERT_TRUE(gone) << "LibreOffice outlived the killed program";
    EXPECT_EQ(LibreOfficeTempFolders(c.Temp, false), std::vector<std::string>{});
    EXPECT_FALSE(LibreOfficeTempFolders(c.Temp, true).empty()) << "LibreOffice made no temporary folder to look for";
    TPrivateFolder::RemoveAbandoned(c.Temp);
    EXPECT_EQ(LibreOfficeTempFolders(c.Temp, true), std::vector<std::string>{});
}

// A test's own LibreOffice run (LibreOffice's defaults, as a school opens a file)
// ends with the test program when ctest ends it, as the program's conversions do.
TEST(ChildDeath, ATestsOwnLibreOfficeRunEndsWithTheKilledTestProgram)
{
    if (FindLibreOffice().empty()) GTEST_SKIP() << "LibreOffice is not installed";
    TRealConversion c;
    TSteppedChild converting({RUNNER_KILL_CHILD, "test-convert", c.Out, c.Temp + "/profil", c.Input},
                             {"TMPDIR=" + c.Temp});
    ASSERT_TRUE(converting.Started());
    const auto office = HeldConversion(c.Temp);
    ASSERT_TRUE(office.has_value()) << "LibreOffice never started";
    EXPECT_FALSE(fs::exists(c.Output)) << "the conversion was done before the program was killed";
    ASSERT_TRUE(converting.Kill());
    const bool gone = c.AllEnded(*office);
    EXPECT_TRUE(gone) << "LibreOffice outlived the killed test program";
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

// ---- A parent that dies between the fork and the death signal's set-up -------

namespace {

struct ParentCase {
    const char* name;
    bool parentGoneFirst; // the parent ends before the child sets up its death signal
    bool childGoesOn;     // what EndWithParent must do then
};

void PrintTo(const ParentCase& c, std::ostream* os) { *os << c.name; }

class EndWithParentTest : public ::testing::TestWithParam<ParentCase> {};

} // namespace

// A parent P starts the child C and, in one case, ends before C asks for its death
// signal: a signal asked for then never comes, so C must see that P is gone and end
// at once. C tells the test through a pipe whether it went on past EndWithParent.
TEST_P(EndWithParentTest, AChildGoesOnOnlyWhileItsParentLives)
{
    const ParentCase& c = GetParam();
    int told[2]; // C -> test: "A" when C went on
    int go[2];   // the test closes its writing end once P has been waited for
    ASSERT_EQ(::pipe(told), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t p = ::fork();
    ASSERT_GE(p, 0);
    if (p == 0) {
        ::close(told[0]);
        ::close(go[1]);
        const pid_t parent = ::getpid();
        const pid_t child = ::fork();
        if (child == 0) {
            if (c.parentGoneFirst) {
                char byte = 0;
                while (::read(go[0], &byte, 1) > 0) {} // until P is gone and waited for
            }
            EndWithParent(parent);
            if (::write(told[1], "A", 1) < 0) {}
            ::_exit(0);
        }
        if (!c.parentGoneFirst) {
            // P waits for C, so that C meets a living parent.
            int status = 0;
            while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
        }
        ::_exit(0);
    }
    ::close(told[1]);
    ::close(go[0]);
    int status = 0;
    while (::waitpid(p, &status, 0) < 0 && errno == EINTR) {}
    // P is gone for good (C has another parent now): C may go on to its call.
    ::close(go[1]);
    // C's end closes the pipe: the read ends whatever C did, with "A" only when it went on.
    std::string said;
    char byte = 0;
    while (::read(told[0], &byte, 1) > 0) said += byte;
    ::close(told[0]);
    EXPECT_EQ(said, c.childGoesOn ? "A" : "");
}

INSTANTIATE_TEST_SUITE_P(Parents, EndWithParentTest,
                         ::testing::Values(ParentCase{"ParentAlive", false, true},
                                           ParentCase{"ParentGoneBeforeTheCall", true, false}),
                         [](const ::testing::TestParamInfo<ParentCase>& info) { return std::string(info.param.name); });
