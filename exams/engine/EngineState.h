#pragma once
// The state the engine's units share: the stop request, the depth and repair
// switches the runs set, the undo log of the running attempt, the mixed entry
// order and the work counters. It lies below the attempt (SeatPlacer.h), its
// seat primitives (SeatPrimitives.h) and the unit that offers them (Hexmoor.h),
// so that none of these has to include another to reach it.

#include <array>
#include <cstdint>
#include <functional>

#include "DataTypes.h"

// Value that the stop button stores in StopKey.
constexpr int StopKeyEscape = 27;
// Operations the undo log can hold.
constexpr int UndoLogCapacity = 49999;

// The entries of one exam in mixed order: Order[1..SX] are the entry indexes.
struct TMelangeObj {
    Int32 Exam = 0;
    std::array<Int32, MaxEntries + 1> Order{}; // [0] unused
};

// One logged seat operation: +1 an entry was seated, -1 it was unseated.
struct TUndoOp {
    Int32 Op;
    Int32 Slot;
    Int32 Entry;
    Int32 Row;
    Int32 Col;
};

struct TUndoLog {
    bool On = false;
    int Length = 0;
    // Set when an operation found the log full: the top-level attempt then
    // gives up and every repair on its way rolls back.
    bool Overflowed = false;
    std::array<TUndoOp, UndoLogCapacity + 1> Ops{}; // 1..Length, [0] unused
};

// Work done by the engine, for the benchmarks and for comparing two ways of
// computing the same seating: attempts made, room visits (TryRoomSeats) and
// calls of CheckSeatRules.
struct TWorkCounters {
    std::int64_t Attempts = 0;
    std::int64_t RoomVisits = 0;
    std::int64_t RuleChecks = 0;
    bool operator==(const TWorkCounters&) const = default;
};

// ---- Engine state ----------------------------------------------------------

extern int PlacementDepth;       // nesting depth of the running attempt, 1 at the top
extern int DepthLimit;           // deepest level at which an attempt may repair
extern int StopKey;              // > 0: every attempt gives up; the stop button stores 27
extern bool RepairEnabled;       // allows the repair pass
extern TUndoLog UndoLog;         // operations since the top-level attempt began
extern int UndoLogLimit;         // operations the log takes, UndoLogCapacity unless a test lowers it
extern TMelangeObj MelangeOrder; // mixed entry order of the exam being seated
extern TWorkCounters WorkCounters;
// "Process pending messages", once per room visit; empty when headless and idle.
extern std::function<void()> ProcessMessagesHook;
