// Copying the seating of one exam into another (CopySeatsFromExam), on the
// small school: seat for seat where it fits, and never onto a seat the target
// room does not have or cannot use.

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "DataTypes.h"
#include "SeatCopy.h"
#include "SeatObj.h"
#include "SeatingInvariant.h"
#include "SmallSchool.h"

namespace {

using Seat = std::tuple<int, int, int, bool>; // slot, row, column, placed

Seat SeatOf(const ExamType& e, int i) { return {e.KR(i), e.KY(i), e.KX(i), e.PT(i)}; }

ExamType& Exam(int no)
{
    ExamType* e = ExamList.ByNo(no);
    if (e == nullptr) throw std::runtime_error("exam missing");
    return *e;
}

class SeatCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildSmallSchool();
        SeatObj = TSeatObj{};
    }
    void TearDown() override { ClearDataLists(); }

    // A fresh exam with the students of exam 1 (same lesson, same order) and the given rooms.
    static ExamType& FreshExam(int no, std::initializer_list<int> rooms)
    {
        using namespace small_school;
        ExamType& e = AddExam(no, "KOPYA");
        for (int st = 1; st <= 6; ++st) AddEntry(e, st, 1);
        for (int room : rooms) AddSlot(e, room, 0, 0);
        return e;
    }
};

TEST_F(SeatCopyTest, FreshExamWithTheSameStudentsAndRoomsGetsTheSeatingSeatForSeat)
{
    ExamType& target = FreshExam(3, {1, 2, 3});
    EXPECT_EQ(CopySeatsFromExam(3, 1), 5);
    const ExamType& source = Exam(1);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(SeatOf(target, i), SeatOf(source, i)) << "entry " << i;
    EXPECT_TRUE(SeatingInvariantHolds(target));
    EXPECT_TRUE(SeatingInvariantHolds(1));
}

TEST_F(SeatCopyTest, EntriesAreMatchedByStudentNotByIndexAndTheLessonPlaysNoPart)
{
    // Exam 2's students in another order and with other lessons.
    using namespace small_school;
    ExamType& target = AddExam(3, "KOPYA");
    AddEntry(target, 6, 2); // st6 sits in exam 2 slot 1 r1 c2
    AddEntry(target, 3, 1); // st3 is unplaced in exam 2
    AddEntry(target, 4, 1); // st4 is not in exam 2
    AddEntry(target, 1, 3); // st1 sits in exam 2 slot 1 r1 c1
    AddSlot(target, 2, 0, 0);
    AddSlot(target, 3, 0, 0);

    EXPECT_EQ(CopySeatsFromExam(3, 2), 2);
    EXPECT_EQ(SeatOf(target, 1), Seat(1, 1, 2, true));
    EXPECT_EQ(SeatOf(target, 2), Seat(0, 0, 0, false));
    EXPECT_EQ(SeatOf(target, 3), Seat(0, 0, 0, false));
    EXPECT_EQ(SeatOf(target, 4), Seat(1, 1, 1, true));
    EXPECT_TRUE(SeatingInvariantHolds(target));
}

TEST_F(SeatCopyTest, SlotBeyondTheTargetsRoomsLeavesTheEntryUnplaced)
{
    // Student 3 sits in slot 3 of exam 1; the target has two slots.
    ExamType& target = FreshExam(3, {1, 2});
    EXPECT_EQ(CopySeatsFromExam(3, 1), 4);
    EXPECT_EQ(SeatOf(target, 3), Seat(0, 0, 0, false));
    EXPECT_TRUE(SeatingInvariantHolds(target));
}

// A source seat that the target slot's table does not have or cannot use.
struct OutsideCase {
    const char* name;
    int targetCols, targetRows; // shape of the target's slot 2 (exam 1's slot 2 is 3 columns x 2 rows)
    int row, col;               // where student 5 sits in exam 1's slot 2
    bool unusableInTarget;      // the seat exists in the target but is marked unusable
    bool copied;
};

