#pragma once
// The message queue of one logging thread. It exists before its thread runs,
// so nothing posted to a thread that is still starting is lost.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

// One log line on its way from the posting thread to the file; owned by
// whichever thread holds it, freed by the one that consumes it.
struct TMyLogRecord {
    std::string LogFileType; // software name; selects the writer
    std::string LogFileName; // full path of the log file
    std::u16string LogLine;  // finished line including CR LF
};

constexpr int LogMsgRecord = 1976; // carries a record
constexpr int LogMsgStop = 1975;   // the receiving thread ends after this message

struct TMyLogMessage {
    int Code = LogMsgStop;
    std::unique_ptr<TMyLogRecord> Record;
};

class TMyLogQueue {
public:
    // Appends a message; false once a stop message has been posted, since
    // nothing after it would ever be taken.
    bool Post(TMyLogMessage msg)
    {
        {
            std::lock_guard lock(mutex_);
            if (closed_) return false;
            if (msg.Code == LogMsgStop) closed_ = true;
            messages_.push_back(std::move(msg));
        }
        ready_.notify_one();
        return true;
    }

    // The oldest message; waits while the queue is empty.
    TMyLogMessage Take()
    {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !messages_.empty(); });
        TMyLogMessage msg = std::move(messages_.front());
        messages_.pop_front();
        return msg;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<TMyLogMessage> messages_;
    bool closed_ = false;
};
