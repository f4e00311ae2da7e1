// The lesson assignment dialog: walking from a level to one student's lessons,
// giving a lesson to the marked classes, copying the previous student's
// lessons, and "Sil", which always takes the selected student's lesson and
// takes it from the marked classes only after a question of its own.

#include "test_records_fixture.h"

#include <QAction>
#include <QPushButton>

#include <algorithm>
#include <set>

#include "CommonForm.h"

namespace {

std::set<int> StudentsOf(int lesson)
{
    std::set<int> out;
    for (const CommonType& c : CommonList)
        if (c.le == lesson) out.insert(c.st);
    return out;
}

std::vector<int> LessonsOf(int student)
{
    std::vector<int> out;
    for (const CommonType& c : CommonList)
        if (c.st == student) out.push_back(c.le);
    return out;
}

bool ExamHas(int exam, int student, int lesson)
{
    const ExamType* e = ExamList.ByNo(exam);
    for (int i = 1; i <= e->SX; ++i)
        if (e->SN(i) == student && e->LN(i) == lesson) return true;
    return false;
}

class LessonAssignTest : public RecordsTest {
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        SmallSchool();
        Open(form);
    }
    void TearDown() override
    {
        Close(form);
        RecordsTest::TearDown();
    }

    void DoubleClickLesson(int row)
    {
        form.SelectLesson(row);
        emit form.LessonGrid->doubleClicked(form.LessonGrid->model()->index(row - 1, 1));
    }

    TCommonForm form;
};

} // namespace

TEST_F(LessonAssignTest, ActivationWalksDownFromTheFirstLevelWithItsClassesMarked)
{
    EXPECT_EQ(form.windowTitle(), "ÖĞRENCİLERE DERS ATANMASI");
    EXPECT_EQ(form.LevelNo, 1);
    EXPECT_EQ(form.cl_obj.HasRows, 2);
    EXPECT_EQ(form.MarkedClasses(), (std::vector<int>{1, 2}));
    EXPECT_EQ(ViewCellText(form.cl_obj, 1, 0), "X");
    EXPECT_EQ(form.ClssNo, 1);
    EXPECT_EQ(form.StudentNo, 1);
    EXPECT_EQ(form.cm_obj.HasRows, 3);
    EXPECT_EQ(ViewCellText(form.cm_obj, 2, 1), "FİZİK");
    EXPECT_EQ(form.CommonNo, 1);
    EXPECT_EQ(form.LessonNo, 1);
    EXPECT_TRUE(form.DelBtn->isEnabled());

    form.SelectLevel(2);
    EXPECT_EQ(form.ClssNo, 3);
    EXPECT_EQ(form.StudentNo, 5);
    EXPECT_EQ(form.MarkedClasses(), std::vector<int>{3});
    form.SelectCommon(2);
    EXPECT_EQ(form.CommonNo, 11);
}

