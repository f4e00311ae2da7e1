// The seating workbench on the small school: the selection chain, manual seat
// edits, F8, the count boxes, the search in the entry list, the seat painting,
// the deletes and repairs, the dialogs it opens, and closing.

#include "test_workbench_fixture.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>

#include "CopyExamForm.h"
#include "Functions.h"
#include "GenObj.h"
#include "NoPutForm.h"
#include "QueryObj.h"

namespace {

// Types text character by character as key presses that carry it, Turkish letters included.
void TypeText(QWidget* w, const QString& text)
{
    // Each character is sent synchronously as a press and a release, so the receiver has handled
    // it before the next one.
    for (const QChar ch : text) {
        // The key code is Key_unknown, so only the event's text carries the character; letters
        // such as ç and ş go through that way.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

using small_school::Entries;
using small_school::EntryView;

// ---- Opening and the selection chain ----------------------------------------

TEST_F(WorkbenchTest, OpeningSelectsTheLastExamWithItsRoomsAndEntries)
{
    Open();
    EXPECT_EQ(form_->windowTitle(), QStringLiteral("TARNIVEX"));
    // The last of the two exams is selected on opening: row 2, exam number 2.
    EXPECT_EQ(form_->ex_obj.HasRows, 2);
    EXPECT_EQ(form_->ex_obj.Row(), 2);
    EXPECT_EQ(form_->ExamNo, 2);
    // Exam 2 uses two rooms, numbers 2 and 3, and has five entries.
    EXPECT_EQ(form_->re_obj.HasRows, 2);
    EXPECT_EQ(form_->re_obj.Items[1], 2);
    EXPECT_EQ(form_->re_obj.Items[2], 3);
    EXPECT_EQ(form_->st_obj.HasRows, 5);
    // The first entry is selected: student 1, entry 1.
    EXPECT_EQ(form_->StudentNo, 1);
    EXPECT_EQ(form_->So, 1);
    // Entry 1 sits in slot 1: the seat grid shows that room.
    EXPECT_EQ(form_->Ro, 1);
    EXPECT_EQ(form_->RoomNo, 2);
    // The exam grid marks exams with unplaced entries (bold maroon).
    EXPECT_EQ(form_->ex_obj.Items2[1], 1);
    EXPECT_EQ(form_->ex_obj.Items2[2], 1);
    // Row 0 is the header; entry rows start at 1. Column 5 holds X for a placed entry and stays
    // blank for exam 2's unplaced entry in row 3.
    EXPECT_EQ(ViewCellText(form_->ex_obj, 0, 0), QStringLiteral("No"));
    EXPECT_EQ(ViewCellText(form_->st_obj, 1, 4), QStringLiteral("FİZİK"));
    EXPECT_EQ(ViewCellText(form_->st_obj, 1, 5), QStringLiteral("X"));
    EXPECT_EQ(ViewCellText(form_->st_obj, 3, 5), QString());
}

TEST_F(WorkbenchTest, ClickingASeatedEntryShowsItsRoomWithTheSeatInBlackAndYellow)
{
    Open();
    SelectExam(1);
    // Selecting the entry moves the room selection to its slot: slot 3, room 3.
    ClickRow(form_->StudentGrid, 3); // student 3 sits in slot 3, row 1, column 1
    EXPECT_EQ(form_->StudentNo, 3);
    EXPECT_EQ(form_->Ro, 3);
    EXPECT_EQ(form_->RoomNo, 3);
    EXPECT_EQ(form_->re_obj.Row(), 3);
    const QImage img = RenderSeats();
    const QRect seat = SeatRect(1, 1);
    // The pixel 3 in from the bottom-right corner reads the seat's fill clear of the grid line and
    // the text: black for the selected entry's seat, with more than five pixels near yellow for
    // its text.
    EXPECT_EQ(img.pixelColor(seat.bottomRight() - QPoint(3, 3)), Black());
    EXPECT_GT(CountNear(img, seat, Yellow(), 90), 5);
    // Another empty usable seat keeps the money-green fill.
    EXPECT_EQ(img.pixelColor(SeatRect(2, 2).bottomRight() - QPoint(3, 3)), MoneyGreen());
    // Three lines per seat: number and name, class, lesson.
    const auto lines = form_->SeatLines(1, 1);
    EXPECT_EQ(lines[0], QStringLiteral("103  CEM ÇELİK"));
    EXPECT_EQ(lines[1], QStringLiteral("9-B"));
    EXPECT_EQ(lines[2], QStringLiteral("MATEMATİK"));

    // An unplaced entry leaves the room where it is.
    ClickRow(form_->StudentGrid, 6);
    // The student selection follows, but Ro stays at 3 and no seat is yellow.
    EXPECT_EQ(form_->StudentNo, 6);
    EXPECT_EQ(form_->Ro, 3);
    EXPECT_EQ(CountNear(RenderSeats(), seat, Yellow(), 90), 0);
}

TEST_F(WorkbenchTest, SeatLinesCutTheNumberPartTo22AndTheLineTo82Characters)
{
    // The student is changed before Open so that the workbench reads the long values.
    StudentType& s = *StudentList.ByNo(3);
    s.Id.Set("12345678901234567890");
    s.Name.Set(std::string(60, 'N'));
    Open();
    SelectExam(1);
    ClickRow(form_->RoomGrid, 3);
    const QString line = form_->SeatLines(1, 1)[0];
    // The 20-digit number plus two spaces fills the 22-character number part; with the
    // 60-character name the line is 22 + 60 = 82 characters.
    EXPECT_EQ(line.left(22), QStringLiteral("12345678901234567890  "));
    EXPECT_EQ(line.size(), 82);
    // A seat whose student no longer exists shows nothing.
    StudentList.EraseAt(StudentList.PosOf(3));
    StudentList.Reindex();
    for (const QString& l : form_->SeatLines(1, 1)) EXPECT_TRUE(l.isEmpty());
}

// ---- Count boxes --------------------------------------------------------------

TEST_F(WorkbenchTest, CountBoxesAreBlankForZeroExceptThePlacedCount)
{
    // Exam 3 has no rooms and no entries; exam 4 has one entry, seated.
    small_school::AddExam(3, "BOŞ");
    ExamType& full = small_school::AddExam(4, "TAM");
    small_school::AddEntry(full, 1, 1);
    small_school::AddSlot(full, 1, 0, 0);
    small_school::Seat(full, 1, 1, 1, 1);
    struct Case {
        int exam;
        const char *total, *placed, *open;
    };
    Open();
    for (const Case& c :
         {Case{1, "6", "5", "1"}, Case{2, "5", "4", "1"}, Case{3, "", "0", ""}, Case{4, "1", "1", ""}}) {
        SelectExam(c.exam);
        EXPECT_EQ(form_->StaticText30->text(), QString::fromUtf8(c.total)) << c.exam;
        EXPECT_EQ(form_->StaticText1->text(), QString::fromUtf8(c.placed)) << c.exam;
        EXPECT_EQ(form_->StaticText2->text(), QString::fromUtf8(c.open)) << c.exam;
    }
    // An exam without rooms or entries: nothing selected, the seat grid paints nothing.
    SelectExam(3);
    EXPECT_EQ(form_->RoomNo, 0);
    EXPECT_EQ(form_->StudentNo, 0);
    EXPECT_EQ(form_->So, 0);
    // With no room selected, the seat grid has no table to paint.
    EXPECT_FALSE(form_->Grid1->HasTable());
}

// ---- Manual seat edits ----------------------------------------------------------

struct DblClickCase {
    const char* name;
    int entry;        // selected entry
    int row, col;     // seat double-clicked in slot 1 of exam 1 (A101: entries 1 at r1c1 and 4 at r1c2)
    bool unusable;    // the seat is marked unusable first
    int expectSeat;   // entry on the seat afterwards
    bool entryPlaced; // the selected entry is placed afterwards
};

// Gives gtest the case name in failure messages.
void PrintTo(const DblClickCase& c, std::ostream* os) { *os << c.name; }

class WorkbenchDblClickTest : public WorkbenchTest, public ::testing::WithParamInterface<DblClickCase> {};

TEST_P(WorkbenchDblClickTest, OccupiedSeatsEmptyAndEmptyUsableSeatsTakeAnUnplacedEntry)
{
    const DblClickCase& c = GetParam();
    ExamType& e = Exam(1);
    // The flag is set before Open so that the workbench reads it.
    if (c.unusable) e.TB(1).SetUsable(c.row, c.col, false);
    Open();
    SelectExam(1);
    ClickRow(form_->StudentGrid, c.entry);
    ClickRow(form_->RoomGrid, 1);
    // Called with 1-based seat coordinates, bypassing the mouse.
    form_->Grid1DblClick(c.row, c.col);
    EXPECT_EQ(e.TB(1).Seat(c.row, c.col), c.expectSeat);
    EXPECT_EQ(e.PT(c.entry), c.entryPlaced);
    // The fixture's seating check must still pass after any edit.
    EXPECT_TRUE(SeatingInvariantHolds(e));
    // The entry list and the count boxes follow at once.
    EXPECT_EQ(ViewCellText(form_->st_obj, c.entry, 5), c.entryPlaced ? QStringLiteral("X") : QString());
    // IntToStrBlank, so an open count of zero shows as blank.
    EXPECT_EQ(form_->StaticText2->text(), QString::fromStdString(IntToStrBlank(GenObj.OpenEntryCount(1))));
}

// Traced: an occupied seat is emptied whoever is selected, and the selected entry keeps its placed
// state, except the seat's own occupant, which becomes unplaced. An empty seat takes the selected
// entry only if the seat is usable and the entry unplaced.
INSTANTIATE_TEST_SUITE_P(
    Seats, WorkbenchDblClickTest,
    ::testing::Values(DblClickCase{"occupied seat, its own entry selected", 1, 1, 1, false, 0, false},
                      DblClickCase{"occupied seat, another placed entry selected", 2, 1, 1, false, 0, true},
                      DblClickCase{"occupied seat, an unplaced entry selected", 6, 1, 2, false, 0, false},
                      DblClickCase{"occupied unusable seat", 6, 1, 1, true, 0, false},
                      DblClickCase{"empty usable seat, unplaced entry", 6, 2, 1, false, 6, true},
                      DblClickCase{"empty usable seat, placed entry", 2, 2, 1, false, 0, true},
                      DblClickCase{"empty unusable seat, unplaced entry", 6, 2, 2, true, 0, false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(WorkbenchTest, DoubleClickOnTheSeatGridSeatsTheSelectedEntry)
{
    Open();
    SelectExam(1);
    ClickRow(form_->StudentGrid, 6);
    ClickRow(form_->RoomGrid, 1);
    QApplication::processEvents();
    TSeatTableGrid* g = form_->Grid1;
    // Model index (1,1) is zero-based: seat row 2, column 2, which tY and tX report 1-based.
    const QPoint at = g->visualRect(g->model()->index(1, 1)).center();
    // A single click first makes the cell current, as a user's click would.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(Exam(1).TB(1).Seat(2, 2), 6);
    EXPECT_EQ(form_->tY, 2);
    EXPECT_EQ(form_->tX, 2);
}

TEST_F(WorkbenchTest, F8FlipsOnlyTheExamsCopyOfTheSeatAndKeepsItsOccupant)
{
    Open();
    SelectExam(1);
    ClickRow(form_->RoomGrid, 1);
    form_->Grid1->SetCurrentSeat(1, 2); // entry 4 sits there
    form_->Grid1->setFocus();
    QTest::keyClick(form_->Grid1, Qt::Key_F8);
    // F8 flips the flag only in the exam's copy of the table (TB of slot 1); the room's own table
    // in RoomList stays usable.
    EXPECT_FALSE(Exam(1).TB(1).Usable(1, 2));
    EXPECT_TRUE(RoomList.ByNo(1)->TB.Usable(1, 2));
    EXPECT_EQ(Exam(1).TB(1).Seat(1, 2), 4);
    EXPECT_TRUE(Exam(1).PT(4));
    QImage img = RenderSeats();
    const QRect seat = SeatRect(1, 2);
    // Unusable seats are filled red, and the occupant's text stays, drawn in black.
    EXPECT_EQ(img.pixelColor(seat.bottomRight() - QPoint(3, 3)), Red());
    EXPECT_FALSE(form_->SeatLines(1, 2)[0].isEmpty()); // the occupant is still written
    EXPECT_GT(CountNear(img, seat, Black(), 60), 5);
    // Other exams using the room keep their flag.
    EXPECT_TRUE(Exam(2).TB(2).Usable(1, 2));

    // A second F8 restores the flag and the money-green fill.
    QTest::keyClick(form_->Grid1, Qt::Key_F8);
    EXPECT_TRUE(Exam(1).TB(1).Usable(1, 2));
    img = RenderSeats();
    EXPECT_EQ(img.pixelColor(seat.bottomRight() - QPoint(3, 3)), MoneyGreen());
}

// ---- Seat painting ---------------------------------------------------------------

TEST_F(WorkbenchTest, PairSeatingWithSixColumnsHasBlueLinesBeforeColumnsThreeAndFive)
{
    // The table is reshaped to 6 columns, 3 rows and B 2, with all 18 seats made usable so that no
    // seat is painted red.
    TableType& tb = Exam(1).TB(1);
    tb.X = 6;
    tb.Y = 3;
    tb.B = 2;
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 6; ++c) tb.SetUsable(r, c, true);
    Open();
    SelectExam(1);
    ClickRow(form_->RoomGrid, 1);
    ASSERT_EQ(form_->Grid1->model()->columnCount(), 6);
    const QImage img = RenderSeats();
    for (int col = 1; col <= 6; ++col) {
        const QRect r = SeatRect(2, col);
        // Samples the seat's left edge at mid-height, where a separating line would be.
        const QColor edge = img.pixelColor(QPoint(r.left(), r.center().y()));
        // Blue only before columns 3 and 5, which splits the six columns into pairs 1-2, 3-4, 5-6.
        EXPECT_EQ(edge == Blue(), col == 3 || col == 5) << "column " << col;
    }
    // Single seating has none.
    tb.B = 1;
    ClickRow(form_->RoomGrid, 1);
    form_->RoomGridClick();
    const QImage single = RenderSeats();
    for (int col = 1; col <= 6; ++col) {
        const QRect r = SeatRect(2, col);
        EXPECT_NE(single.pixelColor(QPoint(r.left(), r.center().y())), Blue()) << "column " << col;
    }
}

TEST_F(WorkbenchTest, SeatCellsAreSizedFromTheGridAndTheTable)
{
    Open();
    SelectExam(1);
    ClickRow(form_->RoomGrid, 2); // A102: 3 columns, 2 rows
    const QRect r = SeatRect(1, 1);
    // Width div X - X div 2 and height div Y - Y div 2, plus the grid line.
    EXPECT_EQ(r.width() + 1, form_->Grid1->width() / 3 - 1 + 1);
    EXPECT_EQ(r.height() + 1, form_->Grid1->height() / 2 - 1 + 1);
}

// ---- Search in the entry list ------------------------------------------------------

TEST_F(WorkbenchTest, TypingInTheEntryListOpensTheSearchWithTheTurkishCapital)
{
    Open();
    SelectExam(1);
    struct Case {
        QString typed;
        QString shown;
        int entry; // entry selected by the search
    };
    // Letters are raised by Turkish rules: i becomes İ and ç becomes Ç. Each case starts from
    // entry 1, so a letter no name begins with leaves So at 1.
    for (const Case& c :
         {Case{QStringLiteral("A"), QStringLiteral("A"), 1}, Case{QStringLiteral("a"), QStringLiteral("A"), 1},
          Case{QStringLiteral("i"), QStringLiteral("İ"), 1}, Case{QStringLiteral("ç"), QStringLiteral("Ç"), 1},
          Case{QStringLiteral("f"), QStringLiteral("F"), 6}}) {
        ClickRow(form_->StudentGrid, 1);
        form_->StudentGrid->setFocus();
        TypeText(form_->StudentGrid, c.typed);
        EXPECT_TRUE(form_->SearchEd->isVisible()) << c.typed.toStdString();
        EXPECT_EQ(form_->SearchEd->text(), c.shown) << c.typed.toStdString();
        // The cursor is at the end, so more typing appends to the text.
        EXPECT_EQ(form_->SearchEd->cursorPosition(), c.shown.size());
        EXPECT_EQ(form_->So, c.entry) << c.typed.toStdString();
        // Hides the search so that the next case opens it afresh.
        form_->SearchEdExit();
        EXPECT_FALSE(form_->SearchEd->isVisible());
    }
}

TEST_F(WorkbenchTest, SearchSelectsTheEntryOfTheFirstStudentWhoseNameBeginsWithTheText)
{
    Open();
    SelectExam(1);
    form_->StudentGrid->setFocus();
    TypeText(form_->StudentGrid, QStringLiteral("a"));
    // Later letters go to the search box, which also raises them: a, then y and ş, give AYŞ.
    TypeText(form_->SearchEd, QStringLiteral("yş"));
    EXPECT_EQ(form_->SearchEd->text(), QStringLiteral("AYŞ"));
    EXPECT_EQ(form_->StudentNo, 2);
    EXPECT_EQ(form_->So, 2);
    // Student 2 sits in slot 2: the seat grid went with him.
    EXPECT_EQ(form_->Ro, 2);

    // Exam 2 has no entry for DENİZ DOĞAN (student 4): the selection stays.
    form_->SearchEdExit();
    SelectExam(2);
    ClickRow(form_->StudentGrid, 3);
    form_->StudentGrid->setFocus();
    // Student 4 has no entry in exam 2, so the search finds nothing to select and So stays 3.
    TypeText(form_->StudentGrid, QStringLiteral("d"));
    EXPECT_EQ(form_->SearchEd->text(), QStringLiteral("D"));
    EXPECT_EQ(form_->So, 3);
}

TEST_F(WorkbenchTest, EscAndEnterInTheSearchOnlyLeaveTheSearch)
{
    Open();
    SelectExam(1);
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        form_->StudentGrid->setFocus();
        TypeText(form_->StudentGrid, QStringLiteral("c"));
        ASSERT_TRUE(form_->SearchEd->isVisible());
        QTest::keyClick(form_->SearchEd, key);
        EXPECT_FALSE(form_->SearchEd->isVisible());
        EXPECT_TRUE(form_->isVisible()) << "key " << key;
        // "c" selects entry 3 in exam 1, and the key only closes the search.
        EXPECT_EQ(form_->So, 3);
    }
    // No form was opened and no non-empty exam.plr2 was written, so the workbench was not closed.
    EXPECT_EQ(script_->Count(DialogKind::Form), 0);
    EXPECT_FALSE(std::filesystem::exists(DataPath + "exam.plr2") &&
                 std::filesystem::file_size(DataPath + "exam.plr2") > 0);
}

TEST_F(WorkbenchTest, EnterNeverPressesAButton)
{
    Open();
    SelectExam(1);
    // Only the form's direct children are checked.
    for (QPushButton* b : form_->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
        EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
    }
    // Snapshot of exam 1's entries; the Enter keys must leave it unchanged.
    const auto before = Entries(Exam(1));
    for (QWidget* w : {static_cast<QWidget*>(form_->StudentGrid), static_cast<QWidget*>(form_->ExamGrid),
                       static_cast<QWidget*>(form_->Grid1)}) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        QTest::keyClick(w, Qt::Key_Enter);
    }
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(Entries(Exam(1)), before);
    // No dialog was requested either.
    EXPECT_EQ(script_->Requests().size(), 0u);
}

// ---- Deletes and repairs ---------------------------------------------------------------

TEST_F(WorkbenchTest, ClearUnseatsThisExamRenewsItsTablesAndAddsMissingEntriesOnly)
{
    // Exam 1 loses student 2's entry and gets an odd seat flag; exam 2, which has
    // an unplaced entry too, must keep its seating.
    SeatObj.RemoveExamStudent(1, 2);
    // The odd flag shows whether Clear renews the slot tables from the rooms.
    Exam(1).TB(1).SetUsable(2, 2, false);
    const auto exam2 = Entries(Exam(2));
    const TableType exam2Table = Exam(2).TB(1);
    Open();
    SelectExam(1);
    Button("ClearBtn")->click();

    const ExamType& e = Exam(1);
    // 5 remaining entries, plus student 2's entry added back at the end.
    EXPECT_EQ(e.SX, 6);
    for (int i = 1; i <= e.SX; ++i) EXPECT_FALSE(e.PT(i)) << i;
    EXPECT_EQ(e.SN(6), 2); // added again at the end
    // Added for lesson 1.
    EXPECT_EQ(e.LN(6), 1);
    for (int s = 1; s <= e.RX; ++s)
        EXPECT_EQ(std::memcmp(&e.TB(s), &RoomList.ByNo(e.RN(s))->TB, sizeof(TableType)), 0) << "slot " << s;
    EXPECT_TRUE(SeatingInvariantHolds(e));

    // Exam 2's entries and table, snapshotted before Open, are unchanged.
    EXPECT_EQ(Entries(Exam(2)), exam2);
    EXPECT_EQ(std::memcmp(&Exam(2).TB(1), &exam2Table, sizeof(TableType)), 0);

    EXPECT_EQ(form_->ExamNo, 1);
    EXPECT_EQ(form_->st_obj.HasRows, 6);
    EXPECT_EQ(form_->StaticText1->text(), QStringLiteral("0"));
    EXPECT_EQ(form_->StaticText2->text(), QStringLiteral("6"));
    // All six entries are now unplaced.
    EXPECT_EQ(form_->ex_obj.Items2[1], 6);
}

TEST_F(WorkbenchTest, PopupDeletesAndAddsWorkOnTheSelectedEntry)
{
    Open();
    SelectExam(1);
    ClickRow(form_->StudentGrid, 2);
    // Removes the selected entry from the exam.
    Action("OgrenciSilItem")->trigger(); // student 2 leaves exam 1
    EXPECT_EQ(Exam(1).SX, 5);
    // GenObj now reports that exam 1 lacks student 2.
    EXPECT_TRUE(GenObj.ExamLacksStudent(1, 2, 1));
    EXPECT_EQ(form_->st_obj.HasRows, 5);
    EXPECT_TRUE(SeatingInvariantHolds(1));

    Action("EksikOgrencilerItem")->trigger(); // 9-A writes lesson 1: student 2 comes back
    EXPECT_EQ(Exam(1).SX, 6);
    EXPECT_EQ(Exam(1).SN(6), 2);
    EXPECT_FALSE(Exam(1).PT(6));

    ClickRow(form_->StudentGrid, 5); // student 5, class 10-A, level 2
    // Leaves 4 entries, none for student 5 or student 6.
    Action("AyniDuzeyItem")->trigger();
    EXPECT_EQ(Exam(1).SX, 4);
    for (int i = 1; i <= 4; ++i) EXPECT_NE(Exam(1).SN(i), 5);
    for (int i = 1; i <= 4; ++i) EXPECT_NE(Exam(1).SN(i), 6);
    EXPECT_TRUE(SeatingInvariantHolds(1));
    EXPECT_EQ(form_->StaticText30->text(), QStringLiteral("4"));
    // None of these actions asked anything.
    EXPECT_EQ(script_->Requests().size(), 0u); // no questions
}

TEST_F(WorkbenchTest, ClearingEveryInvigilatorOfTheExamAsksFirst)
{
    Open();
    SelectExam(1);
    // The queued Cancel answers the question the double click asks, so the invigilators stay.
    script_->Then(mrCancel);
    form_->ExamGridDblClick();
    EXPECT_EQ(script_->Texts(DialogKind::Ask), QStringList{TTableForm::ClearInvigilatorsQuestion()});
    // T1 and T2 hold a slot's invigilators.
    EXPECT_EQ(Exam(1).T1(1), 1);
    EXPECT_EQ(Exam(1).T2(3), 1);

    // This time a real mouse double click on the exam grid, answered OK.
    script_->Then(mrOk);
    const QPoint at = form_->ExamGrid->visualRect(form_->ExamGrid->model()->index(0, 1)).center();
    QTest::mouseClick(form_->ExamGrid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(form_->ExamGrid->viewport(), Qt::LeftButton, {}, at);
    // The count includes both questions.
    EXPECT_EQ(script_->Count(DialogKind::Ask), 2);
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(Exam(1).T1(s), 0);
        EXPECT_EQ(Exam(1).T2(s), 0);
    }
    // Another exam keeps its invigilators.
    EXPECT_EQ(Exam(2).T1(1), 4);
}

// ---- Dialogs -------------------------------------------------------------------------

TEST_F(WorkbenchTest, AyarlarOpensTheSwitchesDialog)
{
    Open();
    // Cancel answers the options form, which is recorded by name.
    script_->Then(mrCancel);
    Button("OptionBtn")->click();
    EXPECT_EQ(script_->Texts(DialogKind::Form), QStringList{QStringLiteral("ProgOptionForm")});
}

TEST_F(WorkbenchTest, MissingEntriesDialogRefreshesTheWorkbenchOnlyAfterOk)
{
    // With one entry removed, the dialog has something to add.
    SeatObj.RemoveExamStudent(1, 2);
    Open();
    SelectExam(1);
    ASSERT_EQ(form_->st_obj.HasRows, 5);
    // The handler adds the entry in both rounds, but the entry list reloads only after OK: 5 rows
    // after Cancel, 6 after OK.
    for (const int answer : {mrCancel, mrOk}) {
        script_->OnForm("ExStUpForm", [answer](QDialog&) {
            GenObj.AddFittingCommonsToExam(1);
            return answer;
        });
        Button("SpeedButton2")->click();
        EXPECT_EQ(form_->st_obj.HasRows, answer == mrOk ? 6 : 5) << answer;
    }
    EXPECT_EQ(script_->Texts(DialogKind::Form), (QStringList{"ExStUpForm", "ExStUpForm"}));
    EXPECT_EQ(form_->ExamNo, 1);
    EXPECT_EQ(form_->StaticText30->text(), QStringLiteral("6"));
}

TEST_F(WorkbenchTest, UnplacedListAndGitSelectThatEntry)
{
    // Exam 1: entry 6 (student 6) is the only unplaced one; a second one for the list.
    SeatObj.ClearSeat(1, 2, 1, 1); // entry 2, student 2
    Open();
    SelectExam(1);
    ClickRow(form_->StudentGrid, 1);
    QStringList shown;
    // The handler shows the form so that its list fills, picks its second row (student 6) and
    // presses DelBtn; the form's result becomes the modal result.
    script_->OnForm("NoPutForm", [&](QDialog& d) {
        auto& f = static_cast<TNoPutForm&>(d);
        EXPECT_EQ(f.ExamNo, 1);
        f.show();
        QApplication::processEvents();
        EXPECT_EQ(f.windowTitle(), QStringLiteral("YERLEŞMEYEN ÖĞRENCİLER"));
        EXPECT_EQ(f.st_obj.HasRows, 2);
        for (int row = 1; row <= f.st_obj.HasRows; ++row) shown << ViewCellText(f.st_obj, row, 2);
        f.StudentGrid->setCurrentIndex(f.StudentGrid->model()->index(1, 0));
        EXPECT_EQ(f.StudentNo, 6);
        f.DelBtn->click();
        return f.ModalResult();
    });
    // The workbench then selects the entry the dialog chose: entry 6.
    Button("SpeedButton3")->click();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("AYŞE BULUT"), QStringLiteral("FATMA GÜNEŞ")}));
    EXPECT_EQ(form_->So, 6);
    EXPECT_EQ(form_->StudentNo, 6);
    // The entry list shows its own lessons and marks again.
    EXPECT_EQ(ViewCellText(form_->st_obj, 1, 5), QStringLiteral("X"));
    EXPECT_EQ(ViewCellText(form_->st_obj, 2, 5), QString());
}

