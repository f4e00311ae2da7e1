// Entering students into an exam: the entry dialog with its level, lesson,
// class and group grids, and the older dialog that no command opens.

#include "test_exam_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "AddStudentForm.h"
#include "StudentAddForm.h"

namespace {

using EntryList = std::vector<std::pair<int, int>>;

class AddStudentTest : public ExamDialogTest {
protected:
    void SetUp() override
    {
        ExamDialogTest::SetUp();
        small_school::AddExam(3, "BOŞ SINAV");
        small_school::Finish();
        form_ = std::make_unique<TAddStudentForm>();
    }
    void TearDown() override
    {
        form_.reset();
        ExamDialogTest::TearDown();
    }

    void Open(int examNo)
    {
        form_->exam_no = examNo;
        Show(*form_);
    }
    void PickLevel(int levelNo)
    {
        const int row = RowOf(form_->lv_obj, levelNo);
        ASSERT_GT(row, 0);
        ClickRow(form_->LevelGrid, row);
        ASSERT_EQ(form_->level_no, levelNo);
    }
    void PickLesson(int lessonNo)
    {
        const int row = RowOf(form_->le_obj, lessonNo);
        ASSERT_GT(row, 0) << "lesson " << lessonNo << " not offered";
        ClickRow(form_->LessonGrid, row);
        ASSERT_EQ(form_->lesson_no, lessonNo);
    }
    void PickClass(int clssNo)
    {
        const int row = RowOf(form_->cl_obj, clssNo);
        ASSERT_GT(row, 0);
        ClickRow(form_->ClssGrid, row);
        ASSERT_EQ(form_->clss_no, clssNo);
    }
    void DoubleClickLesson() { emit form_->LessonGrid->doubleClicked(form_->LessonGrid->currentIndex()); }

    TAddStudentForm& Form() { return *form_; }
    std::unique_ptr<TAddStudentForm> form_;
};

} // namespace

TEST_F(AddStudentTest, ListsTheLessonsOfTheLevelAndTheClassesThatTakeTheLesson)
{
    Open(3);
    EXPECT_EQ(Form().windowTitle(), "AddStudentForm");
    EXPECT_TRUE(Form().CheckBox1->isChecked());
    EXPECT_FALSE(Form().CheckBox2->isChecked());
    EXPECT_EQ(Items(Form().lv_obj), (std::vector<int>{1, 2}));
    EXPECT_EQ(Form().level_no, 1);
    EXPECT_EQ(Items(Form().le_obj), (std::vector<int>{1, 2, 3})); // student 1 of level 9 takes lesson 3
    PickLesson(2);
    EXPECT_EQ(Items(Form().cl_obj), (std::vector<int>{1, 2}));
    // The level counts refer to the selected lesson, the class counts too.
    EXPECT_EQ(ViewCellText(Form().lv_obj, 1, 1), "4");
    EXPECT_EQ(ViewCellText(Form().lv_obj, 2, 1), "");
    EXPECT_EQ(ViewCellText(Form().cl_obj, 1, 1), "2");
    PickLevel(2);
    EXPECT_EQ(Items(Form().le_obj), (std::vector<int>{1, 3}));
    PickLesson(3);
    EXPECT_EQ(Items(Form().cl_obj), std::vector<int>{3});
    EXPECT_EQ(Form().clss_no, 3);
    EXPECT_EQ(Form().StaticText1->text(), "");
    EXPECT_FALSE(Form().DelBtn->isEnabled());
}

TEST_F(AddStudentTest, ALevelWithoutAssignmentsOffersNoLesson)
{
    small_school::AddLevel(3, "11");
    small_school::AddClss(4, 3, "11-A");
    small_school::AddStudent(7, 4, "GÜL SARI");
    small_school::Finish();
    Open(3);
    PickLevel(3);
    EXPECT_EQ(Form().le_obj.HasRows, 0);
    EXPECT_EQ(Form().lesson_no, 0);
    EXPECT_EQ(Form().cl_obj.HasRows, 0);
    DoubleClickLesson();
    EXPECT_EQ(Exam(3).SX, 0);
}

