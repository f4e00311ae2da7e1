// The mixed entry order: the swap passes and the whole shuffle.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

#include "DataTypes.h"
#include "Hexmoor.h"
#include "PlainRunHost.h"
#include "ReferenceSeating.h"

namespace {

// An exam with n entries (students and lessons do not matter to the shuffle).
void MakeExam(int examNo, int n)
{
    ClearDataLists();
    auto e = std::make_unique<ExamType>();
    e->No = examNo;
    e->MaxNo = examNo;
    e->SX = n;
    for (int i = 1; i <= n; ++i) e->SN(i) = i;
    ExamList.Append(*e);
    ExamList.Reindex();
}

std::vector<int> OrderOf(const TMelangeObj& obj, int n)
{
    return std::vector<int>(obj.Order.begin() + 1, obj.Order.begin() + 1 + n);
}

bool IsPermutation(const std::vector<int>& order)
{
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i] != static_cast<int>(i) + 1) return false;
    return true;
}

TPlainRunHost May2024At10()
{
    TPlainRunHost clock;
    clock.Year = 2024;
    clock.Month = 5;
    clock.Day = 15;
    clock.Time = "10:00:00";
    return clock;
}

class ShuffleTest : public ::testing::Test {
protected:
    void TearDown() override { ClearDataLists(); }
};

TEST_F(ShuffleTest, KnownOrdersOfExamOne)
{
    struct Case {
        int entries;
        std::vector<int> order;
    };
    const Case cases[] = {
        {10, {6, 5, 2, 8, 3, 7, 1, 9, 4, 10}}, {3, {1, 2, 3}}, // four swaps of positions 1 and 2 per cycle
    };
    for (const Case& c : cases) {
        MakeExam(1, c.entries);
        TPlainRunHost clock = May2024At10();
        TMelangeObj obj;
        MelangeShuffle(obj, 1, clock);
        EXPECT_EQ(obj.Exam, 1);
        EXPECT_EQ(OrderOf(obj, c.entries), c.order) << c.entries << " entries";
    }
}

TEST_F(ShuffleTest, ClockIsReadInEveryCycleAndDateOnce)
{
    struct CountingClock : TRunClock {
        int dates = 0;
        int times = 0;
        void Today(int& y, int& m, int& d) override
        {
            ++dates;
            y = 2024;
            m = 5;
            d = 1;
        }
        std::string TimeText() override
        {
            ++times;
            return "10:00:00";
        }
    } clock;
    MakeExam(1, 10);
    TMelangeObj obj;
    MelangeShuffle(obj, 1, clock);
    EXPECT_EQ(clock.dates, 1);
    EXPECT_EQ(clock.times, 20);
}

TEST_F(ShuffleTest, SmallExamsKeepTheirOrderForEveryStep)
{
    for (int n = 0; n <= 2; ++n) {
        MakeExam(7, n);
        for (int k = -9; k <= 9; ++k) {
            TMelangeObj obj;
            obj.Exam = 7;
            for (int i = 1; i <= n; ++i) obj.Order[static_cast<std::size_t>(i)] = i;
            MelangeSwapPass(obj, k);
            std::vector<int> expected(static_cast<std::size_t>(n));
            std::iota(expected.begin(), expected.end(), 1);
            EXPECT_EQ(OrderOf(obj, n), expected) << n << " entries, step " << k;
        }
    }
}

