// The exam picker and the slot table editor, which no command opens: the
// picker on an empty and a full list; the editor's typing rules (no 0, at most
// 20 rows and columns, 1 or 2 seats per desk) and what "Tamam" stores.

// Before Qt, whose "slots" keyword the invariant's code would meet.
#include "SeatingInvariant.h"
#include "SmallSchool.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

#include "DialogScript.h"
#include "ExamDlgForm.h"
#include "MainFormFixture.h"
#include "TableArForm.h"

namespace {

// Sends the text one key press at a time, so the edit's per-keystroke input rules decide what
// stays; setText would skip those rules.
void Type(QWidget* w, const QString& text)
{
    for (const QChar ch : text) QTest::keyClick(w, ch.toLatin1());
}

// Open shows the dialog and lets pending events run, so the grids, edits and focus are already set
// up when the checks read them.
class ExamDlgTest : public MainFormFixture {
protected:
    void Open(QDialog& d)
    {
        d.show();
        QApplication::processEvents();
    }
};

// The lists are emptied after the dialog is built but before it is shown. An empty list still
// gives the heading row plus one blank row, and with nothing to select ExamNo stays 0.
TEST_F(ExamDlgTest, AnEmptyListGivesOneEmptyRowAndExamZero)
{
    TExamDlgForm dlg;
    ClearDataLists();
    Open(dlg);
    EXPECT_EQ(dlg.View().RowCount(), 2) << "the heading and one empty row";
    EXPECT_EQ(dlg.ExamNo, 0);
    EXPECT_EQ(dlg.windowTitle(), "ExamDlgForm");
    EXPECT_EQ(dlg.size(), QSize(451, 462));
}

// The small school holds two exams. FillGridHeadings supplies row 0's heading texts, such as the
// one checked in column 4. Down moves the selection from exam 1 to exam 2, and ExamNo follows it.
// The same dialog is then shown again so that Cancel can be checked on its own.
TEST_F(ExamDlgTest, ThePickerListsEveryExamAndFollowsTheSelection)
{
    BuildSmallSchool();
    FillGridHeadings(); // as every load of all data does
    TExamDlgForm dlg;
    Open(dlg);
    EXPECT_EQ(dlg.View().HasRows, 2);
    EXPECT_EQ(dlg.ExamNo, 1);
    EXPECT_EQ(ViewCellText(dlg.View(), 1, 3), QString::fromUtf8("1. YAZILI MATEMATİK"));
    EXPECT_EQ(ViewCellText(dlg.View(), 2, 4), "5") << "entries";
    EXPECT_EQ(ViewCellText(dlg.View(), 0, 4), QString::fromUtf8("Ö.S."));
    EXPECT_TRUE(dlg.Edit1->text().isEmpty());
    QTest::keyClick(dlg.ExamGrid, Qt::Key_Down);
    EXPECT_EQ(dlg.ExamNo, 2);
    dlg.OkBtn->click();
    EXPECT_EQ(dlg.result(), mrOk);
    Open(dlg);
    dlg.CancelBtn->click();
    EXPECT_EQ(dlg.result(), mrCancel);
}

TEST_F(ExamDlgTest, TheSlotEditorTakesOneToNineteenWithoutZeroAndOneOrTwoSeats)
{
    BuildSmallSchool();
    TTableArForm dlg;
    dlg.ExamNo = 1;
    // Ro picks which slot of exam 1 is edited. Slot 2 of the small school has a table of 2 rows
    // and 3 columns with 1 seat per desk, as the next three checks show.
    dlg.Ro = 2;
    Open(dlg);
    EXPECT_EQ(dlg.Edit1->text(), "2") << "rows of the slot's table";
    EXPECT_EQ(dlg.Edit2->text(), "3");
    EXPECT_EQ(dlg.Edit3->text(), "1");
    EXPECT_EQ(QApplication::focusWidget(), dlg.Edit1);
    struct Case {
        const char* typed;
        const char* result;
    };
    // Each case clears the edit first, so only its own keys count. Any 0 key is refused, and a
    // second digit stays only while the number is at most 19: "10" keeps "1", "25" keeps "2",
    // "123" keeps "12". Letters are dropped, so "a7" gives "7".
    for (QLineEdit* edit : {dlg.Edit1, dlg.Edit2})
        for (const Case& c : {Case{"9", "9"}, Case{"11", "11"}, Case{"10", "1"}, Case{"20", "2"}, Case{"25", "2"},
                              Case{"0", ""}, Case{"19", "19"}, Case{"123", "12"}, Case{"a7", "7"}}) {
            edit->clear();
            Type(edit, QString::fromLatin1(c.typed));
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.result))
                << edit->objectName().toStdString() << " " << c.typed;
        }
    // The seats edit takes a single digit, 1 or 2 only, so "12" keeps just "1" and "3" leaves it
    // empty.
    for (const Case& c : {Case{"1", "1"}, Case{"2", "2"}, Case{"3", ""}, Case{"0", ""}, Case{"12", "1"}}) {
        dlg.Edit3->clear();
        Type(dlg.Edit3, QString::fromLatin1(c.typed));
        EXPECT_EQ(dlg.Edit3->text(), QString::fromLatin1(c.result)) << "seats " << c.typed;
    }
    dlg.Edit3->clear();
    EXPECT_FALSE(dlg.OkBtn->isEnabled()) << "all three are needed";
    Type(dlg.Edit3, "2");
    EXPECT_TRUE(dlg.OkBtn->isEnabled());
}

TEST_F(ExamDlgTest, OkStoresTheSizeSavesAndUnseatsWhoWouldSitOutsideTheRoom)
{
    // Show loads a data set first, so Tamam has somewhere to save. IO.LoadAll then reads back from
    // disk, which proves the values below were written and not only held in memory.
    Show(); // a loaded data set to save into
    BuildSmallSchool();
    ProgType p{};
    p.No = 1;
    p.Current = 1;
    ProgList.Append(p);
    ProgList.Reindex();
    TTableArForm dlg;
    dlg.ExamNo = 1;
    // Shrinking 2×3 to 1×4 removes row 2. Entry 2 at row 1 keeps its seat, while entry 5 at row 2
    // loses it.
    dlg.Ro = 2; // entry 2 at row 1 column 1, entry 5 at row 2 column 2
    Open(dlg);
    dlg.Edit1->setText("1");
    dlg.Edit2->setText("4");
    dlg.Edit3->setText("2");
    dlg.OkBtn->click();
    EXPECT_EQ(dlg.result(), mrOk);
    IO.LoadAll();
    const ExamType* e = ExamList.ByNo(1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->TB(2).Y, 1);
    EXPECT_EQ(e->TB(2).X, 4);
    EXPECT_EQ(e->TB(2).B, 2);
    EXPECT_TRUE(e->PT(2));
    EXPECT_FALSE(e->PT(5)) << "row 2 is gone";
    EXPECT_TRUE(AllSeatingInvariantsHold());
}

} // namespace
