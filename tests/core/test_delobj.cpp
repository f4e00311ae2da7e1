// Cascade deletes on the small school: each case states the whole expected
// state after the delete, and the seating invariant of every exam.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>

#include "DelObj.h"
#include "GenObj.h"
#include "LevelObj.h"
#include "QueryObj.h"
#include "SeatObj.h"
#include "SeatingInvariant.h"
#include "SmallSchool.h"

namespace {

using namespace small_school;

class DelObjTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildSmallSchool();
        SeatObj = TSeatObj{};
        ASSERT_TRUE(AllSeatingInvariantsHold());
    }
    void TearDown() override { ClearDataLists(); }
};

struct CascadeCase {
    const char* name;
    std::function<void()> act;
    std::function<void(Snapshot&)> expect; // changes to the fixture's state
};

void PrintTo(const CascadeCase& c, std::ostream* os) { *os << c.name; }

class CascadeTest : public DelObjTest, public ::testing::WithParamInterface<CascadeCase> {};

TEST_P(CascadeTest, LeavesExactlyTheExpectedState)
{
    Snapshot expected = Take();
    GetParam().expect(expected);
    GetParam().act();
    EXPECT_EQ(Take(), expected);
    EXPECT_TRUE(AllSeatingInvariantsHold());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CascadeTest,
    ::testing::Values(CascadeCase{"DelClss", [] { DelObj.DelClss(2); },
                                  [](Snapshot& s) {
                                      DropNo(s.classes, 2);
                                      DropNo(s.students, 3);
                                      DropNo(s.students, 4);
                                      for (int a : {3, 4, 9, 10}) DropNo(s.commons, a);
                                      DropStudent(s.entries[1], 3);
                                      DropStudent(s.entries[1], 4);
                                      DropStudent(s.entries[2], 3);
                                  }},
                      CascadeCase{"DelLesson", [] { DelObj.DelLesson(3); },
                                  [](Snapshot& s) {
                                      DropNo(s.lessons, 3);
                                      for (int a : {11, 12, 13}) DropNo(s.commons, a);
                                      DropStudent(s.entries[2], 5);
                                      DropStudent(s.entries[2], 6);
                                      // the commission keeps its lesson numbers
                                  }},
                      CascadeCase{"DelStudent", [] { DelObj.DelStudent(1); },
                                  [](Snapshot& s) {
                                      DropNo(s.students, 1);
                                      for (int a : {1, 7, 13}) DropNo(s.commons, a);
                                      DropStudent(s.entries[1], 1);
                                      DropStudent(s.entries[2], 1);
                                  }},
                      CascadeCase{"DelMiddleRoom", [] { DelObj.DelRoom(2); },
                                  [](Snapshot& s) {
                                      DropNo(s.rooms, 2);
                                      Unplace(s.entries[1], 2);
                                      Unplace(s.entries[1], 5);
                                      Unplace(s.entries[2], 1);
                                      Unplace(s.entries[2], 6);
                                      s.roomSlots[1] = {{1, 1, 2, 2, 2}, {3, 2, 1, 2, 2}};
                                      s.roomSlots[2] = {{3, 1, 2, 2, 2}};
                                  }},
                      CascadeCase{"DelExam", [] { GenObj.DelExam(1); },
                                  [](Snapshot& s) {
                                      DropNo(s.exams, 1);
                                      s.entries.erase(1);
                                      s.roomSlots.erase(1);
                                      s.members.erase(1);
                                  }},
                      CascadeCase{"DelCommonOfAnotherLesson", // student 1 writes L1 and L2 in the exams, not L3
                                  [] { DelObj.DelCommon(1, 3); }, [](Snapshot& s) { DropNo(s.commons, 13); }},
                      CascadeCase{"DelCommonSeated", [] { DelObj.DelCommon(2, 2); },
                                  [](Snapshot& s) {
                                      DropNo(s.commons, 8);
                                      DropStudent(s.entries[2], 2);
                                  }},
                      CascadeCase{"DelCommonMissing", [] { DelObj.DelCommon(5, 2); }, [](Snapshot&) {}},
                      CascadeCase{"DelClassCommons", [] { DelObj.DelClassCommons(1, 2); },
                                  [](Snapshot& s) {
                                      DropNo(s.commons, 7);
                                      DropNo(s.commons, 8);
                                      DropStudent(s.entries[2], 1);
                                      DropStudent(s.entries[2], 2);
                                  }},
                      CascadeCase{"DelFirstRoomTwice",
                                  [] {
                                      DelObj.DelRoom(1);
                                      DelObj.DelRoom(1);
                                  },
                                  [](Snapshot& s) {
                                      DropNo(s.rooms, 1);
                                      Unplace(s.entries[1], 1);
                                      Unplace(s.entries[1], 4);
                                      s.roomSlots[1] = {{2, 3, 4, 3, 2}, {3, 2, 1, 2, 2}};
                                  }},
                      CascadeCase{"GenDelLevel", [] { GenObj.DelLevel(2); },
                                  [](Snapshot& s) {
                                      DropNo(s.levels, 2);
                                      DropNo(s.classes, 3);
                                      DropNo(s.students, 5);
                                      DropNo(s.students, 6);
                                      for (int a : {5, 6, 11, 12}) DropNo(s.commons, a);
                                      DropStudent(s.entries[1], 5);
                                      DropStudent(s.entries[1], 6);
                                      DropStudent(s.entries[2], 5);
                                      DropStudent(s.entries[2], 6);
                                  }},
                      CascadeCase{"GenDelTeacher", [] { GenObj.DelTeacher(1); },
                                  [](Snapshot& s) { DropNo(s.teachers, 1); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DelObjTest, DelLevelEqualsDeletingItsClassesThenTheLevel)
{
    for (int level : {1, 2, 3}) {
        BuildSmallSchool();
        for (int c : Nos(ClssList))
            if (ClssList.ByNo(c)->level == level) DelObj.DelClss(c);
        TLevelObj{}.Delete(level);
        const Snapshot byClasses = Take();

        BuildSmallSchool();
        GenObj.DelLevel(level);
        EXPECT_EQ(Take(), byClasses) << "level " << level;
        EXPECT_TRUE(AllSeatingInvariantsHold());
    }
}

TEST_F(DelObjTest, DeletedRoomsSlotsCarryTheNextRoomsTablesAndSeats)
{
    ExamType& e = Exam(2);
    e.TB(2).D = 33; // mark room 3's copy
    DelObj.DelRoom(2);
    ASSERT_EQ(e.RX, 1);
    EXPECT_EQ(e.TB(1).D, 33);
    EXPECT_EQ(e.TB(1).Seat(1, 1), 2); // student 2, entry 2, still seated in room 3
    EXPECT_EQ(e.KR(2), 1);
    EXPECT_EQ(e.TB(1).Seat(2, 1), 4);
    EXPECT_EQ(e.TB(1).Seat(1, 2), 0); // student 6 sat in the deleted room
}

TEST_F(DelObjTest, DeletingTheOnlyStudentOfAFullySeatedExam)
{
    ExamType& e = AddExam(3, "TEK");
    AddEntry(e, 6, 3);
    AddSlot(e, 1, 0, 0);
    Seat(e, 1, 1, 2, 2);
    const TableType before = e.TB(1);
    DelObj.DelStudent(6);
    EXPECT_EQ(e.SX, 0);
    EXPECT_EQ(e.TB(1).Seat(2, 2), 0);
    TableType cleared = before;
    cleared.SetSeat(2, 2, 0);
    EXPECT_EQ(std::memcmp(&e.TB(1), &cleared, sizeof(TableType)), 0);
    EXPECT_TRUE(AllSeatingInvariantsHold());
}

TEST_F(DelObjTest, RemovingEveryEntryOfAnExamOneByOne)
{
    for (int st = 6; st >= 1; --st) {
        DelObj.RemoveStudentFromExam(1, st);
        ASSERT_TRUE(SeatingInvariantHolds(1)) << "after student " << st;
    }
    EXPECT_EQ(Exam(1).SX, 0);
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(SeatObj.RoomOccupied(1, s), 0);
}

// The seat cleared is the cell itself: a stray cell never unseats the entry it names elsewhere.
TEST_F(DelObjTest, ClearRoomSeatsLeavesEntriesSeatedInOtherRooms)
{
    ExamType& e = Exam(1);
    e.TB(3).SetSeat(2, 2, 1); // names entry 1, which sits in room 1
    e.TB(3).SetSeat(2, 1, 6); // names unplaced entry 6
    e.TB(3).SetSeat(20, 20, 4000);
    DelObj.ClearRoomSeats(1, 3);
    EXPECT_TRUE(e.PT(1));
    EXPECT_EQ(e.TB(1).Seat(1, 1), 1);
    EXPECT_FALSE(e.PT(3)); // the one really seated in room 3
    EXPECT_EQ(SeatObj.RoomOccupied(1, 3), 0);
    EXPECT_EQ(e.TB(3).Seat(20, 20), 0);
    EXPECT_TRUE(AllSeatingInvariantsHold());
}

// A room listed in two slots (a damaged file) leaves with both; the others keep their seats.
TEST_F(DelObjTest, RemoveRoomFromExamTakesEverySlotOfTheRoom)
{
    ExamType& e = Exam(1);
    const int s = AddSlot(e, 1, 4, 4); // room 1 again, as slot 4
    AddEntry(e, 9, 1);
    Seat(e, 7, s, 2, 2);
    ASSERT_TRUE(AllSeatingInvariantsHold());
    DelObj.RemoveRoomFromExam(1, 1);
    EXPECT_EQ(Slots(e), (std::vector<SlotView>{{2, 3, 4, 3, 2}, {3, 2, 1, 2, 2}}));
    EXPECT_FALSE(e.PT(7));
    EXPECT_TRUE(e.PT(3));
    EXPECT_EQ(e.KR(3), 2);
    EXPECT_TRUE(AllSeatingInvariantsHold());
}

// Numbers left in exams by deleted teachers and lessons name no one.
TEST_F(DelObjTest, DeletedTeachersAndLessonsReadAsEmpty)
{
    GenObj.DelTeacher(1);
    DelObj.DelLesson(3);
    const ExamType& e = Exam(2);
    EXPECT_EQ(e.T1(2), 1);
    EXPECT_EQ(e.CN(1), 1);
    EXPECT_EQ(e.CL(2), 3);
    EXPECT_EQ(QueryObj.TeacherName(e.T1(2)), "");
    EXPECT_EQ(QueryObj.TeacherName(e.CN(1)), "");
    EXPECT_EQ(QueryObj.LessonName(e.CL(2)), "");
    EXPECT_EQ(QueryObj.TeacherName(e.CN(2)), "İPEK ŞAHİN");
}

TEST_F(DelObjTest, FindCommonAndRoomSlot)
{
    EXPECT_EQ(DelObj.FindCommon(4, 2), 10);
    EXPECT_EQ(DelObj.FindCommon(4, 3), 0);
    EXPECT_EQ(DelObj.RoomSlot(2, 3), 2);
    EXPECT_EQ(DelObj.RoomSlot(2, 1), 0);
    EXPECT_EQ(DelObj.RoomSlot(9, 1), 0);
}

} // namespace
