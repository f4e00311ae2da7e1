#pragma once
// The placement rules for one entry in one room slot, prepared once and then
// asked seat by seat. Preparing reads the placement switches and the class
// quota; asking reads only the seat boards of the seating session. Between the
// two nothing may run but the engine itself: no window message is processed
// and no seat of the slot changes.

#include <cstdint>
#include <cstring>

#include "OptionRec.h"
#include "SeatSession.h"

class TSeatRules {
public:
    // The entry's class and (level, lesson) group ids, its sex key and class quota.
    TSeatRules(const TSeatSession& session, int slot, int classId, int groupId, Int32 sex, int quota)
        : session_(session), table_(session.Exam().TB_[slot - 1]), masks_(CurrentMasks(table_.B)),
          classBoard_(session.ClassBoard(slot, classId)), groupBoard_(session.GroupBoard(slot, groupId)),
          occupiedBoard_(session.OccupiedBoard(slot)), sex_(sex),
          // The entry itself is not counted yet, so a room may end at quota + 1.
          overQuota_(session.SlotClassCount(slot, classId) > quota)
    {
    }

    // The class quota of the room is exceeded: no seat of it passes.
    bool OverQuota() const { return overQuota_; }

    // True when the entry may take the empty seat (row, col) inside the room.
    bool Passes(int row, int col) const
    {
        // The seat's neighbourhood on the boards; seats outside the room are
        // clear. The tests are combined without branching: the rules are a
        // pure function, so their order does not change the answer.
        const TSeatSession::TWindowAt at(row, col);
        const std::uint64_t sameClass = at.Read(classBoard_);
        const std::uint64_t sameGroup = at.Read(groupBoard_);
        const std::uint64_t vacant = ~at.Read(occupiedBoard_);

        // Desk mates of the same sex: the mate is the seat of the same desk.
        if (masks_.sameSex && !MateSexMatches(row, col)) return false;

        const int odd = col & 1;
        // Beside the seat (pair seating): an empty seat hands the test on to
        // the seat beyond it, on the right from bit 28 to 27, on the left from 24 to 25.
        const std::uint64_t beside = ((sameGroup | (vacant & (sameGroup >> 1))) & Right) |
                                     ((sameGroup | (vacant & (sameGroup << 1))) & Left);
        const std::uint64_t conflicts = (sameGroup & masks_.group[odd]) | (beside & masks_.beside[odd]) |
                                        (sameClass & masks_.sameClass);
        return (conflicts == 0) & !overQuota_ & masks_.seatable;
    }

    // Bits of the neighbours in a board window (TSeatSession::TWindowAt).
    static constexpr std::uint64_t One = 1;
    static constexpr std::uint64_t FrontLeft = One << TSeatSession::WindowBit(-1, -1);
    static constexpr std::uint64_t Front = One << TSeatSession::WindowBit(-1, 0);
    static constexpr std::uint64_t FrontRight = One << TSeatSession::WindowBit(-1, 1);
    static constexpr std::uint64_t Left = One << TSeatSession::WindowBit(0, -1);
    static constexpr std::uint64_t Seat = One << TSeatSession::WindowBit(0, 0);
    static constexpr std::uint64_t Right = One << TSeatSession::WindowBit(0, 1);
    static constexpr std::uint64_t BehindLeft = One << TSeatSession::WindowBit(1, -1);
    static constexpr std::uint64_t Behind = One << TSeatSession::WindowBit(1, 0);
    static constexpr std::uint64_t BehindRight = One << TSeatSession::WindowBit(1, 1);
    static constexpr std::uint64_t Around =
        FrontLeft | Front | FrontRight | Left | Right | BehindLeft | Behind | BehindRight;

private:
    // What the switches make of a seat's neighbours, for one seating kind.
    struct TMasks {
        std::uint64_t sameClass; // same-class neighbours that fail the seat
        std::uint64_t group[2];  // same-group neighbours that fail it, by column parity
        std::uint64_t beside[2]; // sides where the beside test applies, by column parity
        bool sameSex;
        bool seatable; // single or pair seating
    };
    // The switch bytes the masks were made from.
    struct TKey {
        std::uint8_t neighbours[8];
        std::uint8_t separate;
        std::uint8_t sameSex;
        bool operator==(const TKey&) const = default;
    };

