#pragma once
// What the engine keeps about one exam while it seats it, so that no attempt
// has to recount: per entry its class, its (level, lesson) group and its sex,
// looked up once; per class the number of the exam's entries; per room slot the
// occupied seats and the students of each class, and seat boards (one bit per
// seat) of the occupied seats, the free usable seats and the seats held by each
// class and each group. The two seat primitives and SeatLock keep these up to
// date.
//
// A session is opened by a run for its whole length, or by a top-level attempt
// when none is open. While it is open nothing but the engine may change the
// exam's seat map, its entries, or the students and classes it names: the
// window is locked during a run, so that holds.

#include <array>
#include <cstdint>
#include <vector>

#include "DataTypes.h"
#include "FreeSeatMemo.h"
#include "RoomSort.h"

class TSeatSession {
public:
    // Per entry index 0..SX; index 0 (an empty seat) never matches anything.
    // Ids below 5000 and sex keys up to 256: 16 bits each keep the table small.
    struct TEntryInfo {
        std::int16_t RuleClass; // class id for the rules, -1 unless the entry's student No is above 0
        std::int16_t RuleGroup; // (level, lesson) id for the rules, -1 likewise
        std::int16_t RuleSex;   // sex key for the rules, -1 likewise
        std::int16_t Class;     // class id whatever the student No
        std::int16_t Group;     // (level, lesson) id whatever the student No
        std::int16_t Kind;      // id of (Class, Group, sex): entries alike for the free pass
    };

    // A seat board holds one 32-bit word per row of a slot, rows 0 to the
    // deepest room's rows + 1; seat (row, col) is bit col + 1 of word row.
    // Row 0, the last row and the columns beside 1..20 stay clear, so the
    // neighbours of any seat are read without testing the room's edges. Only
    // seats inside the room's rows and columns are set.
    using TBoardRow = std::uint32_t;
    static constexpr TBoardRow ColBit(int col) { return TBoardRow{1} << (col + 1); }
    static constexpr TBoardRow RoomCols(int cols) { return ((TBoardRow{1} << cols) - 1) << 2; }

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
    // The class No of the entry's student (0 when absent) and its sex key.
    Int32 ClassNoOf(int entry) const { return classNo_[static_cast<std::size_t>(Info(entry).Class)]; }
    Int32 EntrySex(int entry) const { return sex_[static_cast<std::size_t>(entry)]; }

    int ClassCount() const { return static_cast<int>(classNo_.size()); }
    // Entries whose student No is not above 0: the rules pass them over, so
    // seated they are on no class or group board but on the slot's mute board.
    int MuteCount() const { return mute_; }
    int GroupCount() const { return groups_; }
    Int32 ClassNoOfId(int classId) const { return classNo_[static_cast<std::size_t>(classId)]; }
    Int32 LevelNoOfId(int classId) const { return classLevel_[static_cast<std::size_t>(classId)]; }
    // Entries of the exam whose student is in the class, as the rules count the
    // students of a class in a room: entries with a student No above 0, an
    // entry whose student is missing from the list being in class 0.
    int ExamClassCount(int classId) const { return examClass_[static_cast<std::size_t>(classId)]; }
    // ExamClassCount divided by the room slots (with Slots() > 0), the share of every room.
    int ClassShare(int classId) const { return classShare_[static_cast<std::size_t>(classId)]; }
    // Students of the class seated in the slot's room (cells inside its rows and columns).
    int SlotClassCount(int slot, int classId) const
    {
        return slotClass_[static_cast<std::size_t>(classId * slots_ + slot - 1)];
    }
    int Occupied(int slot) const { return occupied_[static_cast<std::size_t>(slot)]; }
    int FreeCount(int slot) const { return freeCount_[static_cast<std::size_t>(slot)]; }

    // Boards of a slot: free usable seats, occupied seats, the seats of the
    // entries whose student No is not above 0, and the seats of the students
    // (with a student No above 0) of one class and of one group.
    const TBoardRow* FreeBoard(int slot) const { return Board(slot, 0); }
    const TBoardRow* OccupiedBoard(int slot) const { return Board(slot, 1); }
    const TBoardRow* MuteBoard(int slot) const { return Board(slot, 2); }
    const TBoardRow* ClassBoard(int slot, int classId) const { return Board(slot, ClassKind0 + classId); }
    const TBoardRow* GroupBoard(int slot, int groupId) const { return Board(slot, groupKind0_ + groupId); }

    // Fills SeatObj.RoomOrder with the order the exchange procedure of
    // SortExamRooms gives, from the kept occupancy counts.
    void SortRooms() const;

