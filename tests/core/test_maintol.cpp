// File maintenance on the lists: the seat-map repair brings every kind of
// broken map back to the seating invariant and leaves sound seats alone; the
// group clears empty exactly their lists.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "MainTol.h"
#include "SeatingInvariant.h"
#include "SmallSchool.h"

namespace {

using small_school::Exam;

// Only the student list changes here: the exams still hold entries and seats for the erased
// student, and that is the broken state the repair cases start from.
void EraseStudent(int no)
{
    StudentList.EraseAt(StudentList.PosOf(no));
    StudentList.Reindex();
}

// A position in an exam: room slot, row and column. It is checked against KR, KY and KX for a
// seated entry, and through TB(slot).Seat(row, col) for a cell that must end empty.
struct Seat {
    int slot, row, col;
};

// One way a seat map goes wrong, and what the repair must make of it.
struct RepairCase {
    const char* name;
    std::function<void()> breakIt;
    int exam;
    int entry;        // the entry concerned (0: none)
    bool entrySeated; // where it should end
    Seat seat;        // its seat when seated
    Seat clearedCell; // a cell that must end empty (slot 0: none)
    // Set to false when the breakage reaches both exams, as when a student seated in both is
    // erased.
    bool otherExamKept = true;
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.name; }

class RepairExamSeatsTest : public ::testing::TestWithParam<RepairCase> {
protected:
    // Each case starts from a freshly built school and ends with empty lists, so one case's
    // breakage never reaches the next.
    void SetUp() override { BuildSmallSchool(); }
    void TearDown() override { ClearDataLists(); }
};

TEST_P(RepairExamSeatsTest, EndsWithTheInvariantAndTouchesNothingElse)
{
    const RepairCase& c = GetParam();
    // The snapshot of the other exam is taken after the breakage, so the memcmp below checks only
    // what the repair did.
    c.breakIt();
    // What the repair must leave as it is: every other exam's bytes.
    auto other = std::make_unique<ExamType>(Exam(c.exam == 1 ? 2 : 1));
    // A broken map must give a positive result, and the second call below must give zero, so the
    // return value grows with what was mended.
    EXPECT_GT(RepairExamSeats(), 0);
    EXPECT_TRUE(AllSeatingInvariantsHold());
    const ExamType& e = Exam(c.exam);
    if (c.entry != 0) {
        // PT tells whether the entry ends placed. Only a placed entry has its slot, row and column
        // checked against the expected seat.
        EXPECT_EQ(e.PT(c.entry), c.entrySeated);
        if (c.entrySeated) {
            EXPECT_EQ(e.KR(c.entry), c.seat.slot);
            EXPECT_EQ(e.KY(c.entry), c.seat.row);
            EXPECT_EQ(e.KX(c.entry), c.seat.col);
        }
        // The repair may unseat an entry but must not drop it: the entry count still reaches it.
        EXPECT_GE(e.EntryCount(), c.entry) << "the entry itself stays";
    }
    if (c.clearedCell.slot != 0) {
        EXPECT_EQ(e.TB(c.clearedCell.slot).Seat(c.clearedCell.row, c.clearedCell.col), 0);
    }
    if (c.otherExamKept) {
        // The whole record is compared byte for byte, so any change at all to the other exam fails
        // the case.
        EXPECT_EQ(std::memcmp(other.get(), &Exam(other->No), sizeof(ExamType)), 0) << "the other exam changed";
    }
    EXPECT_EQ(RepairExamSeats(), 0) << "a second repair finds nothing";
}

// The name generator turns each case's name into the test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, RepairExamSeatsTest,
    ::testing::Values(
        RepairCase{"GoneStudentIsUnseated", [] { EraseStudent(4); }, 1, 4, false, {}, {1, 1, 2}},
        RepairCase{"GoneStudentInBothExams", [] { EraseStudent(1); }, 1, 1, false, {}, {1, 1, 1}, false},
        RepairCase{"CellBeyondTheEntries", [] { Exam(1).TB(3).SetSeat(2, 2, 7); }, 1, 0, false, {}, {3, 2, 2}},
        RepairCase{"CellWithANegativeEntry", [] { Exam(1).TB(1).SetSeat(2, 1, -3); }, 1, 0, false, {}, {1, 2, 1}},
        RepairCase{
            "CellOfAnEntrySeatedElsewhere", [] { Exam(1).TB(3).SetSeat(2, 1, 1); }, 1, 1, true, {1, 1, 1}, {3, 2, 1}},
        RepairCase{"CellOfAnUnplacedEntry", [] { Exam(1).TB(2).SetSeat(1, 2, 6); }, 1, 6, false, {}, {2, 1, 2}},
        RepairCase{"PlacedEntryWhoseCellIsEmpty", [] { Exam(1).TB(1).SetSeat(1, 2, 0); }, 1, 4, false, {}, {}},
        RepairCase{"PlacedEntryInASlotBeyondTheSlots",
                   [] {
                       // Entry 2's cell is emptied before its slot is moved to 9, so the only
                       // fault left is a slot number beyond the slots.
                       ExamType& e = Exam(2);
                       e.TB(e.KR(2)).SetSeat(e.KY(2), e.KX(2), 0);
                       e.KR(2) = 9;
                   },
                   2,
                   2,
                   false,
                   {},
                   {}},
        RepairCase{"UnplacedEntryWithSeatNumbers",
                   [] {
                       // Entry 3 is not placed in exam 2, so these seat numbers are stale values
                       // the repair has to deal with.
                       Exam(2).KX(3) = 2;
                       Exam(2).KR(3) = 1;
                   },
                   2,
                   3,
                   false,
                   {},
                   {}},
        RepairCase{"CellsOfAnUnusedSlotBeyondTheCount", [] { Exam(2).RX = 150; }, 2, 0, false, {}, {}}),
    [](const ::testing::TestParamInfo<RepairCase>& info) { return std::string(info.param.name); });

