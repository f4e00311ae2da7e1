#pragma once
// Shared pieces of the logger: the clock seam, the time texts, UTF-16 line
// bytes and the logger's own error lines.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// A local date and time with milliseconds.
struct LogDateTime {
    int Year = 1899, Month = 12, Day = 30;
    int Hour = 0, Minute = 0, Second = 0, MSec = 0;
};

using LogClock = std::function<LogDateTime()>;
using LogThreadIdSource = std::function<std::uint32_t()>;

// The machine's local time now.
LogDateTime LogLocalNow();
// Kernel id of the calling thread.
std::uint32_t LogCurrentThreadId();

// "dd.mm.yyyy hh:nn:ss.zzz", the time field of a log line.
std::string FormatLogLineTime(const LogDateTime& t);
// "yymmdd_hhnnss", the prefix of a moved-aside log.
std::string FormatRollOverTime(const LogDateTime& t);
// "dd.MM.yyyy HH:mm:ss", the time of an error line.
std::string FormatErrorLineTime(const LogDateTime& t);

// UTF-8 to UTF-16; bytes that are not UTF-8 become U+FFFD.
std::u16string LogUtf8ToUtf16(std::string_view utf8);
// Two bytes per code unit, little-endian, no byte-order mark.
std::string LogUtf16LeBytes(std::u16string_view text);

// Appends "DateTime:%s; Source:%s; FileName:%s; Error:%d;" and CR LF in the
// Turkish ANSI code page to errorFile, creating it when missing. Never throws;
// a failure to write the error line is ignored.
void AppendLogErrorLine(const std::string& errorFile, const LogDateTime& now, const std::string& source,
                        const std::string& fileName, int error) noexcept;

// Error field of a line about a caught exception, which has no system error code.
constexpr int LogExceptionError = -1;

// Moves a file within its folder without ever replacing an existing file.
// Returns 0 or the system error code.
int LogRenameNoReplace(const std::string& from, const std::string& to);

// How a logger is set up; every field has the production default, the rest are seams for tests.
struct LogSettings {
    std::optional<std::string> Name;       // software name source; unset: the executable's file name
    std::optional<std::string> Version;    // unset: the executable's version
    std::string LogFolder;                 // empty: the executable's folder
    std::string SenderErrorFolder;         // empty: the base folder, taken once at start
    std::uint64_t MaxFileSize = 209715200; // a log this large is moved aside
    LogClock Clock;                        // empty: local time
    LogThreadIdSource ThreadId;            // empty: kernel thread id
};
