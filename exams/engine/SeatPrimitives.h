#pragma once
// The seat primitives without their argument checks, for the attempt's own
// calls on seats it has just read from the map. PlaceStudent and UnplaceSeat
// (Hexmoor.h) check their arguments and then do the same. Also the undo of the
// log and the seat lock, which the attempt and Hexmoor.h share.

#include "DataTypes.h"
#include "EngineState.h"
#include "SeatSession.h"

namespace seat_primitives {

// True (and the log marked overflowed) when the log is on and has no room left.
inline bool LogFull()
{
    if (UndoLog.On && UndoLog.Length >= (UndoLogLimit < UndoLogCapacity ? UndoLogLimit : UndoLogCapacity)) {
        UndoLog.Overflowed = true;
        return true;
    }
    return false;
}

// Appends to a log that has room.
inline void Log(int op, int slot, int entry, int row, int col)
{
    if (!UndoLog.On) return;
    ++UndoLog.Length;
    UndoLog.Ops[static_cast<std::size_t>(UndoLog.Length)] = TUndoOp{op, slot, entry, row, col};
}

// Slot, seat and entry must lie within the session's exam.
inline bool Place(TSeatSession& s, int slot, int entry, int row, int col)
{
    if (LogFull()) return false;
    ExamType& ex = s.Exam();
    TableType& tb = ex.TB_[slot - 1];
    Int32& cell = tb.ST[row - 1][col - 1];
    if (row <= tb.Rows() && col <= tb.Cols()) s.CellChanged(slot, row, col, cell, entry, tb.MV[row - 1][col - 1] != 0);
    cell = entry;
    ex.KR_[entry - 1] = slot;
    ex.KY_[entry - 1] = row;
    ex.KX_[entry - 1] = col;
    ex.PT_[entry - 1] = 1;
    Log(1, slot, entry, row, col);
    return true;
}

// Slot and seat must lie within the session's exam; the occupant, if any, is an entry of it.
inline bool Unplace(TSeatSession& s, int slot, int row, int col)
{
    ExamType& ex = s.Exam();
    TableType& tb = ex.TB_[slot - 1];
    Int32& cell = tb.ST[row - 1][col - 1];
    const Int32 e = cell;
    if (e == 0) return true;
    if (LogFull()) return false;
    if (row <= tb.Rows() && col <= tb.Cols()) s.CellChanged(slot, row, col, e, 0, tb.MV[row - 1][col - 1] != 0);
    cell = 0;
    ex.KR_[e - 1] = 0;
    ex.KY_[e - 1] = 0;
    ex.KX_[e - 1] = 0;
    ex.PT_[e - 1] = 0;
    Log(-1, slot, e, row, col);
    return true;
}

// The slot's table when slot and seat lie within the session's exam; throws
// std::out_of_range otherwise.
TableType& CheckedTable(TSeatSession& s, int slot, int row, int col);
// The entry's 0-based index when it is an entry of the session's exam; throws
// std::out_of_range otherwise.
int CheckedEntry(const TSeatSession& s, int entry);

// Undoes the log down to `saved` operations (log switched off meanwhile).
void Rollback(TSeatSession& s, int saved);
// Inverts the usable flag of the seat that the entry occupies; nothing for an
// unplaced entry. Throws std::out_of_range for an entry or seat outside the exam.
void Lock(TSeatSession& s, int entry);

} // namespace seat_primitives
