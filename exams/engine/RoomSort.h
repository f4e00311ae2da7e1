#pragma once
// The room order of an attempt: the room slots by ascending occupancy, exactly
// as the exchange procedure orders them (positions i < j, swap when the room
// at i holds more than the one at j), ties included, as every seat that
// follows depends on which of two equally full rooms comes first.
//
// The exchange procedure compares every pair of positions, but a pass over
// position i swaps only where a later room holds fewer than the room then at
// i. TRoomSort goes straight from one such position to the next, finding it in
// bit sets of the positions below each occupancy, so a pass costs a few word
// operations per swap instead of a comparison per position. The same
// occupancy as at the last sort gives the last order again.

#include <array>
#include <cstdint>

#include "DataTypes.h"

class TRoomSort {
public:
    // order[1..slots] := the slots 1..slots ordered by occupancy[slot].
    // True when the order differs from what order held before.
    bool Sort(const Int32* occupancy, int slots, Int32* order);

private:
    // Positions 1..MaxRoomSlots as bits of two words.
    struct TBits {
        std::uint64_t w[2];
    };
    static_assert(MaxRoomSlots < 128);

    void SortAfresh(const Int32* occupancy, int slots);

    int slots_ = -1; // no sort yet
    std::array<Int32, MaxRoomSlots + 1> occupancy_{};
    std::array<Int32, MaxRoomSlots + 1> order_{};
};
