#pragma once
// A run host without a window, for tests and benchmarks: a fixed date and
// clock text, a timer that ticks once every so many room visits while it is
// started (or never), an optional stop request at a given room visit, and a
// record of what the run reported.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "SeatRunHost.h"

class TPlainRunHost : public TSeatRunHost {
public:
    int Year = 2024;
    int Month = 5;
    int Day = 1;
    std::string Time = "10:00:00";

    // Room visits per timer tick while the timer runs; 0: it never ticks.
    std::int64_t VisitsPerTick = 0;
    // The stop button is pressed at this room visit (counted from 1); 0: never.
    std::int64_t StopAtVisit = 0;
    // Called at every room visit after the above, with the visit's number.
    std::function<void(std::int64_t)> OnVisit;

    // What happened.
    std::int64_t Visits = 0;
    bool Ticking = false;
    std::int64_t TicksGiven = 0;
    int Locks = 0;
    int Unlocks = 0;
    std::int64_t Tried = 0;
    std::int64_t Placed = 0;
    std::vector<int> Depths;       // every depth level begun, in order
    std::vector<int> TriedEntries; // kept only when KeepTried is set
    bool KeepTried = false;

    void Today(int& year, int& month, int& day) override;
    std::string TimeText() override { return Time; }
    void ProcessMessages() override;
    void StartTicks() override;
    void StopTicks() override { Ticking = false; }
    int TakeTicks() override;
    void LockWorkbench() override { ++Locks; }
    void UnlockWorkbench() override { ++Unlocks; }
    void EntryTried(int entry) override;
    void EntryPlaced(int /*entry*/) override { ++Placed; }
    void DepthLevel(int depthLimit) override { Depths.push_back(depthLimit); }

private:
    std::int64_t sinceTick_ = 0;
    int pending_ = 0;
};
