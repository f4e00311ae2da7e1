// The grid views: what every view kind writes into each column kind, and the
// common look of the cells.

// Before any Qt header: the fixture has members named like Qt's keywords.
#include "SmallSchool.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "GridSetup.h"
#include "ViewObj.h"
#include "WinColor.h"

namespace {

class ViewObjTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildSmallSchool();
        ProgList.Clear();
        ProgType p{};
        p.No = 1;
        p.Current = 1;
        p.Name.Set("ORTAK SINAV-1");
        ProgList.Append(p);
        ProgList.Reindex();
        LessonList.ByNo(2)->SLesson.Set("FİZ");
        ClssList.ByNo(1)->filepathstr.Set("/okul/9a.xlsx");
        RoomList.ByNo(1)->SRoom.Set("A1");
        TeacherList.ByNo(1)->SName.Set("H.KAYA");
        TeacherList.ByNo(1)->Branch.Set("MATEMATİK");
        small_school::AddStudent(7, 0, "GÖKHAN HAS"); // no class
        small_school::AddRoom(4, "DEPO", 0, 0);       // no usable seat
        small_school::Finish();
        ExamType& e1 = *ExamList.ByNo(1);
        e1.ExDate = EncodeDate(2024, 3, 7);
        e1.ExHour.Set("09:00");
        small_school::AddExam(3, "BOŞ SINAV");
        SpareList.Clear();
        SpareList.Append(SpareType{1, 1, 1, 3, {}});
        SpareList.At(0).Text.Set("YEDEK");
        SpareList.Reindex();
        ResetRowValues();
    }

    void TearDown() override
    {
        ResetRowValues();
        SpareList.Clear();
    }

    static void ResetRowValues()
    {
        RowVal1.Fill(0);
        RowVal2.Fill(0);
        RowVal3.Fill(0);
        RowVal4.Fill(0);
        RowMark.Fill(false);
        CvtClssSName.Fill(std::string());
    }
};

struct CellCase {
    const char* what;
    int kind;
    int colKind;
    int no;         // Items[1]
    int items2 = 0; // Items2[1]
    int items3 = 0; // Items3[1]
    std::function<void()> rows = [] {};
    const char* text = "";
};

} // namespace