TEST_F(LessonAssignTest, ALessonDoubleClickedGoesToTheMarkedClassesOnce)
{
    DoubleClickLesson(3); // KİMYA: student 1 has it already
    EXPECT_EQ(StudentsOf(3), (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(CommonList.Count(), 16);
    EXPECT_EQ(CommonList.At(15).No, 16); // the next number after the largest
    EXPECT_EQ(form.cm_obj.HasRows, 3);   // the selected student's lessons are shown again
    DoubleClickLesson(3);
    EXPECT_EQ(CommonList.Count(), 16);
    EXPECT_TRUE(script.Requests().empty());
}

TEST_F(LessonAssignTest, WithNoClassMarkedOnlyTheSelectedStudentGetsTheLesson)
{
    form.SelectClss(2);
    form.SelectStudent(2);   // student 4
    form.CancelBtn->click(); // "Hiçbiri"
    EXPECT_TRUE(form.MarkedClasses().empty());
    DoubleClickLesson(3);
    EXPECT_EQ(StudentsOf(3), (std::set<int>{1, 4, 5, 6}));
    EXPECT_EQ(form.StudentNo, 4);
    EXPECT_EQ(form.cm_obj.HasRows, 3);

    form.OkBtn->click(); // "Tümü"
    EXPECT_EQ(form.MarkedClasses(), (std::vector<int>{1, 2}));
}

TEST_F(LessonAssignTest, DoubleClickingAClassTogglesItsMark)
{
    emit form.ClssGrid->doubleClicked(form.ClssGrid->model()->index(1, 1));
    EXPECT_EQ(form.MarkedClasses(), std::vector<int>{1});
    form.SelectStudent(2);
    DoubleClickLesson(3);
    EXPECT_EQ(StudentsOf(3), (std::set<int>{1, 2, 5, 6}));
    emit form.ClssGrid->doubleClicked(form.ClssGrid->model()->index(1, 1));
    EXPECT_EQ(form.MarkedClasses(), (std::vector<int>{1, 2}));
}

TEST_F(LessonAssignTest, AClassWithoutStudentsAddsNothingForASelectedStudent)
{
    small_school::AddClss(4, 1, "9-C");
    small_school::Finish();
    form.SelectLevel(1);
    form.SelectClss(3);
    EXPECT_EQ(form.ClssNo, 4);
    EXPECT_EQ(form.StudentNo, 0);
    EXPECT_FALSE(form.DelBtn->isEnabled());
    DoubleClickLesson(3);
    EXPECT_EQ(StudentsOf(3), (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(LessonAssignTest, ThePopUpItemCopiesThePreviousStudentsLessons)
{
    EXPECT_EQ(form.BirncekirenciileAynDersleriAta1->text(), "Bir Önceki Ööğrenci ile Aynı Dersleri Ata");
    form.BirncekirenciileAynDersleriAta1->trigger(); // the first student: nothing
    EXPECT_EQ(CommonList.Count(), 13);
    form.SelectStudent(2);
    form.BirncekirenciileAynDersleriAta1->trigger();
    EXPECT_EQ(LessonsOf(2), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(form.cm_obj.HasRows, 3);
    form.BirncekirenciileAynDersleriAta1->trigger();
    EXPECT_EQ(CommonList.Count(), 14);
}

TEST_F(LessonAssignTest, SilTakesTheSelectedStudentsLessonAndAsksBeforeTheMarkedClasses)
{
    form.SelectCommon(2); // student 1, FİZİK; classes 9-A and 9-B marked
    script.Then(mrOk).Then(mrCancel);
    form.DelBtn->click();
    EXPECT_EQ(script.Texts(DialogKind::Ask),
              (QStringList{"Bu kayıt silinecek !\n\nALİ ARSLAN - FİZİK",
                           "İşaretli 2 sınıftaki 3 öğrenciden de FİZİK dersi silinecek !"}));
    EXPECT_EQ(StudentsOf(2), (std::set<int>{2, 3, 4}));
    EXPECT_FALSE(ExamHas(2, 1, 2));
    EXPECT_TRUE(ExamHas(2, 2, 2));
    // The row that followed is selected: KİMYA.
    EXPECT_EQ(form.cm_obj.HasRows, 2);
    EXPECT_EQ(form.cm_obj.Row(), 2);
    EXPECT_EQ(form.CommonNo, 13);

    // Confirmed, the marked classes lose it too, with their exam entries.
    form.SelectStudent(2);
    form.SelectCommon(2); // student 2, FİZİK
    script.Clear();
    script.Then(mrOk).Then(mrOk);
    form.DelBtn->click();
    EXPECT_EQ(script.Texts(DialogKind::Ask).at(1), "İşaretli 2 sınıftaki 2 öğrenciden de FİZİK dersi silinecek !");
    EXPECT_TRUE(StudentsOf(2).empty());
    EXPECT_FALSE(ExamHas(2, 3, 2));
}

TEST_F(LessonAssignTest, SilCancelledChangesNothing)
{
    form.SelectCommon(3);
    script.Then(mrCancel);
    form.DelBtn->click();
    EXPECT_EQ(CommonList.Count(), 13);
    EXPECT_EQ(form.CommonNo, 13);
    EXPECT_EQ(script.Count(DialogKind::Ask), 1);
}

TEST_F(LessonAssignTest, SilWithNoMarkedClassOrNoOtherHolderAsksOnce)
{
    form.CancelBtn->click();
    form.SelectCommon(1); // MATEMATİK of student 1
    script.Then(mrOk);
    form.DelBtn->click();
    EXPECT_EQ(script.Count(DialogKind::Ask), 1);
    EXPECT_EQ(StudentsOf(1), (std::set<int>{2, 3, 4, 5, 6}));
    EXPECT_FALSE(ExamHas(1, 1, 1));

    // KİMYA: no other student of the marked classes takes it.
    form.OkBtn->click();
    form.SelectCommon(2);
    ASSERT_EQ(form.CommonNo, 13);
    script.Clear();
    script.Then(mrOk);
    form.DelBtn->click();
    EXPECT_EQ(script.Count(DialogKind::Ask), 1);
    EXPECT_EQ(StudentsOf(3), (std::set<int>{5, 6}));
}

TEST_F(LessonAssignTest, SilActsOnTheLessonOfTheStudentSelectedNow)
{
    form.SelectCommon(3);  // student 1, KİMYA
    form.SelectStudent(2); // student 2: his own first lesson is selected
    EXPECT_EQ(form.CommonNo, 2);
    form.CancelBtn->click();
    script.Then(mrOk);
    form.DelBtn->click();
    EXPECT_EQ(script.Texts(DialogKind::Ask), QStringList{"Bu kayıt silinecek !\n\nAYŞE BULUT - MATEMATİK"});
    EXPECT_EQ(LessonsOf(2), std::vector<int>{2});
    EXPECT_EQ(LessonsOf(1), (std::vector<int>{1, 2, 3}));
    // The last lesson left: deleting it leaves the blank row and a disabled "Sil".
    script.Then(mrOk);
    form.DelBtn->click();
    EXPECT_TRUE(LessonsOf(2).empty());
    EXPECT_EQ(form.CommonNo, 0);
    EXPECT_FALSE(form.DelBtn->isEnabled());
}

TEST_F(LessonAssignTest, ClosingSavesNothing)
{
    IO.SaveAll();
    DoubleClickLesson(3);
    form.CloseBtn->click();
    EXPECT_EQ(CommonList.Count(), 16);
    TCommonObj files;
    CommonList.Clear();
    files.Load();
    EXPECT_EQ(CommonList.Count(), 13);
}
