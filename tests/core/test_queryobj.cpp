// Lookups and counters over the global lists.

#include <gtest/gtest.h>

#include "QueryObj.h"
#include "SmallSchool.h"

namespace {

using namespace small_school;

// Each test runs against the lists BuildSmallSchool fills, and TearDown empties them again, so
// records a test adds, moves or erases never reach the next test.
class QueryObjTest : public ::testing::Test {
protected:
    void SetUp() override { BuildSmallSchool(); }
    void TearDown() override { ClearDataLists(); }
};

// Exact lookups compare the whole name byte for byte and give the record number, or 0 when nothing
// matches. A change of case ("Fizik"), a trailing blank, or a name shorter than the stored one
// ("1" against "10") each give 0.
TEST_F(QueryObjTest, ExactLookupsAreCaseSensitiveAndUntrimmed)
{
    EXPECT_EQ(QueryObj.FindLessonByName("FİZİK"), 2);
    EXPECT_EQ(QueryObj.FindLessonByName("Fizik"), 0);
    EXPECT_EQ(QueryObj.FindLessonByName("FİZİK "), 0);
    EXPECT_EQ(QueryObj.FindClssByName("9-B"), 2);
    EXPECT_EQ(QueryObj.FindClssByName("9-b"), 0);
    EXPECT_EQ(QueryObj.FindLevelByName("10"), 2);
    EXPECT_EQ(QueryObj.FindLevelByName("1"), 0);
    // A student is found only when both the id and the full name match. A right name with another
    // id, or a right id with part of the name, gives 0.
    EXPECT_EQ(QueryObj.FindStudentByIdName("103", "CEM ÇELİK"), 3);
    EXPECT_EQ(QueryObj.FindStudentByIdName("104", "CEM ÇELİK"), 0);
    EXPECT_EQ(QueryObj.FindStudentByIdName("103", "CEM"), 0);
}

// Lesson 9 gets the same name as lesson 2 and is moved to the head of the list. The lookup then
// returns 9, so the search follows list order and stops at the first match, not at the lowest
// number.
TEST_F(QueryObjTest, TheRecordNearerTheHeadWins)
{
    AddLesson(9, "FİZİK");
    // The list is reindexed after the append, as everywhere in these tests, before PosOf looks the
    // new number up.
    LessonList.Reindex();
    LessonList.Move(LessonList.PosOf(9), 0);
    EXPECT_EQ(QueryObj.FindLessonByName("FİZİK"), 9);
}

// A prefix matches a name that starts with it, trailing blank included ("DENİZ "). The empty
// prefix matches the first record, here 1. A prefix longer than every name matches nothing. On an
// emptied list even the empty prefix gives 0.
TEST_F(QueryObjTest, PrefixLookups)
{
    EXPECT_EQ(QueryObj.FindLessonByPrefix("Kİ"), 3);
    EXPECT_EQ(QueryObj.FindLessonByPrefix(""), 1);
    EXPECT_EQ(QueryObj.FindLessonByPrefix("KİMYAKİMYA"), 0); // longer than the name
    EXPECT_EQ(QueryObj.FindStudentByPrefix("DENİZ "), 4);
    EXPECT_EQ(QueryObj.FindStudentByPrefix(""), 1);
    LessonList.Clear();
    StudentList.Clear();
    EXPECT_EQ(QueryObj.FindLessonByPrefix(""), 0);
    EXPECT_EQ(QueryObj.FindStudentByPrefix(""), 0);
}

// Each name-by-number call gives "" for any number with no record behind it: zero, negative, just
// past the records, or very large.
TEST_F(QueryObjTest, NamesByNumberAreEmptyForAbsentRecords)
{
    EXPECT_EQ(QueryObj.ClssName(3), "10-A");
    EXPECT_EQ(QueryObj.LevelName(1), "9");
    EXPECT_EQ(QueryObj.LessonName(3), "KİMYA");
    EXPECT_EQ(QueryObj.RoomName(2), "A102");
    EXPECT_EQ(QueryObj.TeacherName(2), "İPEK ŞAHİN");
    for (int no : {0, -1, 7, 50000, 50001, 1 << 30}) {
        EXPECT_EQ(QueryObj.ClssName(no), "") << no;
        EXPECT_EQ(QueryObj.LevelName(no), "") << no;
        EXPECT_EQ(QueryObj.LessonName(no), "") << no;
        EXPECT_EQ(QueryObj.RoomName(no), "") << no;
        EXPECT_EQ(QueryObj.TeacherName(no), "") << no;
    }
}

TEST_F(QueryObjTest, AssignmentAndEntryCounters)
{
    EXPECT_EQ(QueryObj.CountClassLessonStudents(1, 1), 2);
    EXPECT_EQ(QueryObj.CountClassLessonStudents(1, 3), 1);
    EXPECT_EQ(QueryObj.CountClassLessonStudents(3, 2), 0);
    EXPECT_EQ(QueryObj.CountLevelLessonStudents(1, 2), 4);
    EXPECT_EQ(QueryObj.CountLevelLessonStudents(2, 3), 2);
    EXPECT_EQ(QueryObj.CountExamClassLesson(2, 3, 3), 2);
    EXPECT_EQ(QueryObj.CountExamClassLesson(2, 1, 3), 0);
    EXPECT_EQ(QueryObj.CountExamLevel(1, 1), 4);
    EXPECT_EQ(QueryObj.CountExamLevel(2, 2), 2);
    EXPECT_EQ(QueryObj.CountExamLevel(9, 1), 0);

    // References to records that are gone count for nothing.
    StudentList.EraseAt(StudentList.PosOf(1));
    StudentList.Reindex();
    ClssList.EraseAt(ClssList.PosOf(3));
    ClssList.Reindex();
    EXPECT_EQ(QueryObj.CountClassLessonStudents(1, 1), 1);
    EXPECT_EQ(QueryObj.CountLevelLessonStudents(2, 3), 0);
    EXPECT_EQ(QueryObj.CountExamLevel(1, 1), 3);
    EXPECT_EQ(QueryObj.CountExamLevel(1, 0), 0);
    EXPECT_EQ(QueryObj.CountLevelLessonStudents(0, 1), 0);
}

// Capacity is the number of usable cells inside the room's X by Y size, so a 6 by 5 table gives
// 30. With one cell made unusable the count is 29. A usable flag at (10,10), outside the size,
// adds nothing.
TEST_F(QueryObjTest, RoomCapacityCountsUsableSeatsInsideTheRoom)
{
    RoomType& r = *RoomList.ByNo(1);
    r.TB = MakeTable(6, 5);
    r.Cp = 0;
    QueryObj.UpdateRoomCapacity(1);
    EXPECT_EQ(r.Cp, 30);
    r.TB.SetUsable(2, 3, false);
    r.TB.SetUsable(10, 10, true); // outside the room
    EXPECT_EQ(QueryObj.RoomSeatCount(1), 29);
    // A zero size counts nothing. A Y far past the table is cut at the table's end rather than
    // read beyond it. An absent room counts 0, and updating its capacity is harmless.
    r.TB.Y = 0;
    EXPECT_EQ(QueryObj.RoomSeatCount(1), 0);
    r.TB.Y = 99; // damaged size: counted up to the table's end
    r.TB.X = 6;
    EXPECT_NO_THROW(QueryObj.RoomSeatCount(1));
    EXPECT_EQ(QueryObj.RoomSeatCount(42), 0);
    QueryObj.UpdateRoomCapacity(42);

    // UpdateAllRoomCapacities recomputes every room's Cp from its table: room 2 goes back to 6,
    // room 3 to 4.
    RoomList.ByNo(2)->Cp = 0;
    QueryObj.UpdateAllRoomCapacities();
    EXPECT_EQ(RoomList.ByNo(2)->Cp, 6);
    EXPECT_EQ(RoomList.ByNo(3)->Cp, 4);
}

// A given short name wins as it stands. Otherwise several words give the first letter, a dot and
// the start of the last word, and one word gives its start. The result is cut at six characters,
// not bytes, so "İPEK ŞAHİN" gives "İ.ŞAHİ". Shorter names stay whole, and empty gives empty.
TEST(ShortNameOf, Cases)
{
    EXPECT_EQ(TQueryObj::ShortNameOf("", "AHMET YILMAZ"), "A.YILM");
    EXPECT_EQ(TQueryObj::ShortNameOf("", "MATEMATİK"), "MATEMA");
    EXPECT_EQ(TQueryObj::ShortNameOf("MAT", "MATEMATİK"), "MAT");
    EXPECT_EQ(TQueryObj::ShortNameOf("", "İPEK ŞAHİN"), "İ.ŞAHİ");
    EXPECT_EQ(TQueryObj::ShortNameOf("", "TÜRK DİLİ VE EDEBİYATI"), "T.EDEB");
    EXPECT_EQ(TQueryObj::ShortNameOf("", "FİZ"), "FİZ");
    EXPECT_EQ(TQueryObj::ShortNameOf("", ""), "");
}

} // namespace