void PrintTo(const OutsideCase& c, std::ostream* os) { *os << c.name; }

class SeatCopyOutsideTest : public SeatCopyTest, public ::testing::WithParamInterface<OutsideCase> {};

TEST_P(SeatCopyOutsideTest, SeatsOnlyOnExistingUsableSeatsOfTheTarget)
{
    const OutsideCase& c = GetParam();
    ExamType& source = Exam(1);
    SeatObj.ClearSeat(1, 2, 2, 2);
    SeatObj.AssignSeat(1, 2, c.row, c.col, 5);
    ASSERT_TRUE(SeatingInvariantHolds(source));

    ExamType& target = FreshExam(3, {1, 2, 3});
    target.TB(2).X = c.targetCols;
    target.TB(2).Y = c.targetRows;
    if (c.unusableInTarget) target.TB(2).SetUsable(c.row, c.col, false);
    CopySeatsFromExam(3, 1);

    EXPECT_EQ(SeatOf(target, 5), c.copied ? Seat(2, c.row, c.col, true) : Seat(0, 0, 0, false));
    // Nothing was written outside the target's room either.
    for (int r = 1; r <= MaxTableSize; ++r)
        for (int col = 1; col <= MaxTableSize; ++col)
            if (!target.TB(2).InRoom(r, col)) {
                EXPECT_EQ(target.TB(2).Seat(r, col), 0) << r << "," << col;
            }
    EXPECT_TRUE(SeatingInvariantHolds(target));
    // The other entries are copied as usual.
    EXPECT_EQ(SeatOf(target, 1), SeatOf(source, 1));
    EXPECT_EQ(SeatOf(target, 3), SeatOf(source, 3));
}

INSTANTIATE_TEST_SUITE_P(Seats, SeatCopyOutsideTest,
                         ::testing::Values(OutsideCase{"same shape, last column", 3, 2, 1, 3, false, true},
                                           OutsideCase{"column beyond a 2-column table", 2, 2, 1, 3, false, false},
                                           OutsideCase{"row beyond a 1-row table", 3, 1, 2, 2, false, false},
                                           OutsideCase{"last row and column of the table", 2, 2, 2, 2, false, true},
                                           OutsideCase{"seat unusable in the target", 3, 2, 2, 2, true, false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(SeatCopyTest, SeatedTargetEntriesAndTakenSeatsKeepTheirOccupants)
{
    ExamType& target = FreshExam(3, {1, 2, 3});
    // Entry 1 already sits elsewhere; entry 6 takes the seat that student 4 has in exam 1.
    SeatObj.AssignSeat(3, 3, 2, 2, 1);
    SeatObj.AssignSeat(3, 1, 1, 2, 6);
    CopySeatsFromExam(3, 1);

    EXPECT_EQ(SeatOf(target, 1), Seat(3, 2, 2, true));
    EXPECT_EQ(SeatOf(target, 6), Seat(1, 1, 2, true));
    EXPECT_EQ(SeatOf(target, 4), Seat(0, 0, 0, false));
    EXPECT_EQ(SeatOf(target, 2), SeatOf(Exam(1), 2));
    EXPECT_TRUE(SeatingInvariantHolds(target));
}

TEST_F(SeatCopyTest, NoSourceTheSameExamOrAnAbsentExamChangesNothing)
{
    ExamType& target = FreshExam(3, {1, 2, 3});
    for (const auto& [to, from] : std::vector<std::pair<int, int>>{{3, 0}, {3, 3}, {3, 99}, {99, 1}, {1, 1}})
        EXPECT_EQ(CopySeatsFromExam(to, from), 0) << to << " from " << from;
    for (int i = 1; i <= 6; ++i) EXPECT_FALSE(target.PT(i));
    EXPECT_TRUE(AllSeatingInvariantsHold());
}

} // namespace
