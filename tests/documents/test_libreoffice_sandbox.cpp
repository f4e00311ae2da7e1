// What a LibreOffice conversion of the program can reach: a Word 97-2003 (.doc)
// template holding a picture linked to an address and one linked to a local
// file is converted as the program converts a template chosen in "Yükle". The
// conversion runs without the network, so no request reaches a listener on the
// loopback address (LibreOffice asks for a .doc file's linked picture even with
// its links never updated), and the profile's settings keep it from opening the
// local picture. The .doc file is made in the test by LibreOffice with its own
// defaults, which follow both links: the listener and the watch on the
// picture's folder are seen to catch what they are there to catch.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ChildRunner.h"
#include "FileUtil.h"
#include "LibreOffice.h"
#include "LoopbackListener.h"
#include "PaperTemplate.h"
#include "TempFolder.h"
#include "TestLibreOffice.h"
#include "WordApplication.h"

namespace fs = std::filesystem;

namespace {

// The conversions of these tests only guard against a hang: the machine may be busy.
constexpr int HangGuardSeconds = 600;

// Counts the openings and reads of the files in a folder (inotify), so a file
// read by another process is seen, whatever the file system's access times.
class TFolderWatch {
public:
    explicit TFolderWatch(const std::string& folder)
    {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) watch_ = ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_ACCESS);
    }
    ~TFolderWatch()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    TFolderWatch(const TFolderWatch&) = delete;
    TFolderWatch& operator=(const TFolderWatch&) = delete;
    bool Watching() const { return fd_ >= 0 && watch_ >= 0; }

    // The openings and reads seen since the last call (the events waiting now).
    int Seen()
    {
        int seen = 0;
        alignas(inotify_event) char buf[4096];
        for (ssize_t n = ::read(fd_, buf, sizeof buf); n > 0; n = ::read(fd_, buf, sizeof buf))
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                if ((e->mask & (IN_OPEN | IN_ACCESS)) != 0) ++seen;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        return seen;
    }

private:
    int fd_ = -1;
    int watch_ = -1;
};

// The standard paper with a picture linked to web and one linked to the local file picture.
void WriteTwoLinkedPictures(const std::string& path, const std::string& web, const std::string& picture)
{
    paper_template::WriteReaching(path, paper_template::Outside::LinkedPicture, web);
    TDocxPackage pkg = TDocxPackage::Read(path);
    paper_template::AddRelationship(pkg, "word/document.xml", "rIdDis2", "image", "file://" + picture, true);
    paper_template::AddToBody(pkg, paper_template::PictureRun("link", "rIdDis2"));
    WriteFileAtomic(path, pkg.ToBytes());
}

} // namespace

TEST(LibreOfficeSandbox, ADocTemplatesConversionReachesNoAddressAndOpensNoLinkedPicture)
{
    if (FindLibreOffice().empty()) GTEST_SKIP() << "LibreOffice is not installed";
    TempFolder dir;
    TLoopbackListener listener;
    ASSERT_GT(listener.Port(), 0);
    const std::string pictures = dir.Str() + "resimler/";
    fs::create_directories(pictures);
    const std::string picture = pictures + "yerel.jpg";
    fs::copy_file(std::string(PELORIN_DOCUMENTS_FIXTURES) + "/../../fuzz/corpus/jpeg/foto.jpg", picture);
    TFolderWatch watch(pictures);
    ASSERT_TRUE(watch.Watching());

    const std::string docx = dir.Str() + "sablon.docx";
    WriteTwoLinkedPictures(docx, "http://127.0.0.1:" + std::to_string(listener.Port()) + "/resim.png", picture);
    const std::string made = dir.Str() + "yapilan/";
    fs::create_directories(made);
    ASSERT_TRUE(TestLibreOfficeConvert(docx, made, "doc", dir.Str() + "varsayilan"));
    const std::string doc = made + "sablon.doc";
    ASSERT_TRUE(IsLegacyWordFile(doc));
    const int requestsWhileMade = listener.Connections();
    EXPECT_GT(requestsWhileMade, 0) << "LibreOffice's own defaults asked for no linked picture";
    EXPECT_GT(watch.Seen(), 0) << "LibreOffice's own defaults opened no linked picture";

    // Chosen: a copy converted to .docx in a private folder of the program's, as "Yükle" does.
    const std::string chosen = dir.Str() + "secilen/";
    fs::create_directories(chosen);
    fs::copy_file(doc, chosen + "sablon.doc");
    TLibreOffice office;
    office.TimeLimitSeconds = HangGuardSeconds;
    const TLibreOffice::TResult r = office.Convert({chosen + "sablon.doc"}, chosen, "docx");
    ASSERT_TRUE(r.Ok()) << r.Failure;
    EXPECT_TRUE(fs::is_regular_file(r.Files.front()));
    EXPECT_EQ(listener.Connections(), requestsWhileMade) << "the conversion reached the address";
    EXPECT_EQ(watch.Seen(), 0) << "the conversion opened the local picture";
}

namespace {

// The number of times text (ASCII) stands in a log file written in UTF-16 (little-endian).
int CountInUtf16Log(const std::string& path, const std::string& text)
{
    std::string bytes;
    ReadFileBytes(path, bytes);
    std::string wide;
    for (char c : text) {
        wide += c;
        wide += '\0';
    }
    int n = 0;
    for (std::size_t at = bytes.find(wide); at != std::string::npos; at = bytes.find(wide, at + wide.size())) ++n;
    return n;
}

} // namespace

