#pragma once
// What the engine keeps about one exam while it seats it, so that no attempt
// has to recount: per entry its class, its (level, lesson) group and its sex,
// looked up once; per class the number of the exam's entries; per room slot the
// occupied seats, the free usable seats and the students of each class. The two
// seat primitives and SeatLock keep these up to date.
//
// A session is opened by a run for its whole length, or by a top-level attempt
// when none is open. While it is open nothing but the engine may change the
// exam's seat map, its entries, or the students and classes it names: the
// window is locked during a run, so that holds.

#include <array>
#include <cstdint>
#include <vector>

#include "DataTypes.h"

class TSeatSession {
public:
    // Per entry index 0..SX; index 0 (an empty seat) never matches anything.
    struct TEntryInfo {
        Int32 RuleClass; // class id for the rules, -1 unless the entry's student No is above 0
        Int32 RuleGroup; // (level, lesson) id for the rules, -1 likewise
        Int32 RuleSex;   // sex key for the rules, -1 likewise
        Int32 Class;     // class id whatever the student No
        Int32 Group;     // (level, lesson) id whatever the student No
    };

    // Opens a session on the exam and makes it the active one. Throws
    // std::invalid_argument for an absent exam and std::out_of_range when a
    // seat of its rooms names no entry of the exam.
    explicit TSeatSession(int examNo);
    ~TSeatSession();
    TSeatSession(const TSeatSession&) = delete;
    TSeatSession& operator=(const TSeatSession&) = delete;

    // The session the engine works in, or nullptr.
    static TSeatSession* Active() { return active_; }

    int ExamNo() const { return examNo_; }
    ExamType& Exam() const { return *exam_; }
    int Slots() const { return slots_; }

    const TEntryInfo& Info(int entry) const { return info_[static_cast<std::size_t>(entry)]; }
    // Sex key of a student as the rules compare it: 256 for an empty text, else the byte.
    static Int32 SexKey(const StudentType* student);
    // The class No, level No and sex key of the entry's student (0, 0 and empty when absent).
    Int32 ClassNoOf(int entry) const { return classNo_[static_cast<std::size_t>(info_[static_cast<std::size_t>(entry)].Class)]; }
    Int32 EntrySex(int entry) const { return sex_[static_cast<std::size_t>(entry)]; }

    int ClassCount() const { return static_cast<int>(classNo_.size()); }
    Int32 ClassNoOfId(int classId) const { return classNo_[static_cast<std::size_t>(classId)]; }
    // Entries of the exam whose student is in the class (as CountExamClass counts them).
    int ExamClassCount(int classId) const { return examClass_[static_cast<std::size_t>(classId)]; }
    // Students of the class seated in the slot's room (cells inside its rows and columns).
    int SlotClassCount(int slot, int classId) const
    {
        return slotClass_[static_cast<std::size_t>((slot - 1) * ClassCount() + classId)];
    }
    int Occupied(int slot) const { return occupied_[static_cast<std::size_t>(slot)]; }
    int FreeUsable(int slot) const { return freeUsable_[static_cast<std::size_t>(slot)]; }

    // Fills SeatObj.RoomOrder by the same exchange procedure as SortExamRooms,
    // comparing the kept occupancy counts.
    void SortRooms() const;

    // Bookkeeping of the seat primitives: the cell (inside the slot's room) has
    // changed from `before` to `after`, its usable flag being `usable`.
    void CellChanged(int slot, Int32 before, Int32 after, bool usable)
    {
        if (before == after) return;
        Count(slot, before, usable, -1);
        Count(slot, after, usable, +1);
    }
    // The usable flag of a cell inside the slot's room was turned over.
    void FlagChanged(int slot, Int32 occupant, bool usableNow)
    {
        if (occupant == 0) freeUsable_[static_cast<std::size_t>(slot)] += usableNow ? 1 : -1;
    }

    // Recounts everything from the record and compares; for tests.
    bool Consistent() const;

private:
    void Count(int slot, Int32 occupant, bool usable, int delta)
    {
        if (occupant == 0) {
            if (usable) freeUsable_[static_cast<std::size_t>(slot)] += delta;
            return;
        }
        occupied_[static_cast<std::size_t>(slot)] += delta;
        const Int32 cls = info_[static_cast<std::size_t>(occupant)].RuleClass;
        if (cls >= 0) slotClass_[static_cast<std::size_t>((slot - 1) * ClassCount() + cls)] += delta;
    }
    void CountRooms(std::array<Int32, MaxRoomSlots + 1>& occupied, std::array<Int32, MaxRoomSlots + 1>& freeUsable,
                    std::vector<Int32>& slotClass) const;

    static TSeatSession* active_;

    TSeatSession* previous_;
    int examNo_;
    ExamType* exam_;
    int entries_ = 0;
    int slots_ = 0;
    std::vector<TEntryInfo> info_;
    std::vector<Int32> sex_;      // sex key of every entry's student
    std::vector<Int32> classNo_;  // class id -> class No
    std::vector<Int32> examClass_;
    std::vector<Int32> slotClass_;
    std::array<Int32, MaxRoomSlots + 1> occupied_{};
    std::array<Int32, MaxRoomSlots + 1> freeUsable_{};
};
