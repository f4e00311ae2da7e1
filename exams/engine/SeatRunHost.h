#pragma once
// What an automatic run needs from the window that starts it. The workbench
// implements it over its widgets; headless, TPlainRunHost is a plain object, so
// tests and benchmarks run without a display and repeat to the seat.
//
// Ticks are pulled: the run asks for the ticks that arrived since it last
// asked. The window's one-second timer counts them while it is started; as its
// events are delivered only while messages are processed, this is the same as
// the timer adding to the run's counter directly.
//
// The stop button acts by storing StopKeyEscape in StopKey (Hexmoor.h) from
// within ProcessMessages.

#include "RunClock.h"

class TSeatRunHost : public TRunClock {
public:
    // Process pending window messages; called once per room visit of an attempt.
    // A window should do the real work at most about every 20 ms.
    virtual void ProcessMessages() = 0;

    // The run's timer: started for a staged run, stopped at its end.
    virtual void StartTicks() = 0;
    virtual void StopTicks() = 0;
    // Ticks counted since the last call (none while stopped).
    virtual int TakeTicks() = 0;

    // Disable every control that could start another run or change the
    // selection, and enable the stop button; UnlockWorkbench undoes it.
    virtual void LockWorkbench() {}
    virtual void UnlockWorkbench() {}

    // Progress: the entry about to be tried, an entry just seated, the depth level begun.
    virtual void EntryTried(int /*entry*/) {}
    virtual void EntryPlaced(int /*entry*/) {}
    virtual void DepthLevel(int /*depthLimit*/) {}
};