    // The masks for the switches now in OptionRec: they are read at every
    // call, and made afresh only when they changed.
    static const TMasks& CurrentMasks(Int32 seating)
    {
        TKey key{};
        std::memcpy(key.neighbours, &OptionRec.AllowSingleSide, sizeof key.neighbours);
        key.separate = OptionRec.SeparateClasses;
        key.sameSex = OptionRec.SameSexMates;
        if (!(key == cacheKey_) || !cacheValid_) {
            cacheKey_ = key;
            cacheValid_ = true;
            cache_[0] = MakeMasks(1);
            cache_[1] = MakeMasks(2);
            cache_[2] = MakeMasks(0);
        }
        return cache_[seating == 1 ? 0 : (seating == 2 ? 1 : 2)];
    }

    static TMasks MakeMasks(Int32 seating)
    {
        TMasks m{};
        m.seatable = seating == 1 || seating == 2;
        m.sameSex = SwitchOn(OptionRec.SameSexMates) && seating != 1;
        // No student of the same class on any of the eight neighbouring seats.
        if (SwitchOn(OptionRec.SeparateClasses)) m.sameClass = Around;
        // A neighbour rule is active where its switch does not allow the neighbour.
        if (seating == 1) {
            std::uint64_t g = 0;
            if (!SwitchOn(OptionRec.AllowSingleFrontBack)) g |= Front | Behind;
            if (!SwitchOn(OptionRec.AllowSingleSide)) g |= Left | Right;
            if (!SwitchOn(OptionRec.AllowSingleDiagonal)) g |= FrontLeft | FrontRight | BehindRight | BehindLeft;
            m.group[0] = m.group[1] = g;
        } else if (seating == 2) {
            // [1] an odd column, the left seat of its desk: the mate is on the right.
            // [0] an even column, the right seat: the mate is on the left.
            for (int odd = 0; odd <= 1; ++odd) {
                const std::uint64_t mateSide = odd != 0 ? FrontRight | BehindRight : FrontLeft | BehindLeft;
                const std::uint64_t aisleSide = odd != 0 ? FrontLeft | BehindLeft : FrontRight | BehindRight;
                std::uint64_t g = 0;
                if (!SwitchOn(OptionRec.AllowPairFrontBack)) g |= Front | Behind;
                if (!SwitchOn(OptionRec.AllowPairMateDiagonal)) g |= mateSide;
                if (!SwitchOn(OptionRec.AllowPairAcrossDiagonal)) g |= aisleSide;
                m.group[odd] = g;
                std::uint64_t b = 0;
                if (!SwitchOn(OptionRec.AllowPairMate)) b |= odd != 0 ? Right : Left;
                if (!SwitchOn(OptionRec.AllowPairAcross)) b |= odd != 0 ? Left : Right;
                m.beside[odd] = b;
            }
        }
        return m;
    }

    bool MateSexMatches(int row, int col) const
    {
        int mate = 0;
        if (col % 2 == 1) {
            if (col < table_.Cols()) mate = col + 1;
        } else if (col > 1) {
            mate = col - 1;
        }
        if (mate == 0) return true;
        const Int32 other = session_.Info(table_.ST[row - 1][mate - 1]).RuleSex;
        return other < 0 || other == sex_;
    }

    inline static TKey cacheKey_{};
    inline static bool cacheValid_ = false;
    inline static TMasks cache_[3]{};

    const TSeatSession& session_;
    const TableType& table_;
    TMasks masks_;
    const std::uint64_t* classBoard_;
    const std::uint64_t* groupBoard_;
    const std::uint64_t* occupiedBoard_;
    Int32 sex_;
    bool overQuota_;
};
