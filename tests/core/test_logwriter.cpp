// The logger: exact line bytes, many threads, roll-over, start and stop lines,
// and the logger's own error files.

#include <gtest/gtest.h>

#include "Version.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "Codepage1254.h"
#include "DataTypes.h"
#include "LogWriter.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

const LogDateTime kFixedTime{2024, 10, 30, 14, 25, 1, 7};

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Little-endian bytes of UTF-16 code units, built independently of the logger.
std::string Utf16Le(std::u16string_view text)
{
    std::string out;
    for (char16_t u : text) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    }
    return out;
}

// A UTF-16LE file as UTF-8 lines, each without its CR LF. Fails the test on
// an odd byte count or a last line without CR LF.
std::vector<std::string> ReadLogLines(const fs::path& path)
{
    const std::string bytes = ReadBytes(path);
    EXPECT_EQ(bytes.size() % 2, 0u) << path;
    std::u32string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t u = static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t lo =
                static_cast<unsigned char>(bytes[i + 2]) | (static_cast<unsigned char>(bytes[i + 3]) << 8);
            u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
            i += 2;
        }
        text.push_back(u);
    }
    const std::string utf8 = U32ToUtf8(text);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < utf8.size()) {
        const auto end = utf8.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "last line without CR LF in " << path;
            lines.push_back(utf8.substr(start));
            break;
        }
        lines.push_back(utf8.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Fields of one line: name and version, thread id, time, source, text.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const auto end = line.find(';', start);
        if (end == std::string::npos) return out;
        out.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    if (line.empty() || line.back() != ';') return out;
    out.push_back(line.substr(start, line.size() - 1 - start));
    return out;
}

LogSettings TestSettings(const TempFolder& folder)
{
    LogSettings s;
    s.Name = "pelorin";
    s.Version = "1.0.0.1";
    s.LogFolder = folder.Str();
    s.SenderErrorFolder = folder.Str();
    s.Clock = [] { return kFixedTime; };
    s.ThreadId = [] { return 0x1A2Bu; };
    return s;
}

std::vector<std::string> FilesIn(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(LogLine, ExactBytesForFixedClockAndThreadId)
{
    TempFolder folder;
    {
        TMyLogManager log(TestSettings(folder));
        log.WriteToLogFile("TMainForm.FormShow", "Açılış ğ 😀");
        log.WriteToLogFile("TBackupForm.Run", "");
    }
    const std::string expected =
        Utf16Le(u"pelorin V1.0.0.1;00001A2B;30.10.2024 14:25:01.007;TMainForm.FormShow;A\u00e7\u0131l\u0131\u015f "
                u"\u011f \U0001F600;\r\n"
                u"pelorin V1.0.0.1;00001A2B;30.10.2024 14:25:01.007;TBackupForm.Run;;\r\n");
    EXPECT_EQ(ReadBytes(folder.Path() / "pelorin.txt"), expected); // no byte-order mark either
    EXPECT_FALSE(fs::exists(folder.Path() / "ErrorLogWriter.txt"));
}

TEST(LogLine, ThreadIdIsEightUpperCaseHexDigits)
{
    const struct {
        std::uint32_t id;
        const char* field;
    } cases[] = {{0, "00000000"}, {0xABCDEF, "00ABCDEF"}, {0xFFFFFFFFu, "FFFFFFFF"}};
    for (const auto& c : cases) {
        TempFolder folder;
        LogSettings s = TestSettings(folder);
        const std::uint32_t id = c.id;
        s.ThreadId = [id] { return id; };
        {
            TMyLogManager log(s);
            log.WriteToLogFile("U.M", "x");
        }
        const auto lines = ReadLogLines(folder.Path() / "pelorin.txt");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(Fields(lines[0]).at(1), c.field);
    }
}

TEST(LogLine, LineBreaksInTextBecomeBlanks)
{
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"a\r\nb", "a  b"},
        {"a\rb", "a b"},
        {"a\nb", "a b"},
        {"\n\r", "  "},
        {"x\n\ny\r", "x  y "},
        {"no breaks", "no breaks"},
        {"bad \xff byte", "bad \xEF\xBF\xBD byte"},
    };
    TempFolder folder;
    {
        TMyLogManager log(TestSettings(folder));
        for (const auto& c : cases) log.WriteToLogFile("U.M", c.text);
    }
    const auto lines = ReadLogLines(folder.Path() / "pelorin.txt");
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(Fields(lines[i]).at(4), cases[i].field) << "case " << i;
}

