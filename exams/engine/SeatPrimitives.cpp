/*
 * Checked lookups, undo and seat locking built on the header's primitives. CheckedTable and
 * CheckedEntry turn 1-based slot, seat and entry numbers into the slot's table or a 0-based index,
 * throwing std::out_of_range outside the exam. Rollback replays the undo log backwards through
 * Place and Unplace. Lock toggles a placed entry's usable flag and tells the session.
 */
#include "SeatPrimitives.h"

#include <stdexcept>
#include <string>

namespace seat_primitives {

TableType& CheckedTable(TSeatSession& s, int slot, int row, int col)
{
    if (slot < 1 || slot > s.Slots() || !TableType::InRange(row, col))
        throw std::out_of_range("seat " + std::to_string(row) + "," + std::to_string(col) + " of room slot " +
                                std::to_string(slot) + " is outside the exam");
    return s.Exam().TB_[slot - 1];
}

int CheckedEntry(const TSeatSession& s, int entry)
{
    if (entry < 1 || entry > s.Exam().EntryCount())
        throw std::out_of_range("entry " + std::to_string(entry) + " is outside the exam");
    return entry - 1;
}

void Rollback(TSeatSession& s, int saved)
{
    if (saved < 0) saved = 0;
    if (saved >= UndoLog.Length) return;
    // Logging is off so that the undo steps neither append to the log nor are refused by LogFull.
    UndoLog.On = false;
    // Logged operations name seats and entries of the session's exam.
    for (int k = UndoLog.Length; k > saved; --k) {
        // Ops are 1-based: Log stores the n-th operation at Ops[n], so this walks from the newest
        // down to saved + 1.
        const TUndoOp& op = UndoLog.Ops[static_cast<std::size_t>(k)];
        if (op.Op == 1)
            Unplace(s, op.Slot, op.Row, op.Col);
        else
            Place(s, op.Slot, op.Entry, op.Row, op.Col);
    }
    UndoLog.On = true;
    UndoLog.Length = saved;
}

void Lock(TSeatSession& s, int entry)
{
    ExamType& ex = s.Exam();
    const int i = CheckedEntry(s, entry);
    if (ex.PT_[i] == 0) return;
    TableType& tb = CheckedTable(s, ex.KR_[i], ex.KY_[i], ex.KX_[i]);
    std::uint8_t& flag = tb.MV[ex.KY_[i] - 1][ex.KX_[i] - 1];
    flag = flag != 0 ? 0 : 1;
    // The session hears of the change only for seats within the table's current rows and columns.
    if (ex.KY_[i] <= tb.Rows() && ex.KX_[i] <= tb.Cols())
        s.FlagChanged(ex.KR_[i], ex.KY_[i], ex.KX_[i], tb.ST[ex.KY_[i] - 1][ex.KX_[i] - 1], flag != 0);
}

} // namespace seat_primitives
