/*
 * Runs one sender thread that takes queued messages and hands each record to a writer picked by
 * the record's LogFileType, creating that writer from the first record of the type. A stop message
 * ends the loop, and then every writer is stopped in order of creation. A failure while routing
 * becomes a line in the error file, and the loop goes on.
 */
#include "LogSender.h"

#include <algorithm>
#include <chrono>

TMyLogSender::TMyLogSender(std::string errorFile, std::uint64_t maxFileSize, LogClock clock)
    : FErrorLogFileName(std::move(errorFile)), FMaxFileSize(maxFileSize),
      FClock(clock ? std::move(clock) : LogClock(LogLocalNow)), FThread([this] { Execute(); })
{}

TMyLogSender::~TMyLogSender() { StopAndWait(); }

bool TMyLogSender::Post(TMyLogMessage msg) { return FQueue.Post(std::move(msg)); }

void TMyLogSender::StopAndWait()
{
    FQueue.Post(TMyLogMessage{LogMsgStop, nullptr});
    // Only the first call can join, so a second call, such as the destructor's after an explicit
    // stop, skips the join.
    if (FThread.joinable()) FThread.join();
}

void TMyLogSender::Execute() noexcept
{
    try {
        DoWork();
    } catch (...) {
        ReportError(std::string());
    }
    StopWriters();
}

void TMyLogSender::DoWork()
{
    for (;;) {
        TMyLogMessage msg = FQueue.Take();
        if (msg.Code == LogMsgStop) {
            // Only the writer used last gets a stop here; StopWriters, run after DoWork returns,
            // stops every writer.
            if (FLastWriter != nullptr) FLastWriter->Post(TMyLogMessage{LogMsgStop, nullptr});
            return;
        }
        if (msg.Code != LogMsgRecord || !msg.Record) continue;
        // This is copied before Route moves msg, so the error line can still name the type.
        const std::string fileType = msg.Record->LogFileType;
        try {
            Route(std::move(msg));
        } catch (...) {
            ReportError(fileType);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
}

void TMyLogSender::Route(TMyLogMessage msg)
{
    const std::string& key = msg.Record->LogFileType;
    auto it =
        std::find_if(FMyWriterList.begin(), FMyWriterList.end(), [&](const auto& entry) { return entry.first == key; });
    // Writers are keyed by LogFileType alone, so a later record of the same type with another
    // LogFileName still goes to the first record's file.
    if (it == FMyWriterList.end()) {
        auto writer = std::make_unique<TMyLogWriter>(msg.Record->LogFileName, FMaxFileSize, FClock);
        FMyWriterList.emplace_back(key, std::move(writer));
        it = std::prev(FMyWriterList.end());
    }
    FLastWriter = it->second.get();
    // A message the writer refuses is freed here with msg.
    FLastWriter->Post(std::move(msg));
}

void TMyLogSender::StopWriters() noexcept
{
    // In list order; each writer finishes its queued lines before it ends.
    while (!FMyWriterList.empty()) {
        try {
            FMyWriterList.front().second->StopAndWait();
        } catch (...) {}
        FMyWriterList.erase(FMyWriterList.begin());
    }
    FLastWriter = nullptr;
}

void TMyLogSender::ReportError(const std::string& fileType) noexcept
{
    LogDateTime now;
    try {
        now = FClock();
    } catch (...) {}
    AppendLogErrorLine(FErrorLogFileName, now, "DoWork", fileType, LogExceptionError);
}