// Whatever a text holds (a server's answer, a key, a file name), it stays one line that no
// viewer breaks or acts on: the other control characters and the Unicode line breaks become '?'.
TEST(LogLine, ControlCharactersAndUnicodeLineBreaksAreMasked)
{
    const struct {
        const char* name;
        const char* text;
        const char* field;
    } cases[] = {
        {"tab", "a\tb", "a?b"},
        {"escape sequence", "\x1b[31mkırmızı", "?[31mkırmızı"},
        {"vertical tab and form feed", "a\vb\fc", "a?b?c"},
        {"DEL", "a\x7f", "a?"},
        {"U+0085 next line",
         "a\xC2\x85"
         "b",
         "a?b"},
        {"C1 control sequence introducer",
         "a\xC2\x9B"
         "b",
         "a?b"},
        {"U+2028 line separator",
         "a\xE2\x80\xA8"
         "b",
         "a?b"},
        {"U+2029 paragraph separator",
         "a\xE2\x80\xA9"
         "b",
         "a?b"},
        {"U+0085 in an over-long form",
         "a\xE0\x82\x85"
         "b",
         "a?b"},
        {"Turkish letters and a no-break space stay", "Okul \xC4\xB0\xC5\x9Fleri\xC2\xA0ş", "Okul İşleri\xC2\xA0ş"},
    };
    TempFolder folder;
    {
        TMyLogManager log(TestSettings(folder));
        for (const auto& c : cases) log.WriteToLogFile("U.M", c.text);
        log.WriteToLogFile("U.M\xE2\x80\xA8x", "kaynak"); // the source field too
    }
    const auto lines = ReadLogLines(folder.Path() / "pelorin.txt");
    ASSERT_EQ(lines.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Fields(lines[i]).at(4), cases[i].field) << cases[i].name;
    EXPECT_EQ(Fields(lines.back()).at(3), "U.M?x");
}

TEST(LogLine, SoftwareNameDropsOnlyATrailingLowerCaseExe)
{
    const struct {
        const char* name;
        const char* software;
    } cases[] = {
        {"pelorin", "pelorin"},         {"pelorin.exe", "pelorin"},     {"PELORIN.EXE", "PELORIN.EXE"},
        {"Pelorin.Exe", "Pelorin.Exe"}, {"my.exe.tool", "my.exe.tool"},
    };
    for (const auto& c : cases) EXPECT_EQ(LogSoftwareName(c.name), c.software) << c.name;
    // No name: the running executable's name without its extension.
    EXPECT_EQ(LogSoftwareName(""), fs::read_symlink("/proc/self/exe").stem().string());

    TempFolder folder;
    LogSettings s = TestSettings(folder);
    s.Name = "PELORIN.EXE";
    {
        TMyLogManager log(s);
        log.WriteToLogFile("U.M", "x");
    }
    EXPECT_EQ(FilesIn(folder.Path()), std::vector<std::string>{"PELORIN.EXE.txt"});
}

TEST(LogLine, DefaultsComeFromTheExecutable)
{
    LogSettings s;
    s.SenderErrorFolder = "/nonexistent-folder/";
    TMyLogManager log(s); // writes nothing, so nothing lands beside the test executable
    const fs::path exe = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(log.SoftwareName(), exe.filename().string());
    EXPECT_EQ(log.SoftwareVersion(), PELORIN_VERSION);
    EXPECT_EQ(log.LogFileName(), exe.parent_path().string() + "/" + exe.filename().string() + ".txt");
    EXPECT_EQ(log.FallbackFileName(), exe.parent_path().string() + "/" + exe.filename().string() + ".LoggerErr");
    EXPECT_EQ(LogSettings{}.MaxFileSize, 209715200u);
}

