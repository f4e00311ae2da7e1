#pragma once
// The automatic seating engine: the mixed entry order, the placement rules,
// the two logged seat primitives with their undo log, and the engine state
// shared by every attempt. The attempt itself is TSeatPlacer (SeatPlacer.h),
// the runs that drive it are TSeatRunner (SeatRunner.h).
//
// Everything works on the global exam record in memory and runs on the
// calling thread; the only way out during an attempt is ProcessMessagesHook,
// called once per room visit.

#include "DataTypes.h"
#include "EngineState.h"

class TRunClock;
class TSeatPlacer;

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

// True unless an attempt is running and has changed seats it may still give
// back: the seat map is then as the last finished attempt left it, fit to be
// shown while a run goes on.
bool SeatMapSettled();
