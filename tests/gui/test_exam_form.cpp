// The exam list dialog: its five grids, the member buttons, the re-selection
// rules, the confirmations and the dialogs it opens.

#include "test_exam_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <filesystem>

#include "AddStudentForm.h"
#include "AskForm.h"
#include "DateChoiceForm.h"
#include "ExamAddForm.h"
#include "ExamEditForm.h"
#include "ExamForm.h"
#include "FileUtil.h"
#include "RoomAddForm.h"

namespace {

class ExamFormTest : public ExamDialogTest {
protected:
    void SetUp() override
    {
        ExamDialogTest::SetUp();
        form_ = std::make_unique<TExamForm>();
    }
    void TearDown() override
    {
        form_.reset();
        ExamDialogTest::TearDown();
    }

    TExamForm& Form() { return *form_; }
    void Open() { Show(*form_); }

    void SelectExam(int examNo)
    {
        const int row = RowOf(form_->ex_obj, examNo);
        ASSERT_GT(row, 0) << "exam " << examNo << " not listed";
        ClickRow(form_->ExamGrid, row);
        ASSERT_EQ(form_->ExamNo, examNo);
    }

    bool MemberButtonsEnabled() const
    {
        return form_->StAddBtn->isEnabled() && form_->StClrBtn->isEnabled() && form_->RoomAddBtn->isEnabled() &&
               form_->RoomDelBtn->isEnabled();
    }
    bool MemberButtonsDisabled() const
    {
        return !form_->StAddBtn->isEnabled() && !form_->StClrBtn->isEnabled() && !form_->RoomAddBtn->isEnabled() &&
               !form_->RoomDelBtn->isEnabled();
    }

    std::unique_ptr<TExamForm> form_;
};

} // namespace

TEST_F(ExamFormTest, WithNoExamsEditDeleteAndMemberButtonsAreDisabled)
{
    ExamList.Clear();
    Open();
    EXPECT_EQ(Form().ExamNo, 0);
    EXPECT_FALSE(Form().EditBtn->isEnabled());
    EXPECT_FALSE(Form().DelBtn->isEnabled());
    EXPECT_TRUE(MemberButtonsDisabled());
    EXPECT_TRUE(Form().SaveBtn->isEnabled());
    // Every grid shows one empty row.
    for (QTableView* grid : {Form().ExamGrid, Form().LevelGrid, Form().ClssGrid, Form().StudentGrid, Form().RoomGrid})
        EXPECT_EQ(grid->model()->rowCount(), 1) << grid->objectName().toStdString();
    EXPECT_EQ(Form().LevelNo + Form().ClssNo + Form().StudentNo + Form().RoomNo, 0);
    // The pop-up items and member buttons do nothing without an exam.
    Form().RENCSL1->trigger();
    Form().BUDZEYDEKRENCLERSL1->trigger();
    Form().BUSINIFTAKRENCLERSL1->trigger();
    Form().SINAVSORULARI1->trigger();
    EXPECT_EQ(Script().Requests().size(), 0u);
}

TEST_F(ExamFormTest, ListsTheSelectedExamsLevelsClassesStudentsAndRooms)
{
    Open();
    SelectExam(2);
    EXPECT_EQ(Items(Form().lv_obj), (std::vector<int>{1, 2}));
    EXPECT_EQ(ViewCellText(Form().lv_obj, 1, 0), "9");
    EXPECT_EQ(ViewCellText(Form().lv_obj, 1, 1), "3"); // entries of level 9: st1, st2, st3
    EXPECT_EQ(Items(Form().cl_obj), (std::vector<int>{1, 2, 3}));
    // Class 10-A: two entries, the last one's lesson shown by its short name.
    LessonList.ByNo(3)->SLesson.Set("KİM");
    EXPECT_EQ(ViewCellText(Form().cl_obj, 3, 1), "KİM");
    EXPECT_EQ(ViewCellText(Form().cl_obj, 3, 2), "2");
    EXPECT_EQ(Items(Form().re_obj), (std::vector<int>{2, 3}));
    EXPECT_EQ(ViewCellText(Form().re_obj, 1, 0), "A102");
    EXPECT_EQ(ViewCellText(Form().re_obj, 1, 1), "6");
    // Students of the selected class in entry order.
    ClickRow(Form().ClssGrid, 3);
    EXPECT_EQ(Form().ClssNo, 3);
    EXPECT_EQ(Items(Form().st_obj), (std::vector<int>{5, 6}));
    EXPECT_EQ(Form().StudentNo, 5);
    ClickRow(Form().StudentGrid, 2);
    EXPECT_EQ(Form().StudentNo, 6);
    ClickRow(Form().RoomGrid, 2);
    EXPECT_EQ(Form().RoomNo, 3);
    // Exam row: number, entries and usable seats over the exam's slots.
    const int row = RowOf(Form().ex_obj, 2);
    EXPECT_EQ(ViewCellText(Form().ex_obj, row, 0), "2");
    EXPECT_EQ(ViewCellText(Form().ex_obj, row, 4), "5");
    EXPECT_EQ(ViewCellText(Form().ex_obj, row, 5), "10");
}

