#pragma once
// Checks the two-way seating invariant of an exam record:
//  - a placed entry's KR, KY, KX name a cell of one of its slots, and that cell names the entry;
//  - an unplaced entry has KX, KY and KR 0;
//  - every non-zero cell of slots 1..RX (whole 20 x 20 grid) names a placed entry
//    of that slot whose seat is that cell.
// Use as EXPECT_TRUE(SeatingInvariantHolds(examNo)) after every operation.

#include <gtest/gtest.h>

#include <sstream>

#include "DataTypes.h"

inline ::testing::AssertionResult SeatingInvariantHolds(const ExamType& e)
{
    std::ostringstream err;
    if (e.SX < 0 || e.SX > MaxEntries) err << "SX=" << e.SX << " out of range; ";
    if (e.RX < 0 || e.RX > MaxRoomSlots) err << "RX=" << e.RX << " out of range; ";
    const int n = e.EntryCount();
    const int slots = e.SlotCount();
    for (int i = 1; i <= n; ++i) {
        const int kr = e.KR(i), ky = e.KY(i), kx = e.KX(i);
        if (!e.PT(i)) {
            if (kr != 0 || ky != 0 || kx != 0)
                err << "unplaced entry " << i << " has KR,KY,KX " << kr << "," << ky << "," << kx << "; ";
            continue;
        }
        if (kr < 1 || kr > slots || !TableType::InRange(ky, kx)) {
            err << "placed entry " << i << " has seat outside the tables (" << kr << "," << ky << "," << kx << "); ";
            continue;
        }
        if (e.TB(kr).Seat(ky, kx) != i)
            err << "entry " << i << " at slot " << kr << " row " << ky << " col " << kx << " but the cell holds "
                << e.TB(kr).Seat(ky, kx) << "; ";
    }
    for (int s = 1; s <= slots; ++s)
        for (int r = 1; r <= MaxTableSize; ++r)
            for (int c = 1; c <= MaxTableSize; ++c) {
                const int k = e.TB(s).Seat(r, c);
                if (k == 0) continue;
                if (k < 1 || k > n) {
                    err << "slot " << s << " cell " << r << "," << c << " names entry " << k << " of " << n << "; ";
                    continue;
                }
                if (!e.PT(k) || e.KR(k) != s || e.KY(k) != r || e.KX(k) != c)
                    err << "slot " << s << " cell " << r << "," << c << " names entry " << k
                        << " which does not point back; ";
            }
    const std::string text = err.str();
    if (text.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "exam " << e.No << ": " << text;
}

inline ::testing::AssertionResult SeatingInvariantHolds(int examNo)
{
    const ExamType* e = ExamList.ByNo(examNo);
    if (e == nullptr) return ::testing::AssertionFailure() << "exam " << examNo << " not in the list";
    return SeatingInvariantHolds(*e);
}

// Invariant of every exam in the list.
inline ::testing::AssertionResult AllSeatingInvariantsHold()
{
    for (const ExamType& e : ExamList) {
        auto r = SeatingInvariantHolds(e);
        if (!r) return r;
    }
    return ::testing::AssertionSuccess();
}
