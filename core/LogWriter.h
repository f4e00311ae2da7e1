#pragma once
// The program's log: WriteLog appends one line to a UTF-16 text file beside
// the executable without making the caller wait for the disk. The caller's
// thread formats and posts the line; a sender thread routes it to the writer
// thread that owns the file.

#include <memory>
#include <string>
#include <string_view>

#include "LogSender.h"
#include "LogSupport.h"

// A text as one line: CR and LF become blanks; every other control character and the line
// and paragraph separators U+2028 and U+2029 become '?'. Every text of the log passes
// through it, and so does an outside name that a window shows in a row or a question.
std::string CleanText(std::string_view text);

class TMyLogManager {
public:
    explicit TMyLogManager(const LogSettings& settings);
    // Stops the threads after every line posted so far and closes the files.
    ~TMyLogManager();
    TMyLogManager(const TMyLogManager&) = delete;
    TMyLogManager& operator=(const TMyLogManager&) = delete;

    // Builds the line and posts it; never throws. Lines posted after Stop are dropped.
    void WriteToLogFile(const std::string& source, const std::string& text) noexcept;
    // Stops the sender and the writers after what is queued and waits for them.
    void Stop();

    const std::string& SoftwareName() const { return FMySoftwareName; }
    const std::string& SoftwareVersion() const { return FMySoftwareVersion; }
    const std::string& LogFilePath() const { return FMyLogFilePath; }
    std::string LogFileName() const { return FMyLogFilePath + FMySoftwareName + ".txt"; }
    std::string FallbackFileName() const { return FMyLogFilePath + FMySoftwareName + ".LoggerErr"; }
    const std::string& SenderErrorFile() const { return FMyLogSender->ErrorLogFile(); }

private:
    void SaveFallback(const std::string& line) const noexcept;

    std::string FMySoftwareName;
    std::string FMySoftwareVersion;
    std::string FMyLogFilePath;
    LogClock FClock;
    LogThreadIdSource FThreadId;
    std::unique_ptr<TMyLogSender> FMyLogSender;
};

// The software name: name without a trailing ".exe" (case-sensitive); an empty
// name gives the executable's file name without its extension.
std::string LogSoftwareName(const std::string& name);

// Creates the logger unless it is running; false when it already was.
bool InitLogger(const std::string& name, const std::string& version);
bool InitLogger(const LogSettings& settings);

// Appends one line to the log; callable from any thread. Does nothing while
// the logger is not running.
void WriteLog(const std::string& unit, const std::string& method, const std::string& text);

// Start of a run: the logger for the executable, then the four start lines.
void StartLogging(const LogSettings& settings = {});
// End of a run: the four stop lines, then every line is written and the log closed.
void StopLogging();
