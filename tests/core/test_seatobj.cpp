// Seat-map operations on the small school: every case checks the two-way
// seating invariant afterwards, and what moved where.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "SeatObj.h"
#include "SeatingInvariant.h"
#include "SmallSchool.h"

namespace {

// Throws instead of handing back a null pointer, so a missing exam fails the test rather than
// crashing it.
ExamType& Exam(int no)
{
    ExamType* e = ExamList.ByNo(no);
    if (e == nullptr) throw std::runtime_error("exam missing");
    return *e;
}

using small_school::Entries;
using small_school::EntryView;
using small_school::Slots;
using small_school::SlotView;

// Erases a student record and reindexes its list, while exams keep entries that still name the
// student. This is how the tests make entries whose student is gone.
void EraseStudentRecord(int no)
{
    StudentList.EraseAt(StudentList.PosOf(no));
    StudentList.Reindex();
}

// SeatObj is reset to a fresh object so RoomOrder and other state from an earlier test cannot leak
// in. The invariant check before each test makes any later failure belong to the operation under
// test.
class SeatObjTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildSmallSchool();
        SeatObj = TSeatObj{};
        ASSERT_TRUE(AllSeatingInvariantsHold());
    }
    void TearDown() override { ClearDataLists(); }
};

// ---- RemoveExamStudent ------------------------------------------------------

struct RemoveStudentCase {
    const char* name;
    int exam;
    int student;
};

// Lets gtest print the case name in failure messages instead of raw bytes.
void PrintTo(const RemoveStudentCase& c, std::ostream* os) { *os << c.name; }

class RemoveExamStudentTest : public SeatObjTest, public ::testing::WithParamInterface<RemoveStudentCase> {};

// The expected entries are the current list without the student's entry. After the removal the
// list must equal it exactly, so every later entry moves down one index and keeps its seat, and SX
// is the remaining count. A student not in the exam, or with no record, changes nothing.
TEST_P(RemoveExamStudentTest, LaterEntriesMoveDownAndKeepTheirSeats)
{
    const auto& c = GetParam();
    ExamType& e = Exam(c.exam);
    std::vector<EntryView> expected = Entries(e);
    std::erase_if(expected, [&](const EntryView& v) { return v.sn == c.student; });

    SeatObj.RemoveExamStudent(c.exam, c.student);

    EXPECT_EQ(Entries(e), expected);
    EXPECT_EQ(e.SX, static_cast<int>(expected.size()));
    EXPECT_TRUE(AllSeatingInvariantsHold());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveExamStudentTest,
    ::testing::Values(RemoveStudentCase{"FirstPlaced", 1, 1}, RemoveStudentCase{"MiddlePlaced", 1, 3},
                      RemoveStudentCase{"LastUnplaced", 1, 6}, RemoveStudentCase{"LastPlaced", 2, 6},
                      RemoveStudentCase{"UnplacedBeforePlaced", 2, 3}, RemoveStudentCase{"NotInExam", 2, 4},
                      RemoveStudentCase{"NoSuchStudent", 1, 99}),
    [](const auto& info) { return std::string(info.param.name); });

// Table cells hold entry indexes, not student numbers. Removing entry 1 therefore rewrites each
// remaining cell: the cell that held 2 in slot 2 now holds 1, and so on.
TEST_F(SeatObjTest, RemovingFirstOfThreeSeatedEntriesRewritesTheirCells)
{
    ExamType& e = Exam(1);
    SeatObj.RemoveExamStudent(1, 1);
    EXPECT_EQ(e.TB(1).Seat(1, 1), 0);
    EXPECT_EQ(e.TB(2).Seat(1, 1), 1); // student 2, now entry 1
    EXPECT_EQ(e.TB(3).Seat(1, 1), 2);
    EXPECT_EQ(e.TB(1).Seat(1, 2), 3);
    EXPECT_EQ(e.TB(2).Seat(2, 2), 4);
}

// An exam with no entries stays at SX 0.
TEST_F(SeatObjTest, RemoveExamStudentOnEmptyExamChangesNothing)
{
    ExamType& e = small_school::AddExam(3, "BOŞ");
    SeatObj.RemoveExamStudent(3, 1);
    EXPECT_EQ(e.SX, 0);
}

