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

    // A seat board holds one bit per seat of a slot, seat (row, col) at bit
    // row * BoardStride + col + 1. Rows 0 and 21 and the columns beside
    // 1..20 stay clear, so a window around any seat reads nothing from
    // outside the room, and the bits in rising order are the seats in
    // row-major order. Only seats inside the room's rows and columns are set.
    static constexpr int BoardStride = 24;
    static constexpr int BoardWords = ((MaxTableSize + 2) * BoardStride + 63) / 64;
    static int SeatBit(int row, int col) { return row * BoardStride + col + 1; }
    static int BitRow(int bit) { return bit / BoardStride; }
    static int BitCol(int bit) { return bit % BoardStride - 1; }
    // 64 bits of a board from the seat two columns left of (row - 1, col):
    // rows row - 1, row and row + 1 at bits 0, 24 and 48, each from column
    // col - 2 to col + 2; WindowBit gives the bit of a neighbour.
    struct TWindowAt {
        TWindowAt(int row, int col) : word(SeatBit(row - 1, col - 2) >> 6), shift(SeatBit(row - 1, col - 2) & 63) {}
        std::uint64_t Read(const std::uint64_t* board) const
        {
            // The second word is shifted in two steps, so a shift of 0 takes nothing from it.
            return (board[word] >> shift) | ((board[word + 1] << 1) << (63 - shift));
        }
        int word;
        int shift;
    };
    static std::uint64_t Window(const std::uint64_t* board, int row, int col) { return TWindowAt(row, col).Read(board); }
    static constexpr int WindowBit(int dRow, int dCol) { return (dRow + 1) * BoardStride + dCol + 2; }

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
    // Entries whose student No is not above 0: seated, they are on no class or group board.
    int MuteCount() const { return mute_; }
    int GroupCount() const { return groups_; }
    Int32 ClassNoOfId(int classId) const { return classNo_[static_cast<std::size_t>(classId)]; }
    Int32 LevelNoOfId(int classId) const { return classLevel_[static_cast<std::size_t>(classId)]; }
    // Entries of the exam whose student is in the class (as CountExamClass counts them).
    int ExamClassCount(int classId) const { return examClass_[static_cast<std::size_t>(classId)]; }
    // Students of the class seated in the slot's room (cells inside its rows and columns).
    int SlotClassCount(int slot, int classId) const
    {
        return slotClass_[static_cast<std::size_t>((slot - 1) * ClassCount() + classId)];
    }
    int Occupied(int slot) const { return occupied_[static_cast<std::size_t>(slot)]; }
    int FreeCount(int slot) const { return freeCount_[static_cast<std::size_t>(slot)]; }

    // Boards of a slot: free usable seats, occupied seats, and the seats of the
    // students (with a student No above 0) of one class and of one group.
    const std::uint64_t* FreeBoard(int slot) const { return Board(slot, 0); }
    const std::uint64_t* OccupiedBoard(int slot) const { return Board(slot, 1); }
    const std::uint64_t* ClassBoard(int slot, int classId) const { return Board(slot, 2 + classId); }
    const std::uint64_t* GroupBoard(int slot, int groupId) const { return Board(slot, 2 + ClassCount() + groupId); }

    // Fills SeatObj.RoomOrder by the same exchange procedure as SortExamRooms,
    // comparing the kept occupancy counts.
    void SortRooms() const;

    // Bookkeeping of the seat primitives: the cell (inside the slot's room) has
    // changed from `before` to `after`, its usable flag being `usable`.
    void CellChanged(int slot, int row, int col, Int32 before, Int32 after, bool usable)
    {
        if (before == after) return;
        const int bit = SeatBit(row, col);
        const std::size_t word = static_cast<std::size_t>(bit >> 6);
        const std::uint64_t mask = std::uint64_t{1} << (bit & 63);
        std::uint64_t* boards = Board(slot, 0);
        Int32* classCounts = &slotClass_[static_cast<std::size_t>((slot - 1) * ClassCount())];
        auto flip = [&](int k) { boards[static_cast<std::size_t>(k) * BoardWords + word] ^= mask; };
        // A board's bit is set exactly when the cell's occupant belongs to it:
        // the old occupant's bits go off, the new one's on.
        for (const Int32 e : {before, after}) {
            if (e == 0) continue;
            flip(1);
            const TEntryInfo& inf = info_[static_cast<std::size_t>(e)];
            if (inf.RuleClass >= 0) {
                classCounts[inf.RuleClass] += e == after ? 1 : -1;
                flip(2 + inf.RuleClass);
                flip(2 + ClassCount() + inf.RuleGroup);
            }
        }
        occupied_[static_cast<std::size_t>(slot)] += (after != 0) - (before != 0);
        if (usable) SetFree(slot, bit, after == 0);
    }
    // The usable flag of a cell inside the slot's room was turned over.
    void FlagChanged(int slot, int row, int col, Int32 occupant, bool usableNow)
    {
        if (occupant == 0) SetFree(slot, SeatBit(row, col), usableNow);
    }

    // Recounts everything from the record and compares; for tests.
    bool Consistent() const;

private:
    struct TCounts {
        std::array<Int32, MaxRoomSlots + 1> occupied{};
        std::array<Int32, MaxRoomSlots + 1> freeCount{};
        std::vector<Int32> slotClass;
        std::vector<std::uint64_t> boards;
        bool operator==(const TCounts&) const = default;
    };

    int BoardsPerSlot() const { return 2 + ClassCount() + groups_; }
    const std::uint64_t* Board(int slot, int k) const
    {
        return &boards_[(static_cast<std::size_t>(slot - 1) * static_cast<std::size_t>(BoardsPerSlot()) +
                         static_cast<std::size_t>(k)) *
                        BoardWords];
    }
    std::uint64_t* Board(int slot, int k)
    {
        return &boards_[(static_cast<std::size_t>(slot - 1) * static_cast<std::size_t>(BoardsPerSlot()) +
                         static_cast<std::size_t>(k)) *
                        BoardWords];
    }
    void SetFree(int slot, int bit, bool on)
    {
        std::uint64_t& w = Board(slot, 0)[bit >> 6];
        const std::uint64_t mask = std::uint64_t{1} << (bit & 63);
        if (((w & mask) != 0) == on) return;
        w ^= mask;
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
    std::vector<TEntryInfo> info_;
    std::vector<Int32> sex_;        // sex key of every entry's student
    std::vector<Int32> classNo_;    // class id -> class No
    std::vector<Int32> classLevel_; // class id -> level No
    std::vector<Int32> examClass_;
    std::vector<Int32> slotClass_;
    std::array<Int32, MaxRoomSlots + 1> occupied_{};
    std::array<Int32, MaxRoomSlots + 1> freeCount_{};
    std::vector<std::uint64_t> boards_; // per slot: free, occupied, each class, each group
};