TEST(LogThreads, ManyThreadsLoseNothingAndNeverInterleave)
{
    constexpr int kThreads = 8;
    constexpr int kLines = 1000;
    TempFolder folder;
    LogSettings s = TestSettings(folder);
    s.ThreadId = {}; // the real thread ids
    std::vector<std::uint32_t> ids(kThreads);
    {
        TMyLogManager log(s);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                ids[t] = static_cast<std::uint32_t>(gettid());
                for (int i = 0; i < kLines; ++i)
                    log.WriteToLogFile("TWorker.Run",
                                       "thread " + std::to_string(t) + " line " + std::to_string(i) + " çğış\r\nend");
            });
        for (auto& th : threads) th.join();
    }
    const auto lines = ReadLogLines(folder.Path() / "pelorin.txt");
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
    const std::regex shape(R"(pelorin V1\.0\.0\.1;([0-9A-F]{8});30\.10\.2024 14:25:01\.007;TWorker\.Run;)"
                           R"(thread (\d+) line (\d+) çğış  end;)");
    std::vector<int> next(kThreads, 0);
    for (const auto& line : lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, shape)) << line;
        const int t = std::stoi(m[2]);
        ASSERT_GE(t, 0);
        ASSERT_LT(t, kThreads);
        char id[9];
        std::snprintf(id, sizeof id, "%08X", ids[t]);
        EXPECT_EQ(m[1].str(), id);
        // One thread's lines arrive in the order it posted them, none twice or missing.
        EXPECT_EQ(std::stoi(m[3]), next[t]) << line;
        next[t] = std::stoi(m[3]) + 1;
    }
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kLines);
}

TEST(LogThreads, LinesPostedRightAtStartAreKept)
{
    TempFolder folder;
    LogSettings s = TestSettings(folder);
    ASSERT_TRUE(InitLogger(s));
    EXPECT_FALSE(InitLogger(s)); // a second call does nothing
    // No wait after the start: the threads may not be running yet.
    std::thread other([] {
        for (int i = 0; i < 50; ++i) WriteLog("Other", "Run", std::to_string(i));
    });
    for (int i = 0; i < 50; ++i) WriteLog("Main", "Run", std::to_string(i));
    other.join();
    StopLogging();
    const auto lines = ReadLogLines(folder.Path() / "pelorin.txt");
    ASSERT_EQ(lines.size(), 104u); // 100 and four stop lines
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return Fields(l).at(3) == "Main.Run"; }),
        50);
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return Fields(l).at(3) == "Other.Run"; }),
        50);
}

TEST(LogThreads, StoppingWhileOthersWriteLeavesOnlyWholeLines)
{
    TempFolder folder;
    StartLogging(TestSettings(folder));
    std::atomic<bool> go{true};
    std::atomic<int> written{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; go && i < 2000; ++i) {
                WriteLog("TUpdate", "Check", "busy");
                ++written;
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        });
    // The writers are under way (they write 8,000 lines in all) when the log stops.
    while (written < 100) std::this_thread::yield();
    StopLogging();
    go = false;
    for (auto& th : threads) th.join();
    WriteLog("After", "Stop", "dropped");

    const auto lines = ReadLogLines(folder.Path() / "pelorin.txt");
    ASSERT_GE(lines.size(), 8u);
    for (const auto& line : lines) ASSERT_EQ(Fields(line).size(), 5u) << line;
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return Fields(l).at(3) == "After.Stop"; }),
        0);
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& l) { return Fields(l).at(3) == "--------------------.-------Stop---------"; }),
              4);
}

TEST(LogRun, StartAndStopLinesFrameTheRun)
{
    TempFolder folder;
    WriteLog("Before", "Start", "dropped");
    StartLogging(TestSettings(folder));
    WriteLog("TMainForm", "FormShow", "shown");
    StopLogging();
    WriteLog("After", "Stop", "dropped");

    const auto lines = ReadLogLines(folder.Path() / "pelorin.txt");
    ASSERT_EQ(lines.size(), 9u);
    const std::string prefix = "pelorin V1.0.0.1;00001A2B;30.10.2024 14:25:01.007;";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lines[i], prefix + "++++++++++++++++++++.+++++++Start++++++++;++++++++++++++++++++;");
    EXPECT_EQ(lines[4], prefix + "TMainForm.FormShow;shown;");
    for (int i = 5; i < 9; ++i)
        EXPECT_EQ(lines[i], prefix + "--------------------.-------Stop---------;--------------------;");

    // A second run appends its own framed lines to the same file.
    StartLogging(TestSettings(folder));
    StopLogging();
    EXPECT_EQ(ReadLogLines(folder.Path() / "pelorin.txt").size(), 17u);
}

