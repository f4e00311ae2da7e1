// Conversion of the previous generation's ".plr" files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include "DataSetFixture.h"
#include "SeatingInvariant.h"
#include "OldFormat.h"

namespace {

// Records are written back to back as raw bytes, sizeof(T) each, which is the layout the old files
// are read in.
template <class T>
void WriteRecords(const std::string& name, const std::vector<T>& recs)
{
    std::string bytes;
    for (const auto& r : recs) bytes.append(reinterpret_cast<const char*>(&r), sizeof(T));
    WriteFileAtomic(DataPath + name, bytes);
}

// No, RecNo and MaxNo all take the same number, so each converted record can be traced back to
// what was written.
LessonType Lesson(int no, const char* name)
{
    LessonType l{};
    l.No = no;
    l.RecNo = no;
    l.MaxNo = no;
    l.Lesson.Set(name);
    return l;
}

// Every file of the data folder, by name.
std::map<std::string, std::string> FolderFiles()
{
    // Directories are skipped, such as the unreadable ones ForceDirs makes. The map of file names
    // to contents lets a test prove a failed conversion wrote nothing.
    std::map<std::string, std::string> out;
    for (const auto& f : std::filesystem::directory_iterator(DataPath)) {
        if (!f.is_regular_file()) continue;
        std::string bytes;
        EXPECT_EQ(ReadFileBytes(f.path().string(), bytes), ReadResult::Ok);
        out[f.path().filename().string()] = bytes;
    }
    return out;
}

// An old exam record (the current one without the commission) with one room slot
// of 6 x 5 seats and three entries seated at row 1, columns 1..3.
std::unique_ptr<ExamType> SeatedOldExam(int no)
{
    // The whole record is zeroed, padding included, so raw writes and byte comparisons do not
    // depend on leftover memory.
    auto e = std::make_unique<ExamType>();
    std::memset(e.get(), 0, sizeof(ExamType));
    e->No = no;
    e->RecNo = no;
    e->MaxNo = no;
    e->Id = no;
    // The record holds three entries and one slot in room 1, with a table 6 wide and 5 high. In
    // the loop, entry i belongs to student i in lesson 1, is placed at slot 1, row 1, column i,
    // and the cell there names i, so both sides of the map agree.
    e->SX = 3;
    e->RX = 1;
    e->RN(1) = 1;
    e->TB(1).X = 6;
    e->TB(1).Y = 5;
    for (int i = 1; i <= 3; ++i) {
        e->SN(i) = i;
        e->LN(i) = 1;
        e->SetPT(i, true);
        e->KR(i) = 1;
        e->KY(i) = 1;
        e->KX(i) = i;
        e->TB(1).SetSeat(1, i, i);
    }
    return e;
}

std::string OldExamBytes(const std::vector<const ExamType*>& exams)
{
    std::string bytes;
    // Each exam contributes only its first OldExamSize bytes, the length of an old record.
    for (const ExamType* e : exams) bytes.append(reinterpret_cast<const char*>(e), OldExamSize);
    return bytes;
}

} // namespace

class OldFormat : public DataSetFixture {
protected:
    void SetUp() override
    {
        DataSetFixture::SetUp();
        // The data set is loaded before each test, so conversion always starts from loaded, empty
        // lists.
        IO.LoadAll();
    }
};

