// The room order must come out exactly as the exchange procedure leaves it,
// ties included, whatever the occupancies, and again when a sort reuses the
// order of the sort before.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "RoomSort.h"

namespace {

// The exchange procedure as the engine's callers know it.
std::vector<Int32> ExchangeOrder(const std::vector<Int32>& occupancy)
{
    const int n = static_cast<int>(occupancy.size()) - 1;
    std::vector<Int32> order(occupancy.size(), 0);
    for (int k = 1; k <= n; ++k) order[static_cast<std::size_t>(k)] = k;
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j)
            if (occupancy[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] >
                occupancy[static_cast<std::size_t>(order[static_cast<std::size_t>(j)])])
                std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
    return order;
}

struct SortShape {
    const char* name;
    int slots;
    int values; // occupancies drawn from 0..values - 1
};

void PrintTo(const SortShape& s, std::ostream* os) { *os << s.name; }

class RoomSortTest : public ::testing::TestWithParam<SortShape> {};

TEST_P(RoomSortTest, SameOrderAsTheExchangeProcedure)
{
    const SortShape& shape = GetParam();
    std::mt19937 rng(static_cast<unsigned>(shape.slots * 1000 + shape.values));
    TRoomSort sort;
    std::vector<Int32> occupancy(static_cast<std::size_t>(shape.slots) + 1, 0);
    for (auto& v : occupancy) v = static_cast<Int32>(rng() % static_cast<unsigned>(shape.values));
    occupancy[0] = 0;
    for (int round = 0; round < 300; ++round) {
        // As a run goes on, a few rooms change between two sorts, now and
        // then the same occupancy is sorted again, and now and then all anew.
        const unsigned kind = rng() % 10;
        if (kind == 0) {
            for (std::size_t k = 1; k < occupancy.size(); ++k)
                occupancy[k] = static_cast<Int32>(rng() % static_cast<unsigned>(shape.values));
        } else if (kind < 8) {
            auto& v = occupancy[1 + rng() % static_cast<unsigned>(shape.slots)];
            v = std::max<Int32>(0, v + (rng() % 3 == 0 ? -1 : 1));
        }
        std::vector<Int32> order(static_cast<std::size_t>(MaxRoomSlots) + 1, -7);
        sort.Sort(occupancy.data(), shape.slots, order.data());
        const std::vector<Int32> expected = ExchangeOrder(occupancy);
        ASSERT_EQ(std::vector<Int32>(order.begin() + 1, order.begin() + shape.slots + 1),
                  std::vector<Int32>(expected.begin() + 1, expected.end()))
            << shape.name << ", round " << round;
        EXPECT_EQ(order[0], -7) << "position 0 is left alone";
        if (shape.slots < MaxRoomSlots) {
            EXPECT_EQ(order[static_cast<std::size_t>(shape.slots) + 1], -7);
        }
    }
}

const SortShape Shapes[] = {
    {"one room", 1, 3},
    {"two rooms", 2, 2},
    {"ninety rooms, nearly even", 90, 3},
    {"ninety rooms, many occupancies", 90, 60},
    {"a hundred rooms, all distinct or nearly", 100, 10000},
    {"sixty-four rooms at the word edge", 64, 4},
    {"sixty-five rooms across the word edge", 65, 5},
    {"a hundred rooms, two occupancies", 100, 2},
};

std::string ShapeName(const ::testing::TestParamInfo<SortShape>& info)
{
    std::string name;
    for (const char* p = info.param.name; *p != 0; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Shapes, RoomSortTest, ::testing::ValuesIn(Shapes), ShapeName);

TEST(RoomSort, DescendingRoomsReverseAndTheAnswerSaysWhenTheOrderChanged)
{
    TRoomSort sort;
    std::vector<Int32> occupancy = {0, 5, 4, 3, 2, 1};
    std::vector<Int32> order(static_cast<std::size_t>(MaxRoomSlots) + 1, 0);
    for (int k = 1; k <= 5; ++k) order[static_cast<std::size_t>(k)] = k;
    EXPECT_TRUE(sort.Sort(occupancy.data(), 5, order.data()));
    EXPECT_EQ(std::vector<Int32>(order.begin() + 1, order.begin() + 6), (std::vector<Int32>{5, 4, 3, 2, 1}));
    // The same occupancy: the same order, and nothing changed.
    EXPECT_FALSE(sort.Sort(occupancy.data(), 5, order.data()));
    // Someone else wrote the order meanwhile: it is put back and reported.
    order[1] = 1;
    order[5] = 5;
    EXPECT_TRUE(sort.Sort(occupancy.data(), 5, order.data()));
    EXPECT_EQ(order[1], 5);
}

} // namespace