TEST_F(ShuffleTest, SwapPassSteps)
{
    struct Case {
        int step;
        std::vector<int> order; // of 8 entries starting 1..8
    };
    const Case cases[] = {
        {0, {1, 2, 3, 4, 5, 6, 7, 8}},   {7, {1, 2, 3, 4, 5, 6, 7, 8}}, // n - 1: every partner at or beyond n
        {100, {1, 2, 3, 4, 5, 6, 7, 8}}, {1, {2, 3, 4, 5, 1, 6, 7, 8}}, // i = 1..4 swap with i + 1 in turn
        {3, {4, 5, 6, 7, 2, 3, 1, 8}},                                  // 1<->4, 2<->5, 3<->6, 4<->7 in turn
        {6, {7, 2, 3, 4, 5, 6, 1, 8}},                                  // only 1<->7
        {-2, {3, 4, 1, 2, 5, 6, 7, 8}}, // partners of 1 and 2 below 1 are skipped; 3<->1, 4<->2
    };
    MakeExam(3, 8);
    for (const Case& c : cases) {
        TMelangeObj obj;
        obj.Exam = 3;
        for (int i = 1; i <= 8; ++i) obj.Order[static_cast<std::size_t>(i)] = i;
        MelangeSwapPass(obj, c.step);
        EXPECT_EQ(OrderOf(obj, 8), c.order) << "step " << c.step;
    }
}

TEST_F(ShuffleTest, LargeExamNumbersWrapAndStillGivePermutationsWithLastEntryLast)
{
    for (int examNo : {213, 214, 1290, 1291, 4999, 5000}) {
        for (int n : {5, 10, 37, 100, 1000}) {
            MakeExam(examNo, n);
            TPlainRunHost clock = May2024At10();
            clock.Time = "23:59:58";
            TMelangeObj obj;
            MelangeShuffle(obj, examNo, clock);
            const std::vector<int> order = OrderOf(obj, n);
            EXPECT_TRUE(IsPermutation(order)) << "exam " << examNo << ", " << n << " entries";
            EXPECT_EQ(order.back(), n) << "exam " << examNo << ", " << n << " entries";
            // The plain transcription agrees.
            TMelangeObj ref;
            TPlainRunHost clock2 = clock;
            reference_seating::Shuffle(ref, examNo, clock2);
            EXPECT_EQ(OrderOf(ref, n), order) << "exam " << examNo << ", " << n << " entries";
        }
    }
}

TEST_F(ShuffleTest, WrappedProductsGiveNegativeSteps)
{
    // 214 * 215 * 216 * 217 wraps to -2,138,386,576: step -6; 213 stays positive.
    EXPECT_EQ(reference_seating::Wrap32(reference_seating::Wrap32(reference_seating::Wrap32(214, 215), 216), 217),
              -2138386576);
    EXPECT_EQ(-2138386576 % 10, -6);
    EXPECT_GT(reference_seating::Wrap32(reference_seating::Wrap32(reference_seating::Wrap32(213, 214), 215), 216), 0);
    EXPECT_LT(reference_seating::Wrap32(reference_seating::Wrap32(1290, 1291), 1292), 0);
    EXPECT_GT(reference_seating::Wrap32(reference_seating::Wrap32(1289, 1290), 1291), 0);
}

TEST_F(ShuffleTest, ClockDigitsChangeTheOrder)
{
    MakeExam(1, 40);
    TPlainRunHost a = May2024At10();
    TPlainRunHost b = May2024At10();
    b.Time = "10:00:07";
    TMelangeObj oa, ob;
    MelangeShuffle(oa, 1, a);
    MelangeShuffle(ob, 1, b);
    EXPECT_NE(OrderOf(oa, 40), OrderOf(ob, 40));
    TMelangeObj oa2;
    TPlainRunHost a2 = May2024At10();
    MelangeShuffle(oa2, 1, a2);
    EXPECT_EQ(OrderOf(oa, 40), OrderOf(oa2, 40));
}

TEST_F(ShuffleTest, AbsentExamGivesAnEmptyOrder)
{
    ClearDataLists();
    TPlainRunHost clock = May2024At10();
    TMelangeObj obj;
    obj.Order[1] = 99;
    MelangeShuffle(obj, 42, clock);
    EXPECT_EQ(obj.Exam, 42);
    EXPECT_EQ(obj.Order[1], 99); // nothing to fill
}

} // namespace