TEST_F(OldFormat, RecordsKeepTheirNumbers)
{
    // Nothing old exists yet; the check after the writes shows OldFilesExist notices any of them.
    EXPECT_FALSE(OldFilesExist());
    WriteRecords("lesson.plr", std::vector<LessonType>{Lesson(5, "FİZİK"), Lesson(9, "KİMYA")});
    ClssType c{};
    c.No = 3;
    c.RecNo = 1;
    c.Clss.Set("9-A");
    WriteRecords("Clss.plr", std::vector<ClssType>{c});
    StudentType s1{}, s2{};
    s1.No = 10;
    s1.MaxNo = 10;
    s1.Clss = 0;
    s1.Name.Set("ALİ");
    s2.No = 11;
    s2.MaxNo = 11;
    s2.Clss = 3;
    s2.Name.Set("VELİ");
    // The student with class 3 is written first. The one with no class still ends first after
    // conversion.
    WriteRecords("student.plr", std::vector<StudentType>{s2, s1});
    CommonType a{};
    a.No = 40;
    a.st = 10;
    a.le = 5;
    WriteRecords("common.plr", std::vector<CommonType>{a});
    EXPECT_TRUE(OldFilesExist());
    EXPECT_TRUE(DataSetEmpty());

    EXPECT_EQ(ConvertOldDataSet(), 0);
    ASSERT_EQ(LessonList.Count(), 2);
    EXPECT_EQ(LessonList.At(0).No, 5);
    EXPECT_EQ(LessonList.At(1).No, 9);
    // MaxNo of the first lesson becomes 9, the highest number among the lessons. Because the
    // records keep 5 and 9, number 1 is still free.
    EXPECT_EQ(LessonList.At(0).MaxNo, 9);
    EXPECT_EQ(IO.LessonObj.FreeNo(), 1);
    EXPECT_EQ(StudentList.At(0).Name.Get(), "ALİ"); // class absent: first
    EXPECT_EQ(StudentList.At(0).MaxNo, 10);         // MaxNo of the last record read
    // The highest assignment number read, 40, plus one.
    EXPECT_EQ(CommonNextNo, 41);
    EXPECT_FALSE(DataSetEmpty());
    std::string saved;
    // The conversion saves the new-format file: 2 records of sizeof(LessonType).
    EXPECT_EQ(ReadFileBytes(DataPath + "lesson.plr2", saved), ReadResult::Ok);
    EXPECT_EQ(saved.size(), 2 * sizeof(LessonType));
}

TEST_F(OldFormat, ExamsOnlyKeepDescriptionDropCommission)
{
    auto e = std::make_unique<ExamType>();
    std::memset(e.get(), 0, sizeof(ExamType));
    e->No = 4;
    e->RecNo = 1;
    e->MaxNo = 4;
    e->ExDate = 45413;
    e->ExHour.Set("10:00");
    e->ExImp.Set("1. DÖNEM");
    e->Dure.Set("AB");
    e->Paper(3).Set("/a/b.docx");
    e->Id = 2;
    e->SX = 1;
    e->SN(1) = 7;
    e->SetPT(1, true);
    e->RX = 1;
    e->RN(1) = 3;
    e->TB(1).X = 6;
    e->TB(1).Y = 5;
    e->TB(1).SetSeat(1, 1, 1);
    e->KR(1) = 1;
    e->KY(1) = 1;
    e->KX(1) = 1;
    std::string bytes(reinterpret_cast<const char*>(e.get()), OldExamSize);
    // The four bytes at CX are filled with 0x5A in the old record. The checks below expect CX and
    // CN(1) to come out 0, so the commission is not carried over.
    std::memset(bytes.data() + offsetof(ExamType, CX), 0x5A, 4);          // the 4 bytes the old record adds
    WriteFileAtomic(DataPath + "exam.plr", bytes + bytes.substr(0, 100)); // a partial record is ignored

    EXPECT_EQ(ConvertOldDataSet(), 0);
    // Only an exam file was written, so the lesson and student lists stay empty.
    EXPECT_EQ(LessonList.Count(), 0);
    EXPECT_EQ(StudentList.Count(), 0);
    ASSERT_EQ(ExamList.Count(), 1);
    const ExamType& x = ExamList.At(0);
    EXPECT_EQ(x.No, 4);
    EXPECT_EQ(x.ExHour.Get(), "10:00");
    EXPECT_EQ(x.ExImp.Get(), "1. DÖNEM");
    EXPECT_EQ(x.Dure.Get(), "AB");
    EXPECT_EQ(x.Paper(3).Get(), "/a/b.docx");
    EXPECT_EQ(x.SN(1), 7);
    EXPECT_TRUE(x.PT(1));
    EXPECT_EQ(x.TB(1).Seat(1, 1), 1);
    EXPECT_EQ(x.CX, 0);
    EXPECT_EQ(x.CN(1), 0);
}

TEST_F(OldFormat, UnreadableOldFileChangesNothing)
{
    LessonType l{};
    // A lesson already in the current data set must survive a conversion that fails partway.
    IO.LessonObj.InitRec(l);
    l.Lesson.Set("MEVCUT");
    IO.LessonObj.Add(l);
    WriteRecords("lesson.plr", std::vector<LessonType>{Lesson(5, "FİZİK")});
    ForceDirs(DataPath + "room.plr"); // exists, cannot be read
    // room.plr is a directory, so reading it fails. The lesson read earlier from lesson.plr is not
    // kept either.
    EXPECT_THROW(ConvertOldDataSet(), EIOError);
    ASSERT_EQ(LessonList.Count(), 1);
    EXPECT_EQ(LessonList.At(0).Lesson.Get(), "MEVCUT");
}

