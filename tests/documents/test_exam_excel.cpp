// Column names and seat numbering of the seating workbook.

#include <gtest/gtest.h>

#include "ExamExcel.h"
#include "SmallSchool.h"

namespace {

struct ColumnCase {
    int N;
    const char* Name;
};
void PrintTo(const ColumnCase& c, std::ostream* os) { *os << c.N; }

class ExcelColumnNameTable : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(ExcelColumnNameTable, Names) { EXPECT_EQ(ExcelColumnName(GetParam().N), GetParam().Name); }

INSTANTIATE_TEST_SUITE_P(Columns, ExcelColumnNameTable,
                         ::testing::Values(ColumnCase{1, "A"}, ColumnCase{26, "Z"}, ColumnCase{27, "AA"},
                                           ColumnCase{52, "AZ"}, ColumnCase{53, "BA"}, ColumnCase{702, "ZZ"},
                                           ColumnCase{703, "AAA"}, ColumnCase{2054, "BZZ"}, ColumnCase{16384, "XFD"},
                                           ColumnCase{0, ""}, ColumnCase{16385, ""}),
                         [](const auto& info) { return "n" + std::to_string(info.param.N); });

TEST(ExcelColumnLetters, CoversOneToSeventyEightOnly)
{
    EXPECT_EQ(ExcelColumnLetters(1), "A");
    EXPECT_EQ(ExcelColumnLetters(27), "AA");
    EXPECT_EQ(ExcelColumnLetters(78), "BZ");
    EXPECT_EQ(ExcelColumnLetters(0), "");
    EXPECT_EQ(ExcelColumnLetters(79), "");
}

// One exam (No 1) with the given tables as its slots.
ExamType& ExamWithTables(const std::vector<TableType>& tables)
{
    ClearDataLists();
    ExamList.Clear();
    ExamType& e = small_school::AddExam(1, "SINAV");
    for (const TableType& t : tables) {
        ++e.RX;
        e.TB(e.RX) = t;
    }
    CurExamNo = 1;
    return e;
}

TableType Table(int cols, int rows, int b)
{
    TableType t = small_school::MakeTable(cols, rows);
    t.B = b;
    return t;
}

// The numbers of one slot, row by row.
std::vector<std::vector<int>> Numbers(int slot, int cols, int rows)
{
    std::vector<std::vector<int>> out;
    for (int r = 1; r <= rows; ++r) {
        out.emplace_back();
        for (int c = 1; c <= cols; ++c) out.back().push_back(SeatNumber(slot, r, c));
    }
    return out;
}

using Grid = std::vector<std::vector<int>>;

} // namespace

TEST(NumberRoomSeats, SingleRoomsSnakeThroughTheColumns)
{
    ExamWithTables({Table(3, 2, 1)});
    NumberRoomSeats();
    EXPECT_EQ(Numbers(1, 3, 2), (Grid{{1, 4, 5}, {2, 3, 6}}));
    EXPECT_EQ(TableX, 3);
    EXPECT_EQ(TableY, 2);
}

TEST(NumberRoomSeats, PairRoomsSnakeThroughTheDesksLeftSeatFirst)
{
    ExamWithTables({Table(4, 2, 2), Table(5, 2, 2), Table(4, 2, 0)});
    NumberRoomSeats();
    EXPECT_EQ(Numbers(1, 4, 2), (Grid{{1, 2, 7, 8}, {3, 4, 5, 6}}));
    // An odd last column is no desk.
    EXPECT_EQ(Numbers(2, 5, 2), (Grid{{1, 2, 7, 8, 0}, {3, 4, 5, 6, 0}}));
    // Neither single nor pair: numbered as pairs.
    EXPECT_EQ(Numbers(3, 4, 2), (Grid{{1, 2, 7, 8}, {3, 4, 5, 6}}));
    EXPECT_EQ(TableX, 2);
}

TEST(NumberRoomSeats, UnusableSeatsCountOnlyWhenOccupied)
{
    TableType t = Table(2, 3, 1);
    t.SetUsable(2, 1, false); // empty and unusable: skipped
    t.SetUsable(1, 2, false);
    t.SetSeat(1, 2, 1); // unusable but occupied: numbered
    ExamWithTables({t});
    NumberRoomSeats();
    EXPECT_EQ(Numbers(1, 2, 3), (Grid{{1, 5}, {0, 4}, {2, 3}}));
}

TEST(NumberRoomSeats, EverySlotOfAFullExamIsNumberedAndStaleNumbersAreCleared)
{
    std::vector<TableType> tables(MaxRoomSlots, Table(2, 2, 1));
    ExamWithTables(tables);
    NumberRoomSeats();
    EXPECT_EQ(Numbers(51, 2, 2), (Grid{{1, 4}, {2, 3}}));
    EXPECT_EQ(Numbers(100, 2, 2), (Grid{{1, 4}, {2, 3}}));
    EXPECT_EQ(SeatNumber(101, 1, 1), 0);
    EXPECT_EQ(SeatNumber(100, 21, 1), 0);

    // A smaller room in the same slot later: its old numbers do not linger.
    ExamWithTables({Table(1, 1, 1)});
    NumberRoomSeats();
    EXPECT_EQ(Numbers(1, 2, 2), (Grid{{1, 0}, {0, 0}}));
}

TEST(NumberRoomSeats, AnExamWithoutRoomsLeavesTheTable)
{
    ExamWithTables({Table(2, 1, 1)});
    NumberRoomSeats();
    ExamWithTables({});
    NumberRoomSeats();
    EXPECT_EQ(SeatNumber(1, 1, 2), 2);
}

TEST(BuildClassLessonGroups, GroupsFollowTheClassAndLessonListsMembersInEntryOrder)
{
    BuildSmallSchool();
    // Exam 2: st1 L2, st2 L2, st3 L2, st5 L3, st6 L3; classes 1 (st1, st2), 2 (st3), 3 (st5, st6).
    CurExamNo = 2;
    BuildClassLessonGroups();
    ASSERT_EQ(GroupCount, 3);
    EXPECT_EQ(GroupTable[0].Clss, 1);
    EXPECT_EQ(GroupTable[0].Lesson, 2);
    EXPECT_EQ(GroupTable[0].St, (std::vector<int>{1, 2}));
    EXPECT_EQ(GroupTable[1].Clss, 2);
    EXPECT_EQ(GroupTable[1].St, (std::vector<int>{3}));
    EXPECT_EQ(GroupTable[2].Clss, 3);
    EXPECT_EQ(GroupTable[2].Lesson, 3);
    EXPECT_EQ(GroupTable[2].Count, 2);

    // Class order is the list's, not the numbers'.
    ClssList.Move(2, 0);
    BuildClassLessonGroups();
    EXPECT_EQ(GroupTable[0].Clss, 3);
}