TEST_F(ExamFormTest, AFullySeatedExamDisablesTheMemberButtons)
{
    small_school::Seat(Exam(1), 6, 3, 1, 2); // exam 1 now fully seated
    small_school::AddExam(3, "BOŞ SINAV");   // no entries
    ASSERT_TRUE(SeatingInvariantHolds(1));
    Open();
    SelectExam(1);
    EXPECT_TRUE(MemberButtonsDisabled());
    SelectExam(3);
    EXPECT_TRUE(MemberButtonsEnabled());
    SelectExam(2); // one entry unplaced
    EXPECT_TRUE(MemberButtonsEnabled());
}

TEST_F(ExamFormTest, SelectingAnUnseatedExamRenewsItsTablesFromTheRooms)
{
    RoomType& room2 = *RoomList.ByNo(2);
    room2.TB.SetUsable(1, 3, false);
    room2.TB.SetSeat(2, 2, 9); // a stray occupant in the room record never reaches the exam
    Open();
    SelectExam(2); // seated: keeps its tables
    EXPECT_TRUE(Exam(2).TB(1).Usable(1, 3));
    EXPECT_EQ(PlacedCount(2), 4);

    SeatObj.ResetExamSeating(2);
    SelectExam(1);
    SelectExam(2);
    EXPECT_FALSE(Exam(2).TB(1).Usable(1, 3));
    EXPECT_EQ(Exam(2).TB(1).Seat(2, 2), 0);
    EXPECT_TRUE(SeatingInvariantHolds(2));
    EXPECT_EQ(ViewCellText(Form().ex_obj, RowOf(Form().ex_obj, 2), 5), "9"); // 5 + 4 usable seats
}

TEST_F(ExamFormTest, DeletingAnExamAsksAndReselects)
{
    small_school::AddExam(3, "ÜÇÜNCÜ");
    Open();
    // Cancel keeps everything.
    SelectExam(3);
    Script().Then(mrCancel);
    Form().DelBtn->click();
    EXPECT_EQ(ExamList.Count(), 3);
    EXPECT_EQ(Script().Texts(DialogKind::Ask), QStringList{"Bu kayıt silinecek !"});

    // The last row: the new last row is selected.
    Script().Then(mrOk);
    Form().DelBtn->click();
    EXPECT_EQ(ExamList.Count(), 2);
    EXPECT_EQ(Form().ex_obj.Row(), 2);
    EXPECT_EQ(Form().ExamNo, 2);

    // A row with rows after it: the same row, now the next exam.
    SelectExam(1);
    Script().Then(mrOk);
    Form().DelBtn->click();
    EXPECT_EQ(Form().ex_obj.Row(), 1);
    EXPECT_EQ(Form().ExamNo, 2);

    // The only exam: row 1 stays selected in an empty grid.
    Script().Then(mrOk);
    Form().DelBtn->click();
    EXPECT_EQ(ExamList.Count(), 0);
    EXPECT_EQ(Form().ex_obj.Row(), 1);
    EXPECT_EQ(Form().ex_obj.HasRows, 0);
    EXPECT_EQ(Form().ExamNo, 0);
    EXPECT_FALSE(Form().EditBtn->isEnabled());
    EXPECT_FALSE(Form().DelBtn->isEnabled());
    EXPECT_TRUE(MemberButtonsDisabled());
}

TEST_F(ExamFormTest, RowAfterDeleteFollowsTheGridRule)
{
    struct Case {
        int oldRow, newRowCount, expected;
    };
    for (const Case& c : {Case{3, 3, 2}, Case{1, 3, 1}, Case{2, 4, 2}, Case{2, 2, 1}, Case{1, 2, 1}, Case{5, 5, 4}})
        EXPECT_EQ(TExamForm::RowAfterDelete(c.oldRow, c.newRowCount), c.expected)
            << c.oldRow << " of " << c.newRowCount;
}

