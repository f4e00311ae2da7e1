#include "SeatObj.h"

#include <utility>
#include <vector>

TSeatObj SeatObj;

namespace {

ExamType* FindExam(int exam) { return ExamList.ByNo(exam); }

bool ValidSlot(const ExamType& e, int slot) { return slot >= 1 && slot <= e.SlotCount(); }

bool ValidEntry(const ExamType& e, int entry) { return entry >= 1 && entry <= e.EntryCount(); }

// Empties a cell; when its occupant is placed there (points back), that entry is unseated too.
void ClearCell(ExamType& e, int slot, int row, int col)
{
    TableType& tb = e.TB(slot);
    const int k = tb.Seat(row, col);
    if (k == 0) return;
    if (ValidEntry(e, k) && e.PT(k) && e.KR(k) == slot && e.KY(k) == row && e.KX(k) == col) {
        e.KX(k) = 0;
        e.KY(k) = 0;
        e.KR(k) = 0;
        e.SetPT(k, false);
    }
    tb.SetSeat(row, col, 0);
}

// Entry `to` takes all six fields of entry `from`; a placed entry's cell is re-pointed.
void MoveEntry(ExamType& e, int from, int to)
{
    e.SN(to) = e.SN(from);
    e.LN(to) = e.LN(from);
    e.KR(to) = e.KR(from);
    e.KX(to) = e.KX(from);
    e.KY(to) = e.KY(from);
    e.SetPT(to, e.PT(from));
    if (!e.PT(to)) return;
    if (TSeatObj::SeatInRange(e, to)) {
        e.TB(e.KR(to)).SetSeat(e.KY(to), e.KX(to), to);
    } else {
        // A seat outside the tables cannot be pointed at: the entry is unplaced.
        e.KX(to) = 0;
        e.KY(to) = 0;
        e.KR(to) = 0;
        e.SetPT(to, false);
    }
}

const StudentType* StudentOf(int studentNo) { return StudentList.ByNo(studentNo); }

} // namespace

bool TSeatObj::SeatInRange(const ExamType& e, int i)
{
    return ValidEntry(e, i) && ValidSlot(e, e.KR(i)) && TableType::InRange(e.KY(i), e.KX(i));
}

void TSeatObj::UnseatEntry(ExamType& e, int i)
{
    if (!ValidEntry(e, i)) return;
    if (e.PT(i) && SeatInRange(e, i)) {
        TableType& tb = e.TB(e.KR(i));
        if (tb.Seat(e.KY(i), e.KX(i)) == i) tb.SetSeat(e.KY(i), e.KX(i), 0);
    }
    e.KX(i) = 0;
    e.KY(i) = 0;
    e.KR(i) = 0;
    e.SetPT(i, false);
}

bool TSeatObj::CanPlaceAt(int exam, int slot, int row, int col, int entry) const
{
    const ExamType* e = FindExam(exam);
    if (e == nullptr || !ValidSlot(*e, slot) || !TableType::InRange(row, col) || !ValidEntry(*e, entry)) return false;
    return !e->PT(entry) && e->TB(slot).Usable(row, col);
}

void TSeatObj::AssignSeat(int exam, int slot, int row, int col, int entry)
{
    ExamType* e = FindExam(exam);
    if (e == nullptr || !ValidSlot(*e, slot) || !TableType::InRange(row, col) || !ValidEntry(*e, entry)) return;
    if (e->PT(entry)) UnseatEntry(*e, entry);
    ClearCell(*e, slot, row, col);
    e->TB(slot).SetSeat(row, col, entry);
    e->KX(entry) = col;
    e->KY(entry) = row;
    e->KR(entry) = slot;
    e->SetPT(entry, true);
}

void TSeatObj::ClearSeat(int exam, int slot, int row, int col)
{
    ExamType* e = FindExam(exam);
    if (e == nullptr || !ValidSlot(*e, slot) || !TableType::InRange(row, col)) return;
    ClearCell(*e, slot, row, col);
}

