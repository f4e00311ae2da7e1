#pragma once
// Sender thread of the logger: routes each line to the writer thread of its
// log file, starting that writer with the file's first line.

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "LogFileWriter.h"
#include "LogQueue.h"
#include "LogSupport.h"

class TMyLogSender {
public:
    // errorFile: where the sender's own failures go, fixed for its whole life.
    TMyLogSender(std::string errorFile, std::uint64_t maxFileSize, LogClock clock);
    // Stops the sender and every writer after what is queued, and waits for them.
    ~TMyLogSender();
    TMyLogSender(const TMyLogSender&) = delete;
    TMyLogSender& operator=(const TMyLogSender&) = delete;

    // Queues a message; false once the sender has been told to stop.
    bool Post(TMyLogMessage msg);
    // Tells the sender to stop (after what is queued) and waits until it and its writers have ended.
    void StopAndWait();

    const std::string& ErrorLogFile() const { return FErrorLogFileName; }

private:
    void Execute() noexcept;
    void DoWork();
    void Route(TMyLogMessage msg);
    void StopWriters() noexcept;
    void ReportError(const std::string& fileType) noexcept;

    std::string FErrorLogFileName;
    std::uint64_t FMaxFileSize;
    LogClock FClock;
    // Software name -> its writer, in order of first use.
    std::vector<std::pair<std::string, std::unique_ptr<TMyLogWriter>>> FMyWriterList;
    TMyLogWriter* FLastWriter = nullptr;
    TMyLogQueue FQueue;
    std::thread FThread; // last: starts when everything above is ready
};