TEST_F(ExamFormTest, UpAndDownMoveTheSelectedExam)
{
    small_school::AddExam(3, "ÜÇÜNCÜ");
    small_school::Finish();
    Open();
    // Up on row 1 and down on the last row do nothing.
    SelectExam(1);
    Form().UpBtn->click();
    EXPECT_EQ(Items(Form().ex_obj), (std::vector<int>{1, 2, 3}));
    SelectExam(3);
    Form().DownBtn->click();
    EXPECT_EQ(Items(Form().ex_obj), (std::vector<int>{1, 2, 3}));

    Form().UpBtn->click();
    EXPECT_EQ(Items(Form().ex_obj), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(Form().ex_obj.Row(), 2);
    EXPECT_EQ(Form().ExamNo, 3);
    Form().UpBtn->click();
    EXPECT_EQ(Items(Form().ex_obj), (std::vector<int>{3, 1, 2}));
    Form().DownBtn->click();
    Form().DownBtn->click();
    EXPECT_EQ(Items(Form().ex_obj), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Form().ex_obj.Row(), 3);
    // The list order is the exams' display positions.
    int k = 0;
    for (const ExamType& e : ExamList) EXPECT_EQ(e.RecNo, ++k);
}

TEST_F(ExamFormTest, AddingAnExamGivesTheNextIdAndSelectsIt)
{
    Exam(2).Id = 7;
    AnswerForm<TDateChoiceForm>("DateChoiceForm", [](TDateChoiceForm& f) {
        f.SetDate(QDate(2025, 6, 12));
        f.OkBtn->click();
    });
    AnswerForm<TExamAddForm>("ExamAddForm", [](TExamAddForm& f) {
        f.SpeedButton2->click();
        f.Edit2->setText("10:30");
        f.Edit3->setText("2. YAZILI");
        f.OkBtn->click();
    });
    Open();
    Form().SaveBtn->click();
    ASSERT_EQ(ExamList.Count(), 3);
    const ExamType& added = ExamList.At(2);
    EXPECT_EQ(added.Id, 8);
    EXPECT_EQ(added.No, 3);
    EXPECT_EQ(added.ExDate, EncodeDate(2025, 6, 12));
    EXPECT_EQ(added.ExHour.Get(), "10:30");
    EXPECT_EQ(added.ExImp.Get(), "2. YAZILI");
    EXPECT_EQ(added.SX, 0);
    EXPECT_EQ(added.RX, 0);
    EXPECT_EQ(Form().ex_obj.Row(), 3);
    EXPECT_EQ(Form().ExamNo, 3);
    EXPECT_EQ(ViewCellText(Form().ex_obj, 3, 1), "12.06.2025");
    EXPECT_TRUE(MemberButtonsEnabled());
}

TEST_F(ExamFormTest, EditOpensTheEditDialogForTheSelectedExam)
{
    int seen = 0;
    AnswerForm<TExamEditForm>("ExamEditForm", [&](TExamEditForm& f) {
        seen = f.ExamNo;
        f.Edit2->setText("09:00");
        f.Edit3->setText("DEĞİŞTİ");
        f.OkBtn->click();
    });
    Open();
    SelectExam(2);
    Form().EditBtn->click();
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(Exam(2).ExImp.Get(), "DEĞİŞTİ");
}

TEST_F(ExamFormTest, AddingStudentsToAPartlySeatedExamKeepsTheSeatedEntries)
{
    int seen = 0;
    AnswerForm<TAddStudentForm>("AddStudentForm", [&](TAddStudentForm& f) {
        seen = f.exam_no;
        ClickRow(f.LevelGrid, RowOf(f.lv_obj, 1));
        ClickRow(f.LessonGrid, RowOf(f.le_obj, 1)); // MATEMATİK
        emit f.LessonGrid->doubleClicked(f.LessonGrid->currentIndex());
    });
    Open();
    SelectExam(2);
    const ExamType before = Exam(2);
    Form().StAddBtn->click();
    EXPECT_EQ(seen, 2);
    // Only student 4 was not in the exam yet.
    ASSERT_EQ(Exam(2).SX, 6);
    EXPECT_EQ(Exam(2).SN(6), 4);
    EXPECT_EQ(Exam(2).LN(6), 1);
    EXPECT_FALSE(Exam(2).PT(6));
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(Exam(2).PT(i), before.PT(i)) << i;
        EXPECT_EQ(Exam(2).KR(i), before.KR(i)) << i;
    }
    EXPECT_TRUE(SeatingInvariantHolds(2));
    // The grids show the new entry.
    EXPECT_EQ(ViewCellText(Form().ex_obj, RowOf(Form().ex_obj, 2), 4), "6");
}