TEST_F(WorkbenchTest, UnplacedListOfAFullySeatedExamIsEmptyAndGitMovesNothing)
{
    // With entry 6 seated as well, no entry is left unplaced.
    SeatObj.AssignSeat(1, 1, 2, 1, 6);
    Open();
    SelectExam(1);
    ClickRow(form_->StudentGrid, 4);
    script_->OnForm("NoPutForm", [&](QDialog& d) {
        auto& f = static_cast<TNoPutForm&>(d);
        f.show();
        QApplication::processEvents();
        // An empty list selects no student, and So keeps entry 4.
        EXPECT_EQ(f.st_obj.HasRows, 0);
        EXPECT_EQ(f.StudentNo, 0);
        f.DelBtn->click();
        return f.ModalResult();
    });
    Button("SpeedButton3")->click();
    EXPECT_EQ(form_->So, 4);

    // An exam number below 1 lists nothing either.
    TNoPutForm alone;
    // An exam number of 0 gives an empty list as well.
    alone.ExamNo = 0;
    alone.show();
    QApplication::processEvents();
    EXPECT_EQ(alone.st_obj.HasRows, 0);
    EXPECT_EQ(alone.StudentNo, 0);
}

TEST_F(WorkbenchTest, CopyFromTheExamMenuSeatsAFreshExamSeatForSeat)
{
    // Exam 3 gets all six students in lesson 1 and rooms 1 to 3, nobody seated.
    ExamType& fresh = small_school::AddExam(3, "KOPYA");
    for (int st = 1; st <= 6; ++st) small_school::AddEntry(fresh, st, 1);
    for (int room : {1, 2, 3}) small_school::AddSlot(fresh, room, 0, 0);
    Open();
    SelectExam(3);
    QList<int> listed;
    script_->OnForm("CopyExamForm", [&](QDialog& d) {
        auto& f = static_cast<TCopyExamForm&>(d);
        // The exam to copy into; the list shows the other exams only, 1 and 2.
        EXPECT_EQ(f.copy_exam, 3);
        f.show();
        QApplication::processEvents();
        for (int row = 1; row <= f.ex_obj.HasRows; ++row) listed << f.ex_obj.Items[row];
        // Choosing the first row sets exam_no to 1, the source.
        f.ExamGrid->setCurrentIndex(f.ExamGrid->model()->index(0, 0));
        EXPECT_EQ(f.exam_no, 1);
        f.OkBtn->click();
        return f.ModalResult();
    });
    Action("KopyalaItem")->trigger();
    EXPECT_EQ(listed, (QList<int>{1, 2}));
    const ExamType& source = Exam(1);
    for (int i = 1; i <= 6; ++i) {
        // Each entry has the same placed flag and seat values as in the source.
        EXPECT_EQ(fresh.PT(i), source.PT(i)) << i;
        EXPECT_EQ(fresh.KR(i), source.KR(i)) << i;
        EXPECT_EQ(fresh.KY(i), source.KY(i)) << i;
        EXPECT_EQ(fresh.KX(i), source.KX(i)) << i;
    }
    EXPECT_TRUE(SeatingInvariantHolds(fresh));
    // The workbench shows the copied seating.
    EXPECT_EQ(form_->ExamNo, 3);
    // 5 placed, as in exam 1.
    EXPECT_EQ(form_->StaticText1->text(), QStringLiteral("5"));
}

