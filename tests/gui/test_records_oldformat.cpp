// The old-format conversion as the user starts it: only with old files, only
// into a data set without records, only after the question; and the teachers
// dialog's pop-up that reads the old teacher file into an empty list.

// Before any Qt header: it has names that Qt defines as keywords.
#include "SeatingInvariant.h"
#include "test_records_fixture.h"

#include <QAction>
#include <QPushButton>

#include <filesystem>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "FileUtil.h"
#include "OldFormat.h"
#include "OldFormatRun.h"
#include "TeacherForm.h"

namespace {

template <class T>
void WriteOld(const std::string& name, const std::vector<T>& records)
{
    std::ofstream out(DataPath + name, std::ios::binary);
    for (const T& r : records) out.write(reinterpret_cast<const char*>(&r), sizeof(T));
}

LessonType OldLesson(int no, const std::string& name)
{
    LessonType r{};
    r.No = no;
    r.RecNo = no;
    r.MaxNo = 9;
    r.Lesson.Set(name);
    r.SLesson.Set(name.substr(0, 3));
    return r;
}

TeacherType OldTeacher(int no, const std::string& name)
{
    TeacherType r{};
    r.No = no;
    r.RecNo = no;
    r.MaxNo = no;
    r.Name.Set(name);
    return r;
}

// A data folder of the previous generation: two lessons, a level, a class, a
// student, an assignment, a teacher, and one exam in the old 311,376-byte record.
void WriteOldDataSet()
{
    WriteOld<LessonType>("lesson.plr", {OldLesson(5, "MATEMATİK"), OldLesson(9, "FİZİK")});
    LevelType level{};
    level.No = 1;
    level.RecNo = 1;
    level.MaxNo = 1;
    level.Level.Set("9");
    level.Color = 3;
    WriteOld<LevelType>("level.plr", {level});
    ClssType clss{};
    clss.No = 2;
    clss.RecNo = 1;
    clss.MaxNo = 2;
    clss.level = 1;
    clss.Clss.Set("9-A");
    WriteOld<ClssType>("Clss.plr", {clss});
    StudentType st{};
    st.No = 4;
    st.RecNo = 1;
    st.MaxNo = 4;
    st.Clss = 2;
    st.Id.Set("77");
    st.Name.Set("ESKİ ÖĞRENCİ");
    st.Sex.Set("K");
    WriteOld<StudentType>("student.plr", {st});
    CommonType cm{};
    cm.No = 1;
    cm.RecNo = 1;
    cm.MaxNo = 1;
    cm.st = 4;
    cm.le = 9;
    WriteOld<CommonType>("common.plr", {cm});
    WriteOld<TeacherType>("teacher.plr", {OldTeacher(3, "ESKİ ÖĞRETMEN")});

    std::string exam(OldExamSize, '\0');
    auto put = [&](std::size_t off, std::int32_t v) { std::memcpy(exam.data() + off, &v, 4); };
    put(0, 1);    // No
    put(4, 1);    // RecNo
    put(8, 1);    // MaxNo
    exam[40] = 7; // ExImp, length 7
    std::memcpy(exam.data() + 41, "YAZILI1", 7);
    put(3156, 12);   // Id
    put(3160, 1);    // SX
    put(3164, 4);    // SN[1]
    put(23164, 9);   // LN[1]
    put(311372, 55); // the four bytes after the tables, not read
    std::ofstream(DataPath + "exam.plr", std::ios::binary) << exam;
}

class OldFormatUiTest : public RecordsTest {};

} // namespace

TEST_F(OldFormatUiTest, ConvertsAfterTheQuestionIntoTheCurrentFormat)
{
    WriteOldDataSet();
    script.Then(mrOk);
    EXPECT_TRUE(RunOldFormatConversion());
    EXPECT_EQ(script.Texts(DialogKind::Ask), QStringList{"Eski biçimdeki dosyalar bu programa aktarılacak !"});

    // Everything is in the current files: read them back.
    IO.LoadAll();
    ASSERT_EQ(LessonList.Count(), 2);
    EXPECT_NE(LessonList.ByNo(5), nullptr);
    EXPECT_NE(LessonList.ByNo(9), nullptr);
    EXPECT_EQ(IO.LessonObj.FreeNo(), 1);
    EXPECT_EQ(LevelList.ByNo(1)->Color, 3);
    EXPECT_EQ(ClssList.ByNo(2)->Clss.Get(), "9-A");
    EXPECT_EQ(StudentList.ByNo(4)->Sex.Get(), "K");
    EXPECT_EQ(CommonList.ByNo(1)->le, 9);
    EXPECT_EQ(TeacherList.ByNo(3)->Name.Get(), "ESKİ ÖĞRETMEN");
    ASSERT_EQ(ExamList.Count(), 1);
    const ExamType& e = ExamList.At(0);
    EXPECT_EQ(e.ExImp.Get(), "YAZILI1"); // the description is kept
    EXPECT_EQ(e.Id, 12);
    EXPECT_EQ(e.SX, 1);
    EXPECT_EQ(e.SN(1), 4);
    EXPECT_EQ(e.LN(1), 9);
    EXPECT_EQ(e.CX, 0); // no commission in the old record
    EXPECT_EQ(std::filesystem::file_size(DataPath + "exam.plr2"), sizeof(ExamType));
}

