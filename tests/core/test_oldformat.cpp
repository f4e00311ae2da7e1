// Conversion of the previous generation's ".plr" files.
#include <gtest/gtest.h>

#include <cstring>

#include "DataSetFixture.h"
#include "OldFormat.h"

namespace {

template <class T>
void WriteRecords(const std::string& name, const std::vector<T>& recs)
{
    std::string bytes;
    for (const auto& r : recs) bytes.append(reinterpret_cast<const char*>(&r), sizeof(T));
    WriteFileAtomic(DataPath + name, bytes);
}

LessonType Lesson(int no, const char* name)
{
    LessonType l{};
    l.No = no;
    l.RecNo = no;
    l.MaxNo = no;
    l.Lesson.Set(name);
    return l;
}

} // namespace

class OldFormat : public DataSetFixture {
protected:
    void SetUp() override
    {
        DataSetFixture::SetUp();
        IO.LoadAll();
    }
};

TEST_F(OldFormat, RecordsKeepTheirNumbers)
{
    EXPECT_FALSE(OldFilesExist());
    WriteRecords("lesson.plr", std::vector<LessonType>{Lesson(5, "FİZİK"), Lesson(9, "KİMYA")});
    ClssType c{};
    c.No = 3;
    c.RecNo = 1;
    c.Clss.Set("9-A");
    WriteRecords("Clss.plr", std::vector<ClssType>{c});
    StudentType s1{}, s2{};
    s1.No = 10; s1.MaxNo = 10; s1.Clss = 0; s1.Name.Set("ALİ");
    s2.No = 11; s2.MaxNo = 11; s2.Clss = 3; s2.Name.Set("VELİ");
    WriteRecords("student.plr", std::vector<StudentType>{s2, s1});
    CommonType a{};
    a.No = 40; a.st = 10; a.le = 5;
    WriteRecords("common.plr", std::vector<CommonType>{a});
    EXPECT_TRUE(OldFilesExist());
    EXPECT_TRUE(DataSetEmpty());

    ConvertOldFiles();
    ASSERT_EQ(LessonList.Count(), 2);
    EXPECT_EQ(LessonList.At(0).No, 5);
    EXPECT_EQ(LessonList.At(1).No, 9);
    EXPECT_EQ(LessonList.At(0).MaxNo, 9);
    EXPECT_EQ(IO.LessonObj.FreeNo(), 1);
    EXPECT_EQ(StudentList.At(0).Name.Get(), "ALİ"); // class absent: first
    EXPECT_EQ(StudentList.At(0).MaxNo, 10);         // MaxNo of the last record read
    EXPECT_EQ(CommonNextNo, 41);
    EXPECT_FALSE(DataSetEmpty());
    std::string saved;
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
    e->TB(1).SetSeat(1, 1, 1);
    std::string bytes(reinterpret_cast<const char*>(e.get()), OldExamSize);
    std::memset(bytes.data() + offsetof(ExamType, CX), 0x5A, 4); // the 4 bytes the old record adds
    WriteFileAtomic(DataPath + "exam.plr", bytes + bytes.substr(0, 100)); // a partial record is ignored

    ConvertOldFiles();
    ConvertOldExams();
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
    IO.LessonObj.InitRec(l);
    l.Lesson.Set("MEVCUT");
    IO.LessonObj.Add(l);
    WriteRecords("lesson.plr", std::vector<LessonType>{Lesson(5, "FİZİK")});
    ForceDirs(DataPath + "room.plr"); // exists, cannot be read
    EXPECT_THROW(ConvertOldFiles(), EIOError);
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
    EXPECT_EQ(ReadOldTeachers(), 1);
    ASSERT_EQ(TeacherList.Count(), 2);
    EXPECT_EQ(TeacherList.At(1).No, 8);
}
