#pragma once
// Operations on an exam's seat map: its entries and, per room slot, the exam's
// own copy of the room's seat table whose cells name the entry seated there.
//
// Every operation keeps the seating invariant: entry i is placed exactly when
// PT(i) is set, and then TB(KR(i)).Seat(KY(i), KX(i)) == i; an unplaced entry
// has KX, KY and KR 0; every non-zero cell of a slot names a placed entry of
// that slot which points back to the cell.
//
// Exams are passed by number; an exam, entry, slot or seat that is not there
// leaves everything as it was. Nothing is saved here.

#include <array>

#include "DataTypes.h"

class TSeatObj {
public:
    // Room slots of the exam last sorted by SortExamRooms, ascending by occupied
    // seats. 1-based: positions 1..RX of that exam are meaningful, [0] is unused.
    std::array<Int32, MaxEntries + 1> RoomOrder{};

    // The entry is unplaced and the seat is usable; whether it is occupied is not tested.
    bool CanPlaceAt(int exam, int slot, int row, int col, int entry) const;
    // Seats the entry. Callers test the seat first; should the entry already sit
    // elsewhere or the seat hold another entry, those are unseated so the map stays whole.
    void AssignSeat(int exam, int slot, int row, int col, int entry);
    // Unseats the entry on the seat. A cell whose occupant does not point back
    // to it is only emptied.
    void ClearSeat(int exam, int slot, int row, int col);
    // Drops the entries of students that no longer exist and unseats everything;
    // an occupied seat becomes usable again.
    void ResetExamSeating(int exam);
    // Takes the first slot of the room out of the exam.
    void RemoveExamRoom(int exam, int roomNo);
    // Takes slot s out of the exam: its entries are unseated, later slots move
    // down with their room, invigilators and table, and seated entries follow.
    void RemoveRoomSlot(int exam, int slot);
    // Unseats and drops every entry.
    void ClearExamStudents(int exam);

    int TableSeatCount(int exam, int slot) const;
    int ExamSeatCount(int exam) const;
    int RoomOccupied(int exam, int slot) const;
    int CountExamClass(int exam, int clssNo) const;

    // Removes the student's (first) entry; later entries move down and their seats follow.
    void RemoveExamStudent(int exam, int studentNo);
    // Removes entry i in the same way.
    void RemoveExamEntry(int exam, int entry);
    void RemoveExamLevel(int exam, int levelNo);
    void RemoveExamClassLesson(int exam, int clssNo, int lessonNo);

    // Fills RoomOrder[1..RX] with the exam's slots by an exchange sort on
    // occupancy; equal counts never swap (not a stable sort).
    void SortExamRooms(int exam);
    // -1 when the slot at RoomOrder[i] holds more occupants than the slot at RoomOrder[j], else 0.
    int CompareRoomOccupancy(int exam, int i, int j) const;

    // False for exam 0 (or an absent exam); True for an exam without entries or with an unplaced one.
    bool HasUnseated(int exam) const;

    // Record-level helpers for code that already holds the exam record.
    // Entry i's KR, KY, KX name a cell of one of the exam's slots.
    static bool SeatInRange(const ExamType& e, int i);
    // Unseats entry i: empties its cell when the cell names it, zeroes KX, KY, KR and PT.
    static void UnseatEntry(ExamType& e, int i);
};

extern TSeatObj SeatObj;