    // Bookkeeping of the seat primitives: the cell (inside the slot's room) has
    // changed from `before` to `after`, its usable flag being `usable`.
    void CellChanged(int slot, int row, int col, Int32 before, Int32 after, bool usable)
    {
        if (before == after) return;
        memo_.SlotChanged(slot);
        const TBoardRow bit = ColBit(col);
        // The cell's row in the slot's board of each kind, kinds lying kindStride apart.
        TBoardRow* cell = Board(slot, 0) + row;
        const std::size_t kindStride = static_cast<std::size_t>(slots_) * static_cast<std::size_t>(boardRows_);
        Int32* classCounts = &slotClass_[static_cast<std::size_t>(slot - 1)];
        // A board's bit is set exactly when the cell's occupant belongs to it:
        // the old occupant's bits go off, the new one's on.
        for (const Int32 e : {before, after}) {
            if (e == 0) continue;
            cell[kindStride] ^= bit; // occupied
            const TEntryInfo& inf = info_[static_cast<std::size_t>(e)];
            if (inf.RuleClass >= 0) {
                classCounts[static_cast<std::size_t>(inf.RuleClass) * static_cast<std::size_t>(slots_)] +=
                    e == after ? 1 : -1;
                cell[static_cast<std::size_t>(ClassKind0 + inf.RuleClass) * kindStride] ^= bit;
                cell[static_cast<std::size_t>(groupKind0_ + inf.RuleGroup) * kindStride] ^= bit;
            } else {
                cell[2 * kindStride] ^= bit; // mute
            }
        }
        occupied_[static_cast<std::size_t>(slot)] += (after != 0) - (before != 0);
        if (usable) SetFree(slot, row, col, after == 0);
    }
    // The usable flag of a cell inside the slot's room was turned over.
    void FlagChanged(int slot, int row, int col, Int32 occupant, bool usableNow)
    {
        memo_.SlotChanged(slot);
        if (occupant == 0) SetFree(slot, row, col, usableNow);
    }

    // Free-pass answers per room and kind of entry, forgotten as a room changes.
    TFreeSeatMemo& Memo() const { return memo_; }

    // Recounts everything from the record and compares; for tests.
    bool Consistent() const;

private:
    // The kind of class 0's boards, after the free, occupied and mute boards.
    static constexpr int ClassKind0 = 3;

    struct TCounts {
        std::array<Int32, MaxRoomSlots + 1> occupied{};
        std::array<Int32, MaxRoomSlots + 1> freeCount{};
        std::vector<Int32> slotClass;
        std::vector<TBoardRow> boards;
        bool operator==(const TCounts&) const = default;
    };

    // Boards of one kind lie side by side for all slots: an attempt trying room
    // after room reads its class's boards from one place.
    std::size_t BoardAt(int slot, int kind) const
    {
        return static_cast<std::size_t>(kind) * kindStride_ +
               static_cast<std::size_t>(slot - 1) * static_cast<std::size_t>(boardRows_);
    }
    // The boards are sized once, when the session opens.
    const TBoardRow* Board(int slot, int kind) const { return boards_.data() + BoardAt(slot, kind); }
    TBoardRow* Board(int slot, int kind) { return boards_.data() + BoardAt(slot, kind); }
    void SetFree(int slot, int row, int col, bool on)
    {
        TBoardRow& w = Board(slot, 0)[row];
        if (((w & ColBit(col)) != 0) == on) return;
        w ^= ColBit(col);
        freeCount_[static_cast<std::size_t>(slot)] += on ? 1 : -1;
    }
    TCounts CountRooms() const;

    static TSeatSession* active_;

    TSeatSession* previous_;
    int examNo_;
    ExamType* exam_;
    int entries_ = 0;
    int slots_ = 0;
    int groups_ = 0;
    int mute_ = 0;
    int boardRows_ = 2;           // rows of a board: the deepest room's rows and a clear row above and below
    std::size_t kindStride_ = 0;  // from the boards of one kind to those of the next: slots_ * boardRows_
    int groupKind0_ = ClassKind0; // the kind of group 0's boards, after the class boards
    std::vector<TEntryInfo> info_;
    std::vector<Int32> sex_;        // sex key of every entry's student
    std::vector<Int32> classNo_;    // class id -> class No
    std::vector<Int32> classLevel_; // class id -> level No
    std::vector<Int32> examClass_;
    std::vector<Int32> classShare_;
    std::vector<Int32> slotClass_; // by class, then slot
    std::array<Int32, MaxRoomSlots + 1> occupied_{};
    std::array<Int32, MaxRoomSlots + 1> freeCount_{};
    std::vector<TBoardRow> boards_; // free, occupied, mute, each class, each group; each for every slot
    mutable TFreeSeatMemo memo_;
    mutable TRoomSort roomSort_;
};
