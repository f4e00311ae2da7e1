#include "LogWriter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "Codepage1254.h"
#include "DataTypes.h"
#include "FileUtil.h"
#include "Functions.h"

namespace {

constexpr auto kThreadStartWait = std::chrono::milliseconds(100);

// The running logger. WriteLog takes its own reference, so a line posted
// while another thread stops the logger never meets a freed manager.
std::mutex LogManagerMutex;
std::shared_ptr<TMyLogManager> LogManager;

std::shared_ptr<TMyLogManager> CurrentLogManager()
{
    std::lock_guard lock(LogManagerMutex);
    return LogManager;
}

std::string SenderErrorFolder(const LogSettings& settings)
{
    if (!settings.SenderErrorFolder.empty()) return WithSlash(settings.SenderErrorFolder);
    if (!BasePath.empty()) return WithSlash(BasePath);
    return ResolvePath("C:\\Mirsol\\Pelorin\\");
}

} // namespace

// Every text goes into the log through here, whoever wrote it (a server's answer, a file or
// key name): one line in, one line out. CR and LF become blanks; every other control
// character (C0, DEL, C1 with U+0085 NEXT LINE) and the line and paragraph separators U+2028
// and U+2029 become '?', since a viewer may break the line at them or act on them. The text
// is read as code points, so an over-long UTF-8 form of one of them is caught as well.
std::string CleanText(std::string_view text)
{
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    if (plain) return std::string(text);
    std::u32string points = Utf8ToU32(text);
    for (char32_t& c : points) {
        if (c == U'\r' || c == U'\n')
            c = U' ';
        else if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029)
            c = U'?';
    }
    return U32ToUtf8(points);
}

std::string LogSoftwareName(const std::string& name)
{
    std::string result = name.empty() ? std::filesystem::path(ExeFileName()).stem().string() : name;
    constexpr std::string_view ext = ".exe";
    if (result.size() >= ext.size() && result.compare(result.size() - ext.size(), ext.size(), ext) == 0)
        result.erase(result.size() - ext.size());
    return result;
}

TMyLogManager::TMyLogManager(const LogSettings& settings)
    : FMySoftwareName(LogSoftwareName(settings.Name ? *settings.Name : ExeFileName())),
      FMySoftwareVersion(settings.Version ? *settings.Version : GetVersionString()),
      FMyLogFilePath(settings.LogFolder.empty() ? ExeDir() : WithSlash(settings.LogFolder)),
      FClock(settings.Clock ? settings.Clock : LogClock(LogLocalNow)),
      FThreadId(settings.ThreadId ? settings.ThreadId : LogThreadIdSource(LogCurrentThreadId)),
      // The folder of the sender's error file is fixed here, not looked up later from another thread.
      FMyLogSender(std::make_unique<TMyLogSender>(SenderErrorFolder(settings) + "LogSenderError.txt",
                                                  settings.MaxFileSize, FClock))
{}

TMyLogManager::~TMyLogManager() { Stop(); }

void TMyLogManager::Stop() { FMyLogSender->StopAndWait(); }

void TMyLogManager::WriteToLogFile(const std::string& source, const std::string& text) noexcept
{
    std::string line;
    bool built = false;
    try {
        char id[16];
        std::snprintf(id, sizeof id, "%.8X;", static_cast<unsigned>(FThreadId()));
        line = FMySoftwareName + " V" + FMySoftwareVersion + ";";
        line += id;
        line += FormatLogLineTime(FClock()) + ";";
        line += CleanText(source) + ";";
        line += CleanText(text) + ";";
        line += "\r\n";
        built = true;
        auto record = std::make_unique<TMyLogRecord>();
        record->LogFileType = FMySoftwareName;
        record->LogFileName = LogFileName();
        record->LogLine = LogUtf8ToUtf16(line);
        // A line that cannot be posted (the logger is stopping) is lost.
        FMyLogSender->Post(TMyLogMessage{LogMsgRecord, std::move(record)});
    } catch (...) {
        try {
            if (!built)
                line = FMySoftwareName + " V" + FMySoftwareVersion + ";" + source + ";" + CleanText(text) + ";\r\n";
        } catch (...) {}
        SaveFallback(line);
    }
}

void TMyLogManager::SaveFallback(const std::string& line) const noexcept
{
    try {
        const std::string bytes = LogUtf16LeBytes(LogUtf8ToUtf16(line));
        const int fd = ::open(FallbackFileName().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return;
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
    } catch (...) {}
}

bool InitLogger(const std::string& name, const std::string& version)
{
    LogSettings settings;
    settings.Name = name;
    settings.Version = version;
    return InitLogger(settings);
}

bool InitLogger(const LogSettings& settings)
{
    std::lock_guard lock(LogManagerMutex);
    if (LogManager) return false;
    LogManager = std::make_shared<TMyLogManager>(settings);
    return true;
}

void WriteLog(const std::string& unit, const std::string& method, const std::string& text)
{
    try {
        if (auto manager = CurrentLogManager()) manager->WriteToLogFile(unit + "." + method, text);
    } catch (...) {
        // No failure of the logger reaches the caller.
    }
}

void StartLogging(const LogSettings& settings)
{
    InitLogger(settings);
    std::this_thread::sleep_for(kThreadStartWait);
    for (int i = 0; i < 4; ++i) WriteLog("++++++++++++++++++++", "+++++++Start++++++++", "++++++++++++++++++++");
}

void StopLogging()
{
    for (int i = 0; i < 4; ++i) WriteLog("--------------------", "-------Stop---------", "--------------------");
    std::this_thread::sleep_for(kThreadStartWait);
    std::shared_ptr<TMyLogManager> manager;
    {
        std::lock_guard lock(LogManagerMutex);
        manager.swap(LogManager);
    }
    if (manager) manager->Stop();
}
