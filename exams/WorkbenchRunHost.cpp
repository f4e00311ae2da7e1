/*
 * Adapts how often a seating run reads the clock and lets window messages through. ProcessMessages
 * counts down a block of room visits. At the block's end, ReadClock sizes the next block from the
 * time since the previous read and runs a message round once MessageIntervalMs has passed. The
 * one-second timer only adds up ticks, which TakeTicks hands over and clears. The other overrides
 * forward to a callback when one is set.
 */
#include "WorkbenchRunHost.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>

TWorkbenchRunHost::TWorkbenchRunHost(QObject* parent) : QObject(parent)
{
    timer1_.setInterval(TickIntervalMs);
    connect(&timer1_, &QTimer::timeout, this, [this] { ++ticks_; });
    // The lambda shares the started timer, so every copy of now_ measures from the same start.
    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    now_ = [elapsed] { return static_cast<std::int64_t>(elapsed->elapsed()); };
}

void TWorkbenchRunHost::SetMonotonicClock(std::function<std::int64_t()> now)
{
    now_ = std::move(now);
    // Times taken from the old clock mean nothing against the new one, so the run state starts
    // over.
    NewRun();
}

void TWorkbenchRunHost::NewRun()
{
    processed_ = false;
    roundBefore_ = true;
    block_ = 1;
    countdown_ = 1;
}

void TWorkbenchRunHost::ReadClock()
{
    const std::int64_t now = now_();
    ++reads_;
    // Aim at a read about every millisecond: often enough that a round is
    // never much later than its interval, rarely enough to cost nothing. A
    // block that took too long shrinks at once by as much as it overran.
    if (!roundBefore_) {
        // Example: a block of 64 visits read 4 ms after the last read shrinks to 64 / 4 = 16. A
        // read 0 ms later doubles it to 128. A read 1 or 2 ms later keeps it.
        const std::int64_t since = now - lastRead_;
        if (since <= 0)
            block_ = std::min(2 * block_, MaxVisitsPerRead);
        else if (since > 2)
            block_ = static_cast<int>(std::max<std::int64_t>(block_ / since, 1));
    }
    lastRead_ = now;
    countdown_ = block_;
    roundBefore_ = false;
    // The first read of a run always makes a round. Later reads skip until 20 ms have passed: with
    // the last round at 100, a read at 115 skips and one at 120 runs.
    if (processed_ && now - lastRound_ < MessageIntervalMs) return;
    processed_ = true;
    lastRound_ = now;
    roundBefore_ = true;
    ++rounds_;
    if (callbacks_.Round) callbacks_.Round();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TWorkbenchRunHost::StartTicks() { timer1_.start(); }

void TWorkbenchRunHost::StopTicks() { timer1_.stop(); }

int TWorkbenchRunHost::TakeTicks()
{
    const int n = ticks_;
    ticks_ = 0;
    return n;
}

void TWorkbenchRunHost::LockWorkbench()
{
    if (callbacks_.Lock) callbacks_.Lock();
}

void TWorkbenchRunHost::UnlockWorkbench()
{
    if (callbacks_.Unlock) callbacks_.Unlock();
}

void TWorkbenchRunHost::EntryTried(int entry)
{
    if (callbacks_.EntryTried) callbacks_.EntryTried(entry);
}

void TWorkbenchRunHost::EntryPlaced(int entry)
{
    if (callbacks_.EntryPlaced) callbacks_.EntryPlaced(entry);
}

void TWorkbenchRunHost::DepthLevel(int depthLimit)
{
    if (callbacks_.DepthLevel) callbacks_.DepthLevel(depthLimit);
}