TEST_F(AddStudentTest, AddingALessonTwiceAddsNothingTheSecondTime)
{
    Open(3);
    PickLesson(2);
    DoubleClickLesson();
    EXPECT_EQ(Entries(3), (EntryList{{1, 2}, {2, 2}, {3, 2}, {4, 2}}));
    EXPECT_EQ(Form().StaticText1->text(), "4");
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(Exam(3).PT(i));
    PickLesson(2);
    DoubleClickLesson();
    EXPECT_EQ(Exam(3).SX, 4);
    EXPECT_EQ(Form().StaticText1->text(), "4");
    // The groups: one row per class and lesson, with the exam's count.
    EXPECT_EQ(Items(Form().cx_obj), (std::vector<int>{1, 2}));
    EXPECT_EQ(ViewCellText(Form().cx_obj, 1, 0), "9-A");
    EXPECT_EQ(ViewCellText(Form().cx_obj, 1, 1), "FİZİK");
    EXPECT_EQ(ViewCellText(Form().cx_obj, 1, 2), "2");
    EXPECT_TRUE(Form().DelBtn->isEnabled());
}

TEST_F(AddStudentTest, WithoutTheWholeLevelOnlyTheSelectedClassIsAdded)
{
    Open(3);
    Form().CheckBox1->setChecked(false);
    PickLesson(2);
    PickClass(2);
    DoubleClickLesson();
    EXPECT_EQ(Entries(3), (EntryList{{3, 2}, {4, 2}}));
}

TEST_F(AddStudentTest, AStudentIsEnteredForOneLessonOnlyAndHidingClashesHidesTheOthers)
{
    Open(3);
    PickLesson(3); // KİMYA in level 9: student 1 only
    DoubleClickLesson();
    EXPECT_EQ(Entries(3), (EntryList{{1, 3}}));
    PickLevel(1);
    PickLesson(1); // MATEMATİK: student 1 already sits the exam with KİMYA
    DoubleClickLesson();
    EXPECT_EQ(Entries(3), (EntryList{{1, 3}, {2, 1}, {3, 1}, {4, 1}}));

    // Every lesson of level 9 now clashes; level 10 still offers both of its lessons.
    Form().CheckBox2->click();
    EXPECT_TRUE(Form().CheckBox2->isChecked());
    EXPECT_EQ(Form().le_obj.HasRows, 0);
    EXPECT_TRUE(Form().LessonClashes(2));
    EXPECT_TRUE(Form().LessonTakenInLevel(2));
    PickLevel(2);
    EXPECT_EQ(Items(Form().le_obj), (std::vector<int>{1, 3}));
    // Adding one of them hides it at once.
    PickLesson(3);
    DoubleClickLesson();
    EXPECT_EQ(Items(Form().le_obj), std::vector<int>{});
    Form().CheckBox2->click();
    EXPECT_EQ(Items(Form().le_obj), (std::vector<int>{1, 3}));
}

TEST_F(AddStudentTest, RemovingAGroupRemovesItsEntriesAndUnseatsTheRest)
{
    Open(1);
    EXPECT_EQ(Items(Form().cx_obj), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Form().StaticText1->text(), "6");
    ClickRow(Form().CxGrid, 2);
    EXPECT_EQ(Form().cx_no, 2);
    EXPECT_EQ(Form().cx_le, 1);
    Form().DelBtn->click();
    EXPECT_EQ(Entries(1), (EntryList{{1, 1}, {2, 1}, {5, 1}, {6, 1}}));
    EXPECT_EQ(PlacedCount(1), 0);
    EXPECT_TRUE(SeatingInvariantHolds(1));
    EXPECT_EQ(Items(Form().cx_obj), (std::vector<int>{1, 3}));
    EXPECT_EQ(Form().StaticText1->text(), "4");
    EXPECT_EQ(Script().Requests().size(), 0u); // no question
    // The last groups go too; "Sil" is then disabled.
    Form().DelBtn->click();
    Form().DelBtn->click();
    EXPECT_EQ(Exam(1).SX, 0);
    EXPECT_FALSE(Form().DelBtn->isEnabled());
    EXPECT_TRUE(SeatingInvariantHolds(1));
}

