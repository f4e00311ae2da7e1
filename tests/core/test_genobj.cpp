// Exam member lists, general deletes and seat-table renewal on the small school.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>

#include "DelObj.h"
#include "GenObj.h"
#include "ProgObj.h"
#include "SeatObj.h"
#include "SeatingInvariant.h"
#include "SmallSchool.h"

namespace {

using namespace small_school;

// Every test starts from the small school with a fresh SeatObj and with the seating invariants
// already holding. TearDown also clears ProgList, which is cleared separately from the data lists.
class GenObjTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildSmallSchool();
        SeatObj = TSeatObj{};
        ASSERT_TRUE(AllSeatingInvariantsHold());
    }
    void TearDown() override
    {
        ClearDataLists();
        ProgList.Clear();
    }
};

std::vector<MemberView> Members(const ExamType& e)
{
    std::vector<MemberView> v;
    // Member indices are 1-based and run up to MemberCount(). Each member yields its (CN, CL) pair
    // in list order.
    for (int m = 1; m <= e.MemberCount(); ++m) v.push_back({e.CN(m), e.CL(m)});
    return v;
}

bool TableHasNoOccupants(const TableType& tb)
{
    // Scans the full MaxTableSize square rather than the room's own size, so a stray seat outside
    // the used area also counts.
    for (int r = 1; r <= MaxTableSize; ++r)
        for (int c = 1; c <= MaxTableSize; ++c)
            if (tb.Seat(r, c) != 0) return false;
    return true;
}

// ---- Removing a room slot: the three ways agree -------------------------------

struct RoomRemoval {
    const char* name;
    // The remove callback is called as (exam, room), the same order for all three routines.
    std::function<void(int exam, int room)> remove;
};

struct RoomRemovalCase {
    RoomRemoval how;
    int room;
};

void PrintTo(const RoomRemovalCase& c, std::ostream* os) { *os << c.how.name << " room " << c.room; }

class RoomRemovalTest : public GenObjTest, public ::testing::WithParamInterface<RoomRemovalCase> {};

// The expected lists are built first. The removed room's slot leaves, and each entry seated there
// becomes unplaced with zeroed seat fields.
TEST_P(RoomRemovalTest, SlotLeavesWithItsInvigilatorsTableAndSeats)
{
    const auto& c = GetParam();
    ExamType& e = Exam(1);
    // Tags each slot's table with 100 + its room number, so after the removal every remaining slot
    // can be checked to have carried its own table along.
    for (int s = 1; s <= e.RX; ++s) e.TB(s).D = 100 + e.RN(s);
    std::vector<SlotView> slots = Slots(e);
    std::erase_if(slots, [&](const SlotView& v) { return v.rn == c.room; });
    std::vector<EntryView> entries = Entries(e);
    for (auto& v : entries)
        if (v.room == c.room) v = {v.sn, v.ln, false, 0, 0, 0};

    c.how.remove(1, c.room);

    EXPECT_EQ(Slots(e), slots);
    EXPECT_EQ(Entries(e), entries);
    for (int s = 1; s <= e.RX; ++s) EXPECT_EQ(e.TB(s).D, 100 + e.RN(s)) << "slot " << s;
    EXPECT_TRUE(AllSeatingInvariantsHold());
}

