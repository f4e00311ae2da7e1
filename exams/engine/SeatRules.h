#pragma once
// The placement rules for one entry in one room slot, prepared once and then
// asked seat by seat. Preparing reads the placement switches and the class
// quota; asking reads only the seat boards of the seating session. Between the
// two nothing may run but the engine itself: no window message is processed
// and no seat of the slot changes.

#include <array>
#include <cstdint>
#include <cstring>

#include "OptionRec.h"
#include "SeatSession.h"

class TSeatRules {
public:
    using TBoardRow = TSeatSession::TBoardRow;

    // The entry's class and (level, lesson) group ids, its sex key and class quota.
    TSeatRules(const TSeatSession& session, int slot, int classId, int groupId, Int32 sex, int quota)
        : session_(session), table_(session.Exam().TB_[slot - 1]), masks_(&CurrentMasks(table_.B)),
          classBoard_(session.ClassBoard(slot, classId)), groupBoard_(session.GroupBoard(slot, groupId)),
          occupiedBoard_(session.OccupiedBoard(slot)), sex_(sex),
          // The entry itself is not counted yet, so a room may end at quota + 1.
          overQuota_(session.SlotClassCount(slot, classId) > quota)
    {}

    // No seat of the room can pass: the class quota is exceeded, or the room
    // is neither single nor pair seating.
    bool NoSeatPasses() const { return overQuota_ || !masks_->seatable; }

    // True when the entry may take the empty seat (row, col) inside the room.
    bool Passes(int row, int col) const { return !NoSeatPasses() && NeighboursAllow(row, col); }

    // The neighbour rules (same class, same group, the desk mate's sex) for the
    // empty seat (row, col) inside the room.
    bool NeighboursAllow(int row, int col) const
    {
        // The rows in front, of and behind the seat; seats outside the room are
        // clear. The tests are combined without branching: the rules are a
        // pure function, so their order does not change the answer.
        const TColumnMasks& m = masks_->columns[static_cast<std::size_t>(col)];
        const TBoardRow* c = classBoard_ + row;
        const TBoardRow* g = groupBoard_ + row;
        const TBoardRow group = g[0];
        const TBoardRow frontOrBehind = g[-1] | g[1];
        const TBoardRow vacant = ~occupiedBoard_[row];
        const bool conflicts = (((c[-1] | c[1]) & m.classFrontBehind) | (c[0] & m.classSide) |
                                (frontOrBehind & m.groupFrontBehind) | (group & m.groupSide)) != 0;
        // Beside the seat (pair seating): an empty seat hands the test on to
        // the seat beyond it.
        const bool right = ((group & m.rightNear) != 0) | (((vacant & m.rightNear) != 0) & ((group & m.rightFar) != 0));
        const bool left = ((group & m.leftNear) != 0) | (((vacant & m.leftNear) != 0) & ((group & m.leftFar) != 0));
        if (conflicts | right | left) return false;
        // Desk mates of the same sex: the mate is the seat of the same desk.
        return !masks_->sameSex || MateSexMatches(row, col);
    }