TEST_F(OldFormatUiTest, RunsOnlyWithOldFilesIntoAnEmptyDataSetAndAfterOk)
{
    // No old file: a message, nothing else.
    EXPECT_FALSE(RunOldFormatConversion());
    EXPECT_EQ(script.Count(DialogKind::Warning), 1);
    EXPECT_EQ(script.Count(DialogKind::Ask), 0);

    // Cancelled: nothing read, nothing written.
    WriteOldDataSet();
    script.Clear();
    script.Then(mrCancel);
    EXPECT_FALSE(RunOldFormatConversion());
    EXPECT_TRUE(DataSetEmpty());
    EXPECT_EQ(std::filesystem::file_size(DataPath + "lesson.plr2"), 0u);

    // A data set with any record is never emptied for the old files: not even a question.
    for (const auto& fill : std::vector<std::function<void()>>{
             [] { small_school::AddTeacher(1, "YENİ ÖĞRETMEN"); },
             [] { small_school::AddRoom(1, "A101", 2, 2); },
             [] { small_school::AddExam(1, "YENİ SINAV"); },
         }) {
        ClearDataLists();
        fill();
        small_school::Finish();
        IO.SaveAll();
        script.Clear();
        EXPECT_FALSE(RunOldFormatConversion());
        EXPECT_EQ(script.Count(DialogKind::Ask), 0);
        EXPECT_EQ(script.Count(DialogKind::Warning), 1);
        EXPECT_TRUE(LessonList.Empty());
        IO.LoadAll();
        EXPECT_TRUE(LessonList.Empty());
        EXPECT_FALSE(DataSetEmpty());
    }
}

TEST_F(OldFormatUiTest, AnOldFileThatCannotBeReadChangesNothing)
{
    WriteOldDataSet();
    std::filesystem::remove(DataPath + "student.plr");
    std::filesystem::create_directory(DataPath + "student.plr"); // exists, but no file to read
    script.Then(mrOk);
    EXPECT_THROW(RunOldFormatConversion(), std::exception);
    EXPECT_TRUE(DataSetEmpty());
    EXPECT_EQ(std::filesystem::file_size(DataPath + "lesson.plr2"), 0u);
}

TEST_F(OldFormatUiTest, TheTeachersPopUpReadsTheOldTeacherFileIntoAnEmptyList)
{
    TTeacherForm form;
    Open(form);
    // No old file: a message, the list stays empty.
    form.CorvantistenretmenleriAl1->trigger();
    EXPECT_EQ(script.Count(DialogKind::Warning), 1);
    EXPECT_TRUE(TeacherList.Empty());

    WriteOld<TeacherType>("teacher.plr", {OldTeacher(3, "ESKİ ÖĞRETMEN"), OldTeacher(7, "İKİNCİ ÖĞRETMEN")});
    script.Clear();
    script.Then(mrCancel);
    form.CorvantistenretmenleriAl1->trigger();
    EXPECT_TRUE(TeacherList.Empty());

    script.Then(mrOk);
    form.CorvantistenretmenleriAl1->trigger();
    EXPECT_EQ(TeacherList.Count(), 2);
    EXPECT_EQ(form.View().HasRows, 2);
    EXPECT_EQ(form.TeacherNo(), 3);
    EXPECT_TRUE(form.EditBtn->isEnabled());

    // With teachers present the item changes nothing and asks nothing.
    script.Clear();
    form.CorvantistenretmenleriAl1->trigger();
    EXPECT_EQ(TeacherList.Count(), 2);
    EXPECT_TRUE(script.Requests().empty());
    Close(form);
}

TEST_F(OldFormatUiTest, AFailedConversionCanBeRunAgainAndMendedRecordsAreCounted)
{
    WriteOldDataSet();
    // The exam file cannot be read: nothing is converted, nothing saved.
    std::filesystem::rename(DataPath + "exam.plr", DataPath + "exam.yedek");
    std::filesystem::create_directory(DataPath + "exam.plr");
    script.Then(mrOk);
    EXPECT_THROW(RunOldFormatConversion(), std::exception);
    EXPECT_TRUE(DataSetEmpty());
    for (const char* name : {"lesson.plr2", "student.plr2", "exam.plr2"})
        EXPECT_EQ(std::filesystem::file_size(DataPath + name), 0u) << name;

    // Readable again, with its exam seated outside any room slot: the second try
    // converts, leaves the entry unseated and says so.
    std::filesystem::remove(DataPath + "exam.plr");
    std::string exam;
    {
        std::ifstream in(DataPath + "exam.yedek", std::ios::binary);
        exam.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    exam[offsetof(ExamType, PT_)] = 1; // entry 1 placed, but in no slot (RX = 0)
    std::ofstream(DataPath + "exam.plr", std::ios::binary) << exam;
    script.Clear();
    script.Then(mrOk);
    EXPECT_TRUE(RunOldFormatConversion());
    const QStringList warnings = script.Texts(DialogKind::Warning);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.at(0).contains("1 sınav kaydı onarıldı")) << warnings.at(0).toStdString();
    IO.LoadAll();
    ASSERT_EQ(ExamList.Count(), 1);
    EXPECT_FALSE(ExamList.At(0).PT(1));
    EXPECT_TRUE(AllSeatingInvariantsHold());
    EXPECT_EQ(LessonList.Count(), 2);
}
