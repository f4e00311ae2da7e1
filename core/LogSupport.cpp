/*
 * These helpers are shared by the logger threads: they read the local clock, format a LogDateTime
 * as the three time texts, turn UTF-8 lines into UTF-16 little-endian bytes, append an error line
 * to a file, and rename a file without overwriting its target. None of them keeps state between
 * calls.
 */
#include "LogSupport.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include "Codepage1254.h"

LogDateTime LogLocalNow()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    const std::time_t secs = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&secs, &tm);
    LogDateTime t;
    t.Year = tm.tm_year + 1900;
    t.Month = tm.tm_mon + 1;
    t.Day = tm.tm_mday;
    t.Hour = tm.tm_hour;
    t.Minute = tm.tm_min;
    t.Second = tm.tm_sec;
    // This keeps the milliseconds in 0..999 even before the epoch: ms = -1 gives (-1 % 1000 +
    // 1000) % 1000 = 999.
    t.MSec = static_cast<int>(((ms % 1000) + 1000) % 1000);
    return t;
}

std::uint32_t LogCurrentThreadId() { return static_cast<std::uint32_t>(gettid()); }

std::string FormatLogLineTime(const LogDateTime& t)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d:%02d.%03d", t.Day, t.Month, t.Year, t.Hour, t.Minute,
                  t.Second, t.MSec);
    return buf;
}

std::string FormatRollOverTime(const LogDateTime& t)
{
    char buf[64];
    // The two-digit year stays non-negative: Year -5 gives (-5 + 100) % 100 = 95.
    std::snprintf(buf, sizeof buf, "%02d%02d%02d_%02d%02d%02d", ((t.Year % 100) + 100) % 100, t.Month, t.Day, t.Hour,
                  t.Minute, t.Second);
    return buf;
}

std::string FormatErrorLineTime(const LogDateTime& t)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d:%02d", t.Day, t.Month, t.Year, t.Hour, t.Minute, t.Second);
    return buf;
}

std::u16string LogUtf8ToUtf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    for (char32_t cp : Utf8ToU32(utf8)) {
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        // This builds a surrogate pair: U+1F600 minus 0x10000 is 0xF600, so the high unit is
        // 0xD800 + 0x3D = 0xD83D and the low unit is 0xDC00 + 0x200 = 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string LogUtf16LeBytes(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (char16_t u : text) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>((u >> 8) & 0xFF));
    }
    return out;
}

void AppendLogErrorLine(const std::string& errorFile, const LogDateTime& now, const std::string& source,
                        const std::string& fileName, int error) noexcept
{
    try {
        std::string line = "DateTime:" + FormatErrorLineTime(now) + "; Source:" + source + "; FileName:" + fileName +
                           "; Error:" + std::to_string(error) + ";";
        const std::string bytes = Utf8ToCp1254(line) + "\r\n";
        // The file is opened for each line with O_APPEND, so every write lands at the current end
        // even if another process appends too.
        const int fd = ::open(errorFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) return;
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            // An interrupted write is retried, while zero bytes written ends the loop so it cannot
            // spin.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
    } catch (...) {}
}

int LogRenameNoReplace(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // EINVAL or ENOSYS means the file system or kernel lacks the no-replace rename; any other
    // error, such as EEXIST for an existing target, is returned as is.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // File systems without the no-replace flag: a hard link fails on an existing target too.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    // If the unlink fails after the link succeeded, the file stays under both names and the error
    // is returned.
    if (::unlink(from.c_str()) != 0) return errno;
    return 0;
}