// Where the system allows no user namespace (switched off, or restricted), the
// conversions run as they did before, with the network, and the log says so
// once for the run, however many conversions it makes. The test runs a program
// of its own in a user namespace whose limit of nested ones is 0, where the
// program's conversions cannot leave the network.
TEST(LibreOfficeSandbox, WhereNoNamespaceCanBeMadeConversionsRunAsBeforeAndThatIsLoggedOnce)
{
    if (FindLibreOffice().empty()) GTEST_SKIP() << "LibreOffice is not installed";
    TempFolder dir;
    const std::string out = dir.Str() + "out/";
    fs::create_directories(out);
    std::vector<std::string> args = {RUNNER_KILL_CHILD, "convert-each", dir.Str(), out};
    for (const char* name : {"bir", "iki"}) {
        std::ofstream(dir.Str() + name + ".txt") << "Sayfa " << name << "\n";
        args.push_back(dir.Str() + name + ".txt");
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const TNoNetwork maps; // the same maps, prepared before the fork
    int told[2];           // the child's reason when the namespace could not be set up
    ASSERT_EQ(::pipe2(told, O_CLOEXEC), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const char deny[] = "deny";
        const char none[] = "0\n";
        const auto put = [](const char* path, const char* text, std::size_t size) {
            const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
            const bool ok = fd >= 0 && ::write(fd, text, size) == static_cast<ssize_t>(size);
            if (fd >= 0) ::close(fd);
            return ok;
        };
        const bool ready = ::unshare(CLONE_NEWUSER) == 0 && put("/proc/self/setgroups", deny, sizeof deny - 1) &&
                           put("/proc/self/uid_map", maps.UserMap.data(), maps.UserMap.size()) &&
                           put("/proc/self/gid_map", maps.GroupMap.data(), maps.GroupMap.size()) &&
                           put("/proc/sys/user/max_user_namespaces", none, sizeof none - 1);
        if (!ready) {
            if (::write(told[1], "N", 1) < 0) {}
            ::_exit(125);
        }
        ::execv(argv.front(), argv.data());
        ::_exit(127);
    }
    ::close(told[1]);
    char reason = 0;
    const bool notReady = ::read(told[0], &reason, 1) == 1;
    ::close(told[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (notReady) GTEST_SKIP() << "no user namespace with a limit of its own can be made here";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the conversions failed without the namespace";
    EXPECT_TRUE(fs::is_regular_file(out + "bir.pdf"));
    EXPECT_TRUE(fs::is_regular_file(out + "iki.pdf"));
    EXPECT_EQ(CountInUtf16Log(dir.Str() + "kindtest.txt", "TChildRunner.CanLeaveNetwork"), 1);
}

namespace {

// The network devices a process sees, from /proc/self/net/dev as it wrote it.
std::vector<std::string> NetworkDevices(const std::string& netDev)
{
    std::vector<std::string> devices;
    std::istringstream lines(netDev);
    std::string line;
    for (int i = 0; std::getline(lines, line); ++i) {
        const std::size_t colon = line.find(':');
        if (i < 2 || colon == std::string::npos) continue;
        const std::size_t start = line.find_first_not_of(' ');
        devices.push_back(line.substr(start, colon - start));
    }
    return devices;
}

class ChildSetupTest : public ::testing::TestWithParam<const char*> {};

} // namespace

// Either runner starts a child asked to run without the network in a network
// namespace of its own: it sees no device but the loopback, cannot reach even a
// listener on this computer's loopback address, and gets the variables asked for.
TEST_P(ChildSetupTest, AChildWithoutTheNetworkSeesOnlyLoopbackReachesNothingAndGetsItsVariables)
{
    if (!CanLeaveNetwork()) GTEST_SKIP() << "this system allows no network namespace";
    TempFolder dir;
    TLoopbackListener listener;
    ASSERT_GT(listener.Port(), 0);
    const std::string script = "cat /proc/self/net/dev > '" + dir.Str() + "net'; printf %s \"$KIND_SETUP\" > '" +
                               dir.Str() + "env'; if exec 3<>/dev/tcp/127.0.0.1/" + std::to_string(listener.Port()) +
                               "; then echo ulasti; else " + "echo ulasamadi; fi > '" + dir.Str() + "tcp' 2>/dev/null";
    std::vector<std::string> args = {RUNNER_KILL_CHILD, std::string(GetParam()) + "-offline", "/bin/bash", "-c",
                                     script};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::execv(argv.front(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child did not run";
    std::string net, env, tcp;
    ReadFileBytes(dir.Str() + "net", net);
    ReadFileBytes(dir.Str() + "env", env);
    ReadFileBytes(dir.Str() + "tcp", tcp);
    EXPECT_EQ(NetworkDevices(net), std::vector<std::string>{"lo"}) << net;
    EXPECT_EQ(tcp, "ulasamadi\n");
    EXPECT_EQ(listener.Connections(), 0);
    EXPECT_EQ(env, "verildi");
}

INSTANTIATE_TEST_SUITE_P(Runners, ChildSetupTest, ::testing::Values("run", "window"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
