// Adding the missing entries: the ticks by date, the buttons, and entries
// added to the ticked exams only.

#include "test_exam_fixture.h"

#include <QDate>
#include <QPushButton>

#include "ExStUpForm.h"

namespace {

using EntryList = std::vector<std::pair<int, int>>;

class ExStUpTest : public ExamDialogTest {
protected:
    void SetUp() override
    {
        ExamDialogTest::SetUp();
        const QDate today = QDate::currentDate();
        Exam(1).ExDate = Day(today.addDays(-1));
        Exam(2).ExDate = Day(today) + 0.75; // today, in the evening
        // A new student of class 9-A with the lessons of his class, after the entries were chosen.
        small_school::AddStudent(7, 1, "YENİ ÖĞRENCİ");
        small_school::AddCommon(14, 7, 3);
        small_school::AddCommon(15, 7, 2);
        small_school::AddCommon(16, 7, 1);
        small_school::Finish();
        form_ = std::make_unique<TExStUpForm>();
    }
    void TearDown() override
    {
        form_.reset();
        ExamDialogTest::TearDown();
    }
    static TDate Day(const QDate& d) { return EncodeDate(d.year(), d.month(), d.day()); }
    TExStUpForm& Form() { return *form_; }
    std::unique_ptr<TExStUpForm> form_;
};

} // namespace

TEST_F(ExStUpTest, ActivationTicksTheExamsOfTodayAndLater)
{
    Show(Form());
    EXPECT_EQ(Form().windowTitle(), "EKSİK ÖĞRENCİLERİ EKLE");
    EXPECT_EQ(Items(Form().ex_obj), (std::vector<int>{1, 2}));
    EXPECT_FALSE(Form().Ticked(1));
    EXPECT_TRUE(Form().Ticked(2));
    EXPECT_EQ(ViewCellText(Form().ex_obj, 2, 5), "X");
    EXPECT_TRUE(ViewCellMarked(Form().ex_obj, 2));
    EXPECT_FALSE(ViewCellMarked(Form().ex_obj, 1));
    EXPECT_EQ(Form().exam_no, 1);
}

TEST_F(ExStUpTest, ButtonsAndDoubleClickSetTheTicks)
{
    Show(Form());
    Form().SpeedButton1->click();
    EXPECT_TRUE(Form().Ticked(1) && Form().Ticked(2));
    Form().SpeedButton2->click();
    EXPECT_FALSE(Form().Ticked(1) || Form().Ticked(2));
    Form().ExamGridDblClick(1);
    EXPECT_TRUE(Form().Ticked(1));
    Form().ExamGridDblClick(1);
    EXPECT_FALSE(Form().Ticked(1));
    Form().SpeedButton3->click();
    EXPECT_FALSE(Form().Ticked(1));
    EXPECT_TRUE(Form().Ticked(2));
    ClickRow(Form().ExamGrid, 2);
    EXPECT_EQ(Form().exam_no, 2);
}

TEST_F(ExStUpTest, OkAddsTheMissingEntriesToTheTickedExamsOnly)
{
    const ExamType before1 = Exam(1);
    const ExamType before2 = Exam(2);
    Show(Form());
    Form().OkBtn->click();
    EXPECT_EQ(Form().result(), mrOk);
    // Exam 1 (yesterday) is unchanged.
    EXPECT_EQ(Exam(1).SX, before1.SX);
    // Exam 2 holds 9-A with FİZİK: the new student is entered for the first fitting
    // assignment in list order, one entry only, unplaced; the seated entries keep their seats.
    EXPECT_EQ(Entries(2), (EntryList{{1, 2}, {2, 2}, {3, 2}, {5, 3}, {6, 3}, {4, 2}, {7, 2}}));
    EXPECT_FALSE(Exam(2).PT(7));
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(Exam(2).PT(i), before2.PT(i)) << i;
    EXPECT_TRUE(SeatingInvariantHolds(2));
    // Twice adds nothing more.
    Show(Form());
    Form().OkBtn->click();
    EXPECT_EQ(Exam(2).SX, 7);
    EXPECT_EQ(Script().Requests().size(), 0u);
}

TEST_F(ExStUpTest, CancelChangesNothing)
{
    Show(Form());
    Form().SpeedButton1->click();
    Form().CancelBtn->click();
    EXPECT_EQ(Form().result(), mrCancel);
    EXPECT_EQ(Exam(1).SX, 6);
    EXPECT_EQ(Exam(2).SX, 5);
}

TEST_F(ExStUpTest, AnExamAtTheLimitSaysThatSomeEntriesWereLeftOut)
{
    ExamType& e = Exam(2);
    while (e.SX < MaxEntries - 1) small_school::AddEntry(e, 1000 + e.SX, 9);
    Show(Form());
    Form().OkBtn->click();
    EXPECT_EQ(e.SX, MaxEntries);
    EXPECT_EQ(Script().Count(DialogKind::Warning), 1);
    EXPECT_EQ(Form().result(), mrOk);
}

TEST_F(ExStUpTest, TheWorkbenchOpensItThroughShowExStUpForm)
{
    AnswerForm<TExStUpForm>("ExStUpForm", [](TExStUpForm& f) { f.OkBtn->click(); });
    EXPECT_EQ(ShowExStUpForm(), mrOk);
    EXPECT_EQ(Exam(2).SX, 7);
    EXPECT_EQ(&CreateExStUpForm(), ExStUpForm);
}
