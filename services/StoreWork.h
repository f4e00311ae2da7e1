#pragma once
// Store work off the window's thread. Every request to the object store that a
// window starts runs on a worker thread while the window's thread keeps
// handling events: the window stays responsive, shows the progress and can end
// the transfer with "İptal" (TAWS3Client::Cancel). Messages and questions stay
// on the window's thread, before and after the work.

#include <cstdint>
#include <functional>

class TAWS3Client;

// What a window shows while store work runs.
class TStoreWorkView {
public:
    virtual ~TStoreWorkView() = default;
    virtual void StoreWorkStarted() = 0;
    // Bytes moved and bytes expected (0 when not known); called on the window's thread.
    virtual void StoreWorkProgress(std::int64_t done, std::int64_t total) = 0;
    virtual void StoreWorkEnded() = 0;
};

// Runs work, which talks to the store through client, on a worker thread and handles
// events until it has ended; view (may be null) is told of the start, the progress and
// the end. Off the application's thread, or without an application, the work runs right
// here. Returns what the work returned; an exception of the work is passed on.
// When the event loop is told to end (the program is ending) before the work has, the
// work's transfer is stopped (TAWS3Client::Abort) and waited for.
bool RunStoreWork(TAWS3Client& client, TStoreWorkView* view, const std::function<bool()>& work);

// True while store work runs on a worker thread for a window.
bool StoreWorkRunning();
// Stops the store work that runs (the program is ending): its transfer ends at once, later
// requests of its client fail, and RunStoreWork returns as soon as the worker has ended.
void EndStoreWork();