// Removing level 1 leaves students 5 and 6 as entries 1 and 2, in their old order. Removing by
// class and lesson drops only entries matching both, so the second call finds nothing.
TEST_F(SeatObjTest, RemoveExamLevelAndClassLesson)
{
    SeatObj.RemoveExamLevel(1, 1);
    EXPECT_EQ(Exam(1).SX, 2);
    EXPECT_EQ(Exam(1).SN(1), 5);
    EXPECT_EQ(Exam(1).SN(2), 6);

    SeatObj.RemoveExamClassLesson(2, 3, 3); // students 5 and 6 with lesson 3
    EXPECT_EQ(Exam(2).SX, 3);
    SeatObj.RemoveExamClassLesson(2, 1, 3); // class 1 writes lesson 2 here: nothing
    EXPECT_EQ(Exam(2).SX, 3);
    EXPECT_TRUE(AllSeatingInvariantsHold());
}

// ---- RemoveExamRoom ---------------------------------------------------------

struct RemoveRoomCase {
    const char* name;
    int room;
};

void PrintTo(const RemoveRoomCase& c, std::ostream* os) { *os << c.name; }

class RemoveExamRoomTest : public SeatObjTest, public ::testing::WithParamInterface<RemoveRoomCase> {};

// Each slot's table is marked with 100 + its room number. After the room is removed every
// remaining slot still carries its own room's mark, so tables move with their slots. Entries
// seated in the removed room become unplaced with zero slot and coordinates. Room 7, which is not
// used, changes nothing.
TEST_P(RemoveExamRoomTest, SlotGoesWithInvigilatorsAndTableAndSeatsFollow)
{
    const int room = GetParam().room;
    ExamType& e = Exam(1);
    // Mark each room's table so its copy can be recognised after the move.
    for (int s = 1; s <= e.RX; ++s) e.TB(s).D = 100 + e.RN(s);
    std::vector<SlotView> slots = Slots(e);
    std::erase_if(slots, [&](const SlotView& v) { return v.rn == room; });
    std::vector<EntryView> entries = Entries(e);
    for (auto& v : entries)
        if (v.room == room) v = {v.sn, v.ln, false, 0, 0, 0};

    SeatObj.RemoveExamRoom(1, room);

    EXPECT_EQ(Slots(e), slots);
    EXPECT_EQ(Entries(e), entries);
    for (int s = 1; s <= e.RX; ++s) EXPECT_EQ(e.TB(s).D, 100 + e.RN(s));
    EXPECT_TRUE(AllSeatingInvariantsHold());
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoveExamRoomTest,
                         ::testing::Values(RemoveRoomCase{"First", 1}, RemoveRoomCase{"Middle", 2},
                                           RemoveRoomCase{"Last", 3}, RemoveRoomCase{"NotUsed", 7}),
                         [](const auto& info) { return std::string(info.param.name); });

// Slot 1's table names entry 6 in a cell far outside the room. After rooms 3 and 1 are removed,
// one slot is left and entry 6 is still unplaced, so the stray cell seated no one on its way out.
TEST_F(SeatObjTest, RemoveExamRoomClearsCellsOutsideTheRoomsSize)
{
    ExamType& e = Exam(1);
    e.TB(1).SetSeat(20, 20, 6); // stray occupant far outside the 2 x 2 room
    SeatObj.RemoveExamRoom(1, 3);
    SeatObj.RemoveExamRoom(1, 1);
    EXPECT_EQ(e.RX, 1);
    EXPECT_FALSE(e.PT(6));
    EXPECT_TRUE(AllSeatingInvariantsHold());
}

// ---- ClearSeat and AssignSeat --------------------------------------------------

TEST_F(SeatObjTest, ClearSeatUnseatsTheOccupant)
{
    ExamType& e = Exam(1);
    // ClearSeat takes exam, slot and two coordinates. Clearing the cell of entry 5 unplaces it. A
    // second call on the now empty cell is a no-op.
    SeatObj.ClearSeat(1, 2, 2, 2);
    EXPECT_FALSE(e.PT(5));
    EXPECT_EQ(e.TB(2).Seat(2, 2), 0);
    SeatObj.ClearSeat(1, 2, 2, 2); // empty now: nothing
    EXPECT_TRUE(AllSeatingInvariantsHold());
}

struct StrayCase {
    const char* name;
    int occupant; // what the stray cell names
};

void PrintTo(const StrayCase& c, std::ostream* os) { *os << c.name; }