TEST_F(ExamFormTest, ClearingTheStudentListAsksFirst)
{
    Open();
    SelectExam(1);
    Script().Then(mrCancel);
    Form().StClrBtn->click();
    EXPECT_EQ(Exam(1).SX, 6);
    EXPECT_EQ(Script().Texts(DialogKind::Ask), QStringList{"Öğrenci listesi silinecek !"});
    Script().Then(mrOk);
    Form().StClrBtn->click();
    EXPECT_EQ(Exam(1).SX, 0);
    EXPECT_TRUE(SeatingInvariantHolds(1));
    EXPECT_EQ(Form().lv_obj.HasRows, 0);
    EXPECT_EQ(Form().StudentNo, 0);
    EXPECT_EQ(Exam(1).RX, 3); // the rooms stay
}

TEST_F(ExamFormTest, AddingRoomsToAPartlySeatedExamKeepsTheSeatsOfTheRoomsThatStay)
{
    small_school::AddRoom(4, "B201", 4, 3);
    small_school::Finish();
    AnswerForm<TRoomAddForm>("RoomAddForm", [](TRoomAddForm& f) {
        f.RoomGridDblClick(RowOf(f.re_obj, 2)); // room 2 out
        f.RoomGridDblClick(RowOf(f.re_obj, 4)); // room 4 in
    });
    Open();
    SelectExam(1);
    Form().RoomAddBtn->click();
    const ExamType& e = Exam(1);
    ASSERT_EQ(e.RX, 3);
    EXPECT_EQ(e.RN(1), 1);
    EXPECT_EQ(e.RN(2), 3);
    EXPECT_EQ(e.RN(3), 4);
    // Room 1 and room 3 keep their students where they sat; room 2's became unplaced.
    EXPECT_TRUE(e.PT(1) && e.KR(1) == 1);
    EXPECT_TRUE(e.PT(4) && e.KR(4) == 1);
    EXPECT_TRUE(e.PT(3) && e.KR(3) == 2 && e.KY(3) == 1 && e.KX(3) == 1);
    EXPECT_FALSE(e.PT(2));
    EXPECT_FALSE(e.PT(5));
    // The new slot holds a copy of its room's table, the invigilators of room 3 moved with it.
    EXPECT_EQ(e.TB(3).X, 4);
    EXPECT_EQ(e.TB(3).Y, 3);
    EXPECT_EQ(e.T1(2), 2);
    EXPECT_TRUE(SeatingInvariantHolds(1));
    EXPECT_EQ(Items(Form().re_obj), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(ViewCellText(Form().ex_obj, RowOf(Form().ex_obj, 1), 5), "20");
}

TEST_F(ExamFormTest, RoomsOfAnUnseatedExamAreCopiedFromTheRoomsAfterTheRoomDialog)
{
    SeatObj.ResetExamSeating(2);
    RoomList.ByNo(3)->TB.SetUsable(2, 2, false);
    AnswerForm<TRoomAddForm>("RoomAddForm", [](TRoomAddForm& f) { f.OkBtn->click(); }); // "Tümü"
    Open();
    SelectExam(2);
    Form().RoomAddBtn->click();
    const ExamType& e = Exam(2);
    ASSERT_EQ(e.RX, 3);
    EXPECT_EQ(e.RN(3), 1);
    EXPECT_FALSE(e.TB(2).Usable(2, 2));
    EXPECT_EQ(e.TB(3).X, 2);
    EXPECT_TRUE(SeatingInvariantHolds(2));
}

TEST_F(ExamFormTest, DeletingARoomAsksThenUnseatsTheExam)
{
    Open();
    SelectExam(1);
    ClickRow(Form().RoomGrid, 2);
    ASSERT_EQ(Form().RoomNo, 2);
    Script().Then(mrCancel);
    Form().RoomDelBtn->click();
    EXPECT_EQ(Exam(1).RX, 3);
    EXPECT_EQ(PlacedCount(1), 5);

    Script().Then(mrOk);
    Form().RoomDelBtn->click();
    const ExamType& e = Exam(1);
    ASSERT_EQ(e.RX, 2);
    EXPECT_EQ(e.RN(1), 1);
    EXPECT_EQ(e.RN(2), 3);
    EXPECT_EQ(e.T1(2), 2); // room 3's invigilators moved with it
    EXPECT_EQ(PlacedCount(1), 0);
    EXPECT_EQ(e.SX, 6);
    EXPECT_TRUE(SeatingInvariantHolds(1));
    EXPECT_EQ(Form().re_obj.Row(), 2);
    EXPECT_EQ(Form().RoomNo, 3);
    EXPECT_EQ(Script().Texts(DialogKind::Ask), (QStringList{"Bu kayıt silinecek !", "Bu kayıt silinecek !"}));
}

TEST_F(ExamFormTest, StudentPopUpRemovesOneEntryAndKeepsTheOthersSeated)
{
    Open();
    SelectExam(1);
    ClickRow(Form().ClssGrid, RowOf(Form().cl_obj, 1));
    ClickRow(Form().StudentGrid, 1);
    ASSERT_EQ(Form().StudentNo, 1);
    Form().RENCSL1->trigger();
    const ExamType& e = Exam(1);
    ASSERT_EQ(e.SX, 5);
    EXPECT_EQ(e.SN(1), 2);
    EXPECT_EQ(PlacedCount(1), 4); // no reset
    EXPECT_TRUE(SeatingInvariantHolds(1));
    EXPECT_EQ(Script().Requests().size(), 0u); // no question
}

TEST_F(ExamFormTest, LevelPopUpRemovesTheLevelsEntriesAndResetsTheSeating)
{
    Open();
    SelectExam(1);
    ClickRow(Form().LevelGrid, RowOf(Form().lv_obj, 2)); // level 10: students 5 and 6
    ASSERT_EQ(Form().LevelNo, 2);
    Form().BUDZEYDEKRENCLERSL1->trigger();
    EXPECT_EQ(Entries(1), (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
    EXPECT_EQ(PlacedCount(1), 0);
    EXPECT_TRUE(SeatingInvariantHolds(1));
    EXPECT_EQ(Items(Form().lv_obj), std::vector<int>{1});
}

TEST_F(ExamFormTest, ClassPopUpRemovesTheClassesEntriesOfEveryLessonAndResetsTheSeating)
{
    // Student 1 of class 9-A writes lesson 3 here, student 2 lesson 2: both go.
    Exam(2).LN(1) = 3;
    Open();
    SelectExam(2);
    ClickRow(Form().ClssGrid, RowOf(Form().cl_obj, 1));
    ASSERT_EQ(Form().ClssNo, 1);
    Form().BUSINIFTAKRENCLERSL1->trigger();
    EXPECT_EQ(Entries(2), (std::vector<std::pair<int, int>>{{3, 2}, {5, 3}, {6, 3}}));
    EXPECT_EQ(PlacedCount(2), 0);
    EXPECT_TRUE(SeatingInvariantHolds(2));
    EXPECT_EQ(RowOf(Form().cl_obj, 1), 0);
}

TEST_F(ExamFormTest, QuestionFilesPopUpOpensTheDialogForTheSelectedExam)
{
    int seen = 0;
    AnswerForm<TAskForm>("AskForm", [&](TAskForm& f) { seen = f.exam_no; });
    Open();
    SelectExam(2);
    Form().SINAVSORULARI1->trigger();
    EXPECT_EQ(seen, 2);
}

TEST_F(ExamFormTest, ClosingSavesAllData)
{
    Open();
    SelectExam(1);
    Script().Then(mrOk);
    Form().StClrBtn->click();
    Form().CloseBtn->click();
    QApplication::processEvents();
    EXPECT_FALSE(Form().isVisible());
    ASSERT_EQ(std::filesystem::file_size(DataPath + "exam.plr2"), 2u * sizeof(ExamType));
    ExamList.Clear();
    IO.ExamObj.Load();
    IO.ExamObj.Reindex();
    EXPECT_EQ(Exam(1).SX, 0);
    EXPECT_EQ(Exam(2).SX, 5);
}