namespace {

// A clock one second later at every call, so every moved-aside name differs.
LogClock SteppingClock()
{
    auto tick = std::make_shared<std::atomic<int>>(0);
    return [tick] {
        const int n = (*tick)++;
        LogDateTime t = kFixedTime;
        t.Second = n % 60;
        t.Minute = 25 + n / 60;
        return t;
    };
}

} // namespace

TEST(LogRollOver, MovesTheFileAsideOnlyAtTheLimit)
{
    // Every line has the same length; find it first.
    std::size_t lineBytes = 0;
    {
        TempFolder folder;
        {
            TMyLogManager log(TestSettings(folder));
            log.WriteToLogFile("U.M", "line 0");
        }
        lineBytes = fs::file_size(folder.Path() / "pelorin.txt");
    }
    const struct {
        std::uint64_t limit;
        std::size_t firstFileLines; // lines in the first moved-aside file
    } cases[] = {{3 * lineBytes, 3}, {3 * lineBytes + 1, 4}, {3 * lineBytes - 1, 3}};
    for (const auto& c : cases) {
        TempFolder folder;
        LogSettings s = TestSettings(folder);
        s.MaxFileSize = c.limit;
        s.Clock = SteppingClock();
        {
            TMyLogManager log(s);
            for (int i = 0; i < 10; ++i) log.WriteToLogFile("U.M", "line " + std::to_string(i));
        }
        // Moved-aside files are named by the time of the move and sort in order of it.
        const auto names = FilesIn(folder.Path());
        const std::regex aside(R"(24103\d_14\d{4}_pelorin\.txt)");
        std::vector<std::string> all;
        for (const auto& name : names) {
            if (name == "pelorin.txt") continue;
            EXPECT_TRUE(std::regex_match(name, aside)) << name;
            EXPECT_GE(fs::file_size(folder.Path() / name), c.limit) << name;
            const auto lines = ReadLogLines(folder.Path() / name);
            all.insert(all.end(), lines.begin(), lines.end());
        }
        ASSERT_GE(names.size(), 2u);
        EXPECT_EQ(ReadLogLines(folder.Path() / names.front()).size(), c.firstFileLines) << c.limit;
        const auto current = ReadLogLines(folder.Path() / "pelorin.txt");
        EXPECT_LT(fs::file_size(folder.Path() / "pelorin.txt"), c.limit);
        all.insert(all.end(), current.begin(), current.end());
        ASSERT_EQ(all.size(), 10u);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(Fields(all[i]).at(4), "line " + std::to_string(i));
    }
}

TEST(LogRollOver, NameOfTheMoveIsTheTimeAndTheOwnName)
{
    TempFolder folder;
    LogSettings s = TestSettings(folder);
    s.MaxFileSize = 1;
    {
        TMyLogManager log(s);
        log.WriteToLogFile("U.M", "first");
    }
    EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"241030_142501_pelorin.txt", "pelorin.txt"}));
    EXPECT_EQ(fs::file_size(folder.Path() / "pelorin.txt"), 0u);
}

TEST(LogRollOver, TwoMovesInOneSecondNeverReplaceAnEarlierFile)
{
    TempFolder folder;
    LogSettings s = TestSettings(folder);
    s.MaxFileSize = 1; // every line fills the file; the clock stands still
    {
        TMyLogManager log(s);
        for (int i = 0; i < 5; ++i) log.WriteToLogFile("U.M", "line " + std::to_string(i));
    }
    EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"241030_142501_pelorin.txt", "pelorin.txt"}));
    auto all = ReadLogLines(folder.Path() / "241030_142501_pelorin.txt");
    const auto current = ReadLogLines(folder.Path() / "pelorin.txt");
    all.insert(all.end(), current.begin(), current.end());
    ASSERT_EQ(all.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Fields(all[i]).at(4), "line " + std::to_string(i));
}

