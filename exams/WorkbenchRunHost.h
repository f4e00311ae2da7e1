#pragma once
// The workbench's side of an automatic seating run: pending window messages
// are processed at most every MessageIntervalMs (the engine asks once per room
// visit, far more often than the window needs), the one-second run timer
// (Timer1) counts the ticks of the time limit, and the run's progress reaches
// the window through the callbacks.
//
// A hard run makes hundreds of millions of room visits, a few nanoseconds of
// work each: reading the clock at every one of them would cost more than the
// engine's own work. The clock is read once per block of visits instead; the
// block doubles while reads come less than a millisecond apart (up to
// MaxVisitsPerRead) and shrinks as soon as they come further apart, so on a
// slow machine too a round of messages is at most a few milliseconds late.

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
    // Most room visits between two reads of the clock.
    static constexpr int MaxVisitsPerRead = 1024;

    struct Callbacks {
        std::function<void()> Lock;
        std::function<void()> Unlock;
        std::function<void(int entry)> EntryTried;
        std::function<void(int entry)> EntryPlaced;
        std::function<void(int depthLimit)> DepthLevel;
        // Messages are about to be let through: the window brings its views up to date.
        std::function<void()> Round;
    };

    explicit TWorkbenchRunHost(QObject* parent = nullptr);

    void SetCallbacks(Callbacks callbacks) { callbacks_ = std::move(callbacks); }
    // Milliseconds of a monotonic clock; tests put in their own.
    void SetMonotonicClock(std::function<std::int64_t()> now);

    // A run begins: its first room visit processes messages at once.
    void NewRun();

    QTimer& Timer1() { return timer1_; }
    // How often messages were actually processed, and the clock read, for tests.
    int MessageRounds() const { return rounds_; }
    std::int64_t ClockReads() const { return reads_; }
    // Room visits from one read of the clock to the next, as now adapted.
    int VisitsPerRead() const { return block_; }

    // The date and time the runs mix the entries with; null (the default):
    // the system clock. Benchmarks and tests fix them to repeat a run.
    void SetRunClock(TRunClock* clock) { runClock_ = clock; }

    void Today(int& year, int& month, int& day) override { RunClock().Today(year, month, day); }
    std::string TimeText() override { return RunClock().TimeText(); }

    void ProcessMessages() override
    {
        if (--countdown_ > 0) return;
        ReadClock();
    }
    void StartTicks() override;
    void StopTicks() override;
    int TakeTicks() override;

    void LockWorkbench() override;
    void UnlockWorkbench() override;
    void EntryTried(int entry) override;
    void EntryPlaced(int entry) override;
    void DepthLevel(int depthLimit) override;

private:
    // The end of a block of visits: read the clock, process messages when
    // their interval has passed, and size the next block.
    void ReadClock();

    TRunClock& RunClock() { return runClock_ != nullptr ? *runClock_ : clock_; }

    TSystemClock clock_;
    TRunClock* runClock_ = nullptr;
    QTimer timer1_;
    int ticks_ = 0;
    int rounds_ = 0;
    std::int64_t reads_ = 0;
    std::function<std::int64_t()> now_;
    std::int64_t lastRound_ = 0;
    std::int64_t lastRead_ = 0;
    bool processed_ = false;  // no round yet
    bool roundBefore_ = true; // the last read processed messages: its interval says nothing about the visits
    int block_ = 1;
    int countdown_ = 1;
    Callbacks callbacks_;
};