// GenObj, DelObj and SeatObj each remove a room from an exam. They must leave identical results.
const RoomRemoval kRemovals[] = {
    {"RemoveRoomFromList", [](int e, int r) { GenObj.RemoveRoomFromList(e, r); }},
    {"RemoveRoomFromExam", [](int e, int r) { DelObj.RemoveRoomFromExam(e, r); }},
    {"RemoveExamRoom", [](int e, int r) { SeatObj.RemoveExamRoom(e, r); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, RoomRemovalTest,
                         ::testing::Values(RoomRemovalCase{kRemovals[0], 1}, RoomRemovalCase{kRemovals[0], 2},
                                           RoomRemovalCase{kRemovals[0], 3}, RoomRemovalCase{kRemovals[0], 8},
                                           RoomRemovalCase{kRemovals[1], 1}, RoomRemovalCase{kRemovals[1], 2},
                                           RoomRemovalCase{kRemovals[1], 3}, RoomRemovalCase{kRemovals[2], 2}));

// ---- Entries, rooms and commission ----------------------------------------------

TEST_F(GenObjTest, AddStudentToExamOncePerStudent)
{
    ExamType& e = Exam(2);
    // A student who already has an entry is refused even when the lesson differs, and SX stays at
    // 5.
    EXPECT_FALSE(GenObj.AddStudentToExam(2, 5, 2)); // has an entry with lesson 3
    EXPECT_EQ(e.SX, 5);
    EXPECT_TRUE(GenObj.ExamLacksStudent(2, 4, 0));
    // A new entry goes to the end of the list as unplaced.
    EXPECT_TRUE(GenObj.AddStudentToExam(2, 4, 2));
    ASSERT_EQ(e.SX, 6);
    EXPECT_EQ(e.SN(6), 4);
    EXPECT_EQ(e.LN(6), 2);
    EXPECT_FALSE(e.PT(6));
    EXPECT_FALSE(GenObj.AddStudentToExam(9, 4, 2)); // no such exam
    EXPECT_TRUE(AllSeatingInvariantsHold());
}

TEST_F(GenObjTest, AddRoomToExamGivesANewSlotNoInvigilatorsAndNoOccupants)
{
    ExamType& e = Exam(1);
    // A room that is already in the exam is refused.
    EXPECT_FALSE(GenObj.AddRoomToExam(1, 2));
    EXPECT_EQ(e.RX, 3);
    GenObj.RemoveRoomFromList(1, 1);
    // The place of the former slot 3 still holds room 3's table with entry 3 in it.
    EXPECT_TRUE(GenObj.ExamLacksRoom(1, 1));
    // After room 1's slot is removed, re-adding room 1 appends it as slot 3. That position must
    // come back with no invigilators and an empty table, not room 3's old occupants.
    EXPECT_TRUE(GenObj.AddRoomToExam(1, 1));
    ASSERT_EQ(e.RX, 3);
    EXPECT_EQ(e.RN(3), 1);
    EXPECT_EQ(e.T1(3), 0);
    EXPECT_EQ(e.T2(3), 0);
    EXPECT_TRUE(TableHasNoOccupants(e.TB(3)));
    EXPECT_TRUE(AllSeatingInvariantsHold());
}

TEST_F(GenObjTest, CommissionMembers)
{
    ExamType& e = Exam(2);
    // Teacher 2 is already a member, so the add is refused.
    EXPECT_FALSE(GenObj.AddTeacherToExam(2, 2));
    EXPECT_TRUE(GenObj.AddTeacherToExam(2, 4));
    // Gives teacher 4 a nonzero CL so the test can see that the value survives the later shift.
    e.CL(3) = 1;
    EXPECT_EQ(Members(e), (std::vector<MemberView>{{1, 2}, {2, 3}, {4, 1}}));
    // Removing a member shifts the later members down together with their CL. A re-added teacher
    // starts with CL 0 at the end.
    GenObj.RemoveTeacherFromExam(2, 2);
    EXPECT_EQ(Members(e), (std::vector<MemberView>{{1, 2}, {4, 1}}));
    EXPECT_TRUE(GenObj.ExamLacksTeacher(2, 2));
    EXPECT_TRUE(GenObj.AddTeacherToExam(2, 2));
    EXPECT_EQ(Members(e), (std::vector<MemberView>{{1, 2}, {4, 1}, {2, 0}}));
    // Removing a teacher who is not a member changes nothing, so CX stays at 3.
    GenObj.RemoveTeacherFromExam(2, 3); // not a member
    EXPECT_EQ(e.CX, 3);
}

// Full member lists refuse another member instead of writing past the arrays.
struct CapacityCase {
    const char* name;
    // fill brings the list exactly to its limit. add tries one more through GenObj. count reads
    // the list's length.
    std::function<void(ExamType&)> fill;
    std::function<bool()> add;
    std::function<int(const ExamType&)> count;
    int limit;
};

void PrintTo(const CapacityCase& c, std::ostream* os) { *os << c.name; }

class CapacityTest : public GenObjTest, public ::testing::WithParamInterface<CapacityCase> {};

// Uses a new exam 3 so the small school's exams stay untouched.
TEST_P(CapacityTest, FullListRefusesTheNextOne)
{
    const auto& c = GetParam();
    ExamType& e = AddExam(3, "DOLU");
    c.fill(e);
    ASSERT_EQ(c.count(e), c.limit);
    const auto after = std::make_unique<ExamType>(e);
    EXPECT_FALSE(c.add());
    EXPECT_EQ(c.count(e), c.limit);
    // A byte comparison of the whole record shows that the refused add wrote nothing anywhere in
    // it.
    EXPECT_EQ(std::memcmp(after.get(), &e, sizeof(ExamType)), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CapacityTest,
                         ::testing::Values(CapacityCase{"Entries",
                                                        [](ExamType& e) {
                                                            // Numbers from 1000 up keep the filler apart from id
                                                            // 1. The later add of id 1 is then refused for
                                                            // capacity, not as a duplicate.
                                                            for (int i = 1; i <= MaxEntries; ++i)
                                                                AddEntry(e, 1000 + i, 1);
                                                        },
                                                        [] { return GenObj.AddStudentToExam(3, 1, 1); },
                                                        [](const ExamType& e) { return e.SX; }, MaxEntries},
                                           CapacityCase{"Rooms",
                                                        [](ExamType& e) {
                                                            for (int r = 1; r <= MaxRoomSlots; ++r)
                                                                AddSlot(e, 1000 + r, 0, 0);
                                                        },
                                                        [] { return GenObj.AddRoomToExam(3, 1); },
                                                        [](const ExamType& e) { return e.RX; }, MaxRoomSlots},
                                           CapacityCase{"Commission",
                                                        [](ExamType& e) {
                                                            for (int m = 1; m <= MaxCommission; ++m)
                                                                AddMember(e, 1000 + m, 0);
                                                        },
                                                        [] { return GenObj.AddTeacherToExam(3, 1); },
                                                        [](const ExamType& e) { return e.CX; }, MaxCommission}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Assignments -------------------------------------------------------------

TEST_F(GenObjTest, CopyClassmateLessons)
{
    AddStudent(7, 1, "YENİ ÖĞRENCİ");
    // The student list is re-indexed so lookups by number find student 7.
    StudentList.Reindex();
    EXPECT_TRUE(GenObj.LacksCommon(7, 1));
    // Student 1 owns the first assignment of class 1: lessons 1, 2 and 3.
    EXPECT_EQ(GenObj.CopyClassmateLessons(7), 3);
    EXPECT_FALSE(GenObj.LacksCommon(7, 1));
    EXPECT_FALSE(GenObj.LacksCommon(7, 2));
    EXPECT_FALSE(GenObj.LacksCommon(7, 3));
    EXPECT_EQ(CommonList.Count(), 16);
    EXPECT_EQ(CommonList.At(15).No, 16);
    EXPECT_EQ(CommonNextNo, 17);
    // A second call finds every lesson present.
    EXPECT_EQ(GenObj.CopyClassmateLessons(7), 0);
    // Student 4 (class 2) already has lessons 1 and 2 of classmate 3.
    EXPECT_EQ(GenObj.CopyClassmateLessons(4), 0);
}

TEST_F(GenObjTest, CopyClassmateLessonsWithoutClassmates)
{
    // Class 4 has no other student, so there is nothing to copy. Unknown student 99 also adds
    // nothing, and the list stays at its 13 records.
    AddClss(4, 2, "10-B");
    AddStudent(7, 4, "İLK ÖĞRENCİ");
    ClssList.Reindex();
    StudentList.Reindex();
    EXPECT_EQ(GenObj.CopyClassmateLessons(7), 0);
    EXPECT_EQ(GenObj.CopyClassmateLessons(99), 0);
    EXPECT_EQ(CommonList.Count(), 13);
}

TEST_F(GenObjTest, AddFittingCommonsToExam)
{
    // Exam 2 holds (class 1, L2), (class 2, L2), (class 3, L3): student 4 with L2 is missing.
    EXPECT_EQ(GenObj.AddFittingCommonsToExam(2), 1);
    const ExamType& e2 = Exam(2);
    ASSERT_EQ(e2.SX, 6);
    EXPECT_EQ(e2.SN(6), 4);
    EXPECT_EQ(e2.LN(6), 2);
    EXPECT_EQ(GenObj.AddFittingCommonsToExam(2), 0);

    // One entry of class 1 with L1: only its classmate follows.
    ExamType& e3 = AddExam(3, "TEK");
    // Student 2 of class 1 with lesson 1 pulls in classmate 1 only, appended after it as unplaced.
    AddEntry(e3, 2, 1);
    EXPECT_EQ(GenObj.AddFittingCommonsToExam(3), 1);
    EXPECT_EQ(Entries(e3), (std::vector<EntryView>{{2, 1, false, 0, 0, 0}, {1, 1, false, 0, 0, 0}}));

    // An assignment of a student who is not in the list fits nothing.
    AddCommon(20, 77, 1);
    CommonList.Reindex();
    EXPECT_EQ(GenObj.AddFittingCommonsToExam(1), 0);
    EXPECT_TRUE(AllSeatingInvariantsHold());
}

TEST_F(GenObjTest, OpenEntryCount)
{
    // OpenEntryCount counts unplaced entries. An empty exam and an unknown exam number both give
    // 0.
    EXPECT_EQ(GenObj.OpenEntryCount(1), 1);
    EXPECT_EQ(GenObj.OpenEntryCount(2), 1);
    AddExam(3, "BOŞ");
    EXPECT_EQ(GenObj.OpenEntryCount(3), 0);
    EXPECT_EQ(GenObj.OpenEntryCount(9), 0);
}

// ---- Deletes -----------------------------------------------------------------

TEST_F(GenObjTest, DelExamWithAndWithoutEntries)
{
    AddExam(3, "BOŞ");
    // Exams are deleted both without and with entries. The survivor's RecNo is renumbered to 1,
    // and deleting a number that is gone is a no-op.
    GenObj.DelExam(3);
    GenObj.DelExam(2);
    EXPECT_EQ(Nos(ExamList), std::vector<int>{1});
    EXPECT_EQ(ExamList.At(0).RecNo, 1);
    GenObj.DelExam(2); // gone already
    EXPECT_EQ(ExamList.Count(), 1);
}

TEST_F(GenObjTest, DelLevelWithoutClassesDeletesOnlyTheLevel)
{
    AddLevel(3, "11");
    LevelList.Reindex();
    const Snapshot before = Take();
    // A level without classes leaves every other list exactly as before.
    GenObj.DelLevel(3);
    Snapshot expected = before;
    DropNo(expected.levels, 3);
    EXPECT_EQ(Take(), expected);
}

TEST_F(GenObjTest, DelProgDeletesTheRecordOnly)
{
    ProgType p{};
    p.No = 1;
    ProgList.Append(p);
    p.No = 2;
    ProgList.Append(p);
    ProgList.Reindex();
    const Snapshot before = Take();
    // The snapshot comparison shows that deleting a prog record touches no data list.
    GenObj.DelProg(1);
    EXPECT_EQ(Nos(ProgList), std::vector<int>{2});
    EXPECT_EQ(Take(), before);
}

// ---- Seat tables -------------------------------------------------------------

TEST_F(GenObjTest, RefreshRoomTableInExamsRenewsOnlyExamsWithOpenEntries)
{
    RoomType& room = *RoomList.ByNo(3);
    // The room record is given a 4×3 table with one unusable cell and stray seat values. The
    // refresh copies the layout but none of these seat values.
    room.TB = MakeTable(4, 3);
    room.TB.SetUsable(3, 4, false);
    room.TB.SetSeat(1, 1, 5); // whatever the room record holds, it names no entry
    room.TB.SetSeat(3, 3, 4999);
    // Exam 2 fully seated: it keeps its table.
    SeatObj.AssignSeat(2, 1, 2, 2, 3);
    ASSERT_EQ(GenObj.OpenEntryCount(2), 0);
    const auto exam2 = std::make_unique<ExamType>(Exam(2));

    ExamType& e1 = Exam(1);
    std::vector<SlotView> slots = Slots(e1);
    slots[2] = {3, 2, 1, 4, 3};
    std::vector<EntryView> entries = Entries(e1);
    Unplace(entries, 3); // seated in room 3

    GenObj.RefreshRoomTableInExams(3);

    EXPECT_EQ(Slots(e1), slots);
    EXPECT_EQ(Entries(e1), entries);
    // The expected slot table is the room's table with every seat cleared.
    TableType expected = room.TB;
    for (int r = 1; r <= MaxTableSize; ++r)
        for (int c = 1; c <= MaxTableSize; ++c) expected.SetSeat(r, c, 0);
    EXPECT_EQ(std::memcmp(&e1.TB(3), &expected, sizeof(TableType)), 0);
    EXPECT_EQ(std::memcmp(exam2.get(), &Exam(2), sizeof(ExamType)), 0);
    EXPECT_TRUE(AllSeatingInvariantsHold());
}

TEST_F(GenObjTest, RefreshAllRoomTablesLeavesOnlyUnplacedEntriesInExamsWithOpenEntries)
{
    // A stray seat in room 2's record must not reach any exam. Both exams have open entries, so
    // all their entries end up unplaced and all their tables empty.
    RoomList.ByNo(2)->TB.SetSeat(2, 3, 1);
    GenObj.RefreshAllRoomTables();
    for (int exam : {1, 2}) {
        const ExamType& e = Exam(exam);
        for (int i = 1; i <= e.SX; ++i) EXPECT_FALSE(e.PT(i)) << "exam " << exam << " entry " << i;
        for (int s = 1; s <= e.RX; ++s) EXPECT_TRUE(TableHasNoOccupants(e.TB(s)));
    }
    EXPECT_TRUE(AllSeatingInvariantsHold());
}

TEST_F(GenObjTest, RefreshExamRoomTableOfARoomThatIsGone)
{
    const Snapshot before = Take();
    // An unknown room and an unknown exam are both ignored, leaving every list unchanged.
    GenObj.RefreshExamRoomTable(1, 42);
    GenObj.RefreshExamRoomTable(42, 1);
    EXPECT_EQ(Take(), before);
}

} // namespace
