/*
 * This repairs the seat maps of every exam in ExamList and empties groups of the global lists.
 * Each exam is repaired in two passes, first over every cell of every slot and then over every
 * entry, and every change is counted.
 */
#include "MainTol.h"

#include "DataTypes.h"
#include "GridRows.h"
#include "SeatObj.h"

bool StudentNoExists(int no) { return StudentList.ByNo(no) != nullptr; }

namespace {

int RepairExam(ExamType& e)
{
    int changed = 0;
    // SX and RX are set to the entry and slot counts whenever they differ, and each correction
    // counts as one change.
    if (e.SX != e.EntryCount()) {
        e.SX = e.EntryCount();
        ++changed;
    }
    if (e.RX != e.SlotCount()) {
        e.RX = e.SlotCount();
        ++changed;
    }
    const int n = e.EntryCount();
    for (int s = 1; s <= e.SlotCount(); ++s) {
        TableType& tb = e.TB(s);
        for (int r = 1; r <= MaxTableSize; ++r)
            for (int c = 1; c <= MaxTableSize; ++c) {
                const int k = tb.Seat(r, c);
                if (k == 0) continue;
                // An emptied cell leaves its entry pointing at an empty cell, and the entry pass
                // below then unseats that entry.
                const bool pointsBack = k >= 1 && k <= n && e.PT(k) && e.KR(k) == s && e.KY(k) == r && e.KX(k) == c;
                if (!pointsBack) {
                    tb.SetSeat(r, c, 0);
                    ++changed;
                } else if (!StudentNoExists(e.SN(k))) {
                    TSeatObj::UnseatEntry(e, k);
                    ++changed;
                }
            }
    }
    for (int i = 1; i <= n; ++i) {
        if (e.PT(i)) {
            if (TSeatObj::SeatInRange(e, i) && e.TB(e.KR(i)).Seat(e.KY(i), e.KX(i)) == i) continue;
            TSeatObj::UnseatEntry(e, i);
            ++changed;
        } else if (e.KX(i) != 0 || e.KY(i) != 0 || e.KR(i) != 0) {
            TSeatObj::UnseatEntry(e, i);
            ++changed;
        }
    }
    return changed;
}

} // namespace

int RepairExamSeats()
{
    int changed = 0;
    for (ExamType& e : ExamList) changed += RepairExam(e);
    return changed;
}

void ClearDataGroup(TDataGroup group)
{
    switch (group) {
    // Students falls through, so it also empties the assignments and the exams; Assignments also
    // empties the exams.
    case TDataGroup::Students: StudentList.Clear(); [[fallthrough]];
    case TDataGroup::Assignments: CommonList.Clear(); [[fallthrough]];
    case TDataGroup::Exams: ExamList.Clear(); break;
    case TDataGroup::All:
        ClearDataLists();
        SpareList.Clear();
        break;
    }
}