TEST_F(OldFormat, OldTeachersAreAppended)
{
    TeacherType t{};
    IO.TeacherObj.InitRec(t);
    t.Name.Set("A");
    IO.TeacherObj.Add(t);
    TeacherType o{};
    o.No = 8;
    o.Name.Set("B");
    WriteRecords("teacher.plr", std::vector<TeacherType>{o});
    // The count returned is the number of teachers read. The old teacher goes after the existing
    // one and keeps its number 8.
    EXPECT_EQ(ReadOldTeachers(), 1);
    ASSERT_EQ(TeacherList.Count(), 2);
    EXPECT_EQ(TeacherList.At(1).No, 8);
}

TEST_F(OldFormat, AFailedConversionLeavesListsAndFilesAsTheyWereAndRunsAgain)
{
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::function<void()> mend;
    };
    // Each case pairs a way to make the conversion fail with the change that lets the same folder
    // convert. The level case exceeds MaxLevelNo, and the assignment case exceeds MaxRecordNo.
    const std::vector<Case> cases = {
        {"exam file cannot be read", [] { ForceDirs(DataPath + "exam.plr"); },
         [] { std::filesystem::remove(DataPath + "exam.plr"); }},
        {"more levels than the list takes", [] { WriteRecords("level.plr", std::vector<LevelType>(MaxLevelNo + 1)); },
         [] { WriteRecords("level.plr", std::vector<LevelType>(2)); }},
        {"more assignments than the list takes",
         [] { WriteRecords("common.plr", std::vector<CommonType>(MaxRecordNo + 1)); },
         [] { std::filesystem::remove(DataPath + "common.plr"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all is used because an earlier case may have left exam.plr as a directory.
        std::filesystem::remove_all(DataPath + "exam.plr");
        WriteRecords("lesson.plr", std::vector<LessonType>{Lesson(5, "FİZİK"), Lesson(9, "KİMYA")});
        const auto exam = SeatedOldExam(1);
        // One zeroed teacher record, so teacher.plr is present in every case.
        WriteFileAtomic(DataPath + "teacher.plr", std::string(sizeof(TeacherType), '\0'));
        c.spoil();
        // The snapshot is taken after the spoiling, so the comparison shows that the failed
        // conversion itself wrote nothing.
        const auto before = FolderFiles();
        ASSERT_TRUE(DataSetEmpty());

        try {
            ConvertOldDataSet();
            ADD_FAILURE() << "no failure reported";
        } catch (const EIOError& e) {
            SCOPED_TRACE(e.what());
        }
        EXPECT_TRUE(DataSetEmpty());
        // The assignment counter also goes back to its starting value after the failure.
        EXPECT_EQ(CommonNextNo, 1);
        EXPECT_TRUE(FolderFiles() == before) << "a file changed";
        // The data set still counts as loaded after the failure.
        EXPECT_TRUE(IO.Loaded());

        // Mended, the same conversion runs and saves the whole data set.
        c.mend();
        EXPECT_EQ(ConvertOldDataSet(), 0);
        EXPECT_EQ(LessonList.Count(), 2);
        std::string saved;
        ASSERT_EQ(ReadFileBytes(DataPath + "lesson.plr2", saved), ReadResult::Ok);
        EXPECT_EQ(saved.size(), 2 * sizeof(LessonType));
        // Back to an empty data set for the next case.
        ClearDataLists();
        // The empty lists are saved over the files the successful run wrote. The level file that
        // the mend may have written is then removed.
        IO.SaveAll();
        std::filesystem::remove(DataPath + "level.plr");
    }
}

TEST_F(OldFormat, DamagedExamValuesAreBroughtIntoRangeAndSeatsThatCannotStandAreTakenAway)
{
    struct Case {
        const char* what;
        std::function<void(ExamType&)> spoil;
        std::vector<bool> seated; // entries 1..3 after the conversion
    };
    const std::vector<Case> cases = {
        {"entry count above 5,000", [](ExamType& e) { e.SX = 7000; }, {true, true, true}},
        {"negative entry count", [](ExamType& e) { e.SX = -4; }, {}},
        {"room slot count above 100", [](ExamType& e) { e.RX = 150; }, {true, true, true}},
        {"table of 25 columns", [](ExamType& e) { e.TB(1).X = 25; }, {true, true, true}},
        {"table of -3 rows", [](ExamType& e) { e.TB(1).Y = -3; }, {false, false, false}},
        {"seat outside its table",
         [](ExamType& e) {
             // Entry 3's own cell is emptied first. That leaves only its seat at row 9, beyond the
             // table's 5 rows, and the cell there.
             e.TB(1).SetSeat(1, 3, 0);
             e.KY(3) = 9;
             e.TB(1).SetSeat(9, 3, 3);
         },
         {true, true, false}},
        {"seat in a slot that does not exist", [](ExamType& e) { e.KR(2) = 4; }, {true, false, true}},
        {"cell naming an entry that does not exist",
         [](ExamType& e) { e.TB(1).SetSeat(4, 4, 77); },
         {true, true, true}},
        {"two entries on one seat",
         [](ExamType& e) {
             // Entry 2 now claims column 1, where entry 1 sits, and its own cell is emptied. The
             // cell still names entry 1, so entry 1 keeps the seat and entry 2 loses it.
             e.KX(2) = 1;
             e.TB(1).SetSeat(1, 2, 0);
         },
         {true, false, true}},
        {"unseated entry with a seat", [](ExamType& e) { e.SetPT(3, false); }, {true, true, false}},
    };
    // Each case writes a sound exam 1 and a damaged exam 2 into one exam.plr.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearDataLists();
        // The empty set is saved so each case's conversion starts from empty lists and files.
        IO.SaveAll();
        const auto sound = SeatedOldExam(1);
        auto damaged = SeatedOldExam(2);
        c.spoil(*damaged);
        WriteFileAtomic(DataPath + "exam.plr", OldExamBytes({sound.get(), damaged.get()}));

        // With one damaged exam the result is 1.
        EXPECT_EQ(ConvertOldDataSet(), 1);
        ASSERT_EQ(ExamList.Count(), 2);
        EXPECT_TRUE(AllSeatingInvariantsHold());
        const ExamType& x = *ExamList.ByNo(2);
        // Whatever the damage, every count and table size must end within its limit.
        EXPECT_GE(x.SX, 0);
        EXPECT_LE(x.SX, MaxEntries);
        EXPECT_GE(x.RX, 0);
        EXPECT_LE(x.RX, MaxRoomSlots);
        for (int s = 1; s <= x.RX; ++s) {
            EXPECT_GE(x.TB(s).X, 0);
            EXPECT_LE(x.TB(s).X, MaxTableSize);
            EXPECT_GE(x.TB(s).Y, 0);
            EXPECT_LE(x.TB(s).Y, MaxTableSize);
        }
        for (std::size_t i = 0; i < c.seated.size(); ++i)
            EXPECT_EQ(x.PT(static_cast<int>(i) + 1), c.seated[i]) << i + 1;
        // The sound exam is untouched.
        const ExamType& y = *ExamList.ByNo(1);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_TRUE(y.PT(i));
            EXPECT_EQ(y.TB(1).Seat(1, i), i);
        }
    }
}

// ConvertOldFiles reads every old file except the exam file, which ConvertOldExams reads. Neither
// call writes to the folder.
TEST_F(OldFormat, TheFilesAndTheExamsConvertSeparatelyAndNeitherSaves)
{
    WriteRecords("lesson.plr", std::vector<LessonType>{Lesson(5, "FİZİK")});
    const auto exam = SeatedOldExam(7);
    WriteFileAtomic(DataPath + "exam.plr", OldExamBytes({exam.get()}));
    const auto before = FolderFiles();

    ConvertOldFiles();
    ASSERT_EQ(LessonList.Count(), 1);
    EXPECT_EQ(LessonList.At(0).No, 5);
    EXPECT_TRUE(ExamList.Empty()) << "the exam file is ConvertOldExams' own";

    EXPECT_EQ(ConvertOldExams(), 0);
    ASSERT_EQ(ExamList.Count(), 1);
    EXPECT_EQ(ExamList.At(0).No, 7);
    EXPECT_EQ(LessonList.Count(), 1);
    EXPECT_EQ(FolderFiles(), before) << "only ConvertOldDataSet saves";
}
