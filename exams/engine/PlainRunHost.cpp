/*
 * Drives timed runs by room visits instead of real time. While ticking, every VisitsPerTick-th
 * visit adds one pending tick, which TakeTicks hands over and clears.
 */
#include "PlainRunHost.h"

#include "Hexmoor.h"

void TPlainRunHost::Today(int& year, int& month, int& day)
{
    year = Year;
    month = Month;
    day = Day;
}

void TPlainRunHost::ProcessMessages()
{
    ++Visits;
    if (Ticking && VisitsPerTick > 0 && ++sinceTick_ >= VisitsPerTick) {
        sinceTick_ = 0;
        ++pending_;
        ++TicksGiven;
    }
    // The equality test sets the stop only once, at exactly that visit.
    if (StopAtVisit > 0 && Visits == StopAtVisit) StopKey = StopKeyEscape;
    if (OnVisit) OnVisit(Visits);
}

void TPlainRunHost::StartTicks()
{
    Ticking = true;
    sinceTick_ = 0;
}

int TPlainRunHost::TakeTicks()
{
    const int n = pending_;
    pending_ = 0;
    return n;
}

void TPlainRunHost::EntryTried(int entry)
{
    ++Tried;
    if (KeepTried) TriedEntries.push_back(entry);
}
