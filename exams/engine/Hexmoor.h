#pragma once
// The automatic seating engine: the mixed entry order, the placement rules,
// the two logged seat primitives with their undo log, and the engine state
// shared by every attempt. The attempt itself is TSeatPlacer (SeatPlacer.h),
// the runs that drive it are TSeatRunner (SeatRunner.h).
//
// Everything works on the global exam record in memory and runs on the
// calling thread; the only way out during an attempt is ProcessMessagesHook,
// called once per room visit.

#include <array>
#include <cstdint>
#include <functional>

#include "DataTypes.h"

class TRunClock;
class TSeatPlacer;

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

// ---- Entry order shuffle ---------------------------------------------------

// One swap pass of width `step` over obj's order: position i changes place
// with i + step while that lies below the exam's entry count; partners below 1
// are skipped, so the order stays a permutation and the last entry stays last.
void MelangeSwapPass(TMelangeObj& obj, int step);
// Fills obj with the mixed order of the exam's entries, from the exam number,
// the clock's digits (read anew in each of the 20 cycles), year, month and the
// entry count.
void MelangeShuffle(TMelangeObj& obj, int exam, TRunClock& clock);
// The same with the system clock.
void MelangeShuffle(TMelangeObj& obj, int exam);

// ---- Placement rules -------------------------------------------------------

// True when the attempt's entry may take the attempt's current seat under the
// placement switches of OptionRec (read at every call). Changes nothing.
bool CheckSeatRules(const TSeatPlacer& attempt);

// ---- Seat primitives (logged) ----------------------------------------------
// They act on the exam of the open seating session (SeatSession.h), which every
// top-level attempt opens when none is open.

// Seats the entry: ST of the seat, the entry's KR, KY, KX and PT; logs +1.
// False, with nothing changed, when the log is on and full.
bool PlaceStudent(int slot, int entry, int row, int col);
// Unseats the occupant of the seat and logs -1. An empty seat is left alone.
// False, with nothing changed, when the log is on and full.
bool UnplaceSeat(int slot, int row, int col);
// Appends one operation when the log is on; false when it is full.
bool LogPlacement(int op, int slot, int entry, int row, int col);
// Undoes the log down to `saved` operations (log switched off meanwhile).
void RollbackPlacements(int saved);
// Inverts the usable flag of the seat that the entry occupies.
void SeatLock(int entry);