void TSeatObj::ResetExamSeating(int exam)
{
    ExamType* e = FindExam(exam);
    if (e == nullptr) return;
    const int n = e->EntryCount();
    int kept = 0;
    for (int i = 1; i <= n; ++i) {
        if (StudentOf(e->SN(i)) == nullptr) continue;
        ++kept;
        e->SN(kept) = e->SN(i);
        e->LN(kept) = e->LN(i);
    }
    e->SX = kept;
    for (int i = 1; i <= kept; ++i) {
        e->KX(i) = 0;
        e->KY(i) = 0;
        e->KR(i) = 0;
        e->SetPT(i, false);
    }
    const int slots = e->SlotCount();
    for (int s = 1; s <= slots; ++s) {
        TableType& tb = e->TB(s);
        for (int r = 1; r <= MaxTableSize; ++r)
            for (int c = 1; c <= MaxTableSize; ++c) {
                // A seat that held someone was usable for him: make it usable again.
                if (tb.Seat(r, c) > 0) tb.SetUsable(r, c, true);
                tb.SetSeat(r, c, 0);
            }
    }
}

void TSeatObj::RemoveExamRoom(int exam, int roomNo)
{
    ExamType* e = FindExam(exam);
    if (e == nullptr) return;
    const int slots = e->SlotCount();
    for (int s = 1; s <= slots; ++s)
        if (e->RN(s) == roomNo) {
            RemoveRoomSlot(exam, s);
            return;
        }
}

void TSeatObj::RemoveRoomSlot(int exam, int slot)
{
    ExamType* e = FindExam(exam);
    if (e == nullptr || !ValidSlot(*e, slot)) return;
    for (int r = 1; r <= MaxTableSize; ++r)
        for (int c = 1; c <= MaxTableSize; ++c) ClearCell(*e, slot, r, c);

    const int slots = e->SlotCount();
    for (int t = slot; t < slots; ++t) {
        e->RN(t) = e->RN(t + 1);
        e->T1(t) = e->T1(t + 1);
        e->T2(t) = e->T2(t + 1);
        e->TB(t) = e->TB(t + 1);
    }
    const int n = e->EntryCount();
    for (int i = 1; i <= n; ++i) {
        if (!e->PT(i)) continue;
        if (e->KR(i) == slot)
            UnseatEntry(*e, i); // claimed a seat of the removed slot that did not name it
        else if (e->KR(i) > slot)
            --e->KR(i);
    }
    e->RX = slots - 1;
}

void TSeatObj::ClearExamStudents(int exam)
{
    ExamType* e = FindExam(exam);
    if (e == nullptr) return;
    const int n = e->EntryCount();
    for (int i = 1; i <= n; ++i) {
        if (e->PT(i)) UnseatEntry(*e, i);
        e->SN(i) = 0;
    }
    e->SX = 0;
}

int TSeatObj::TableSeatCount(int exam, int slot) const
{
    const ExamType* e = FindExam(exam);
    if (e == nullptr || !ValidSlot(*e, slot)) return 0;
    const TableType& tb = e->TB(slot);
    int count = 0;
    for (int r = 1; r <= tb.Rows(); ++r)
        for (int c = 1; c <= tb.Cols(); ++c)
            if (tb.Usable(r, c)) ++count;
    return count;
}

int TSeatObj::ExamSeatCount(int exam) const
{
    const ExamType* e = FindExam(exam);
    if (e == nullptr) return 0;
    int count = 0;
    for (int s = 1; s <= e->SlotCount(); ++s) count += TableSeatCount(exam, s);
    return count;
}

int TSeatObj::RoomOccupied(int exam, int slot) const
{
    const ExamType* e = FindExam(exam);
    if (e == nullptr || !ValidSlot(*e, slot)) return 0;
    const TableType& tb = e->TB(slot);
    int count = 0;
    for (int r = 1; r <= tb.Rows(); ++r)
        for (int c = 1; c <= tb.Cols(); ++c)
            if (tb.Seat(r, c) > 0) ++count;
    return count;
}