TEST_F(AddStudentTest, AddingBeyondTheExamsLimitIsRefusedWithAMessage)
{
    ExamType& e = Exam(3);
    for (int i = 1; i <= MaxEntries - 1; ++i) small_school::AddEntry(e, 1000 + i, 9);
    Open(3);
    PickLesson(2);
    DoubleClickLesson();
    EXPECT_EQ(e.SX, MaxEntries);
    EXPECT_EQ(e.SN(MaxEntries), 1);
    EXPECT_EQ(Script().Texts(DialogKind::Warning), QStringList{"Bir sınava en fazla 5000 öğrenci eklenebilir !"});
}

TEST_F(AddStudentTest, ClosingAnswersCancel)
{
    Open(3);
    Form().CloseBtn->click();
    EXPECT_EQ(Form().result(), mrCancel);
}

// ---- The older dialog ------------------------------------------------------

namespace {

class StudentAddTest : public ExamDialogTest {
protected:
    void SetUp() override
    {
        ExamDialogTest::SetUp();
        ExamType& e = small_school::AddExam(3, "BOŞ SINAV");
        // Seat fields left behind by entries removed earlier.
        for (int i = 1; i <= 4; ++i) {
            e.KR(i) = 2;
            e.KX(i) = i;
            e.KY(i) = 1;
            e.SetPT(i, true);
        }
        small_school::Finish();
        form_ = std::make_unique<TStudentAddForm>();
        form_->ExamNo = 3;
    }
    void TearDown() override
    {
        form_.reset();
        ExamDialogTest::TearDown();
    }
    std::unique_ptr<TStudentAddForm> form_;
};

} // namespace

TEST_F(StudentAddTest, OkEntersTheLessonsAssignmentsOfTheLevelUnseated)
{
    Show(*form_);
    EXPECT_EQ(form_->windowTitle(), "ÖĞRENCİ EKLE");
    EXPECT_FALSE(form_->CheckBox2->isVisible());
    EXPECT_EQ(Items(form_->lv_obj), (std::vector<int>{1, 2}));
    EXPECT_EQ(Items(form_->cl_obj), (std::vector<int>{1, 2}));
    EXPECT_EQ(Items(form_->le_obj), (std::vector<int>{1, 2, 3}));
    ClickRow(form_->LessonGrid, 2);                            // FİZİK
    EXPECT_EQ(Items(form_->cm_obj), (std::vector<int>{7, 8})); // class 9-A's assignments of FİZİK
    emit form_->CommonGrid->doubleClicked(form_->CommonGrid->model()->index(1, 0));
    EXPECT_EQ(ViewCellText(form_->cm_obj, 2, 2), "X");
    form_->OkBtn->click();
    EXPECT_EQ(form_->result(), mrOk);
    EXPECT_EQ(Entries(3), (EntryList{{1, 2}, {2, 2}, {3, 2}, {4, 2}}));
    EXPECT_TRUE(SeatingInvariantHolds(3));
}

TEST_F(StudentAddTest, WithoutTheWholeLevelOnlyTheSelectedClassIsEntered)
{
    Show(*form_);
    form_->CheckBox1->setChecked(false);
    ClickRow(form_->ClssGrid, 2);
    ClickRow(form_->LessonGrid, 1);
    form_->OkBtn->click();
    EXPECT_EQ(Entries(3), (EntryList{{3, 1}, {4, 1}}));
    EXPECT_TRUE(SeatingInvariantHolds(3));
}

TEST_F(StudentAddTest, CancelEntersNothing)
{
    Show(*form_);
    form_->CancelBtn->click();
    EXPECT_EQ(form_->result(), mrCancel);
    EXPECT_EQ(Exam(3).SX, 0);
}
