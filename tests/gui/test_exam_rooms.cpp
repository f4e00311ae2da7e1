// The rooms of an exam: toggling, all, none, the rooms named like the exam's
// classes, and the limit of the record.

#include "test_exam_fixture.h"

#include <QPushButton>

#include "RoomAddForm.h"
#include "TextFit.h"
#include "VisualStyle.h"

namespace {

class RoomAddTest : public ExamDialogTest {
protected:
    void SetUp() override
    {
        ExamDialogTest::SetUp();
        form_ = std::make_unique<TRoomAddForm>();
    }
    void TearDown() override
    {
        form_.reset();
        ExamDialogTest::TearDown();
    }
    void Open(int examNo)
    {
        form_->ExamNo = examNo;
        Show(*form_);
    }
    static std::vector<int> Slots(int examNo)
    {
        std::vector<int> out;
        const ExamType& e = Exam(examNo);
        for (int s = 1; s <= e.SlotCount(); ++s) out.push_back(e.RN(s));
        return out;
    }
    TRoomAddForm& Form() { return *form_; }
    std::unique_ptr<TRoomAddForm> form_;
};

} // namespace

TEST_F(RoomAddTest, ListsEveryRoomWithAMarkOnTheExamsRooms)
{
    Open(2);
    EXPECT_EQ(Form().windowTitle(), "SALON EKLE");
    EXPECT_EQ(Items(Form().re_obj), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ViewCellText(Form().re_obj, 1, 4), "");
    EXPECT_EQ(ViewCellText(Form().re_obj, 2, 4), "X");
    EXPECT_EQ(ViewCellText(Form().re_obj, 3, 4), "X");
    EXPECT_EQ(ViewCellText(Form().re_obj, 2, 1), "A102");
    EXPECT_EQ(ViewCellText(Form().re_obj, 2, 3), "6");
    EXPECT_EQ(ViewCellText(Form().re_obj, 0, 2), "K.Adı");
    EXPECT_EQ(Form().RoomNo, 1);
    ClickRow(Form().RoomGrid, 3);
    EXPECT_EQ(Form().RoomNo, 3);
}

TEST_F(RoomAddTest, TogglingARoomOffAndOnMovesItToTheLastSlotWithItsOwnTable)
{
    Open(2);
    Form().RoomGridDblClick(2); // room 2 (slot 1) out: its seated entries unseated, slot 2 moves down
    EXPECT_EQ(Slots(2), std::vector<int>{3});
    EXPECT_EQ(Exam(2).T1(1), 1); // room 3's invigilators went with it
    EXPECT_TRUE(Exam(2).PT(2) && Exam(2).KR(2) == 1);
    EXPECT_FALSE(Exam(2).PT(1));
    EXPECT_TRUE(SeatingInvariantHolds(2));
    EXPECT_EQ(ViewCellText(Form().re_obj, 2, 4), "");

    Form().RoomGridDblClick(2);
    EXPECT_EQ(Slots(2), (std::vector<int>{3, 2}));
    const ExamType& e = Exam(2);
    EXPECT_EQ(e.T1(2), 0);
    EXPECT_EQ(e.T2(2), 0);
    EXPECT_EQ(e.TB(2).X, 3);
    EXPECT_EQ(e.TB(2).Y, 2);
    EXPECT_TRUE(e.TB(2).Usable(2, 3));
    EXPECT_TRUE(SeatingInvariantHolds(2));
    EXPECT_EQ(ViewCellText(Form().re_obj, 2, 4), "X");
}