TEST_F(WorkbenchTest, CopyDialogWithOneExamListsNothingAndChangesNothing)
{
    while (ExamList.Count() > 1) ExamList.EraseAt(1);
    // Reindex after the erasures, before the dialog reads the list.
    ExamList.Reindex();
    const auto before = Entries(Exam(1));
    TCopyExamForm form;
    form.copy_exam = 1;
    form.show();
    QApplication::processEvents();
    // Only the target exam is left, so nothing is listed and exam_no stays 0. OK then gives mrOk
    // but copies nothing.
    EXPECT_EQ(form.ex_obj.HasRows, 0);
    EXPECT_EQ(form.exam_no, 0);
    form.OkBtn->click();
    EXPECT_EQ(form.ModalResult(), mrOk);
    EXPECT_EQ(Entries(Exam(1)), before);

    // Shown again to check that Cancel gives mrCancel.
    form.show();
    form.CancelBtn->click();
    EXPECT_EQ(form.ModalResult(), mrCancel);
}

// ---- Closing --------------------------------------------------------------------------------

TEST_F(WorkbenchTest, ClosingSavesAllData)
{
    Open();
    SelectExam(1);
    ClickRow(form_->StudentGrid, 6);
    ClickRow(form_->RoomGrid, 1);
    // Seats entry 6 so that there is a change to save.
    form_->Grid1DblClick(2, 1);
    ASSERT_TRUE(Exam(1).PT(6));
    Button("CloseBtn")->click();
    EXPECT_FALSE(form_->isVisible());
    // Closing hides the workbench with mrCancel.
    EXPECT_EQ(form_->ModalResult(), mrCancel);

    // Reads the data back from the files: the seat made before closing is there, and all six
    // students too.
    IO.LoadAll();
    ASSERT_NE(ExamList.ByNo(1), nullptr);
    EXPECT_TRUE(Exam(1).PT(6));
    EXPECT_EQ(Exam(1).TB(1).Seat(2, 1), 6);
    EXPECT_EQ(StudentList.Count(), 6);
}

} // namespace
