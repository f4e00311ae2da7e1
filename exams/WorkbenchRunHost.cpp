#include "WorkbenchRunHost.h"

#include <QCoreApplication>

#include <memory>

TWorkbenchRunHost::TWorkbenchRunHost(QObject* parent) : QObject(parent)
{
    timer1_.setInterval(TickIntervalMs);
    connect(&timer1_, &QTimer::timeout, this, [this] { ++ticks_; });
    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    now_ = [elapsed] { return static_cast<std::int64_t>(elapsed->elapsed()); };
}

void TWorkbenchRunHost::SetMonotonicClock(std::function<std::int64_t()> now)
{
    now_ = std::move(now);
    processed_ = false;
}

void TWorkbenchRunHost::ProcessMessages()
{
    const std::int64_t now = now_();
    if (processed_ && now - lastRound_ < MessageIntervalMs) return;
    processed_ = true;
    lastRound_ = now;
    ++rounds_;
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