TEST_F(RoomAddTest, AllKeepsTheChosenRoomsAndAppendsTheOthersInListOrder)
{
    Open(2);
    Form().OkBtn->click();
    EXPECT_EQ(Slots(2), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(PlacedCount(2), 4);
    EXPECT_TRUE(SeatingInvariantHolds(2));
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(ViewCellText(Form().re_obj, row, 4), "X");
}

TEST_F(RoomAddTest, NoneTakesEveryRoomOut)
{
    Open(1);
    Form().CancelBtn->click();
    EXPECT_EQ(Exam(1).RX, 0);
    EXPECT_EQ(PlacedCount(1), 0);
    EXPECT_EQ(Exam(1).SX, 6);
    EXPECT_TRUE(SeatingInvariantHolds(1));
}

TEST_F(RoomAddTest, ClassesChoosesTheRoomsNamedExactlyLikeTheExamsClasses)
{
    struct Case {
        const char* roomName;
        bool chosen;
    };
    const Case cases[] = {{"9-A", true}, {"10-A", true}, {"9-A ", false}, {"9-a", false}, {"9-C", false}};
    int no = 10;
    for (const Case& c : cases) small_school::AddRoom(++no, c.roomName, 2, 2);
    small_school::Finish();
    Open(2); // exam 2 holds classes 9-A, 9-B and 10-A
    Form().OtoBtn->click();
    EXPECT_EQ(Slots(2), (std::vector<int>{11, 12}));
    for (int k = 0; k < 5; ++k) EXPECT_EQ(Form().RoomMatchesExamClass(11 + k), cases[k].chosen) << cases[k].roomName;
    EXPECT_EQ(PlacedCount(2), 0);
    EXPECT_TRUE(SeatingInvariantHolds(2));
    EXPECT_EQ(Exam(2).TB(1).X, 2);
}

TEST_F(RoomAddTest, ClassesWithoutMatchingRoomsLeavesTheExamWithoutRooms)
{
    Open(1);
    Form().OtoBtn->click();
    EXPECT_EQ(Exam(1).RX, 0);
    EXPECT_TRUE(SeatingInvariantHolds(1));
}

TEST_F(RoomAddTest, AddingBeyondOneHundredSlotsIsRefusedWithAMessage)
{
    for (int no = 4; no <= 102; ++no) small_school::AddRoom(no, "S" + std::to_string(no), 2, 2);
    small_school::Finish();
    small_school::AddExam(3, "ÇOK SALONLU");
    small_school::Finish();
    Open(3);
    Form().OkBtn->click();
    EXPECT_EQ(Exam(3).RX, MaxRoomSlots);
    EXPECT_EQ(Exam(3).RN(MaxRoomSlots), 100);
    EXPECT_EQ(Script().Texts(DialogKind::Warning), QStringList{"Bir sınava en fazla 100 salon eklenebilir !"});
    // A double-click on a room not in the exam is refused in the same way.
    Form().RoomGridDblClick(RowOf(Form().re_obj, 101));
    EXPECT_EQ(Exam(3).RX, MaxRoomSlots);
    EXPECT_EQ(Script().Count(DialogKind::Warning), 2);
}

TEST_F(RoomAddTest, ADoubleClickWithoutARoomDoesNothing)
{
    RoomList.Clear();
    Open(1);
    Form().RoomGridDblClick(1);
    EXPECT_EQ(Exam(1).RX, 3);
    Form().CloseBtn->click();
    EXPECT_EQ(Form().result(), mrCancel);
}

TEST_F(RoomAddTest, TheButtonsStandBesideTheListWholeInTheProgramsLook)
{
    struct ProgramLook {
        ProgramLook() { qApp->setStyleSheet(VisualStyleSheet()); }
        ~ProgramLook() { qApp->setStyleSheet(QString()); }
    } look;
    Open(1);
    const QRect list = Form().RoomGrid->geometry();
    for (QPushButton* b : {Form().OkBtn, Form().CancelBtn, Form().OtoBtn, Form().CloseBtn}) {
        const QRect r = b->geometry();
        EXPECT_GT(r.left(), list.right())
            << b->text().toStdString() << " overlaps the list by " << list.right() - r.left() + 1 << " px";
        EXPECT_TRUE(Form().rect().contains(r)) << b->text().toStdString();
        EXPECT_GE(TTextFit::PushButtonTextWidth(*b), b->fontMetrics().horizontalAdvance(b->text()))
            << b->text().toStdString() << " is cut";
    }
    if (const QByteArray dir = qgetenv("PELORIN_DIALOGS_PNG"); !dir.isEmpty())
        Form().grab().save(QString::fromLocal8Bit(dir) + "/salon_ekle.png");
}