TEST(LogErrors, UnopenableLogIsReportedAndMovedAsideByTheNextLine)
{
    TempFolder folder;
    fs::create_directory(folder.Path() / "pelorin.txt"); // cannot be opened as a file
    {
        TMyLogManager log(TestSettings(folder));
        log.WriteToLogFile("U.M", "lost");
        log.WriteToLogFile("U.M", "kept");
    }
    const std::string path = folder.Str() + "pelorin.txt";
    EXPECT_EQ(ReadBytes(folder.Path() / "ErrorLogWriter.txt"),
              "DateTime:30.10.2024 14:25:01; Source:CreateLogFileHandle; FileName:" + path +
                  "; Error:21;\r\n"
                  "DateTime:30.10.2024 14:25:01; Source:FileWrite; FileName:" +
                  path + "; Error:9;\r\n");
    EXPECT_TRUE(fs::is_directory(folder.Path() / "241030_142501_pelorin.txt"));
    const auto lines = ReadLogLines(folder.Path() / "pelorin.txt");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Fields(lines[0]).at(4), "kept");
}

TEST(LogErrors, ErrorLinesAreInTheTurkishCodePage)
{
    TempFolder folder;
    AppendLogErrorLine(folder.Str() + "err.txt", kFixedTime, "DoWork", "ğüşİ.txt", -1);
    AppendLogErrorLine(folder.Str() + "err.txt", kFixedTime, "FileWrite", "x", 28);
    EXPECT_EQ(ReadBytes(folder.Path() / "err.txt"),
              "DateTime:30.10.2024 14:25:01; Source:DoWork; FileName:\xF0\xFC\xFE\xDD.txt; Error:-1;\r\n"
              "DateTime:30.10.2024 14:25:01; Source:FileWrite; FileName:x; Error:28;\r\n");
    // A folder that does not exist: the line is dropped without a fault.
    AppendLogErrorLine(folder.Str() + "none/err.txt", kFixedTime, "DoWork", "x", 1);
}

TEST(LogErrors, LineThatCannotBeBuiltGoesToTheFallbackFile)
{
    TempFolder folder;
    LogSettings s = TestSettings(folder);
    auto failing = std::make_shared<std::atomic<bool>>(false);
    s.Clock = [failing] {
        if (*failing) throw std::runtime_error("clock");
        return kFixedTime;
    };
    {
        TMyLogManager log(s);
        log.WriteToLogFile("U.M", "written");
        *failing = true;
        EXPECT_NO_THROW(log.WriteToLogFile("TMainForm.FormShow", "first\r\nfailure"));
        EXPECT_NO_THROW(log.WriteToLogFile("TMainForm.FormClose", "second failure"));
        *failing = false;
    }
    // The file holds only the latest failed line.
    EXPECT_EQ(ReadBytes(folder.Path() / "pelorin.LoggerErr"),
              Utf16Le(u"pelorin V1.0.0.1;TMainForm.FormClose;second failure;\r\n"));
    const auto lines = ReadLogLines(folder.Path() / "pelorin.txt");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Fields(lines[0]).at(4), "written");
}

TEST(LogErrors, SenderErrorFileFolderIsFixedAtStart)
{
    TempFolder folder;
    const std::string savedBase = BasePath;
    LogSettings s = TestSettings(folder);
    s.SenderErrorFolder.clear();

    BasePath = folder.Str() + "base-at-start/";
    TMyLogManager log(s);
    BasePath = folder.Str() + "base-later/";
    EXPECT_EQ(log.SenderErrorFile(), folder.Str() + "base-at-start/LogSenderError.txt");

    // Before any base folder is set: the base folder under the root.
    BasePath.clear();
    const char* savedDrive = std::getenv("PELORIN_DRIVE");
    const std::string drive = savedDrive ? savedDrive : "";
    setenv("PELORIN_DRIVE", folder.Str().c_str(), 1);
    fs::create_directories(folder.Path() / "mirsol" / "PELORIN");
    {
        TMyLogManager early(s);
        EXPECT_EQ(early.SenderErrorFile(), folder.Str() + "mirsol/PELORIN/LogSenderError.txt");
    }
    if (savedDrive)
        setenv("PELORIN_DRIVE", drive.c_str(), 1);
    else
        unsetenv("PELORIN_DRIVE");
    BasePath = savedBase;
}