TEST_F(ViewObjTest, EveryViewKindWritesItsColumnKinds)
{
    using namespace ViewKind;
    const CellCase cases[] = {
        {"row number", Lessons, 0, 1, 0, 0, [] {}, "1"},
        {"data set name", Programs, 1, 1, 0, 0, [] {}, "ORTAK SINAV-1"},
        {"lesson name", Lessons, 1, 1, 0, 0, [] {}, "MATEMATİK"},
        {"lesson short name", Lessons, 2, 2, 0, 0, [] {}, "FİZ"},
        {"lesson: unlisted kind", Lessons, 3, 1, 0, 0, [] {}, ""},
        {"level name", Levels, 1, 1, 0, 0, [] {}, "9"},
        {"level RowVal3", Levels, 2, 1, 0, 0, [] { RowVal3[1] = 7; }, "7"},
        {"level RowVal3 zero", Levels, 2, 1, 0, 0, [] {}, ""},
        {"level students of lesson 1", Levels, 3, 1, 1, 0, [] {}, "4"},
        {"level students of lesson 3", Levels, 3, 1, 3, 0, [] {}, "1"},
        {"level entries of exam 1", Levels, 4, 1, 1, 0, [] {}, "4"},
        {"level entries of exam 2", Levels, 4, 2, 2, 0, [] {}, "2"},
        {"level without entries", Levels, 4, 2, 3, 0, [] {}, ""},
        {"class name", Classes, 1, 1, 0, 0, [] {}, "9-A"},
        {"class level", Classes, 2, 3, 0, 0, [] {}, "10"},
        {"class short lesson of RowVal4", Classes, 3, 1, 0, 0, [] { RowVal4[1] = 2; }, "FİZ"},
        {"class RowVal2", Classes, 4, 1, 0, 0, [] { RowVal2[1] = 12; }, "12"},
        {"class workbook", Classes, 5, 1, 0, 0, [] {}, "/okul/9a.xlsx"},
        {"class students of lesson 2", Classes, 6, 1, 2, 0, [] {}, "2"},
        {"class students of lesson 3", Classes, 6, 3, 3, 0, [] {}, "2"},
        {"class lesson name", Classes, 7, 1, 3, 0, [] {}, "KİMYA"},
        {"class entries of exam 2 lesson 2", Classes, 8, 1, 2, 2, [] {}, "2"},
        {"class entries of exam 2 lesson 3", Classes, 8, 3, 3, 2, [] {}, "2"},
        {"class mark", Classes, 9, 1, 5, 0, [] {}, "X"},
        {"class no mark", Classes, 9, 1, 0, 0, [] {}, ""},
        {"student number", Students, 1, 1, 0, 0, [] {}, "101"},
        {"student name", Students, 2, 1, 0, 0, [] {}, "ALİ ARSLAN"},
        {"student class", Students, 3, 1, 0, 0, [] {}, "9-A"},
        {"student without class", Students, 3, 7, 0, 0, [] {}, ""},
        {"student lesson of RowVal1", Students, 4, 1, 0, 0, [] { RowVal1[1] = 3; }, "KİMYA"},
        {"student mark", Students, 5, 1, 0, 0, [] { RowMark[1] = true; }, "X"},
        {"student sex", Students, 6, 1, 0, 0, [] {}, "E"},
        {"room name", Rooms, 1, 1, 0, 0, [] {}, "A101"},
        {"room short name", Rooms, 2, 1, 0, 0, [] {}, "A1"},
        {"room seats", Rooms, 3, 2, 0, 0, [] {}, "6"},
        {"room without seats shows 0", Rooms, 3, 4, 0, 0, [] {}, "0"},
        {"room mark", Rooms, 4, 1, 0, 0, [] { RowMark[1] = true; }, "X"},
        {"room first invigilator", Rooms, 5, 1, 0, 0, [] { RowVal1[1] = 2; }, "İPEK ŞAHİN"},
        {"room second invigilator", Rooms, 6, 1, 0, 0, [] { RowVal4[1] = 3; }, "KEMAL ÖZ"},
        {"room in exam", Rooms, 7, 1, 1, 0, [] {}, "X"},
        {"exam date", Exams, 1, 1, 0, 0, [] {}, "07.03.2024"},
        {"exam hour", Exams, 2, 1, 0, 0, [] {}, "09:00"},
        {"exam description", Exams, 3, 1, 0, 0, [] {}, "1. YAZILI MATEMATİK"},
        {"exam entries", Exams, 4, 1, 0, 0, [] {}, "6"},
        {"exam without entries", Exams, 4, 3, 0, 0, [] {}, ""},
        {"exam number", Exams, 5, 2, 0, 0, [] {}, "2"},
        {"exam seats", Exams, 6, 1, 0, 0, [] {}, "14"},
        {"exam seats again", Exams, 7, 2, 0, 0, [] {}, "10"},
        {"exam mark", Exams, 8, 1, 1, 0, [] {}, "X"},
        {"assignment lesson", Assignments, 1, 13, 0, 0, [] {}, "KİMYA"},
        {"assignment student number", Assignments, 2, 13, 0, 0, [] {}, "101"},
        {"assignment student name", Assignments, 3, 9, 0, 0, [] {}, "CEM ÇELİK"},
        {"assignment mark by its number", Assignments, 4, 13, 0, 0, [] { RowMark[13] = true; }, "X"},
        {"assignment mark not by grid row", Assignments, 4, 13, 0, 0, [] { RowMark[1] = true; }, ""},
        {"spare class", Spare, 1, 1, 0, 0, [] {}, "10-A"},
        {"spare text", Spare, 2, 1, 0, 0, [] {}, "YEDEK"},
        {"teacher name", Teachers, 1, 1, 0, 0, [] {}, "HASAN KAYA"},
        {"teacher short name", Teachers, 2, 1, 0, 0, [] {}, "H.KAYA"},
        {"teacher branch", Teachers, 3, 1, 0, 0, [] {}, "MATEMATİK"},
        {"teacher lesson", Teachers, 4, 1, 2, 0, [] {}, "FİZİK"},
        {"teacher no lesson", Teachers, 4, 1, 0, 0, [] {}, ""},
        {"teacher timetable class", Teachers, 5, 1, 4, 0, [] { CvtClssSName[4] = "9-B"; }, "9-B"},
        {"nothing for kind 0", None, 1, 1, 0, 0, [] {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetRowValues();
        TViewObj v;
        v.Kind = c.kind;
        v.ColKind = {0, c.colKind};
        v.Items[1] = c.no;
        v.Items2[1] = c.items2;
        v.Items3[1] = c.items3;
        v.HasRows = 1;
        c.rows();
        EXPECT_EQ(ViewCellText(v, 1, 1).toStdString(), c.text);
    }
}

TEST_F(ViewObjTest, EmptyViewShowsOneBlankRow)
{
    TViewObj v;
    v.Kind = ViewKind::Lessons;
    v.Headings = LessonHd;
    FillGridHeadings();
    v.Headings = LessonHd;
    v.ColKind = {0, 1, 2};
    v.Items[1] = 1;
    QTableView grid;
    v.Bind(&grid, 3);
    v.HasRows = 0;
    v.Refresh();
    EXPECT_EQ(v.RowCount(), 2);
    EXPECT_EQ(grid.model()->rowCount(), 1);
    for (int col = 0; col < 3; ++col) EXPECT_EQ(ViewCellText(v, 1, col), QString());
    EXPECT_EQ(ViewCellText(v, 0, 1), "Dersin Adı");

    v.HasRows = 3;
    for (int i = 1; i <= 3; ++i) v.Items[i] = i;
    v.Refresh();
    EXPECT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(grid.model()->data(grid.model()->index(2, 1)).toString(), "KİMYA");
    EXPECT_EQ(grid.model()->headerData(2, Qt::Horizontal).toString(), "Kısa Adı");
}

TEST_F(ViewObjTest, MarkedExamRowsAreBoldOnlyInTheExamView)
{
    TViewObj v;
    v.Kind = ViewKind::Exams;
    v.HasRows = 2;
    v.Items[1] = 1;
    v.Items[2] = 2;
    v.Items2[2] = 1;
    EXPECT_FALSE(ViewCellMarked(v, 1));
    EXPECT_TRUE(ViewCellMarked(v, 2));
    v.Kind = ViewKind::Rooms;
    EXPECT_FALSE(ViewCellMarked(v, 2));
    ClearViewItems(v);
    v.Kind = ViewKind::Exams;
    EXPECT_FALSE(ViewCellMarked(v, 2));
    EXPECT_EQ(v.Items[2], 2);
}

TEST_F(ViewObjTest, ASelectedExamRowKeepsTheSelectionColoursWhenMarked)
{
    // A marked exam (unseated entries) is bold maroon; selected, it is bold in the
    // selection's own pair, never maroon on blue.
    FillGridHeadings();
    TViewObj v;
    v.Kind = ViewKind::Exams;
    v.Headings = ExamHd;
    v.ColKind = {0, 1, 2, 3, 4};
    v.HasRows = 1;
    v.Items[1] = 1;
    v.Items2[1] = 1;
    for (const bool focused : {true, false}) {
        SCOPED_TRACE(focused ? "focused" : "not focused");
        QImage img(200, 20, QImage::Format_RGB32);
        img.fill(Qt::black);
        {
            QPainter canvas(&img);
            canvas.setFont(QFont("Tahoma", 9));
            v.CellRect = img.rect();
            v.DrawState.Selected = true;
            v.DrawState.Focused = focused;
            ViewDrawCell(v, canvas, 1, 3); // the description
        }
        int maroon = 0;
        int text = 0;
        const TColor fore = focused ? clWhite : clBlue;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const TColor c = ToWinColor(img.pixelColor(x, y));
                if (c == clMaroon) ++maroon;
                if (c == fore) ++text;
            }
        EXPECT_EQ(maroon, 0);
        EXPECT_GT(text, 10);
    }
}

TEST_F(ViewObjTest, CellsArePaintedInTheCommonColours)
{
    FillGridHeadings();
    TViewObj v;
    v.Kind = ViewKind::Lessons;
    v.Headings = LessonHd;
    v.ColKind = {0, 1, 2};
    QTableView grid;
    v.Bind(&grid, 3);
    SetupGrid(&grid, 9);
    for (int c = 0; c < 3; ++c) grid.setColumnWidth(c, 90);
    grid.resize(300, 160);
    v.HasRows = 3;
    for (int i = 1; i <= 3; ++i) v.Items[i] = i;
    v.Refresh();
    grid.show();
    v.SetRow(2);
    QApplication::processEvents();
    ASSERT_EQ(v.Row(), 2);

    const QImage img = grid.grab().toImage();
    auto colourAt = [&](int row, int col) {
        // Near the bottom-right corner of the cell, off its text and lines.
        QRect r = row == 0 ? QRect(grid.horizontalHeader()->sectionViewportPosition(col), 0, grid.columnWidth(col),
                                   grid.horizontalHeader()->height())
                           : grid.visualRect(grid.model()->index(row - 1, col));
        const QPoint inViewport = r.bottomRight() - QPoint(3, 3);
        const QPoint p =
            row == 0 ? grid.horizontalHeader()->mapTo(&grid, inViewport) : grid.viewport()->mapTo(&grid, inViewport);
        return ToWinColor(img.pixelColor(p * img.devicePixelRatio()));
    };
    EXPECT_EQ(colourAt(0, 1), clSkyBlue);
    EXPECT_EQ(colourAt(1, 1), clSilver);
    EXPECT_EQ(colourAt(3, 2), clSilver);
    // The selected row: white on blue with the focus, blue on white without.
    const TColor selected = colourAt(2, 1);
    EXPECT_TRUE(selected == clBlue || selected == clWhite) << std::hex << selected;
    EXPECT_EQ(selected, grid.hasFocus() ? clBlue : clWhite);
}

TEST_F(ViewObjTest, RowArraysCheckTheirIndex)
{
    TViewObj v;
    EXPECT_THROW(v.Items[0] = 1, std::out_of_range);
    EXPECT_THROW(v.Items[MaxViewRows + 1] = 1, std::out_of_range);
    EXPECT_NO_THROW(v.Items[MaxViewRows] = 1);
    EXPECT_FALSE(RowMark.Get(MaxRecordNo + 1));
    EXPECT_EQ(CvtClssSName.Get(101), "");
}
