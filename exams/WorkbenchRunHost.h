#pragma once
// The workbench's side of an automatic seating run: pending window messages
// are processed at most every MessageIntervalMs (the engine asks once per room
// visit, far more often than the window needs), the one-second run timer
// (Timer1) counts the ticks of the time limit, and the run's progress reaches
// the window through the callbacks.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

#include "SeatRunHost.h"
#include "SystemClock.h"

class TWorkbenchRunHost : public QObject, public TSeatRunHost {
    Q_OBJECT

public:
    static constexpr std::int64_t MessageIntervalMs = 20;
    static constexpr int TickIntervalMs = 1000;

    struct Callbacks {
        std::function<void()> Lock;
        std::function<void()> Unlock;
        std::function<void(int entry)> EntryTried;
        std::function<void(int entry)> EntryPlaced;
        std::function<void(int depthLimit)> DepthLevel;
    };

    explicit TWorkbenchRunHost(QObject* parent = nullptr);

    void SetCallbacks(Callbacks callbacks) { callbacks_ = std::move(callbacks); }
    // Milliseconds of a monotonic clock; tests put in their own.
    void SetMonotonicClock(std::function<std::int64_t()> now);

    // A run begins: its first room visit processes messages at once.
    void NewRun() { processed_ = false; }

    QTimer& Timer1() { return timer1_; }
    // How often messages were actually processed, for tests.
    int MessageRounds() const { return rounds_; }

    void Today(int& year, int& month, int& day) override { clock_.Today(year, month, day); }
    std::string TimeText() override { return clock_.TimeText(); }

    void ProcessMessages() override;
    void StartTicks() override;
    void StopTicks() override;
    int TakeTicks() override;

    void LockWorkbench() override;
    void UnlockWorkbench() override;
    void EntryTried(int entry) override;
    void EntryPlaced(int entry) override;
    void DepthLevel(int depthLimit) override;

private:
    TSystemClock clock_;
    QTimer timer1_;
    int ticks_ = 0;
    int rounds_ = 0;
    std::function<std::int64_t()> now_;
    std::int64_t lastRound_ = 0;
    bool processed_ = false; // no round yet
    Callbacks callbacks_;
};