// Student 3 has an entry in both exams: unplaced in exam 2 and seated in exam 1. The repair must
// therefore leave exam 2 byte-identical while unseating the entry in exam 1.
TEST(RepairExamSeats, ASoundMapAndAGoneUnplacedStudentChangeNothing)
{
    BuildSmallSchool();
    EraseStudent(3); // unplaced in exam 2, seated in exam 1
    ExamType& e2 = Exam(2);
    ASSERT_FALSE(e2.PT(3));
    auto before = std::make_unique<ExamType>(e2);
    RepairExamSeats();
    EXPECT_EQ(std::memcmp(before.get(), &e2, sizeof(ExamType)), 0);
    EXPECT_EQ(e2.SN(3), 3) << "the entry of a gone student is kept";
    // Exam 1 had student 3 seated, so there the repair takes the seat away.
    EXPECT_FALSE(Exam(1).PT(3));
    EXPECT_TRUE(AllSeatingInvariantsHold());
    ClearDataLists();
}

// The groups are nested. Students also clears assignments and exams, Assignments also clears
// exams, Exams clears only exams, and All clears every list. The five remaining lists empty only
// under All.
TEST(ClearDataGroup, EachGroupEmptiesItsListsAndNoOther)
{
    struct Case {
        TDataGroup group;
        bool students, commons, exams, rest;
    };
    for (const Case& c :
         {Case{TDataGroup::Students, true, true, true, false}, Case{TDataGroup::Assignments, false, true, true, false},
          Case{TDataGroup::Exams, false, false, true, false}, Case{TDataGroup::All, true, true, true, true}}) {
        BuildSmallSchool();
        // One data set record goes in before each clear, so the count check below shows that
        // ClearDataGroup leaves ProgList alone.
        ProgType p{};
        p.No = 1;
        ProgList.Append(p);
        ClearDataGroup(c.group);
        const int group = static_cast<int>(c.group);
        EXPECT_EQ(StudentList.Empty(), c.students) << group;
        EXPECT_EQ(CommonList.Empty(), c.commons) << group;
        EXPECT_EQ(ExamList.Empty(), c.exams) << group;
        for (bool empty :
             {LessonList.Empty(), ClssList.Empty(), LevelList.Empty(), TeacherList.Empty(), RoomList.Empty()})
            EXPECT_EQ(empty, c.rest) << group;
        EXPECT_EQ(ProgList.Count(), 1) << "the data sets are never touched";
    }
    ClearDataLists();
    // ClearDataLists does not empty ProgList, so the record added in the loop is removed
    // separately.
    ProgList.Clear();
}

} // namespace