int TSeatObj::CountExamClass(int exam, int clssNo) const
{
    const ExamType* e = FindExam(exam);
    if (e == nullptr) return 0;
    int count = 0;
    const int n = e->EntryCount();
    for (int i = 1; i <= n; ++i) {
        const StudentType* st = StudentOf(e->SN(i));
        if (st != nullptr && st->Clss == clssNo) ++count;
    }
    return count;
}

void TSeatObj::RemoveExamStudent(int exam, int studentNo)
{
    const ExamType* e = FindExam(exam);
    if (e == nullptr) return;
    const int n = e->EntryCount();
    for (int i = 1; i <= n; ++i)
        if (e->SN(i) == studentNo) {
            RemoveExamEntry(exam, i);
            return;
        }
}

void TSeatObj::RemoveExamEntry(int exam, int entry)
{
    ExamType* e = FindExam(exam);
    if (e == nullptr || !ValidEntry(*e, entry)) return;
    const int n = e->EntryCount();
    UnseatEntry(*e, entry);
    for (int j = entry; j < n; ++j) MoveEntry(*e, j + 1, j);
    e->SX = n - 1;
}

void TSeatObj::RemoveExamLevel(int exam, int levelNo)
{
    const ExamType* e = FindExam(exam);
    if (e == nullptr) return;
    // Collected first: the removals shift the entries.
    std::vector<int> students;
    const int n = e->EntryCount();
    for (int i = 1; i <= n; ++i) {
        const StudentType* st = StudentOf(e->SN(i));
        if (st == nullptr) continue;
        const ClssType* cl = ClssList.ByNo(st->Clss);
        if (cl != nullptr && cl->level == levelNo) students.push_back(e->SN(i));
    }
    for (int no : students) RemoveExamStudent(exam, no);
}

void TSeatObj::RemoveExamClassLesson(int exam, int clssNo, int lessonNo)
{
    const ExamType* e = FindExam(exam);
    if (e == nullptr) return;
    std::vector<int> students;
    const int n = e->EntryCount();
    for (int i = 1; i <= n; ++i) {
        const StudentType* st = StudentOf(e->SN(i));
        if (st != nullptr && st->Clss == clssNo && e->LN(i) == lessonNo) students.push_back(e->SN(i));
    }
    for (int no : students) RemoveExamStudent(exam, no);
}

int TSeatObj::CompareRoomOccupancy(int exam, int i, int j) const
{
    return RoomOccupied(exam, RoomOrder.at(static_cast<std::size_t>(i))) >
                   RoomOccupied(exam, RoomOrder.at(static_cast<std::size_t>(j)))
               ? -1
               : 0;
}

void TSeatObj::SortExamRooms(int exam)
{
    const ExamType* e = FindExam(exam);
    if (e == nullptr) return;
    const int slots = e->SlotCount();
    for (int k = 1; k <= slots; ++k) RoomOrder.at(static_cast<std::size_t>(k)) = k;
    // The exact exchange procedure: the engine's room order depends on how ties fall.
    for (int i = 1; i <= slots; ++i)
        for (int j = i + 1; j <= slots; ++j)
            if (CompareRoomOccupancy(exam, i, j) == -1)
                std::swap(RoomOrder.at(static_cast<std::size_t>(i)), RoomOrder.at(static_cast<std::size_t>(j)));
}

bool TSeatObj::HasUnseated(int exam) const
{
    if (exam == 0) return false;
    const ExamType* e = FindExam(exam);
    if (e == nullptr) return false;
    const int n = e->EntryCount();
    if (n == 0) return true;
    for (int i = 1; i <= n; ++i)
        if (!e->PT(i)) return true;
    return false;
}
