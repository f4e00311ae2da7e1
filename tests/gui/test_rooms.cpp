// The rooms dialog and its seat-table editor: new rooms, the limits of the row
// and column buttons in single and pair seating, the seating-kind switch, F8 on
// a seat, shapes read from a file, and how a change reaches the exams.

// Before any Qt header: it has names that Qt keeps as keywords.
#include "SeatingInvariant.h"
#include "test_records_fixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>

#include <cstring>

#include "GenObj.h"
#include "QueryObj.h"
#include "RoomEditForm.h"
#include "RoomForm.h"
#include "SeatObj.h"
#include "SeatTableGrid.h"

namespace {

// One room 1 "A101" with the given table, every seat usable.
void OneRoom(int cols, int rows, int desk)
{
    // Unlike the clamped values the dialog shows, the table is stored exactly as given, so the
    // clamping test can feed it an out-of-range shape.
    RoomType r{};
    r.No = 1;
    r.MaxNo = 1;
    r.RecNo = 1;
    r.Room.Set("A101");
    r.SRoom.Set("A101");
    // X is the column count, Y the row count and B the seating kind, where 1 is single seating and
    // 2 is pair seating, as the radio tests show.
    r.TB.X = cols;
    r.TB.Y = rows;
    r.TB.B = desk;
    r.TB.D = 1;
    // The whole MV array is marked usable, not only cols × rows, so seats uncovered when a room
    // grows later are usable too.
    for (auto& row : r.TB.MV)
        for (auto& cell : row) cell = 1;
    RoomList.Append(r);
    RoomList.Reindex();
}

// The reference points into RoomList, so a read after a click sees the table as it is stored now.
const TableType& Table(int roomNo) { return RoomList.ByNo(roomNo)->TB; }

class RoomFormTest : public RecordsTest {
protected:
    // Clicks seat (row, col) of the seat grid, which makes it current.
    void ClickSeat(int row, int col)
    {
        // The seat grid has a header row and column, which is why its model has cols + 1 columns;
        // seat coordinates are turned into grid cells before clicking the cell's centre, and that
        // click sets Xo and Yo.
        TSeatTableGrid* g = form.Grid1;
        const QModelIndex i = g->model()->index(g->CellOfSeatRow(row), g->CellOfSeatCol(col));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    }
    void F8() { QTest::keyClick(form.Grid1, Qt::Key_F8); }

    // These read the dialog's labels; all three are empty while no room is shown.
    QString Cols() const { return form.StaticText1->text(); }
    QString Rows() const { return form.StaticText2->text(); }
    QString Usable() const { return form.Label3->text(); }

