#include "RoomSort.h"

#include <algorithm>
#include <bit>

namespace {

// The lowest position above p in the set, or 0 when none.
int FirstAbove(const std::uint64_t (&w)[2], int p)
{
    // Bits above p: p + 1 .. 127.
    const std::uint64_t low = p >= 63 ? 0 : w[0] & (~std::uint64_t{0} << (p + 1));
    if (low != 0) return std::countr_zero(low);
    const std::uint64_t high = p < 64 ? w[1] : (p >= 127 ? 0 : w[1] & (~std::uint64_t{0} << (p - 63)));
    if (high != 0) return 64 + std::countr_zero(high);
    return 0;
}

void Flip(std::uint64_t (&w)[2], int p) { w[p >> 6] ^= std::uint64_t{1} << (p & 63); }

} // namespace

bool TRoomSort::Sort(const Int32* occupancy, int slots, Int32* order)
{
    if (slots != slots_ || !std::equal(occupancy + 1, occupancy + slots + 1, occupancy_.begin() + 1))
        SortAfresh(occupancy, slots);
    const bool changed = !std::equal(order_.begin() + 1, order_.begin() + slots + 1, order + 1);
    std::copy(order_.begin() + 1, order_.begin() + slots + 1, order + 1);
    return changed;
}

void TRoomSort::SortAfresh(const Int32* occupancy, int slots)
{
    slots_ = slots;
    std::copy(occupancy + 1, occupancy + slots + 1, occupancy_.begin() + 1);
    for (int k = 1; k <= slots; ++k) order_[static_cast<std::size_t>(k)] = k;
    if (slots < 2) return;

    // The occupancies as ranks 0..count - 1 (their order is all the passes
    // compare), and for each rank r the positions whose room's rank lies below r.
    const auto [lo, hi] = std::minmax_element(occupancy + 1, occupancy + slots + 1);
    if (*lo == *hi) return;                    // all alike: nothing moves
    std::array<int, MaxRoomSlots + 1> rank;    // by position
    std::array<TBits, MaxRoomSlots + 1> below; // [0..count]
    int count = 0;
    if (*hi - *lo < MaxRoomSlots) {
        // Rooms filled evenly differ by a few seats: the occupancy less the
        // least is a rank, a few ranks held by no room do no harm.
        const Int32 least = *lo;
        count = static_cast<int>(*hi - least) + 1;
        for (int p = 1; p <= slots; ++p) rank[static_cast<std::size_t>(p)] = static_cast<int>(occupancy[p] - least);
    } else {
        std::array<Int32, MaxRoomSlots + 1> levels;
        std::copy(occupancy + 1, occupancy + slots + 1, levels.begin());
        std::sort(levels.begin(), levels.begin() + slots);
        count = static_cast<int>(std::unique(levels.begin(), levels.begin() + slots) - levels.begin());
        for (int p = 1; p <= slots; ++p)
            rank[static_cast<std::size_t>(p)] = static_cast<int>(
                std::lower_bound(levels.begin(), levels.begin() + count, occupancy[p]) - levels.begin());
    }
    std::fill(below.begin(), below.begin() + count + 1, TBits{});
    for (int p = 1; p <= slots; ++p)
        Flip(below[static_cast<std::size_t>(rank[static_cast<std::size_t>(p)]) + 1].w,
             p); // "rank r" for now, summed below
    for (int r = 1; r <= count; ++r) {
        below[static_cast<std::size_t>(r)].w[0] |= below[static_cast<std::size_t>(r) - 1].w[0];
        below[static_cast<std::size_t>(r)].w[1] |= below[static_cast<std::size_t>(r) - 1].w[1];
    }
    // The passes of the exchange procedure, each going straight to the
    // positions where it swaps: the next one whose room holds less than the
    // room now at i. A swap moves the two rooms' positions between the sets.
    for (int i = 1; i < slots; ++i) {
        int ri = rank[static_cast<std::size_t>(i)];
        for (int q = i; (q = FirstAbove(below[static_cast<std::size_t>(ri)].w, q)) != 0;) {
            const int rq = rank[static_cast<std::size_t>(q)];
            for (int r = rq + 1; r <= ri; ++r) {
                Flip(below[static_cast<std::size_t>(r)].w, q);
                Flip(below[static_cast<std::size_t>(r)].w, i);
            }
            std::swap(order_[static_cast<std::size_t>(i)], order_[static_cast<std::size_t>(q)]);
            rank[static_cast<std::size_t>(q)] = ri;
            ri = rq;
        }
        rank[static_cast<std::size_t>(i)] = ri;
    }
}