    // The seats of one row that pass the neighbour rules (the desk mate's sex
    // aside), as bits of the row, from the words of the class and group boards
    // around the row (row - 1, row, row + 1 at cls[-1..1], grp[-1..1]) and the
    // row's occupied seats. Every seat of the row at once, the same answer as
    // NeighboursAllow seat by seat; only empty seats inside the room are meant.
    struct TRowMasks;
    static TBoardRow RowPasses(const TRowMasks& m, const TBoardRow* cls, const TBoardRow* grp, TBoardRow occupied)
    {
        const TBoardRow classFB = cls[-1] | cls[1];
        const TBoardRow class0 = cls[0];
        const TBoardRow groupFB = grp[-1] | grp[1];
        const TBoardRow group0 = grp[0];
        const TBoardRow vacant = ~occupied;
        // The neighbours to the right of the seats are masked where they
        // stand and brought onto the seats by one shift right; those to the
        // left by one shift left. The far seat of the side test lies one
        // further: the group's bits shifted by one more meet the near seat.
        const TBoardRow lookRight = (classFB & m.classRight) | (class0 & m.classSideRight) | (groupFB & m.groupRight) |
                                    (group0 & m.rightNear) | (vacant & (group0 >> 1) & m.rightFar);
        const TBoardRow lookLeft = (classFB & m.classLeft) | (class0 & m.classSideLeft) | (groupFB & m.groupLeft) |
                                   (group0 & m.leftNear) | (vacant & (group0 << 1) & m.leftFar);
        const TBoardRow fails = (classFB & m.classSelf) | (groupFB & m.groupSelf) | (lookRight >> 1) | (lookLeft << 1);
        return ~fails;
    }
    // The masks of the row test for the switches now set and this seating kind,
    // with whether desk mates must be of the same sex and whether the kind seats at all.
    struct TRowRules;
    static const TRowRules& CurrentRowRules(Int32 seating) { return CurrentMasks(seating).rows; }
    // Grows each time the switches now set differ from those the masks were last made from.
    static std::uint64_t Generation()
    {
        CurrentMasks(0);
        return generation_;
    }
    const TRowRules& RowRules() const { return masks_->rows; }
    const TBoardRow* ClassBoard() const { return classBoard_; }
    const TBoardRow* GroupBoard() const { return groupBoard_; }
    const TBoardRow* OccupiedBoard() const { return occupiedBoard_; }
    // The column of the desk mate of a seat in column col of a room cols wide:
    // an odd column is the left seat of its desk; 0 when the desk has no other seat.
    static int DeskMateColumn(int col, int cols)
    {
        if (col % 2 == 1) return col < cols ? col + 1 : 0;
        return col > 1 ? col - 1 : 0;
    }
    // The desk mate of the empty seat (row, col) inside the room is empty or of the entry's sex.
    bool MateSexAllows(int row, int col) const { return !masks_->sameSex || MateSexMatches(row, col); }

    // The columns (as bits of a row) whose seat is failed by a same-class or
    // same-group student on the seat itself, or the one to its right or left,
    // in the row in front or behind; beside it in the same row; and for the
    // side test the near and far seat to the right and left. The masks of the
    // right are held one column to the right, those of the left one column to
    // the left, where the neighbour they look at stands.
    struct TRowMasks {
        TBoardRow classSelf, classRight, classLeft, classSideRight, classSideLeft;
        TBoardRow groupSelf, groupRight, groupLeft;
        TBoardRow rightNear, rightFar, leftNear, leftFar;
    };
    struct TRowRules {
        TRowMasks masks;
        bool sameSex;
        bool seatable;
    };

private:
    // What the switches make of the neighbours of a seat in one column, as
    // bits of the board rows: same-class and same-group neighbours that fail
    // the seat, in front and behind (one mask for both rows) and beside; and
    // for pair seating the near and far seats of the beside test, when active.
    struct TColumnMasks {
        TBoardRow classFrontBehind, classSide, groupFrontBehind, groupSide;
        TBoardRow rightNear, rightFar, leftNear, leftFar;
    };
    struct TMasks {
        std::array<TColumnMasks, MaxTableSize + 1> columns; // [1..20]
        bool sameSex;
        bool seatable;  // single or pair seating
        TRowRules rows; // the same, for a whole row at once
    };
    // The switch bytes the masks were made from: the eight neighbour switches
    // (one after the other in the record), and the class and sex switches.
    struct TKey {
        std::uint64_t neighbours;
        std::uint16_t others;
    };

    // The masks for the switches now in OptionRec: they are read at every
    // call, and made afresh only when they changed.
    static const TMasks& CurrentMasks(Int32 seating)
    {
        TKey key{};
        std::memcpy(&key.neighbours, &OptionRec.AllowSingleSide, sizeof key.neighbours);
        key.others = static_cast<std::uint16_t>(OptionRec.SeparateClasses | OptionRec.SameSexMates << 8);
        if (key.neighbours != cacheKey_.neighbours || key.others != cacheKey_.others || !cacheValid_) {
            cacheKey_ = key;
            cacheValid_ = true;
            ++generation_;
            cache_[0] = MakeMasks(1);
            cache_[1] = MakeMasks(2);
            cache_[2] = MakeMasks(0);
        }
        return cache_[seating == 1 ? 0 : (seating == 2 ? 1 : 2)];
    }

