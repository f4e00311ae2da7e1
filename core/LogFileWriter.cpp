/*
 * Runs one log file's writer thread: Execute opens the file for appending, then DoWork takes
 * queued messages until a stop message arrives. Each record's line is written whole and the file's
 * size is then checked; a file at or over the limit is renamed with a time prefix and reopened.
 * Failures do not end the loop; each one is written as a line to ErrorLogWriter.txt beside the
 * log.
 */
#include "LogFileWriter.h"

#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Keeps the trailing slash: "logs/app.txt" gives "logs/"; a path with no slash gives an empty
// folder.
std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

TMyLogWriter::TMyLogWriter(std::string logFile, std::uint64_t maxSize, LogClock clock)
    : FErrorLogFileName(FolderOf(logFile) + "ErrorLogWriter.txt"), FMyLogFile(std::move(logFile)),
      FMyFileMaxSize(maxSize), FClock(clock ? std::move(clock) : LogClock(LogLocalNow)), FThread([this] { Execute(); })
{}

TMyLogWriter::~TMyLogWriter() { StopAndWait(); }

bool TMyLogWriter::Post(TMyLogMessage msg) { return FQueue.Post(std::move(msg)); }

void TMyLogWriter::StopAndWait()
{
    // On a second call the queue refuses the stop and the thread is no longer joinable, so the
    // call returns at once.
    FQueue.Post(TMyLogMessage{LogMsgStop, nullptr});
    if (FThread.joinable()) FThread.join();
}

void TMyLogWriter::Execute() noexcept
{
    try {
        CreateLogFileHandle();
        DoWork();
    } catch (...) {
        ReportError("Execute", LogExceptionError);
    }
    // Reached after an exception too, so the handle is closed in every case.
    CloseLogFileHandle();
}

void TMyLogWriter::DoWork()
{
    for (;;) {
        TMyLogMessage msg = FQueue.Take();
        if (msg.Code == LogMsgStop) return;
        try {
            if (msg.Code == LogMsgRecord && msg.Record) {
                WriteLine(*msg.Record);
                msg.Record.reset();
                // A file that is not open counts as full, so the next line retries the opening.
                struct stat st {};
                const bool full = FMyFileHandle < 0 || ::fstat(FMyFileHandle, &st) != 0 ||
                                  static_cast<std::uint64_t>(st.st_size) >= FMyFileMaxSize;
                if (full) RollOver();
            }
        } catch (...) {
            ReportError("DoWork", LogExceptionError);
        }
    }
}

void TMyLogWriter::WriteLine(const TMyLogRecord& record)
{
    const std::string bytes = LogUtf16LeBytes(record.LogLine);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(FMyFileHandle, bytes.data() + done, bytes.size() - done);
        // Retries after a signal; a short write goes on from where it stopped.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes is reported as EIO; the rest of the line is dropped.
            ReportError("FileWrite", n < 0 ? errno : EIO);
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

void TMyLogWriter::CreateLogFileHandle()
{
    // Append only and write-through: each line is on disk when the write returns.
    FMyFileHandle = ::open(FMyLogFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_DSYNC | O_CLOEXEC, 0644);
    // A failed open leaves the handle at -1; the next record's write then fails and is reported,
    // and the full check retries the open.
    if (FMyFileHandle < 0) ReportError("CreateLogFileHandle", errno);
}

void TMyLogWriter::CloseLogFileHandle()
{
    if (FMyFileHandle >= 0) ::close(FMyFileHandle);
    FMyFileHandle = -1;
}

void TMyLogWriter::RollOver()
{
    CloseLogFileHandle();
    const std::string aside = FolderOf(FMyLogFile) + FormatRollOverTime(FClock()) + "_" + NameOf(FMyLogFile);
    // Never over an earlier moved-aside log: when the name is taken the file
    // stays and the next full check tries again.
    LogRenameNoReplace(FMyLogFile, aside);
    CreateLogFileHandle();
}

void TMyLogWriter::ReportError(const char* source, int error) noexcept
{
    LogDateTime now;
    try {
        now = FClock();
    } catch (...) {}
    AppendLogErrorLine(FErrorLogFileName, now, source, FMyLogFile, error);
}