// The stray cell names an entry seated elsewhere, an unplaced one, an index past SX, a huge index
// or a negative one. In every case only that cell is emptied.
class ClearSeatStrayTest : public SeatObjTest, public ::testing::WithParamInterface<StrayCase> {};

// A cell whose occupant does not sit there is emptied; the occupant keeps its own seat.
TEST_P(ClearSeatStrayTest, OnlyTheCellIsEmptied)
{
    ExamType& e = Exam(1);
    e.TB(3).SetSeat(2, 2, GetParam().occupant);
    const std::vector<EntryView> before = Entries(e);
    SeatObj.ClearSeat(1, 3, 2, 2);
    EXPECT_EQ(e.TB(3).Seat(2, 2), 0);
    EXPECT_EQ(Entries(e), before);
    EXPECT_TRUE(AllSeatingInvariantsHold());

    // The same through a room removal and a reset.
    e.TB(3).SetSeat(2, 2, GetParam().occupant);
    SeatObj.RemoveExamRoom(1, 3);
    EXPECT_TRUE(AllSeatingInvariantsHold());
}

INSTANTIATE_TEST_SUITE_P(Cases, ClearSeatStrayTest,
                         ::testing::Values(StrayCase{"SeatedElsewhere", 1}, StrayCase{"Unplaced", 6},
                                           StrayCase{"BeyondEntries", 7}, StrayCase{"FarBeyond", 99999},
                                           StrayCase{"Negative", -3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each row has a slot of 0, past RX or past the 100 tables, or a coordinate of 0, 21 or below.
// None of them throws, changes an entry or can be placed, and the counters answer 0.
TEST_F(SeatObjTest, SeatsOutsideTheTablesAreNeverTouched)
{
    ExamType& e = Exam(1);
    const std::vector<EntryView> before = Entries(e);
    const int bad[][3] = {{0, 1, 1}, {4, 1, 1},  {101, 1, 1}, {1, 0, 1},
                          {1, 1, 0}, {1, 21, 1}, {1, 1, 21},  {-1, -1, -1}};
    for (const auto& b : bad) {
        EXPECT_NO_THROW(SeatObj.ClearSeat(1, b[0], b[1], b[2]));
        EXPECT_NO_THROW(SeatObj.AssignSeat(1, b[0], b[1], b[2], 6));
        EXPECT_FALSE(SeatObj.CanPlaceAt(1, b[0], b[1], b[2], 6));
    }
    EXPECT_EQ(Entries(e), before);
    EXPECT_EQ(SeatObj.TableSeatCount(1, 0), 0);
    EXPECT_EQ(SeatObj.RoomOccupied(1, 4), 0);
    // Entries outside 1..SX are not seated either.
    SeatObj.AssignSeat(1, 3, 2, 2, 7);
    SeatObj.AssignSeat(1, 3, 2, 2, 0);
    EXPECT_EQ(e.TB(3).Seat(2, 2), 0);
    // An absent exam is no exam.
    EXPECT_NO_THROW(SeatObj.ClearSeat(42, 1, 1, 1));
    EXPECT_TRUE(AllSeatingInvariantsHold());
}

// CanPlaceAt asks only whether the entry is unplaced and the cell usable. A cell already held by
// another entry still answers true.
TEST_F(SeatObjTest, CanPlaceAtTestsOnlyTheEntryAndTheUsableFlag)
{
    ExamType& e = Exam(1);
    EXPECT_TRUE(SeatObj.CanPlaceAt(1, 1, 1, 1, 6)); // occupied by entry 1, still True
    EXPECT_TRUE(SeatObj.CanPlaceAt(1, 1, 2, 2, 6));
    EXPECT_FALSE(SeatObj.CanPlaceAt(1, 1, 2, 2, 1)); // entry 1 is placed
    e.TB(1).SetUsable(2, 2, false);
    EXPECT_FALSE(SeatObj.CanPlaceAt(1, 1, 2, 2, 6));
}

// AssignSeat takes exam, slot, the two coordinates, then the entry. It records slot 3 in KR and
// the coordinates in KY and KX. Moving the entry again empties its old cell, and seating it on
// entry 1's cell unplaces entry 1.
TEST_F(SeatObjTest, AssignSeatKeepsTheMapWhole)
{
    ExamType& e = Exam(1);
    SeatObj.AssignSeat(1, 3, 2, 2, 6);
    EXPECT_TRUE(e.PT(6));
    EXPECT_EQ(e.KR(6), 3);
    EXPECT_EQ(e.KY(6), 2);
    EXPECT_EQ(e.KX(6), 2);
    EXPECT_TRUE(AllSeatingInvariantsHold());

    // Moving a seated entry empties its former seat.
    SeatObj.AssignSeat(1, 1, 2, 1, 6);
    EXPECT_EQ(e.TB(3).Seat(2, 2), 0);
    EXPECT_TRUE(AllSeatingInvariantsHold());

    // Seating onto an occupied seat unseats the one who sat there.
    SeatObj.AssignSeat(1, 1, 1, 1, 6);
    EXPECT_FALSE(e.PT(1));
    EXPECT_EQ(e.TB(1).Seat(1, 1), 6);
    EXPECT_TRUE(AllSeatingInvariantsHold());
}

// ---- ResetExamSeating and ClearExamStudents ----------------------------------

TEST_F(SeatObjTest, ResetAfterAStudentWasDeleted)
{
    // After student 3 is erased, the reset keeps entries 1, 2, 4, 5 and 6 in order, all unplaced.
    // It empties every cell, even one outside the room. A cell that held an entry becomes usable
    // again, while an empty unusable cell stays unusable.
    ExamType& e = Exam(1);
    e.TB(2).SetUsable(2, 2, false); // held entry 5: usable again after the reset
    e.TB(3).SetUsable(2, 2, false); // empty: stays unusable
    e.TB(1).SetSeat(15, 15, 4);     // stray cell outside the room is emptied as well
    EraseStudentRecord(3);

    SeatObj.ResetExamSeating(1);

    ASSERT_EQ(e.SX, 5);
    const int students[] = {1, 2, 4, 5, 6};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(e.SN(i), students[i - 1]);
        EXPECT_EQ(e.LN(i), 1);
        EXPECT_FALSE(e.PT(i));
    }
    for (int s = 1; s <= e.RX; ++s) EXPECT_EQ(SeatObj.RoomOccupied(1, s), 0);
    EXPECT_EQ(e.TB(1).Seat(15, 15), 0);
    EXPECT_TRUE(e.TB(2).Usable(2, 2));
    EXPECT_TRUE(e.TB(1).Usable(15, 15)); // it held an index
    EXPECT_FALSE(e.TB(3).Usable(2, 2));
    EXPECT_TRUE(AllSeatingInvariantsHold());
}

TEST_F(SeatObjTest, ClearExamStudentsDropsEveryEntry)
{
    // Only the entries go; both slots stay, now empty.
    ExamType& e = Exam(2);
    SeatObj.ClearExamStudents(2);
    EXPECT_EQ(e.SX, 0);
    EXPECT_EQ(e.RX, 2);
    EXPECT_EQ(SeatObj.RoomOccupied(2, 1) + SeatObj.RoomOccupied(2, 2), 0);
    EXPECT_TRUE(AllSeatingInvariantsHold());
}

// ---- Counts ---------------------------------------------------------------------

TEST_F(SeatObjTest, CountsLookOnlyInsideTheRoom)
{
    // Counts use only cells inside each room's size. The exam's 14 seats are 4 + 6 + 4. A usable,
    // occupied cell at (5,5), outside slot 1's 2 by 2 room, adds neither a seat nor an occupant.
    // Making (1,2) unusable leaves 3.
    ExamType& e = Exam(1);
    EXPECT_EQ(SeatObj.TableSeatCount(1, 2), 6);
    EXPECT_EQ(SeatObj.ExamSeatCount(1), 14);
    EXPECT_EQ(SeatObj.RoomOccupied(1, 1), 2);
    e.TB(1).SetUsable(5, 5, true);
    e.TB(1).SetSeat(5, 5, 6);
    EXPECT_EQ(SeatObj.TableSeatCount(1, 1), 4);
    EXPECT_EQ(SeatObj.RoomOccupied(1, 1), 2);
    e.TB(1).SetUsable(1, 2, false);
    EXPECT_EQ(SeatObj.TableSeatCount(1, 1), 3);
    EXPECT_EQ(SeatObj.ExamSeatCount(42), 0);
}

TEST_F(SeatObjTest, CountExamClassCountsPlacedAndUnplaced)
{
    // Entries count whether seated or not. Once student 6's record is gone, its entry belongs to
    // no class, and class 0 does not match it.
    EXPECT_EQ(SeatObj.CountExamClass(1, 3), 2);
    EXPECT_EQ(SeatObj.CountExamClass(2, 1), 2);
    EraseStudentRecord(6);
    EXPECT_EQ(SeatObj.CountExamClass(1, 3), 1);
    EXPECT_EQ(SeatObj.CountExamClass(1, 0), 0); // a missing student has no class
}

TEST_F(SeatObjTest, HasUnseated)
{
    // Exam 0 answers false, while the empty exam 3 answers true. Seating entry 6, the one unplaced
    // entry, turns exam 1 to false.
    EXPECT_FALSE(SeatObj.HasUnseated(0));
    EXPECT_TRUE(SeatObj.HasUnseated(1));
    small_school::AddExam(3, "BOŞ");
    EXPECT_TRUE(SeatObj.HasUnseated(3));
    SeatObj.AssignSeat(1, 3, 2, 2, 6);
    EXPECT_FALSE(SeatObj.HasUnseated(1));
}

// ---- SortExamRooms ------------------------------------------------------------

TEST_F(SeatObjTest, SortExamRoomsReproducesTheExchangeOrder)
{
    // Exam 1 holds 2, 2 and 1 seated entries in slots 1, 2, 3.
    ASSERT_EQ(SeatObj.RoomOccupied(1, 1), 2);
    // With occupancy 2, 2, 1, RoomOrder[1..3] lists the slots from fewest occupants up: 3, then 2
    // before 1 for the tie.
    ASSERT_EQ(SeatObj.RoomOccupied(1, 2), 2);
    ASSERT_EQ(SeatObj.RoomOccupied(1, 3), 1);
    SeatObj.SortExamRooms(1);
    EXPECT_EQ(SeatObj.RoomOrder[1], 3);
    EXPECT_EQ(SeatObj.RoomOrder[2], 2); // a stable sort would give 1 here
    EXPECT_EQ(SeatObj.RoomOrder[3], 1);
    EXPECT_TRUE(AllSeatingInvariantsHold());
}

struct SortCase {
    std::vector<int> occupancy;
    std::vector<int> order;
};

void PrintTo(const SortCase& c, std::ostream* os)
{
    *os << "occupancy";
    for (int o : c.occupancy) *os << ' ' << o;
}

class SortExamRoomsTest : public SeatObjTest, public ::testing::WithParamInterface<SortCase> {};

// One slot per occupancy value. The k-th occupant sits at row 1 + k/3, column 1 + k%3, so 5
// occupants fill (1,1), (1,2), (1,3), (2,1) and (2,2).
TEST_P(SortExamRoomsTest, Order)
{
    const auto& c = GetParam();
    ExamType& e = small_school::AddExam(3, "SIRA");
    int entry = 0;
    for (int occ : c.occupancy) {
        const int s = small_school::AddSlot(e, 2, 0, 0); // 6 seats
        for (int k = 0; k < occ; ++k) {
            small_school::AddEntry(e, 1, 1);
            small_school::Seat(e, ++entry, s, 1 + k / 3, 1 + k % 3);
        }
    }
    SeatObj.SortExamRooms(3);
    std::vector<int> order;
    for (std::size_t k = 1; k <= c.occupancy.size(); ++k) order.push_back(SeatObj.RoomOrder[k]);
    EXPECT_EQ(order, c.order);
}

// {5,0,5,0} gives {2,4,3,1}: empty slots first, and the tied slots do not keep their original
// order.
INSTANTIATE_TEST_SUITE_P(Cases, SortExamRoomsTest,
                         ::testing::Values(SortCase{{2, 2, 1}, {3, 2, 1}}, SortCase{{1, 2, 3}, {1, 2, 3}},
                                           SortCase{{3, 2, 1}, {3, 2, 1}}, SortCase{{0, 0, 0}, {1, 2, 3}},
                                           SortCase{{5, 0, 5, 0}, {2, 4, 3, 1}}, SortCase{{4}, {1}}));

// An exam with no slots leaves RoomOrder untouched, so the 7 placed there survives.
TEST_F(SeatObjTest, SortExamRoomsWithoutSlotsLeavesTheOrder)
{
    SeatObj.RoomOrder[1] = 7;
    small_school::AddExam(3, "BOŞ");
    SeatObj.SortExamRooms(3);
    EXPECT_EQ(SeatObj.RoomOrder[1], 7);
}

} // namespace
