#pragma once
// Writer thread of one log file: appends each line it is sent and moves a
// full file aside.

#include <cstdint>
#include <string>
#include <thread>

#include "LogQueue.h"
#include "LogSupport.h"

class TMyLogWriter {
public:
    // Starts the thread at once; its queue already takes messages.
    TMyLogWriter(std::string logFile, std::uint64_t maxSize, LogClock clock);
    // Stops the thread after every message posted so far and waits for it.
    ~TMyLogWriter();
    TMyLogWriter(const TMyLogWriter&) = delete;
    TMyLogWriter& operator=(const TMyLogWriter&) = delete;

    // Queues a message for the thread; false when it has been told to stop.
    bool Post(TMyLogMessage msg);
    // Tells the thread to stop (after what is queued) and waits until it has ended.
    void StopAndWait();

    const std::string& LogFile() const { return FMyLogFile; }
    const std::string& ErrorLogFile() const { return FErrorLogFileName; }

private:
    void Execute() noexcept;
    void DoWork();
    void WriteLine(const TMyLogRecord& record);
    void CreateLogFileHandle();
    void CloseLogFileHandle();
    void RollOver();
    void ReportError(const char* source, int error) noexcept;

    std::string FErrorLogFileName;
    int FMyFileHandle = -1;
    std::string FMyLogFile;
    std::uint64_t FMyFileMaxSize;
    LogClock FClock;
    TMyLogQueue FQueue;
    std::thread FThread; // last: starts when everything above is ready
};