    TRoomForm form;
};

TEST_F(RoomFormTest, LayoutNamesAndLegend)
{
    OneRoom(6, 5, 2);
    Open(form);
    EXPECT_EQ(form.windowTitle(), "SINAV SALONLARI");
    EXPECT_EQ(form.size(), QSize(894, 618));
    EXPECT_EQ(form.Grid->objectName(), "RoomGrid");
    EXPECT_EQ(form.Grid->model()->columnCount(), 4);
    const int widths[] = {30, 130, 70, 30};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(form.Grid->columnWidth(c), widths[c]);
    EXPECT_EQ(form.Grid1->size(), QSize(554, 471));
    EXPECT_EQ(form.Grid1->objectName(), "Grid1");
    // Everything lies inside the client area.
    for (QWidget* w :
         std::initializer_list<QWidget*>{form.Grid1, form.SpeedButton1, form.SpeedButton2, form.SpeedButton3,
                                         form.SpeedButton4, form.RadioGroup1, form.CloseBtn, form.Label3})
        EXPECT_TRUE(form.rect().contains(QRect(w->mapTo(&form, QPoint(0, 0)), w->size())))
            << w->objectName().toStdString();
    EXPECT_EQ(form.SingleSeating->text(), "Tekli Oturma Düzeni");
    EXPECT_EQ(form.PairSeating->text(), "İkili Oturma Düzeni");
    EXPECT_EQ(form.SpeedButton2->text(), "+");
    EXPECT_EQ(form.SpeedButton1->text(), "-");
    QStringList legend;
    for (auto* l : form.StatusBar1->findChildren<QLabel*>()) legend << l->text();
    EXPECT_EQ(legend, (QStringList{"F1 = Kaydet", "F4 = Kaydet", "F7=Sil", "F8=Kapat", "Enter = Düzelt"}));
    ASSERT_NE(form.DataBtn, nullptr);
    EXPECT_EQ(form.DataBtn->text(), "Sınıfları Al");
    Close(form);
}

TEST_F(RoomFormTest, ShowingARoomFillsTheSeatTableControls)
{
    OneRoom(6, 5, 2);
    Open(form);
    EXPECT_EQ(form.RoomNo, 1);
    EXPECT_EQ(Cols(), "6");
    EXPECT_EQ(Rows(), "5");
    // Every seat of a 6 × 5 table is usable: 30.
    EXPECT_EQ(Usable(), "30");
    // Index 1 is pair seating, matching B = 2.
    EXPECT_EQ(form.RadioIndex(), 1);
    EXPECT_TRUE(form.Image1->isVisible());
    EXPECT_TRUE(form.Image2->isVisible());
    EXPECT_TRUE(form.Grid1->HasTable());
    EXPECT_EQ(form.Grid1->model()->columnCount(), 7);
    EXPECT_EQ(form.Grid1->model()->rowCount(), 6);
    // Xo and Yo stay 0 until a seat is clicked, and F8 does nothing while they are 0.
    EXPECT_EQ(form.Xo, 0); // until the user moves in the seat grid
    EXPECT_EQ(form.Yo, 0);
    Close(form);
}

TEST_F(RoomFormTest, NewRoomGetsItsNameAsShortNameAndTheDefaultTable)
{
    Open(form);
    SetFields(form.Fields, {"FEN LAB", ""});
    // The short name may be left blank; it is then filled with the name.
    ASSERT_TRUE(form.SaveBtn->isEnabled()); // the name alone is enough
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    ASSERT_EQ(RoomList.Count(), 1);
    const RoomType& r = RoomList.At(0);
    EXPECT_EQ(r.Room.Get(), "FEN LAB");
    EXPECT_EQ(r.SRoom.Get(), "FEN LAB");
    // A new room gets a 6 × 5 table in pair seating, with a capacity of 30.
    EXPECT_EQ(r.TB.X, 6);
    EXPECT_EQ(r.TB.Y, 5);
    EXPECT_EQ(r.TB.B, 2);
    EXPECT_EQ(r.Cp, 30);
    EXPECT_EQ(QueryObj.RoomSeatCount(r.No), 30);
    EXPECT_EQ(form.RoomNo, r.No);
    EXPECT_EQ(Usable(), "30");
    EXPECT_EQ(form.Edit(0)->text(), "");

    // A name beginning with the same twelve characters gives the same short name.
    SetFields(form.Fields, {"FİZİK LABORATUVARI 1", ""});
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    SetFields(form.Fields, {"FİZİK LABORATUVARI 2", ""});
    QTest::mouseClick(form.SaveBtn, Qt::LeftButton);
    EXPECT_EQ(RoomList.Count(), 2);
    EXPECT_EQ(RoomList.At(1).SRoom.Get(), "FİZİK LABORA");
    EXPECT_EQ(script.Texts(DialogKind::Warning),
              QStringList{"Aynı \"İsim\" veya \"Kısa İsim\"'e sahip bir başka Derslik olduğundan kaydedilemedi!"});
    EXPECT_EQ(form.Edit(0)->text(), "FİZİK LABORATUVARI 2"); // kept for the user
    Close(form);
}

TEST_F(RoomFormTest, F1SavesLikeF4)
{
    Open(form);
    SetFields(form.Fields, {"B12", "B12"});
    QTest::keyClick(form.Edit(0), Qt::Key_F1);
    EXPECT_EQ(RoomList.Count(), 1);
    // The fields were emptied by the first save, so Save is disabled and F1 adds nothing.
    QTest::keyClick(form.Edit(0), Qt::Key_F1); // Save is disabled again: nothing
    EXPECT_EQ(RoomList.Count(), 1);
    Close(form);
}

// Each case starts from desk, cols and rows, clicks one button and expects cols2 and rows2.
struct ButtonCase {
    const char* name;
    int desk, cols, rows;
    int button; // 1 row -, 2 row +, 3 column -, 4 column +
    int cols2, rows2;
};

// Lets gtest print a failing case by its name instead of its bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class RoomButtonTest : public RoomFormTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(RoomButtonTest, RowAndColumnButtonsKeepTheirLimits)
{
    const ButtonCase& c = GetParam();
    OneRoom(c.cols, c.rows, c.desk);
    Open(form);
    QToolButton* buttons[] = {form.SpeedButton1, form.SpeedButton2, form.SpeedButton3, form.SpeedButton4};
    QTest::mouseClick(buttons[c.button - 1], Qt::LeftButton);
    EXPECT_EQ(Table(1).X, c.cols2);
    EXPECT_EQ(Table(1).Y, c.rows2);
    EXPECT_EQ(Table(1).B, c.desk);
    EXPECT_EQ(Cols(), QString::number(c.cols2));
    EXPECT_EQ(Rows(), QString::number(c.rows2));
    // One extra column and row for the grid's headers.
    EXPECT_EQ(form.Grid1->model()->columnCount(), c.cols2 + 1);
    EXPECT_EQ(form.Grid1->model()->rowCount(), c.rows2 + 1);
    // The capacity follows the table.
    EXPECT_EQ(RoomList.ByNo(1)->Cp, c.cols2 * c.rows2);
    EXPECT_EQ(Usable(), QString::number(c.cols2 * c.rows2));
    Close(form);
}

// Rows step by 1 between 1 and 20 in both kinds. Columns step by 1 in single seating, and by whole
// desks of 2 between 2 and 20 in pair seating. An odd pair count is first rounded up to even: 5 up
// gives 6 and then 8, 19 down gives 20 and then 18, and 1 down gives 2, which is already the
// floor.
INSTANTIATE_TEST_SUITE_P(
    Limits, RoomButtonTest,
    ::testing::Values(
        ButtonCase{"single_rows_down", 1, 4, 2, 1, 4, 1}, ButtonCase{"single_rows_at_1", 1, 4, 1, 1, 4, 1},
        ButtonCase{"single_rows_up", 1, 4, 19, 2, 4, 20}, ButtonCase{"single_rows_at_20", 1, 4, 20, 2, 4, 20},
        ButtonCase{"pair_rows_at_1", 2, 4, 1, 1, 4, 1}, ButtonCase{"pair_rows_at_20", 2, 4, 20, 2, 4, 20},
        ButtonCase{"single_cols_down", 1, 2, 3, 3, 1, 3}, ButtonCase{"single_cols_at_1", 1, 1, 3, 3, 1, 3},
        ButtonCase{"single_cols_up_odd", 1, 19, 3, 4, 20, 3}, ButtonCase{"single_cols_at_20", 1, 20, 3, 4, 20, 3},
        ButtonCase{"pair_cols_6_down", 2, 6, 3, 3, 4, 3}, ButtonCase{"pair_cols_4_down", 2, 4, 3, 3, 2, 3},
        ButtonCase{"pair_cols_at_2", 2, 2, 3, 3, 2, 3}, ButtonCase{"pair_cols_18_up", 2, 18, 3, 4, 20, 3},
        ButtonCase{"pair_cols_at_20", 2, 20, 3, 4, 20, 3},
        // An odd column count in pair seating (from a file) is made whole desks first.
        ButtonCase{"pair_cols_19_up", 2, 19, 3, 4, 20, 3}, ButtonCase{"pair_cols_19_down", 2, 19, 3, 3, 18, 3},
        ButtonCase{"pair_cols_5_up", 2, 5, 3, 4, 8, 3}, ButtonCase{"pair_cols_1_down", 2, 1, 3, 3, 2, 3}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

TEST_F(RoomFormTest, PairSeatingStepsByDesksDownToTwoAndUpToTwenty)
{
    OneRoom(6, 5, 2);
    Open(form);
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(form.SpeedButton3, Qt::LeftButton);
        seen << Cols();
    }
    // From 6: minus gives 4, then 2, then 2 again at the floor.
    EXPECT_EQ(seen, (QStringList{"4", "2", "2"}));
    seen.clear();
    for (int i = 0; i < 11; ++i) {
        QTest::mouseClick(form.SpeedButton4, Qt::LeftButton);
        seen << Cols();
    }
    // Plus from 2 gives 4, 6 and so on up to 20, and the last two clicks stay at the cap.
    EXPECT_EQ(seen, (QStringList{"4", "6", "8", "10", "12", "14", "16", "18", "20", "20", "20"}));
    EXPECT_EQ(Table(1).X, 20);
    Close(form);
}

TEST_F(RoomFormTest, SwitchingToPairSeatingMakesTheColumnsEven)
{
    // Five single columns become six in pair seating, giving 6 × 4 = 24 usable seats.
    OneRoom(5, 4, 1);
    Open(form);
    EXPECT_EQ(form.RadioIndex(), 0);
    EXPECT_FALSE(form.Image2->isVisible());
    QTest::mouseClick(form.PairSeating, Qt::LeftButton);
    EXPECT_EQ(Table(1).B, 2);
    EXPECT_EQ(Table(1).X, 6);
    EXPECT_EQ(Cols(), "6");
    EXPECT_TRUE(form.Image2->isVisible());
    EXPECT_EQ(form.RadioIndex(), 1);
    EXPECT_EQ(Usable(), "24");

    QTest::mouseClick(form.SingleSeating, Qt::LeftButton);
    EXPECT_EQ(Table(1).B, 1);
    EXPECT_EQ(Table(1).X, 6); // switching back keeps the columns
    EXPECT_FALSE(form.Image2->isVisible());
    Close(form);
}

TEST_F(RoomFormTest, SwitchingNineteenColumnsToPairsGivesTwenty)
{
    // 19 is rounded up to 20, and the next plus click stays at the cap.
    OneRoom(19, 2, 1);
    Open(form);
    QTest::mouseClick(form.PairSeating, Qt::LeftButton);
    EXPECT_EQ(Table(1).X, 20);
    QTest::mouseClick(form.SpeedButton4, Qt::LeftButton);
    EXPECT_EQ(Table(1).X, 20);
    Close(form);
}

TEST_F(RoomFormTest, F8TogglesTheCurrentSeatAndTheUsableCount)
{
    OneRoom(6, 5, 2);
    Open(form);
    // Row 2, column 3: Xo takes the column and Yo the row.
    ClickSeat(2, 3);
    EXPECT_EQ(form.Xo, 3);
    EXPECT_EQ(form.Yo, 2);
    // F8 marks the seat unusable, so the usable count drops from 30 to 29; the stored capacity and
    // the seat query follow it.
    F8();
    EXPECT_FALSE(Table(1).Usable(2, 3));
    EXPECT_EQ(Usable(), "29");
    EXPECT_EQ(RoomList.ByNo(1)->Cp, 29);
    EXPECT_EQ(QueryObj.RoomSeatCount(1), 29);

    // The seat now shows red in the dialog's grid.
    form.Grid1->setFocus();
    const QImage img = form.Grid1->grab().toImage();
    // grab captures the whole widget, headers and frame included, so the cell's viewport rectangle
    // is shifted into widget coordinates before sampling.
    const QRect r = form.Grid1->visualRect(form.Grid1->model()->index(2, 3))
                        .translated(form.Grid1->viewport()->mapTo(form.Grid1, QPoint(0, 0)));
    EXPECT_EQ(img.pixelColor(r.center()), QColor(255, 0, 0));

    F8();
    EXPECT_TRUE(Table(1).Usable(2, 3));
    EXPECT_EQ(Usable(), "30");
    Close(form);
}

TEST_F(RoomFormTest, F8DoesNothingBeforeASeatIsChosenOrWithoutARoom)
{
    OneRoom(6, 5, 2);
    Open(form);
    // With no seat chosen, F8 must leave the table unchanged byte for byte.
    const TableType before = Table(1);
    F8();
    EXPECT_EQ(std::memcmp(&before, &Table(1), sizeof(TableType)), 0);
    EXPECT_EQ(Usable(), "30");
    Close(form);

    // With no rooms, no seat, button or radio click may create a room or fill the labels.
    RoomList.Clear();
    Open(form);
    EXPECT_EQ(form.RoomNo, 0);
    EXPECT_FALSE(form.Grid1->HasTable());
    EXPECT_EQ(Cols(), "");
    EXPECT_EQ(Rows(), "");
    EXPECT_EQ(Usable(), "");
    EXPECT_FALSE(form.Image1->isVisible());
    ClickSeat(1, 1);
    F8();
    for (QToolButton* b : {form.SpeedButton1, form.SpeedButton2, form.SpeedButton3, form.SpeedButton4})
        QTest::mouseClick(b, Qt::LeftButton);
    QTest::mouseClick(form.SingleSeating, Qt::LeftButton);
    EXPECT_EQ(RoomList.Count(), 0);
    EXPECT_EQ(Cols(), "");
    Close(form);
}

TEST_F(RoomFormTest, ShrinkingAndGrowingBringsTheOldFlagsBack)
{
    OneRoom(6, 5, 2);
    // Three seats are marked unusable, given as row and column, so 30 − 3 = 27.
    RoomList.ByNo(1)->TB.SetUsable(4, 2, false);
    RoomList.ByNo(1)->TB.SetUsable(5, 6, false);
    RoomList.ByNo(1)->TB.SetUsable(1, 5, false);
    Open(form);
    EXPECT_EQ(Usable(), "27");
    // Two row-minus clicks leave 3 rows. Of the three unusable seats, only row 1 column 5 remains,
    // so 6 × 3 − 1 = 17.
    QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
    QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(Rows(), "3");
    EXPECT_EQ(Usable(), "17");
    // Four columns also drop column 5, so 4 × 3 = 12.
    QTest::mouseClick(form.SpeedButton3, Qt::LeftButton); // 4 columns
    EXPECT_EQ(Usable(), "12");
    QTest::mouseClick(form.SpeedButton2, Qt::LeftButton);
    QTest::mouseClick(form.SpeedButton2, Qt::LeftButton);
    QTest::mouseClick(form.SpeedButton4, Qt::LeftButton);
    // Growing back brings the three stored flags back, so the count returns to 27.
    EXPECT_EQ(Rows(), "5");
    EXPECT_EQ(Cols(), "6");
    EXPECT_FALSE(Table(1).Usable(4, 2));
    EXPECT_FALSE(Table(1).Usable(5, 6));
    EXPECT_FALSE(Table(1).Usable(1, 5));
    EXPECT_EQ(Usable(), "27");
    Close(form);
}

TEST_F(RoomFormTest, ShapeReadFromAFileIsClampedBeforeItIsUsed)
{
    struct Case {
        int x, y, b;
        QString cols, rows;
        int kind;
    };
    // Stored shapes out of range show clamped to 1..20. A kind of 7 shows as pair seating, while 0
    // and −2 show as single seating.
    const Case cases[] = {
        {25, 0, 7, "20", "1", 1},
        {-3, 40, 0, "1", "20", 0},
        {0, -5, -2, "1", "1", 0},
    };
    for (const Case& c : cases) {
        RoomList.Clear();
        OneRoom(c.x, c.y, c.b);
        Open(form);
        EXPECT_EQ(Cols(), c.cols) << c.x;
        EXPECT_EQ(Rows(), c.rows) << c.y;
        EXPECT_EQ(form.RadioIndex(), c.kind) << c.b;
        EXPECT_EQ(form.Grid1->model()->columnCount(), c.cols.toInt() + 1);
        EXPECT_EQ(form.Grid1->model()->rowCount(), c.rows.toInt() + 1);
        // Painting every cell of an out-of-range shape must not fail.
        form.Grid1->grab(); // paints every cell

        // The first change stores the shape within its ranges.
        QTest::mouseClick(form.SpeedButton2, Qt::LeftButton);
        const TableType& tb = Table(1);
        EXPECT_GE(tb.X, 1);
        EXPECT_LE(tb.X, 20);
        EXPECT_GE(tb.Y, 1);
        EXPECT_LE(tb.Y, 20);
        EXPECT_TRUE(tb.B == 1 || tb.B == 2);
        EXPECT_EQ(tb.X, c.cols.toInt());
        Close(form);
    }
}

TEST_F(RoomFormTest, ChangesReachPartlySeatedExamsOnly)
{
    SmallSchool();
    // Exam 2 becomes fully seated: its open entry takes a free seat of room 2.
    ExamType& e2 = *ExamList.ByNo(2);
    ASSERT_EQ(e2.RN(1), 2);
    SeatObj.AssignSeat(2, 1, 2, 2, 3);
    ASSERT_EQ(GenObj.OpenEntryCount(2), 0);
    ASSERT_GT(GenObj.OpenEntryCount(1), 0);
    // Copies kept for byte comparisons after the room's table changes.
    const ExamType fullBefore = e2;
    const ExamType& e1 = *ExamList.ByNo(1);
    ASSERT_EQ(e1.RN(2), 2);
    const TableType slot1Before = e1.TB(1);
    const TableType slot3Before = e1.TB(3);

    Open(form);
    form.SelectByNo(2);
    ASSERT_EQ(form.RoomNo, 2);
    // F8 on row 1, column 3 of room 2 makes that seat unusable.
    ClickSeat(1, 3);
    F8();

    // Exam 1: its occupants of room 2 are unseated and the slot takes the room's table.
    for (int entry : {2, 5}) {
        EXPECT_FALSE(e1.PT(entry)) << entry;
        EXPECT_EQ(e1.KR(entry), 0);
    }
    for (int entry : {1, 3, 4}) EXPECT_TRUE(e1.PT(entry)) << entry;
    // Slot 2 now holds a copy of room 2's new table, and slots 1 and 3 are unchanged.
    EXPECT_EQ(std::memcmp(&e1.TB(2), &Table(2), sizeof(TableType)), 0);
    EXPECT_FALSE(e1.TB(2).Usable(1, 3));
    EXPECT_EQ(std::memcmp(&e1.TB(1), &slot1Before, sizeof(TableType)), 0);
    EXPECT_EQ(std::memcmp(&e1.TB(3), &slot3Before, sizeof(TableType)), 0);
    EXPECT_TRUE(SeatingInvariantHolds(e1));

    // Exam 2 is fully seated and keeps everything.
    EXPECT_EQ(std::memcmp(&fullBefore, &e2, sizeof(ExamType)), 0);

    // Row, column and kind changes are passed on the same way.
    SeatObj.AssignSeat(1, 2, 1, 1, 2);
    ASSERT_TRUE(e1.PT(2));
    QTest::mouseClick(form.SpeedButton2, Qt::LeftButton);
    EXPECT_FALSE(e1.PT(2));
    EXPECT_EQ(e1.TB(2).Y, 3);
    SeatObj.AssignSeat(1, 2, 3, 1, 2);
    QTest::mouseClick(form.PairSeating, Qt::LeftButton);
    EXPECT_FALSE(e1.PT(2));
    EXPECT_EQ(e1.TB(2).X, 4);
    EXPECT_EQ(e1.TB(2).B, 2);
    EXPECT_TRUE(SeatingInvariantHolds(e1));
    EXPECT_EQ(std::memcmp(&fullBefore, &e2, sizeof(ExamType)), 0);
    Close(form);
}

TEST_F(RoomFormTest, AButtonAtItsLimitChangesNoExam)
{
    SmallSchool();
    const ExamType& e1 = *ExamList.ByNo(1);
    Open(form);
    // 3 + 17 single-seating clicks reach the cap of 20 columns.
    form.SelectByNo(2); // 3 columns in single seating, 2 rows
    for (int i = 0; i < 17; ++i) QTest::mouseClick(form.SpeedButton4, Qt::LeftButton);
    ASSERT_EQ(Table(2).X, 20);
    SeatObj.AssignSeat(1, 2, 1, 1, 2);
    ASSERT_TRUE(e1.PT(2));
    QTest::mouseClick(form.SpeedButton4, Qt::LeftButton);
    // At the cap the click changes nothing, so exam 1 is not renewed and entry 2 stays seated.
    EXPECT_TRUE(e1.PT(2)); // nothing changed, so nothing was renewed
    Close(form);
}

TEST_F(RoomFormTest, ActivationRecomputesEveryCapacity)
{
    SmallSchool();
    // The stale capacity of 99 is recomputed on activation to 4. Room 3 loses one seat to 3, and
    // the grid shows that value.
    RoomList.ByNo(1)->Cp = 99;
    RoomList.ByNo(3)->TB.SetUsable(1, 1, false);
    Open(form);
    EXPECT_EQ(RoomList.ByNo(1)->Cp, 4);
    EXPECT_EQ(RoomList.ByNo(3)->Cp, 3);
    EXPECT_EQ(ViewCellText(form.View(), 3, 3), "3");
    Close(form);
}

TEST_F(RoomFormTest, EditDialogRenamesAndRefusesAClash)
{
    SmallSchool();
    Open(form);
    form.SelectByNo(2);
    OnEdit("RoomEditForm", [](TRecordEditForm& f) {
        EXPECT_EQ(f.windowTitle(), "DERSLİKLER DÜZELT");
        EXPECT_EQ(f.size(), QSize(290, 167));
        EXPECT_EQ(f.Edit(0)->text(), "A102");
        // The name clash is found regardless of letter case, so the dialog stays open; the second
        // attempt is accepted.
        f.Edit(0)->setText("a101"); // room 1's name, in another letter case
        f.Edit(1)->setText("X1");
        QTest::mouseClick(f.OkBtn, Qt::LeftButton);
        EXPECT_TRUE(f.isVisible());
        f.Edit(0)->setText("KİMYA LAB");
        f.Edit(1)->setText("KLAB");
        QTest::mouseClick(f.OkBtn, Qt::LeftButton);
    });
    QTest::mouseClick(form.EditBtn, Qt::LeftButton);
    EXPECT_EQ(script.Texts(DialogKind::Warning),
              QStringList{"Aynı \"İsim\" veya \"Kısa İsim\"'e sahip bir başka Derslik olduğundan kaydedilemedi!"});
    EXPECT_EQ(RoomList.ByNo(2)->Room.Get(), "KİMYA LAB");
    EXPECT_EQ(RoomList.ByNo(2)->SRoom.Get(), "KLAB");
    EXPECT_EQ(RoomList.ByNo(2)->TB.X, 3); // the table is untouched
    Close(form);
}

TEST_F(RoomFormTest, DeleteTakesTheRoomOutOfItsExams)
{
    SmallSchool();
    Open(form);
    form.SelectByNo(2);
    // The script confirms the deletion question.
    script.Then(mrOk);
    QTest::mouseClick(form.DelBtn, Qt::LeftButton);
    EXPECT_FALSE(RoomList.Has(2));
    for (const ExamType& e : ExamList) {
        for (int s = 1; s <= e.SlotCount(); ++s) EXPECT_NE(e.RN(s), 2);
        EXPECT_TRUE(SeatingInvariantHolds(e));
    }
    // The room after the deleted one becomes current; it has 2 columns.
    EXPECT_EQ(form.RoomNo, 3); // the room that followed
    EXPECT_EQ(Cols(), "2");
    Close(form);
}

TEST_F(RoomFormTest, ClosingSavesTheChangedTable)
{
    OneRoom(6, 5, 2);
    Open(form);
    // F8 on seat 1,1 and one row-minus click leave 6 × 4 − 1 = 23 seats. Closing the dialog saves
    // the table, and LoadAll reads it back from the files.
    ClickSeat(1, 1);
    F8();
    QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
    QTest::mouseClick(form.CloseBtn, Qt::LeftButton);
    RoomList.Clear();
    IO.LoadAll();
    ASSERT_EQ(RoomList.Count(), 1);
    const RoomType& r = RoomList.At(0);
    EXPECT_EQ(r.TB.Y, 4);
    EXPECT_FALSE(r.TB.Usable(1, 1));
    EXPECT_EQ(r.Cp, 23); // stored as the table has it
}

} // namespace