    static TMasks MakeMasks(Int32 seating)
    {
        using S = TSeatSession;
        TMasks t{};
        t.seatable = seating == 1 || seating == 2;
        t.sameSex = SwitchOn(OptionRec.SameSexMates) && seating != 1;
        const bool separate = SwitchOn(OptionRec.SeparateClasses);
        for (int c = 1; c <= MaxTableSize; ++c) {
            TColumnMasks& m = t.columns[static_cast<std::size_t>(c)];
            const TBoardRow sides = S::ColBit(c - 1) | S::ColBit(c + 1);
            // No student of the same class on any of the eight neighbouring seats.
            if (separate) {
                m.classFrontBehind = sides | S::ColBit(c);
                m.classSide = sides;
            }
            // A neighbour rule is active where its switch does not allow the neighbour.
            if (seating == 1) {
                if (!SwitchOn(OptionRec.AllowSingleFrontBack)) m.groupFrontBehind |= S::ColBit(c);
                if (!SwitchOn(OptionRec.AllowSingleDiagonal)) m.groupFrontBehind |= sides;
                if (!SwitchOn(OptionRec.AllowSingleSide)) m.groupSide = sides;
            } else if (seating == 2) {
                // An odd column is the left seat of its desk: the mate is on the right.
                const int mate = c % 2 == 1 ? 1 : -1;
                if (!SwitchOn(OptionRec.AllowPairFrontBack)) m.groupFrontBehind |= S::ColBit(c);
                if (!SwitchOn(OptionRec.AllowPairMateDiagonal)) m.groupFrontBehind |= S::ColBit(c + mate);
                if (!SwitchOn(OptionRec.AllowPairAcrossDiagonal)) m.groupFrontBehind |= S::ColBit(c - mate);
                const bool mateSide = !SwitchOn(OptionRec.AllowPairMate);
                const bool aisleSide = !SwitchOn(OptionRec.AllowPairAcross);
                if (mate == 1 ? mateSide : aisleSide) {
                    m.rightNear = S::ColBit(c + 1);
                    m.rightFar = S::ColBit(c + 2);
                }
                if (mate == 1 ? aisleSide : mateSide) {
                    m.leftNear = S::ColBit(c - 1);
                    m.leftFar = S::ColBit(c - 2);
                }
            }
        }
        // The row masks say the same column by column: a column's bit is set
        // where its seat's masks look at that neighbour.
        TRowMasks& r = t.rows.masks;
        for (int c = 1; c <= MaxTableSize; ++c) {
            const TColumnMasks& m = t.columns[static_cast<std::size_t>(c)];
            const TBoardRow self = S::ColBit(c), right = S::ColBit(c + 1), left = S::ColBit(c - 1);
            auto mark = [&](TBoardRow& row, TBoardRow columnMask, TBoardRow neighbour) {
                if ((columnMask & neighbour) != 0) row |= self;
            };
            mark(r.classSelf, m.classFrontBehind, self);
            mark(r.classRight, m.classFrontBehind, right);
            mark(r.classLeft, m.classFrontBehind, left);
            mark(r.classSideRight, m.classSide, right);
            mark(r.classSideLeft, m.classSide, left);
            mark(r.groupSelf, m.groupFrontBehind, self);
            mark(r.groupRight, m.groupFrontBehind, right);
            mark(r.groupLeft, m.groupFrontBehind, left);
            mark(r.rightNear, m.groupSide | m.rightNear, right);
            mark(r.rightFar, m.rightFar, S::ColBit(c + 2));
            mark(r.leftNear, m.groupSide | m.leftNear, left);
            mark(r.leftFar, m.leftFar, S::ColBit(c - 2));
        }
        // Where the neighbours stand (see TRowMasks).
        for (TBoardRow* right : {&r.classRight, &r.classSideRight, &r.groupRight, &r.rightNear, &r.rightFar})
            *right <<= 1;
        for (TBoardRow* left : {&r.classLeft, &r.classSideLeft, &r.groupLeft, &r.leftNear, &r.leftFar}) *left >>= 1;
        t.rows.sameSex = t.sameSex;
        t.rows.seatable = t.seatable;
        return t;
    }

    // Out of line: rarely asked, and it keeps the seat test small.
    bool MateSexMatches(int row, int col) const;

    inline static TKey cacheKey_{};
    inline static bool cacheValid_ = false;
    inline static std::uint64_t generation_ = 0;
    inline static TMasks cache_[3]{};

    const TSeatSession& session_;
    const TableType& table_;
    const TMasks* masks_; // the switches cannot change while the rules are asked
    const TBoardRow* classBoard_;
    const TBoardRow* groupBoard_;
    const TBoardRow* occupiedBoard_;
    Int32 sex_;
    bool overQuota_;
};
